// A plugin's readme, from a package from anywhere, turned into the page the Information tab
// shows: whatever the text, the conversion ends, no raw HTML tag of the readme reaches the page
// as markup, no link of the page leads to a script, the page's quotes and lists nest about as
// deep as the bound allows, the converter keeps within a small stack, and the page's bound ends
// with its parts' tags closed.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QThread>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "../../tests/plugins/ReadmePageBalance.h"
#include "../../tests/plugins/ReadmePageNesting.h"
#include "PluginReadme.h"
#include "PluginReadmePage.h"

namespace {
// The scheme of a link's address as a browser reads it: character references decoded, tabs and
// line breaks dropped, leading blanks and controls skipped. A text such as "javascript;x" is a
// relative address, not a script.
QString ReadmeLinkScheme(const QString& attribute) {
  static const QRegularExpression kReference(QStringLiteral("&#(x?)([0-9a-f]+);?"),
                                             QRegularExpression::CaseInsensitiveOption);
  QString address;
  qsizetype at = 0;
  for (auto references = kReference.globalMatch(attribute); references.hasNext();) {
    const QRegularExpressionMatch reference = references.next();
    address += attribute.mid(at, reference.capturedStart() - at);
    bool ok = false;
    const uint code = reference.captured(2).toUInt(&ok, reference.captured(1).isEmpty() ? 10 : 16);
    if (ok && code < 0x110000) address += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    at = reference.capturedEnd();
  }
  address += attribute.mid(at);
  address.replace(QStringLiteral("&colon;"), QStringLiteral(":"), Qt::CaseInsensitive);
  address.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
  address.remove(u'\t').remove(u'\n').remove(u'\r');
  qsizetype start = 0;
  while (start < address.size() && address[start].unicode() <= 0x20) ++start;
  static const QRegularExpression kScheme(QStringLiteral("^([a-z][a-z0-9+.-]*):"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch scheme = kScheme.match(address.mid(start));
  return scheme.hasMatch() ? scheme.captured(1).toLower() : QString();
}

// The readme converts in a child process, whose stack is the system's; this thread's is far
// smaller, so a conversion that descends once per nesting level an input makes runs out of it at
// once, and the page is checked to nest about as deep as the bound in front of the converter lets
// it.
constexpr uint kReadmeFuzzStack = 256 * 1024;
// Parts far shorter than the viewer's, so that a short input comes in many.
constexpr qsizetype kReadmeFuzzPartLength = 256;

void CheckReadme(const QString& markdown) {
  const std::optional<QString> body = PluginReadme::BodyHtml(markdown);
  if (!body) return;
  for (const char* tag : {"<script", "<style", "<iframe"})
    if (body->contains(QLatin1String(tag), Qt::CaseInsensitive)) std::abort();
  static const QRegularExpression kLink(QStringLiteral("href=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
  for (auto links = kLink.globalMatch(*body); links.hasNext();)
    if (const QString scheme = ReadmeLinkScheme(links.next().captured(1));
        scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data")
      std::abort();
  // Within a few levels more over lines (PluginReadme::kDeepestNesting): twice as deep is a form
  // the bound lets through without end.
  if (ReadmePageNesting(*body) > 2 * PluginReadme::kDeepestNesting) std::abort();
  (void)PluginReadme::PageOf(*body);
  // The page the viewer is given, in parts whose tags close: from the converter's page, the plain
  // page, and the text itself taken for a page.
  for (const QString& page : {*body, PluginReadme::PlainBody(markdown), markdown})
    for (const QString& part : PluginReadmePage::Parts(page, kReadmeFuzzPartLength))
      if (!ReadmePageBalanced(part)) std::abort();
}
}  // namespace

// Inputs as long as this unless the run says otherwise: the shapes that ran the converter out of
// stack take a few kilobytes to tens of them, beyond the 4 KB libFuzzer keeps to by itself. And
// memory up to 4 GB: at this length emphasis marks alone ("*_") take the converter 2 GB under the
// address sanitizer, whose quarantine keeps its many small buffers (6 MB without it).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> arguments(*argv, *argv + *argc);
  static char kReadmeFuzzLength[] = "-max_len=32768";
  static char kReadmeFuzzMemory[] = "-rss_limit_mb=4096";
  for (char* option : {kReadmeFuzzLength, kReadmeFuzzMemory}) {
    const size_t name = size_t(std::strchr(option, '=') - option) + 1;
    const bool given = std::any_of(arguments.begin(), arguments.end(),
                                   [&](const char* argument) { return std::strncmp(argument, option, name) == 0; });
    if (!given) arguments.insert(arguments.begin() + 1, option);
  }
  arguments.push_back(nullptr);
  *argc = int(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString markdown = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::unique_ptr<QThread> worker(QThread::create(CheckReadme, markdown));
  worker->setStackSize(kReadmeFuzzStack);
  worker->start();
  worker->wait();
  return 0;
}
