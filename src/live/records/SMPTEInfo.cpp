#include "SMPTEInfo.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <limits>

#include "DecimalText.h"
#include "TimeTexts.h"

SMPTEInfo SMPTEInfo::Read(const QByteArray& reply) {
  SMPTEInfo info;
  const bool magic = reply.startsWith("VS");
  const quint16 version = reply.size() >= 4 ? qFromLittleEndian<quint16>(reply.constData() + 2) : 0;
  if (magic && reply.size() >= 4 && version != 1) {
    info.display = QStringLiteral("Format: %1").arg(version);
    return info;
  }
  if (!magic || reply.size() < kSize) {
    info.display = QStringLiteral("   Error   ");
    return info;
  }
  const char* at = reply.constData();
  info.valid = true;
  info.timecode = qFromLittleEndian<quint32>(at + 4);
  info.source = quint8(at[8]);
  info.internalState = quint8(at[9]);
  info.levelHigh = quint8(at[10]);
  info.levelLow = quint8(at[11]);
  info.signal = (quint8(at[12]) & 1) != 0;
  info.display = StringConversions::LTCString(info.timecode);
  return info;
}

SMPTEInfo SMPTEInfo::Failed(qint64 errorCode) {
  SMPTEInfo info;
  info.display = QStringLiteral("HTTP: %1").arg(quint16(errorCode));
  return info;
}

double SMPTEInfo::VolumeFromRange(quint8 low, quint8 high) {
  if (low >= high) return -std::numeric_limits<double>::infinity();
  static const std::array<double, 256> table = [] {
    std::array<double, 256> levels{};
    levels[0] = -99.999;
    for (int i = 1; i < 256; ++i) levels[i] = std::round(20.0 * std::log10(i / 255.0) * 1000.0) / 1000.0;
    return levels;
  }();
  return table[high - low];
}

qint64 SMPTEInfo::WholeDecibels(double volume) {
  if (!std::isfinite(volume)) return std::numeric_limits<qint64>::min();
  return qint64(std::trunc(volume));
}

QString SMPTEInfo::LevelText(double average, bool signal) {
  if (!signal) return QStringLiteral("No Signal");
  if (average <= -14.0) return QStringLiteral("Low Signal");
  return OneDecimalText(average) + QStringLiteral(" dBFS");
}
