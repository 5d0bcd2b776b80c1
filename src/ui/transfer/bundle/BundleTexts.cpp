#include "bundle/BundleTexts.h"

#include <QLocale>

namespace BundleTexts {
QString Kilobytes(qint64 bytes) { return QLocale().toString(qRound64(double(bytes) / 1024.0)); }

QString Percent(qint64 part, qint64 whole) {
  const qint64 percent = whole > 0 ? qRound64(100.0 * double(part) / double(whole)) : 0;
  return QLocale().toString(percent) + u'%';
}
}  // namespace BundleTexts
