#include "PluginReadme.h"

#include <QRegularExpression>
#include <cstdlib>
#include <memory>

extern "C" {
#include <mkdio.h>
}

namespace {

struct DocumentFree {
  void operator()(MMIOT* document) const { mkd_cleanup(document); }
};

constexpr unsigned kStyleFlags = MKD_AUTOLINK | MKD_TABSTOP | MKD_EXTRA_FOOTNOTE | MKD_FENCEDCODE;

QString StyleSheet() {
  return QStringLiteral(
      "body { font-family:\"Source Sans Pro\", \"Myriad Pro\", \"Helvetica Neue\", \"Arial\", sans-serif; "
      "font-size:10pt; color:#444; margin:20px }"
      "h1, h2 { color:#0074bc }"
      "b, strong { color:#000 }"
      "code { font-family:monospace; font-size:90%; color:#d14; white-space:nowrap; padding:2px 4px; "
      "background-color:#f7f7f9; border:1px solid #e1e1e8; border-radius:3px }"
      "hr { margin:0px 12px; position:relative; height:16px; border:none; background-position:50% 50%; "
      "background-repeat:no-repeat; background-image:url(\"data:image/svg+xml;charset=UTF-8,<svg width='16' "
      "height='16' viewBox='0 0 16 16' xmlns='http://www.w3.org/2000/svg'><circle fill='none' stroke='#e5e5e5' "
      "stroke-width='1' cx='8' cy='8' r='5' /></svg>\") }"
      "hr::before, hr::after { content:\"\"; position:absolute; top:50%; max-width:calc(50% - (50px / 2)); "
      "border-bottom:1px solid #e5e5e5 }"
      "hr::before { right:calc(50% + (50px / 2)); width:100% }"
      "hr::after { left:calc(50% + (50px / 2)); width:100% }");
}

}  // namespace

namespace PluginReadme {

unsigned ConversionFlags() { return kStyleFlags | MKD_NOHTML | MKD_NOSTYLE | MKD_SAFELINK; }

std::optional<QString> BodyHtml(const QString& markdown) {
  QString text = markdown;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  // Control characters have no place in a readme, and discount skips some of them where it looks
  // for a code fence.
  static const QRegularExpression kControls(QStringLiteral("[\\x00-\\x08\\x0b-\\x1f\\x7f]"));
  text.remove(kControls);
  // discount writes a code fence's language into the class attribute as it stands, even without
  // raw HTML, and finds fences in quotes and list items too: a quote there would end the attribute
  // and let a tag through. So whatever follows three backticks or tildes on a line loses these
  // characters; a language needs none of them.
  static const QRegularExpression kFence(QStringLiteral("(?:`{3,}|~{3,})([^\\n]*)"));
  static const QRegularExpression kMarkup(QStringLiteral("[\"'<>&]"));
  // One pass that copies the text: a readme of many such lines costs no more than one of few.
  QString cleaned;
  cleaned.reserve(text.size());
  qsizetype copied = 0;
  for (QRegularExpressionMatchIterator fences = kFence.globalMatch(text); fences.hasNext();) {
    const QRegularExpressionMatch fence = fences.next();
    cleaned += QStringView(text).sliced(copied, fence.capturedStart(1) - copied);
    cleaned += fence.captured(1).remove(kMarkup);
    copied = fence.capturedEnd(1);
  }
  cleaned += QStringView(text).sliced(copied);
  text = std::move(cleaned);
  const QByteArray utf8 = text.toUtf8();
  std::unique_ptr<MMIOT, DocumentFree> document(mkd_string(utf8.constData(), int(utf8.size()), ConversionFlags()));
  if (!document || !mkd_compile(document.get(), ConversionFlags())) return std::nullopt;
  char* html = nullptr;
  const int length = mkd_document(document.get(), &html);
  if (length < 0) return std::nullopt;
  return QString::fromUtf8(html, length);  // owned by the document
}

std::optional<QString> Page(const QString& markdown) {
  const std::optional<QString> body = BodyHtml(markdown);
  if (!body) return std::nullopt;
  return QStringLiteral("<html><head><style>") + StyleSheet() + QStringLiteral("</style></head><body>") + *body +
         QStringLiteral("</body></html>");
}

}  // namespace PluginReadme
