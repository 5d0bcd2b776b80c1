#include "CueColumnWidths.h"

#include <QStringList>

namespace {
// The widest the live column may be dragged to. A first entry that is not a whole number of pixels
// from 1 to this is no width the user gave it (a setting edited by hand or damaged), and the list
// would read it otherwise: it gets the usual width.
constexpr int kMostLiveWidth = 200;

bool IsDraggedWidth(const QString& entry) {
  const QString text = entry.trimmed();
  if (text.isEmpty() || text.size() > 3) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  const int pixels = text.toInt();
  return pixels > 0 && pixels <= kMostLiveWidth;
}
}  // namespace

namespace CueColumnWidths {
bool LiveColumnVisible(const QString& widths) { return !widths.startsWith(u'0'); }

QString Validated(const QString& widths, bool liveVisible) {
  QStringList entries = widths.split(u',');
  // A width the user gave the shown column is the user's.
  if (liveVisible && IsDraggedWidth(entries.first())) return widths;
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
