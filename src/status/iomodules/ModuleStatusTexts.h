#pragma once
// What the I/O module view shows of one module data record, as texts: the DMX, I/O, relay, MIDI,
// serial and station-bus pages. Every reader takes a record that ReadPortStatus accepted (or the
// raw record, for the message logs) and never reads beyond the record or beyond a field.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "live/PortStatusRecords.h"

namespace ModuleStatusTexts {

// An event time of the controller, seconds since 1970 on its own clock, shown as it stands (no
// time zone conversion): "Never" for 0, the time alone on today's date, else date and time.
// Today is the date the user reads on their own clock at `now` (LocalDay), whatever time zone
// `now` is given in.
QString DateText(quint32 seconds, const QDateTime& now = QDateTime::currentDateTime());
inline QDate LocalDay(const QDateTime& now) { return now.toLocalTime().date(); }
// A counter with its digits grouped by thousands as the user's locale writes them.
QString CountText(quint32 value);

// The module's raw voltage readings in volts: an I/O point's and the supply input's. Readings
// beyond a curve's last entry give its last entry (30 V).
double IOVoltage(qint64 reading);
double VINVoltage(qint64 reading);
// Volts with two decimals and the unit: "5.71V".
QString VoltText(double volts);

struct DMXTexts {
  QString protocol;     // "DMX-512 Output" or "DMX-512 Input"
  QString packetLabel;  // "Packets Sent:" or "Packets Received:"
  QString packets;
  QString channels;  // "-" when the packet holds no slot at all
  QString rate;
  bool rateShown = true;  // output ports only
  QByteArray values;      // channel 1 first
};
DMXTexts DMX(const LiveRecords::PortDMXStatus& port, const LiveRecords::DMXPacket& packet);

struct IO8Texts {
  QString supply;
  QList<QStringList> rows;  // IO, Direction, Status, Voltage, Last Closed, Last Opened
};
IO8Texts IO8(const LiveRecords::PortIO8Status& port, const QList<LiveRecords::IO8Status>& points,
             const QDateTime& now = QDateTime::currentDateTime());
// Relay, Current Status, Last Opened, Last Closed.
QList<QStringList> Relays(const QList<LiveRecords::RelayStatus>& relays,
                          const QDateTime& now = QDateTime::currentDateTime());

// The message log of a MIDI or serial port: counters, caption and one row per entry, newest first.
enum class LogKind { MIDI, Serial };
struct LogTexts {
  QString received, sent, errors;
  QString caption;          // "Most Recent n Messages (latest on top):"
  QList<QStringList> rows;  // MIDI: Time, Direction, Channel, Event, Hex Data; serial: Time, Direction, Data
};
// The entries are read from the record's ring of 64 slots, starting at the newest. At most 64 rows;
// a ring position of 64 or more, or a slot the record does not hold, ends the rows there.
LogTexts Log(LogKind kind, const QByteArray& record, const QDateTime& now = QDateTime::currentDateTime());
// The same texts for a stream of records, each ring entry formatted once: a slot holding the
// entry it held before keeps its row, so a record costs only its new entries.
class LogFormatter {
 public:
  explicit LogFormatter(LogKind kind) : mKind(kind) {}
  LogTexts Format(const QByteArray& record, const QDateTime& now = QDateTime::currentDateTime());
  // The same for a record already read by ReadPortStatus into `report`.
  LogTexts Format(const QByteArray& record, const LiveRecords::PortStatusReport& report,
                  const QDateTime& now = QDateTime::currentDateTime());
  // Whether the record is the one formatted last, on the same day: its texts are those already made.
  bool Formatted(const QByteArray& record, const QDateTime& now = QDateTime::currentDateTime()) const {
    return !mRecord.isNull() && record == mRecord && LocalDay(now) == mDay;
  }

 private:
  LogKind mKind;
  QByteArray mRecord;
  QDate mDay;  // the rows' times are written against this day
  // Each ring slot's entry as last formatted, and its row.
  struct Slot {
    QByteArray bytes;
    QStringList cells;
  };
  QList<Slot> mSlots;
};
inline const QString kReceiveError = QStringLiteral("Receive Error");
// The first `length` bytes of a message (never more than the field holds).
QString MIDIChannel(const QByteArray& message, int length);
QString MIDIEvent(const QByteArray& message, int length);
QString HexBytes(const QByteArray& message, int length);
QString SerialData(const QByteArray& message, int length);

// Station bus.
inline constexpr quint16 kCalibratingMark = 51739;
inline constexpr quint16 kNoCalibration = 4095;
struct StationEntry {
  int number = 0;  // 1-64
  bool active = false;
  quint16 calLow = 0;
  quint16 calHigh = 0;
  QStringList texts;  // Station, Status, Type, Last Seen, Last Press, Receive Errors (calibration apart)
};
struct StationBus {
  QList<StationEntry> stations;  // known stations only, by number
  // The window a receive threshold must lie in: the highest valid low and the lowest high value.
  qint64 trimLow = 0;
  qint64 trimHigh = 4096;
  bool anyValidPair = false;
};
StationBus Stations(const QList<LiveRecords::StationStatus>& records,
                    const QDateTime& now = QDateTime::currentDateTime());
bool IsValidPair(quint16 calLow, quint16 calHigh);
QString StationType(quint16 type, quint8 buttonCount);

// Whether a module data record of the port function can come from the module (its id in the
// status record's module map): a record that cannot is never shown as that slot's. A slot whose
// module is not known yet (0xF0, or an id the program does not know) accepts every function.
bool PortFunctionFitsModule(quint8 function, quint8 moduleID);

// Talvic lines to the module in slot 1-8.
QString ResetStatisticsCommand(int slot);
QString RescanCommand(int slot);
QString CalibrateCommand(int slot, int station);
QString ThresholdCommand(int slot, int threshold);
// "dmx,ports,<index>,threshold" for the slot index 0-7, and the threshold a bus without one uses.
QString ThresholdPath(int slotIndex);
inline constexpr int kDefaultThreshold = 1800;

}  // namespace ModuleStatusTexts
