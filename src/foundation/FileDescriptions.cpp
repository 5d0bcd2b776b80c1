#include "FileDescriptions.h"

#include <QHash>

#include "ShowValueNotations.h"
#include "StringHelpers.h"

QString StringConversions::FileSizeString(qint64 bytes) {
  if (bytes < 1000) return QStringLiteral("%1 bytes").arg(bytes);
  static const QString kUnits[] = {QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB")};
  double size = static_cast<double>(bytes);
  int unit = 0;
  for (;; ++unit) {
    size /= 1000;
    if (size < 1000 || unit == 2) break;
  }
  return FloatString(size, 1, true) + kUnits[unit];
}

QString StringConversions::FileTypeFromPath(const QString& path) {
  if (StringExtensions::PathIsDirectory(path)) return QStringLiteral("Folder");
  const QString extension = StringExtensions::PathExtension(path).toLower();
  if (extension.isEmpty()) return QStringLiteral("Document");
  static const QHash<QString, QString> kKinds = {
      {QStringLiteral("gif"), QStringLiteral("GIF Image")},
      {QStringLiteral("jpg"), QStringLiteral("JPEG Image")},
      {QStringLiteral("jpeg"), QStringLiteral("JPEG Image")},
      {QStringLiteral("js"), QStringLiteral("JavaScript")},
      {QStringLiteral("log"), QStringLiteral("Log File")},
      {QStringLiteral("mp3"), QStringLiteral("MP3 Audio")},
      {QStringLiteral("pl"), QStringLiteral("Perl Script")},
      {QStringLiteral("png"), QStringLiteral("PNG Image")},
      {QStringLiteral("py"), QStringLiteral("Python Script")},
      {QStringLiteral("rb"), QStringLiteral("Ruby Script")},
      {QStringLiteral("rtf"), QStringLiteral("Rich Text")},
      {QStringLiteral("swf"), QStringLiteral("Flash Document")},
      {QStringLiteral("svg"), QStringLiteral("SVG Image")},
      {QStringLiteral("txt"), QStringLiteral("Plain Text")},
      {QStringLiteral("wav"), QStringLiteral("WAV Audio")},
      {QStringLiteral("zip"), QStringLiteral("ZIP Archive")},
  };
  const auto kind = kKinds.constFind(extension);
  if (kind != kKinds.constEnd()) return *kind;
  return extension.toUpper() + QStringLiteral(" Document");
}
