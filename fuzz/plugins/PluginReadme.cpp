// A plugin's readme, from a package from anywhere, turned into the page the Information tab
// shows: whatever the text, the conversion ends, no raw HTML tag of the readme reaches the page
// as markup, no link of the page leads to a script, and the converter keeps within a small stack.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QThread>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "PluginReadme.h"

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

// The readme converts on a worker thread; this one's stack is far smaller than a worker's, so a
// conversion that descends once per nesting level an input makes runs out of it at once.
constexpr uint kReadmeFuzzStack = 256 * 1024;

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
  (void)PluginReadme::Page(markdown);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString markdown = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::unique_ptr<QThread> worker(QThread::create(CheckReadme, markdown));
  worker->setStackSize(kReadmeFuzzStack);
  worker->start();
  worker->wait();
  return 0;
}
