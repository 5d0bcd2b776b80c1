#include "lists/VSFileBrowserDropTypes.h"

#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace {
QList<DropFileType>& Types() {
  static QList<DropFileType> types;
  return types;
}
}  // namespace

namespace VSFileBrowserDropTypes {

void Initialize() {
  DropFileType any;
  any.name = All();
  any.macType = QStringLiteral("????");
  any.macCreator = QStringLiteral("????");
  any.conformsTo = QStringLiteral("public.data");
  Types() = {any};
}

std::optional<DropFileType> Any() {
  if (Types().isEmpty()) return std::nullopt;
  return Types().first();
}

QString All() { return QStringLiteral("special/any"); }

QStringList LocalItems(const QMimeData& data) {
  QStringList items;
  for (const QUrl& url : data.urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo item(url.toLocalFile());
    if (item.exists()) items.append(item.absoluteFilePath());
  }
  return items;
}

}  // namespace VSFileBrowserDropTypes
