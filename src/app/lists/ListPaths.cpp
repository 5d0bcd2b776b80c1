#include "lists/ListPaths.h"

#include <QStringList>
#include <algorithm>

#include "base/RecordNumberField.h"

namespace ListPaths {
namespace {
constexpr qint64 kMostListedNumber = RecordNumberField::kLargest * 100 + 99;
}  // namespace

bool IsListedNumber(qint64 number) { return number >= -kMostListedNumber && number <= kMostListedNumber; }

qint64 ListedFolderNumber(qint64 number) { return std::clamp(number, -kMostListedNumber, kMostListedNumber); }

QString WithoutFirst(const QString& text, const QString& part) {
  const qsizetype at = part.isEmpty() ? -1 : text.indexOf(part);
  return at < 0 ? text : text.left(at) + text.mid(at + part.size());
}

bool StaysInside(const QString& path, const QString& folder) {
  if (!path.startsWith(folder, Qt::CaseInsensitive)) return false;
  const QStringList components = path.mid(folder.size()).split(u'/');
  for (const QString& component : components) {
    if (component == QLatin1String(".") || component == QLatin1String("..")) return false;
  }
  return true;
}

}  // namespace ListPaths
