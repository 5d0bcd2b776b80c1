#include "ListEditorTexts.h"

#include <QStringList>

namespace ListEditorTexts {
QString NumberSortKey(qint64 resID, qint64 newResID) {
  const QString digits = QString::number(resID < 0 ? -resID : resID).rightJustified(8, u'0');
  return (resID < 0 ? QStringLiteral("-") : QString()) + digits + u'/' + QString::number(newResID);
}

QString NumberShown(const QString& sortKey, const std::function<QString(qint64)>& text) {
  const QStringList fields = sortKey.split(u'/');
  const qint64 number = fields.value(0).toLongLong();
  const qint64 pending = fields.size() > 1 ? fields.at(1).toLongLong() : -1;
  const auto shown = [&text](qint64 value) { return text ? text(value) : QString::number(value); };
  return pending == -1 ? shown(number) : u'(' + shown(pending) + u')';
}

bool IsExampleLink(const QString& link) { return link.right(10).compare(QLatin1String("//example/"), Qt::CaseInsensitive) == 0; }
}  // namespace ListEditorTexts
