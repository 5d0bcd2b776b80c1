#include "AppIdentity.h"

#include <QTimeZone>

QString AppIdentity::Version() { return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kPatch); }

QDateTime AppIdentity::BuildDateTime() {
  return QDateTime::fromSecsSinceEpoch(qint64(VS_BUILD_TIME), Qt::UTC).toLocalTime();
}
