#include "ModuleStatusTexts.h"

#include <QLocale>
#include <QTimeZone>
#include <array>
#include <cmath>

#include "NumberNotations.h"
#include "controller/VestroDeviceExtensions.h"

using namespace LiveRecords;

namespace ModuleStatusTexts {

namespace {
// Measured curves of the module's voltage inputs, one entry per raw reading.
constexpr std::array<double, 170> kIOCurve = {
    0,      0.096,  0.192,  0.288,  0.383,  0.479,  0.575, 0.671,  0.767,  0.863,  0.959,  1.055,  1.15,   1.246,
    1.342,  1.438,  1.534,  1.63,   1.726,  1.822,  1.917, 2.013,  2.109,  2.205,  2.301,  2.397,  2.493,  2.588,
    2.684,  2.78,   2.876,  2.972,  3.068,  3.164,  3.26,  3.355,  3.451,  3.547,  3.643,  3.739,  3.835,  3.931,
    4.027,  4.122,  4.218,  4.314,  4.41,   4.503,  4.597, 4.69,   4.783,  4.877,  4.97,   5.063,  5.157,  5.25,
    5.353,  5.455,  5.558,  5.66,   5.763,  5.865,  5.968, 6.07,   6.161,  6.252,  6.343,  6.434,  6.526,  6.617,
    6.708,  6.799,  6.89,   6.988,  7.085,  7.183,  7.28,  7.378,  7.475,  7.573,  7.67,   7.776,  7.881,  7.987,
    8.092,  8.198,  8.303,  8.409,  8.514,  8.62,   8.72,  8.82,   8.92,   9.02,   9.12,   9.22,   9.32,   9.43,
    9.54,   9.65,   9.76,   9.87,   9.98,   10.09,  10.2,  10.309, 10.417, 10.526, 10.634, 10.743, 10.851, 10.96,
    11.092, 11.223, 11.355, 11.487, 11.618, 11.75,  11.9,  12.05,  12.2,   12.35,  12.5,   12.65,  12.804, 12.958,
    13.112, 13.266, 13.42,  13.608, 13.795, 13.983, 14.17, 14.373, 14.575, 14.778, 14.98,  15.223, 15.467, 15.71,
    15.97,  16.23,  16.49,  16.763, 17.037, 17.31,  17.61, 17.91,  18.21,  18.54,  18.87,  19.185, 19.5,   19.91,
    20.32,  20.735, 21.15,  21.68,  22.21,  22.9,   23.7,  24.5,   25.2,   25.9,   26.6,   27.2,   27.8,   28.5,
    29.3,   30};
constexpr std::array<double, 162> kVINCurve = {
    0,      0.124,  0.248,  0.372,  0.497,  0.621,  0.745,  0.869,  0.993,  1.117,  1.241,  1.365,  1.49,   1.614,
    1.738,  1.862,  1.986,  2.11,   2.234,  2.358,  2.483,  2.607,  2.731,  2.855,  2.979,  3.103,  3.227,  3.352,
    3.476,  3.6,    3.724,  3.848,  3.972,  4.096,  4.22,   4.345,  4.469,  4.593,  4.717,  4.841,  4.965,  5.089,
    5.213,  5.338,  5.462,  5.586,  5.71,   5.824,  5.939,  6.053,  6.168,  6.282,  6.397,  6.511,  6.626,  6.74,
    6.87,   7,      7.13,   7.26,   7.39,   7.52,   7.65,   7.78,   7.891,  8.002,  8.113,  8.224,  8.336,  8.447,
    8.558,  8.669,  8.78,   8.91,   9.04,   9.17,   9.3,    9.43,   9.56,   9.69,   9.82,   9.932,  10.044, 10.157,
    10.269, 10.381, 10.493, 10.606, 10.718, 10.83,  10.974, 11.119, 11.263, 11.407, 11.551, 11.696, 11.84,  11.966,
    12.093, 12.219, 12.345, 12.471, 12.598, 12.724, 12.85,  12.994, 13.139, 13.283, 13.427, 13.571, 13.716, 13.86,
    14.027, 14.193, 14.36,  14.527, 14.693, 14.86,  15.028, 15.197, 15.365, 15.533, 15.702, 15.87,  16.07,  16.27,
    16.47,  16.67,  16.87,  17.123, 17.375, 17.628, 17.88,  18.13,  18.38,  18.63,  18.88,  19.213, 19.547, 19.88,
    20.22,  20.56,  20.9,   21.23,  21.56,  21.89,  22.227, 22.563, 22.9,   23.4,   23.9,   24.4,   24.9,   25.4,
    25.9,   26.4,   26.9,   27.4,   27.9,   28.6,   29.3,   30};

template <size_t N>
double OnCurve(const std::array<double, N>& curve, qint64 reading) {
  return curve[size_t(std::clamp<qint64>(reading, 0, qint64(N) - 1))];
}

QString MediumTimeFormat(const QLocale& locale) {
  // The short form with the seconds the device counts in.
  QString format = locale.timeFormat(QLocale::ShortFormat);
  if (!format.contains(QLatin1Char('s'))) {
    const qsizetype minutes = format.lastIndexOf(QLatin1String("mm"));
    if (minutes >= 0) format.insert(minutes + 2, QLatin1String(":ss"));
  }
  return format;
}

QString DirectionText(quint8 isInput) { return isInput ? QStringLiteral("Input") : QStringLiteral("Output"); }

constexpr qsizetype kRingSlots = 64;
constexpr qsizetype kRingOffset = 32;
constexpr int kMessageField = 64;
}  // namespace

QString DateText(quint32 seconds, const QDateTime& now) {
  if (seconds == 0) return QStringLiteral("Never");
  const QDateTime time = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
  const QLocale locale;
  const QString clock = locale.toString(time.time(), MediumTimeFormat(locale));
  if (time.date() == LocalDay(now)) return clock;
  return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') + clock;
}

QString CountText(quint32 value) { return QLocale().toString(qulonglong(value)); }

double IOVoltage(qint64 reading) { return OnCurve(kIOCurve, reading); }
double VINVoltage(qint64 reading) { return OnCurve(kVINCurve, reading); }
QString VoltText(double volts) {
  // The curves hold thousandths exactly: round those half up, not the binary fraction.
  const qint64 thousandths = std::llround(volts * 1000);
  const qint64 hundredths = (thousandths + (thousandths >= 0 ? 5 : -5)) / 10;
  return QString::number(double(hundredths) / 100, 'f', 2) + QLatin1Char('V');
}

DMXTexts DMX(const PortDMXStatus& port, const DMXPacket& packet) {
  DMXTexts texts;
  const bool input = port.direction() != 0;
  texts.protocol = input ? QStringLiteral("DMX-512 Input") : QStringLiteral("DMX-512 Output");
  texts.packetLabel = input ? QStringLiteral("Packets Received:") : QStringLiteral("Packets Sent:");
  texts.rateShown = !input;
  texts.packets = CountText(port.packetCount());
  texts.rate = VestroDeviceExtensions::DMXRateText(port.rateCode());
  const QByteArray values = packet.slotValues();
  // The slot count comes from the wire: never more channels than the field holds.
  const qsizetype count = std::min<qsizetype>(packet.slotCount(), values.size());
  if (packet.slotCount() == 0) {
    texts.channels = QStringLiteral("-");
  } else {
    texts.channels = QString::number(count - 1);
    texts.values = values.mid(1, count - 1);
  }
  return texts;
}

IO8Texts IO8(const PortIO8Status& port, const QList<IO8Status>& points, const QDateTime& now) {
  IO8Texts texts;
  texts.supply = VoltText(VINVoltage(port.inputVoltage()));
  for (qsizetype n = 0; n < points.size(); ++n) {
    const IO8Status& point = points[n];
    const QByteArray bytes = point.StringValue();
    const bool input = bytes[0] != 0;
    QString status;
    quint32 closed, opened;
    if (input) {
      status = bytes[2] ? QStringLiteral("Closed") : QStringLiteral("Open");
      closed = point.value(2);
      opened = point.value(3);
    } else {
      status = bytes[1] ? QStringLiteral("On") : QStringLiteral("Off");
      closed = point.value(0);
      opened = point.value(1);
    }
    texts.rows.append({QString::number(n + 1), DirectionText(input), status, VoltText(IOVoltage(quint8(bytes[3]))),
                       DateText(closed, now), DateText(opened, now)});
  }
  return texts;
}

QList<QStringList> Relays(const QList<RelayStatus>& relays, const QDateTime& now) {
  QList<QStringList> rows;
  for (qsizetype n = 0; n < relays.size(); ++n) {
    const RelayStatus& relay = relays[n];
    rows.append({QString::number(n + 1), relay.StringValue()[0] ? QStringLiteral("Closed") : QStringLiteral("Open"),
                 DateText(relay.value(0), now), DateText(relay.value(1), now)});
  }
  return rows;
}

QString MIDIChannel(const QByteArray& message, int length) {
  if (length <= 0 || message.isEmpty()) return QStringLiteral("-");
  const quint8 status = quint8(message[0]);
  if (status < 0x80 || status > 0xEF) return QStringLiteral("-");
  return QString::number((status & 0x0F) + 1);
}

QString MIDIEvent(const QByteArray& message, int length) {
  if (length <= 0) return kReceiveError;
  // The data bytes are taken from the field whatever the length says, as the module fills it.
  auto at = [&](int i) { return i < message.size() ? quint8(message[i]) : quint8(0); };
  const quint8 status = at(0);
  const quint8 data1 = at(1);
  const quint8 data2 = at(2);
  const QString pair = QStringLiteral("%1 @ %2").arg(data1).arg(data2);
  if (status < 0x80) return QStringLiteral("Unknown");
  if (status < 0xF0) {
    switch (status & 0xF0) {
      case 0x80:
        return QStringLiteral("Note Off ") + pair;
      case 0x90:
        return data2 ? QStringLiteral("Note On ") + pair : QStringLiteral("Note Off %1").arg(data1);
      case 0xA0:
        return QStringLiteral("Pressure ") + pair;
      case 0xB0:
        return QStringLiteral("Control ") + pair;
      case 0xC0:
        return QStringLiteral("Program %1").arg(data1);
      case 0xD0:
        return QStringLiteral("Channel Pressure %1").arg(data1);
      default:
        return QStringLiteral("Pitch Bend %1").arg(data2 * 128 + data1);
    }
  }
  switch (status) {
    case 0xF8:
      return QStringLiteral("Clock");
    case 0xF9:
    case 0xFD:
      return QStringLiteral("Unknown Real-Time");
    case 0xFA:
      return QStringLiteral("Start");
    case 0xFB:
      return QStringLiteral("Continue");
    case 0xFC:
      return QStringLiteral("Stop");
    case 0xFE:
      return QStringLiteral("Active Sensing");
    case 0xFF:
      return QStringLiteral("System Reset");
    default:
      return QStringLiteral("Unknown");
  }
}

QString HexBytes(const QByteArray& message, int length) {
  QString text;
  const int count = std::clamp<int>(length, 0, std::min<int>(kMessageField, int(message.size())));
  for (int i = 0; i < count; ++i) text += StringConversions::Hex8(quint8(message[i])) + QLatin1Char(' ');
  return text;
}

QString SerialData(const QByteArray& message, int length) {
  if (length <= 0) return kReceiveError;
  const int count = std::min<int>({length, kMessageField, int(message.size())});
  QString printable;
  for (int i = 0; i < count; ++i) {
    const quint8 byte = quint8(message[i]);
    printable += byte < 0x20 || byte > 0x7E ? QLatin1Char('.') : QLatin1Char(char(byte));
  }
  return HexBytes(message, count) + QLatin1Char('(') + printable + QLatin1Char(')');
}

LogTexts Log(LogKind kind, const QByteArray& record, const QDateTime& now) {
  return LogFormatter(kind).Format(record, now);
}

LogTexts LogFormatter::Format(const QByteArray& record, const QDateTime& now) {
  const auto report = ReadPortStatus(record);
  if (!report) {
    mRecord.clear();
    return {};
  }
  return Format(record, *report, now);
}

LogTexts LogFormatter::Format(const QByteArray& record, const PortStatusReport& report, const QDateTime& now) {
  LogTexts texts;
  mRecord.clear();
  const PortSerialStatus* port = nullptr;
  if (const auto* serial = std::get_if<PortSerialStatus>(&report.port)) port = serial;
  if (const auto* midi = std::get_if<PortMIDIStatus>(&report.port)) port = midi;
  if (!port) return texts;
  // A serial port's counters are grouped by thousands; a MIDI port's are plain digits.
  const auto counter = [this](quint32 value) {
    return mKind == LogKind::MIDI ? QString::number(value) : CountText(value);
  };
  texts.received = counter(port->counter(0));
  texts.sent = counter(port->counter(1));
  texts.errors = counter(port->counter(2));
  const qsizetype count = std::min<qsizetype>(port->entryCount(), kRingSlots);
  texts.caption = QStringLiteral("Most Recent %1 Messages (latest on top):").arg(count);
  // A time is written without its date on its own day only: a new day formats every entry afresh.
  if (LocalDay(now) != mDay || mSlots.size() != kRingSlots) {
    mSlots = QList<Slot>(kRingSlots);
    mDay = LocalDay(now);
  }
  const qsizetype end = std::min<qsizetype>(record.size(), report.header.length());
  qsizetype slot = port->value12();
  texts.rows.reserve(count);
  // A ring position outside the ring names no entry; later rows wrap within it.
  for (qsizetype row = 0; row < count && slot < kRingSlots; ++row) {
    const qsizetype offset = kRingOffset + SerialLog::kSize * slot;
    if (offset + SerialLog::kSize > end) break;
    const QByteArrayView bytes = QByteArrayView(record).sliced(offset, SerialLog::kSize);
    Slot& known = mSlots[slot];
    if (known.bytes.isNull() || bytes != QByteArrayView(known.bytes)) {
      const SerialLog entry(bytes);
      const QByteArray message = entry.message();
      const int length = entry.value6();
      const QString time = DateText(entry.timeStamp(), now);
      const QString direction = DirectionText(entry.byte4());
      if (mKind == LogKind::MIDI) {
        known.cells = {time, direction, MIDIChannel(message, length), MIDIEvent(message, length),
                       HexBytes(message, length)};
      } else {
        known.cells = {time, direction, SerialData(message, length)};
      }
      known.bytes = bytes.toByteArray();
    }
    texts.rows.append(known.cells);
    slot = (slot + 1) % kRingSlots;
  }
  mRecord = record;
  return texts;
}

bool IsValidPair(quint16 calLow, quint16 calHigh) { return calLow < kNoCalibration && !(calLow == 0 && calHigh == 0); }

QString StationType(quint16 type, quint8 buttonCount) {
  QString name;
  switch (type) {
    case 10051:
    case 10150:
      name = QStringLiteral("Selvane");
      break;
    case 10099:
    case 10199:
      name = QStringLiteral("Tovra");
      break;
    case 10124:
      name = QStringLiteral("DX-5");
      break;
    default:
      name = QStringLiteral("Unknown");
  }
  return buttonCount > 0 ? QStringLiteral("%1 Button %2").arg(buttonCount).arg(name) : name;
}

StationBus Stations(const QList<StationStatus>& records, const QDateTime& now) {
  StationBus bus;
  for (qsizetype i = 0; i < records.size(); ++i) {
    const StationStatus& record = records[i];
    const QByteArray bytes = record.StringValue();
    const quint8 flags = quint8(bytes[0]);
    if (!(flags & 0x02)) continue;
    StationEntry entry;
    entry.number = int(i + 1);
    entry.active = flags & 0x01;
    entry.calHigh = record.value24();
    entry.calLow = record.value26();
    if (IsValidPair(entry.calLow, entry.calHigh)) {
      bus.anyValidPair = true;
      bus.trimLow = std::max<qint64>(bus.trimLow, entry.calLow);
      bus.trimHigh = std::min<qint64>(bus.trimHigh, entry.calHigh);
    }
    const quint32 errorTime = record.value(0);
    const quint32 pressTime = record.value(1);
    const quint32 seenTime = record.value(2);
    const quint16 errors = record.word(2);
    entry.texts = {QString::number(entry.number),
                   entry.active ? QStringLiteral("Active") : QStringLiteral("Offline"),
                   StationType(record.word(0), quint8(bytes[1])),
                   DateText(seenTime, now),
                   pressTime ? QStringLiteral("#%1 @ %2").arg(quint8(bytes[2])).arg(DateText(pressTime, now))
                             : QStringLiteral("-"),
                   errors ? QStringLiteral("%1 @ %2").arg(errors).arg(DateText(errorTime, now)) : QStringLiteral("-")};
    bus.stations.append(entry);
  }
  return bus;
}

bool PortFunctionFitsModule(quint8 function, quint8 moduleID) {
  if (function == kPortOff) return true;
  auto among = [function](std::initializer_list<quint8> functions) {
    return std::find(functions.begin(), functions.end(), function) != functions.end();
  };
  switch (moduleID) {
    // The connector modules carry DMX, an RS-485 line or a 5-wire station bus.
    case 1:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 136:
    case 137:
      return among({kPortDMXOut, kPortDMXIn, kPortSerialB, kPortStation});
    case 2:
    case 130:
      return function == kPortSerialA;
    case 3:
      return function == kPortMIDI;
    case 4:
      return function == kPortIO8;
    case 5:
      return function == kPortRelay;
    case 7:
      return function == kPortStation;
    default:
      return true;
  }
}

QString ResetStatisticsCommand(int slot) { return QStringLiteral("MOD%1CL").arg(slot); }
QString RescanCommand(int slot) { return QStringLiteral("MOD%1;\"module.rescan\"=1").arg(slot); }
QString CalibrateCommand(int slot, int station) {
  return QStringLiteral("MOD%1;\"module.calibrate\"=%2").arg(slot).arg(station);
}
QString ThresholdCommand(int slot, int threshold) {
  return QStringLiteral("MOD%1;\"module.threshold\"=%2").arg(slot).arg(threshold);
}
QString ThresholdPath(int slotIndex) { return QStringLiteral("dmx,ports,%1,threshold").arg(slotIndex); }

}  // namespace ModuleStatusTexts
