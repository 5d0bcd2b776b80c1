#include "GeneralValues.h"

#include <QLocale>
#include <cmath>

namespace GeneralValues {
DMS DecimalToDMS(double value) {
  DMS dms;
  if (!std::isfinite(value)) return dms;
  if (value < 0) {
    dms.direction = 1;
    value = -value;
  }
  // Coordinates never come near this; it keeps the conversion to integers defined.
  value = std::min(value, 1e9);
  dms.degrees = qint64(std::floor(value));
  double t = (value - double(dms.degrees)) * 60;
  dms.minutes = qint64(std::floor(t));
  t = (t - double(dms.minutes)) * 60;
  dms.seconds = qint64(std::floor(t));
  dms.remainder = qint64(std::floor((t - double(dms.seconds)) * 10000));
  // A remainder ending in 9 is the floor of a value just short of the next unit.
  if (dms.remainder % 10 == 9) ++dms.remainder;
  if (dms.remainder > 9999) {
    dms.remainder -= 10000;
    ++dms.seconds;
  }
  if (dms.seconds >= 60) {
    dms.seconds -= 60;
    ++dms.minutes;
  }
  if (dms.minutes >= 60) {
    dms.minutes -= 60;
    ++dms.degrees;
  }
  if (dms.degrees > 180) dms.degrees = 180;
  return dms;
}

double DMSToDecimal(qint64 degrees, qint64 minutes, qint64 seconds, QStringView remainderDigits, int direction) {
  QString digits;
  for (const QChar c : remainderDigits) {
    if (!c.isDigit() || c.unicode() > 127) break;
    digits.append(c);
  }
  const double s = digits.isEmpty() ? double(seconds) : QStringLiteral("%1.%2").arg(seconds).arg(digits).toDouble();
  double value = (double(minutes) / 60 + double(degrees)) + s / 3600;
  return direction == 1 ? -value : value;
}

QString RemainderText(qint64 remainder) { return QStringLiteral("%1").arg(remainder, 4, 10, QLatin1Char('0')); }

QString CoordinateText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

bool LatitudeInRange(double value) { return value >= -90 && value <= 90; }
bool LongitudeInRange(double value) { return value >= -180 && value <= 180; }

int FlashCode(const Color& colour) { return colour.alpha < kFlashCodes ? colour.alpha : 0; }

QString ColourToWrite(const QString& storedText, const Color& shown) {
  if (StringConversions::StringToColor(storedText) == shown && storedText.size() <= 8) return storedText;
  return StringConversions::ColorToString(shown);
}

QString NormalAddress(QStringView text) {
  if (text.compare(u"any", Qt::CaseInsensitive) == 0) return QStringLiteral("any");
  if (text.compare(u"local", Qt::CaseInsensitive) == 0) return QStringLiteral("local");
  return StringConversions::IPToString(StringConversions::StringToIP(text));
}

qint64 NormalPort(QStringView text) {
  qint64 port = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') break;
    port = std::min<qint64>(port * 10 + (c.unicode() - '0'), 65535);
  }
  return port;
}
}  // namespace GeneralValues
