#include "CueColumnWidths.h"

#include <QStringList>

namespace CueColumnWidths {
bool LiveColumnVisible(const QString& widths) { return !widths.startsWith(u'0'); }

QString Validated(const QString& widths, bool liveVisible) {
  QStringList entries = widths.split(u',');
  // A width the user gave the shown column is the user's.
  if (liveVisible && entries.first().trimmed().toDouble() > 0) return widths;
  const QString expected = liveVisible ? kLiveWidth : QStringLiteral("0");
  if (entries.first() == expected) return widths;
  entries.first() = expected;
  return entries.join(u',');
}

QString WithLiveColumn(const QString& widths, bool show, QString& remembered) {
  if (show == LiveColumnVisible(widths)) return widths;
  QStringList entries = widths.split(u',');
  if (show) {
    entries.first() = remembered.isEmpty() ? kLiveWidth : remembered;
  } else {
    remembered = entries.first();
    entries.first() = QStringLiteral("0");
  }
  return entries.join(u',');
}
}  // namespace CueColumnWidths
