#pragma once
// MODD records: the live state of one I/O module's port. A 16-byte big-endian header names the
// port function; then one port block of that function and its items, little-endian, end to end.
#include <QByteArray>
#include <QList>
#include <optional>
#include <variant>

#include "live/LiveRecords.h"

namespace LiveRecords {

// Port blocks and items are little-endian.
template <qsizetype Size>
class PortRecord : public FixedRecord<Size, QSysInfo::LittleEndian> {
 public:
  using FixedRecord<Size, QSysInfo::LittleEndian>::FixedRecord;
};

// The header.
class PortStatusMessage : public LiveRecord<16> {
 public:
  using LiveRecord::LiveRecord;
  quint8 portFunction() const { return U8(12); }
};

// Port functions.
enum PortFunction : quint8 {
  kPortOff = 0,
  kPortDMXOut = 1,
  kPortDMXIn = 2,
  kPortIO8 = 20,
  kPortRelay = 21,
  kPortSerialA = 22,
  kPortSerialB = 23,
  kPortMIDI = 24,
  kPortStation = 30,
};

class PortDMXStatus : public PortRecord<8> {
 public:
  using PortRecord::PortRecord;
  quint8 direction() const { return U8(0); }
  quint8 rateCode() const { return U8(2); }
  quint32 packetCount() const { return U32(4); }
};

class PortIO8Status : public PortRecord<8> {
 public:
  using PortRecord::PortRecord;
  quint8 inputVoltage() const { return U8(0); }
};

class PortRelayStatus : public PortRecord<8> {
 public:
  using PortRecord::PortRecord;
};

class PortSerialStatus : public PortRecord<16> {
 public:
  using PortRecord::PortRecord;
  // The three counters (index 0-2).
  quint32 counter(qsizetype index) const {
    Indexed(0, 3, index);
    return U32(4 * index);
  }
  quint16 value12() const { return U16(12); }
  // The log entries the record says follow; a module keeps at most kMaximumEntries, so a count
  // above that reads as the maximum (the rest would only repeat entries).
  quint16 entryCount() const { return U16(14); }
  static constexpr quint16 kMaximumEntries = 64;
};

// Same layout as the serial block.
class PortMIDIStatus : public PortSerialStatus {
 public:
  using PortSerialStatus::PortSerialStatus;
};

class PortStationStatus : public PortRecord<8> {
 public:
  using PortRecord::PortRecord;
  QByteArray head() const { return Bytes(0, 6); }
  quint16 value6() const { return U16(6); }
};

class DMXPacket : public PortRecord<520> {
 public:
  using PortRecord::PortRecord;
  quint16 slotCount() const { return U16(0); }
  // The slot values, one byte each ("slots" is a Qt keyword).
  QByteArray slotValues() const { return Bytes(4, 516); }
};

class IO8Status : public PortRecord<20> {
 public:
  using PortRecord::PortRecord;
  // The four 32-bit values at bytes 4, 8, 12 and 16 (index 0-3).
  quint32 value(qsizetype index) const {
    Indexed(4, 4, index);
    return U32(4 + 4 * index);
  }
};

class RelayStatus : public PortRecord<12> {
 public:
  using PortRecord::PortRecord;
  // The 32-bit values at bytes 4 and 8 (index 0-1).
  quint32 value(qsizetype index) const {
    Indexed(4, 2, index);
    return U32(4 + 4 * index);
  }
};

class SerialLog : public PortRecord<72> {
 public:
  using PortRecord::PortRecord;
  quint32 timeStamp() const { return U32(0); }
  quint8 byte4() const { return U8(4); }
  quint8 byte5() const { return U8(5); }
  quint16 value6() const { return U16(6); }
  QByteArray message() const { return Bytes(8, 64); }
};

// Same layout as the serial log; message holds the MIDI bytes, status byte first.
class MIDILog : public SerialLog {
 public:
  using SerialLog::SerialLog;
};

class StationStatus : public PortRecord<32> {
 public:
  using PortRecord::PortRecord;
  // The 16-bit values at bytes 4, 6 and 8 (index 0-2).
  quint16 word(qsizetype index) const {
    Indexed(4, 3, index);
    return U16(4 + 2 * index);
  }
  // The 32-bit values at bytes 12, 16 and 20 (index 0-2).
  quint32 value(qsizetype index) const {
    Indexed(12, 3, index);
    return U32(12 + 4 * index);
  }
  quint16 value24() const { return U16(24); }
  quint16 value26() const { return U16(26); }
};

// A decoded MODD record. port and items hold nothing for a module switched off or an unknown
// port function.
struct PortStatusReport {
  PortStatusMessage header;
  std::variant<std::monostate, PortDMXStatus, PortIO8Status, PortRelayStatus, PortSerialStatus, PortMIDIStatus,
               PortStationStatus>
      port;
  std::variant<std::monostate, QList<DMXPacket>, QList<IO8Status>, QList<RelayStatus>, QList<SerialLog>, QList<MIDILog>,
               QList<StationStatus>>
      items;
};

// Reads a MODD record from the front: header, port block, items, all within the record's length
// field and its bytes, whichever is less. A record too short for its header, its port block or the
// items the block announces is refused (nullopt, logged). Bytes after the last item are ignored.
std::optional<PortStatusReport> ReadPortStatus(const QByteArray& record);

}  // namespace LiveRecords
