#pragma once
// Module data records as a controller sends them: a big-endian header, then little-endian port
// and item records; and the status and front-panel records that name the modules in the slots and
// light the port LEDs.
#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace ModuleRecordBuilder {

inline void PutLE16(QByteArray& bytes, qsizetype offset, quint16 value) {
  qToLittleEndian<quint16>(value, bytes.data() + offset);
}
inline void PutLE32(QByteArray& bytes, qsizetype offset, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + offset);
}

// A status record holding the module map, slot 1 first (0xFF, an empty slot, past the list).
inline QByteArray StatusRecord(const QList<quint8>& modules, quint16 board = 0xF000) {
  QByteArray record("STAT", 4);
  record.resize(52, '\0');
  qToBigEndian<quint32>(52, record.data() + 4);
  qToBigEndian<quint16>(board, record.data() + 12);
  for (int i = 0; i < 8; ++i) record[32 + i] = char(i < modules.size() ? modules[i] : 0xFF);
  return record;
}

// A front-panel record with the LED bytes of the first ports (at most eight), port 1 first.
inline QByteArray FrontPanelRecord(const QList<quint8>& leds) {
  QByteArray record("FPIN", 4);
  record.resize(140, '\0');
  qToBigEndian<quint32>(140, record.data() + 4);
  for (int i = 0; i < leds.size() && i < 8; ++i) record[12 + i] = char(leds[i]);
  return record;
}

inline QByteArray ModuleRecord(quint8 function, const QByteArray& body) {
  QByteArray bytes("MODD", 4);
  bytes.resize(16, '\0');
  bytes[12] = char(function);
  bytes += body;
  qToBigEndian<quint32>(quint32(bytes.size()), bytes.data() + 4);
  return bytes;
}

// A MIDI or serial port record with a full ring of 64 empty entries.
inline QByteArray LogBody(quint32 received, quint32 sent, quint32 errors, quint16 head, quint16 count) {
  QByteArray body(16 + 64 * 72, '\0');
  PutLE32(body, 0, received);
  PutLE32(body, 4, sent);
  PutLE32(body, 8, errors);
  PutLE16(body, 12, head);
  PutLE16(body, 14, count);
  return body;
}

// Writes ring entry `slot` of a log body.
inline void PutLogEntry(QByteArray& body, int slot, quint32 time, quint8 isInput, quint16 length,
                        const QByteArray& message) {
  const qsizetype at = 16 + 72 * slot;
  PutLE32(body, at, time);
  body[at + 4] = char(isInput);
  PutLE16(body, at + 6, length);
  body.replace(at + 8, std::min<qsizetype>(message.size(), 64), message.left(64));
}

// A station-bus port record with 64 unknown stations.
inline QByteArray StationBody() { return QByteArray(8 + 64 * 32, '\0'); }

struct Station {
  quint8 flags = 0x03;
  quint8 buttons = 0;
  quint8 lastButton = 0;
  quint16 type = 0;
  quint16 errors = 0;
  quint32 errorTime = 0;
  quint32 pressTime = 0;
  quint32 seenTime = 0;
  quint16 calHigh = 0;
  quint16 calLow = 0;
};

inline void PutStation(QByteArray& body, int number, const Station& s) {
  const qsizetype at = 8 + 32 * (number - 1);
  body[at] = char(s.flags);
  body[at + 1] = char(s.buttons);
  body[at + 2] = char(s.lastButton);
  PutLE16(body, at + 4, s.type);
  PutLE16(body, at + 8, s.errors);
  PutLE32(body, at + 12, s.errorTime);
  PutLE32(body, at + 16, s.pressTime);
  PutLE32(body, at + 20, s.seenTime);
  PutLE16(body, at + 24, s.calHigh);
  PutLE16(body, at + 26, s.calLow);
}

}  // namespace ModuleRecordBuilder
