#pragma once
// Records and replies of a controller built field by field for the live views' tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace LiveRecordBytes {
inline void PutLE32(QByteArray& bytes, qsizetype at, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + at);
}
inline void PutLE16(QByteArray& bytes, qsizetype at, quint16 value) {
  qToLittleEndian<quint16>(value, bytes.data() + at);
}
inline void PutBE32(QByteArray& bytes, qsizetype at, quint32 value) { qToBigEndian<quint32>(value, bytes.data() + at); }
inline void PutBE16(QByteArray& bytes, qsizetype at, quint16 value) { qToBigEndian<quint16>(value, bytes.data() + at); }
inline void PutFloat(QByteArray& bytes, qsizetype at, float value) {
  quint32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutLE32(bytes, at, bits);
}
inline void PutText(QByteArray& bytes, qsizetype at, const QByteArray& text) { bytes.replace(at, text.size(), text); }

struct TimeStatusFields {
  quint32 timeOfDay = 45296;
  quint8 day = 5, month = 1, year = 125, weekday = 0, dst = 0, light = 5, ntp = 1;
  float offset = 1, latitude = 52.52f, longitude = 13.405f;
  quint32 sunrise = 23400, sunset = 61200;
  QByteArray abbreviation = "CET", name = "Europe/Berlin";
  quint16 version = 1;
};
inline QByteArray TimeStatus(const TimeStatusFields& f, const QByteArray& ntpText = {}) {
  QByteArray bytes(76, '\0');
  PutText(bytes, 0, "VS");
  PutLE16(bytes, 2, f.version);
  PutLE32(bytes, 4, f.timeOfDay);
  bytes[8] = char(f.day);
  bytes[9] = char(f.month);
  bytes[10] = char(f.year);
  bytes[11] = char(f.weekday);
  bytes[12] = char(f.dst);
  bytes[13] = char(f.light);
  bytes[14] = char(f.ntp);
  PutFloat(bytes, 16, f.offset);
  PutFloat(bytes, 20, f.latitude);
  PutFloat(bytes, 24, f.longitude);
  PutLE32(bytes, 28, f.sunrise);
  PutLE32(bytes, 32, f.sunset);
  PutText(bytes, 36, f.abbreviation.left(8));
  PutText(bytes, 44, f.name.left(32));
  return bytes + ntpText;
}

struct CPUFields {
  quint32 uptime = 90000;
  quint32 loads[3] = {32768, 65536, 98304};
  quint32 total = 262144, free = 131072, used = 0, unit = 4096;
  quint32 temperature = 55000;
  quint16 cores = 2, low = 1200, high = 1800, iopSpeed = 200;
  quint8 type = 3;
  QByteArray iop = "1.2.3", webLib = "5.0.1", core = "core-5.0.0";
};
inline QByteArray CPUInfo(const CPUFields& f) {
  QByteArray bytes(144, '\0');
  PutLE32(bytes, 0, f.uptime);
  for (int i = 0; i < 3; ++i) PutLE32(bytes, 4 + 4 * i, f.loads[i]);
  PutLE32(bytes, 16, f.total);
  PutLE32(bytes, 20, f.free);
  PutLE32(bytes, 52, f.unit);
  PutLE32(bytes, 60, f.used);
  PutLE32(bytes, 64, f.temperature);
  PutLE16(bytes, 68, f.cores);
  PutLE16(bytes, 70, f.low);
  PutLE16(bytes, 72, f.high);
  PutText(bytes, 76, f.iop);
  PutLE16(bytes, 92, f.iopSpeed);
  bytes[94] = char(f.type);
  PutText(bytes, 96, f.webLib);
  PutText(bytes, 112, f.core);
  return bytes;
}

struct StatusFields {
  quint16 board = 0x1001, debug = 0, revision = 0, count = 0;
  quint32 running = 0xFFF, expected = 0;
};
inline QByteArray Status(const StatusFields& f) {
  QByteArray bytes(52, '\0');
  PutText(bytes, 0, "STAT");
  PutBE32(bytes, 4, 52);
  PutBE16(bytes, 12, f.board);
  PutBE16(bytes, 14, f.debug);
  PutBE16(bytes, 16, f.revision);
  PutBE16(bytes, 18, f.count);
  PutBE32(bytes, 20, f.running);
  PutBE32(bytes, 24, f.expected);
  return bytes;
}

inline QByteArray LogRecord(quint32 session, const QByteArray& cursor, const QByteArray& text) {
  QByteArray bytes(272, '\0');
  PutText(bytes, 0, "LOGR");
  PutBE32(bytes, 4, quint32(272 + text.size()));
  PutBE32(bytes, 8, session);
  PutText(bytes, 16, cursor);
  return bytes + text;
}

inline QByteArray SMPTE(quint32 timecode, quint8 source, quint8 state, quint8 high, quint8 low, bool signal,
                        quint16 version = 1) {
  QByteArray bytes(16, '\0');
  PutText(bytes, 0, "VS");
  PutLE16(bytes, 2, version);
  PutLE32(bytes, 4, timecode);
  bytes[8] = char(source);
  bytes[9] = char(state);
  bytes[10] = char(high);
  bytes[11] = char(low);
  bytes[12] = char(signal ? 1 : 0);
  return bytes;
}

// A text the fake controller's NTP files hold.
inline QByteArray NTPFile(const QString& name) {
  QFile file(QStringLiteral(VS_SOURCE_DIR "/tests/support/ntp/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace LiveRecordBytes
