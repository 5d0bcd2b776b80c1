#include "TimeStatusData.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "DecimalText.h"
#include "TimeTexts.h"

namespace {
float TimeStatusFloat(const char* at) {
  const quint32 bits = qFromLittleEndian<quint32>(at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

QByteArray TimeStatusText(const QByteArray& bytes, qsizetype offset, qsizetype width) {
  const QByteArray field = bytes.mid(offset, width);
  const qsizetype end = field.indexOf('\0');
  return end < 0 ? field : field.left(end);
}
}  // namespace

TimeStatusData TimeStatusData::Read(const QByteArray& reply) {
  TimeStatusData data;
  const char* at = reply.constData();
  const bool magic = reply.size() >= 2 && reply.startsWith("VS");
  const quint16 version = reply.size() >= 4 ? qFromLittleEndian<quint16>(at + 2) : 0;
  if (!magic) {
    data.error = QStringLiteral("An Unknown Error Occurred");
    return data;
  }
  if (reply.size() >= 4 && version != 1) {
    data.error = QStringLiteral("Data Format %1 Not Understood").arg(version);
    return data;
  }
  if (reply.size() < kSize) {
    data.error = QStringLiteral("Incomplete Reply (%1 of %2 Bytes)").arg(reply.size()).arg(kSize);
    return data;
  }
  data.timeOfDay = qFromLittleEndian<quint32>(at + 4);
  data.day = quint8(at[8]);
  data.month = quint8(at[9]);
  data.year = quint8(at[10]);
  data.weekday = quint8(at[11]);
  data.dst = quint8(at[12]);
  data.light = quint8(at[13]);
  data.ntpSynchronized = quint8(at[14]);
  data.utcOffset = TimeStatusFloat(at + 16);
  data.latitude = TimeStatusFloat(at + 20);
  data.longitude = TimeStatusFloat(at + 24);
  data.sunrise = qFromLittleEndian<quint32>(at + 28);
  data.sunset = qFromLittleEndian<quint32>(at + 32);
  data.tzAbbreviation = TimeStatusText(reply, 36, 8);
  data.tzName = TimeStatusText(reply, 44, 32);
  data.ntpText = reply.mid(kSize);
  return data;
}

TimeStatusData TimeStatusData::Failed(qint64 errorCode) {
  TimeStatusData data;
  data.error = QStringLiteral("An HTTP Error %1 Has Occurred").arg(quint16(errorCode));
  return data;
}

QString TimeStatusData::TimeText() const { return TimeUtilities::SecondsToTime(timeOfDay, false); }

QString TimeStatusData::DateText() const { return TimeUtilities::DateString(day, month, year + 1900, weekday); }

QString TimeStatusData::ZoneText() const {
  return QString::fromUtf8(tzName).replace(QLatin1Char('_'), QLatin1Char(' ')) + QStringLiteral(" (") +
         QString::fromUtf8(tzAbbreviation) + QLatin1Char(')');
}

QString TimeStatusData::OffsetText() const {
  const bool single = utcOffset == 1.0f || utcOffset == -1.0f;
  return OneDecimalText(utcOffset) + (single ? QStringLiteral(" Hour") : QStringLiteral(" Hours"));
}

QString TimeStatusData::DSTText() const { return dst == 0 ? QStringLiteral("No") : QStringLiteral("Yes"); }

QString CoordinateText(float value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  // The shortest text that reads back as the same single value.
  for (int digits = 6; digits < 9; ++digits) {
    const QString text = QString::number(double(value), 'g', digits);
    if (text.toFloat() == value) return text;
  }
  return QString::number(double(value), 'g', 9);
}

QString TimeStatusData::LocationText() const {
  return QStringLiteral("Lat: ") + CoordinateText(latitude) + QStringLiteral(", Lon: ") + CoordinateText(longitude);
}

QString TimeStatusData::SunriseText() const { return TimeUtilities::SecondsToTime(sunrise, false); }

QString TimeStatusData::SunsetText() const { return TimeUtilities::SecondsToTime(sunset, false); }

QString TimeStatusData::LightText() const { return TimeUtilities::LightString(light); }
