// vestro-readme: a plugin's readme (markdown, UTF-8) on standard input, the HTML of its body on
// standard output, converted as PluginReadme::BodyHtml does. The Plugins page runs it in a child
// process with limits, for the converter recurses on what it reads: whatever a readme makes it do
// (run out of stack, take memory or time) ends here, not in the program. Exits with 1 when the
// readme is longer than the longest shown or the conversion fails.
//
// It makes no QCoreApplication: the converter reads digits, letters and blanks by the C library's
// classes, which the "C" locale a program starts in keeps as the bound in front of it reads them.
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <optional>

#include "PluginReadme.h"

int main() {
  // A character of the longest readme takes at most three bytes of UTF-8.
  constexpr qsizetype kReadmeProgramLongestInput = 3 * PluginReadme::kLongestReadme;
  QByteArray input;
  char chunk[64 * 1024];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
    input.append(chunk, qsizetype(got));
    if (input.size() > kReadmeProgramLongestInput) return 1;
  }
  if (std::ferror(stdin)) return 1;
  const std::optional<QString> body = PluginReadme::BodyHtml(QString::fromUtf8(input));
  if (!body) return 1;
  const QByteArray html = body->toUtf8();
  if (std::fwrite(html.constData(), 1, size_t(html.size()), stdout) != size_t(html.size())) return 1;
  return std::fflush(stdout) == 0 ? 0 : 1;
}
