#pragma once
// What the button-station monitor reads and shows: the stations' datagrams on 239.255.204.3
// (byte 0 unread, bytes 1-2 the code "BD", "BM", "BU" or "IS", then four values of two hexadecimal
// digits each), the event records kept from them, the filters of the list and its caption. An
// event keeps its fields apart, so a device name holding "|" stays one source.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace StationEvents {
// The monitor keeps at most this many lines.
constexpr qsizetype kLimit = 9999;

enum class Kind { Press, Hold, Release, Indicator, Mark };

struct StationEvent {
  QTime time;
  Kind kind = Kind::Mark;
  // The indicator value of an indicator event.
  qint64 indicator = 0;
  qint64 station = 0;
  qint64 button = 0;
  qint64 hub = 0;
  // The sender: a known controller's name with its address in brackets, or the address alone.
  QString source;
};

// The event a datagram carries (time and source left for the caller); nothing for a datagram
// shorter than 3 bytes or of another code. Values beyond a short datagram's end read 0.
std::optional<StationEvent> ReadDatagram(const QByteArray& datagram);
// A mark at the time.
StationEvent Mark(const QTime& time);

// The six cells of the list: time ("hh:mm:ss: "), event ("P~Press", "5~Indicator", empty for a
// mark), station, button, hub and source (empty for a mark).
QStringList Cells(const StationEvent& event);
// The word shown in the Event column and the key before "~".
QString EventName(const StationEvent& event);

// The address inside a source: between its first "[" and the first "]" after it, else the source.
QString AddressFromSource(const QString& source);
// The source of a sender: "name [address]" for a controller, the address alone otherwise.
QString SourceText(const QString& address, const QString& controllerName);

struct Filter {
  bool press = true;
  bool hold = true;
  bool release = true;
  bool indicator = true;
  // An empty optional: the filter is off. The numbers are FilterNumber of the fields' texts.
  std::optional<QString> source;
  std::optional<double> hub;
  std::optional<double> station;
  std::optional<double> button;
};
// The leading number of a filter text: 0 for a text without one; a fraction matches no event.
double FilterNumber(const QString& text);
// Marks always pass; each field filter compares the event's number with its filter number.
bool Passes(const StationEvent& event, const Filter& filter);

// "No Events Captured", "Showing All N Events" or "Showing S of N Event(s)".
QString Caption(qsizetype captured, qsizetype shown);
// The colour of an indicator value: bits 3-5 the hue, bits 6-7 the brightness.
QColor ColorFromValue(qint64 value);
}  // namespace StationEvents
