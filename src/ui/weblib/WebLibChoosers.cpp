#include "WebLibChoosers.h"

#include <QCollator>
#include <algorithm>

namespace WebLibChoosers {
namespace {
struct FileType {
  const char* kind;
  const char* name;
  const char* extensions;
};

constexpr FileType kTypes[] = {
    {"image", "image/x-bmp", "bmp"},        {"image", "image/gif", "gif"},
    {"image", "image/jpeg", "jpg;jpeg"},    {"image", "image/svg+xml", "svg"},
    {"image", "image/tiff", "tif;tiff"},    {"image", "image/png", "png"},
    {"video", "video/mpeg", "mpg;mpeg;m4v"}, {"video", "video/mp4", "mp4"},
    {"video", "video/quicktime", "mov;qt"}, {"audio", "audio/x-mp3", "mp3"},
    {"audio", "audio/x-midi", "smf"},       {"audio", "audio/x-wav", "wav"},
    {"font", "font/ttf", "ttf"},            {"font", "font/woff", "woff"},
    {"font", "font/woff2", "woff2"},
};

QString Patterns(const char* extensions) {
  QStringList patterns;
  for (const QString& extension : QString::fromLatin1(extensions).split(QLatin1Char(';')))
    patterns << QStringLiteral("*.") + extension;
  return patterns.join(QLatin1Char(' '));
}
}  // namespace

FileKind KindFor(const QString& kind) {
  static const struct {
    const char* kind;
    const char* title;
    const char* all;
  } kinds[] = {{"image", "Select an Image", "Images"},
               {"video", "Select a Video", "Videos"},
               {"audio", "Select Audio", "Audio"},
               {"font", "Select a Font", "Fonts"}};
  FileKind result;
  for (const auto& entry : kinds) {
    if (kind != QLatin1String(entry.kind)) continue;
    result.title = QString::fromLatin1(entry.title);
    QStringList everything;
    for (const FileType& type : kTypes) {
      if (kind != QLatin1String(type.kind)) continue;
      result.nameFilters << QStringLiteral("%1 (%2)").arg(QLatin1String(type.name), Patterns(type.extensions));
      everything << Patterns(type.extensions);
    }
    result.nameFilters.prepend(QStringLiteral("%1 (%2)").arg(QLatin1String(entry.all), everything.join(' ')));
    result.fontsFolder = kind == QLatin1String("font");
  }
  return result;
}

QStringList BuiltInFonts() {
  return {QStringLiteral("Akrobat"),   QStringLiteral("Blogger Sans"), QStringLiteral("DejaVu Sans"),
          QStringLiteral("Dekar"),     QStringLiteral("Flux"),         QStringLiteral("Hero"),
          QStringLiteral("Nexa"),      QStringLiteral("Open Sans"),    QStringLiteral("Roboto"),
          QStringLiteral("Satisfy"),   QStringLiteral("Source Sans 3"), QStringLiteral("Vision")};
}

QString FontListText(const QStringList& installedFamilies) {
  QStringList installed = installedFamilies;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(installed.begin(), installed.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  QStringList lines = BuiltInFonts();
  lines << QStringLiteral("-") << installed;
  return lines.join(QLatin1Char('\n'));
}

}  // namespace WebLibChoosers
