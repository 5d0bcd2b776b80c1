#include "ResourcePictures.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include "FileHelpers.h"

namespace ResourcePictures {
namespace {
QImage Load(const QString& name) {
  const QDir folder(FileExtensions::GetResourcesFolder().absoluteFilePath());
  QImage image(folder.filePath(name + ".png"));
  if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QString svgPath = folder.filePath(name + ".svg");
  if (!QFileInfo::exists(svgPath)) return {};
  QSvgRenderer svg(svgPath);
  if (!svg.isValid() || svg.defaultSize().isEmpty()) return {};
  image = QImage(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter);
  return image;
}
}  // namespace

QImage Picture(const QString& name) {
  // The cache lives on the user-interface thread with the controls that draw these pictures.
  static QHash<QString, QImage> cache;
  auto found = cache.constFind(name);
  if (found == cache.constEnd()) found = cache.insert(name, Load(name));
  return *found;
}
}  // namespace ResourcePictures
