// A plugin's readme, from a package from anywhere, turned into the page the Information tab
// shows: whatever the text, the conversion ends, and no raw HTML tag of the readme reaches the
// page as markup.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PluginReadme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString markdown = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::optional<QString> body = PluginReadme::BodyHtml(markdown);
  if (!body) return 0;
  for (const char* tag : {"<script", "<style", "<iframe", "href=\"javascript"})
    if (body->contains(QLatin1String(tag), Qt::CaseInsensitive)) std::abort();
  (void)PluginReadme::Page(markdown);
  return 0;
}
