#pragma once
// The texts of a controller's clock settings: its NTP text in the host-list form
// ("h1 h2+4096") and the server-line form ("server h1 iburst minpoll 6 maxpoll 12\n"), the poll
// interval rows, the time-info reply, the format flags, the 12-hour clock and the time-zone list
// ("Region/Location" a line) from which the region and location menus are built.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace ClockTexts {
// The poll interval rows: maximum poll exponents 6 to 17 (64 s to 36 h).
constexpr qint64 kFirstMaxPoll = 6;
constexpr qint64 kLastMaxPoll = 17;
constexpr qint64 kDefaultMaxPoll = 12;
// "1 minute" .. "36 hours" for 6 .. 17; empty for any other exponent.
QString MaxPollText(qint64 maxPoll);
// 2^maxPoll for 7 .. 17; 64 for any other value.
qint64 MaxPollToSeconds(qint64 maxPoll);
// The smallest exponent whose interval holds the seconds, held to 6 .. 17.
qint64 SecondsToMaxPoll(qint64 seconds);
// The server line's minpoll: m - 1 below 7, 6 for 7 to 12, m - 6 above 12.
qint64 MinPollFor(qint64 maxPoll);

// A line of the servers field that is a host name: only 0-9, A-Z, a-z, "_", "." and "-".
bool IsHostLine(const QString& line);
// The NTP text of the host lines (other lines left out) at the interval. Host-list form: the
// hosts joined by blanks, "+" and the seconds; server-line form: one line per host, each ended
// by a line feed, or the empty text without hosts.
QString BuildNTPText(const QStringList& lines, qint64 maxPoll, bool hostListForm);

struct NTPServers {
  QStringList lines;
  // The interval row; -1 when the text names an exponent that no row has.
  qint64 maxPoll = -1;
  bool hostListForm = false;
};
// Reads a reported NTP text: a text holding "+" is the host-list form, any other the server-line
// form (its first "maxpoll", in any letter case, gives the interval; none gives 17).
NTPServers ParseNTPText(const QString& text);

// The public servers offered as presets: a caption and the servers it puts into the field.
struct NTPPreset {
  QString caption;
  QStringList hosts;
};
QList<NTPPreset> NTPPresets();
// The four hosts of the global pool: the field's default.
QStringList DefaultNTPHosts();

// The reply to "/get.cgi?req=ti": its NTP text and its zone. Nothing with fewer than two fields.
struct TimeInfo {
  QString ntpText;
  QString timeZone;
};
std::optional<TimeInfo> ParseTimeInfo(const QByteArray& reply);

// Date format 0 to 7 plus 16 for the 24-hour clock.
qint64 FormatFlags(qint64 dateFormat, bool twentyFourHour);
// The hour 0 to 23 of a 12-hour clock's shown hour 1 to 12 and AM or PM.
qint64 HourFrom12(qint64 shownHour, bool pm);
// The shown hour 1 to 12 of an hour 0 to 23, and whether it is PM.
qint64 ShownHour12(qint64 hour);
bool IsPM(qint64 hour);

// The shipped time-zone list: one "Region/Location" a line, the regions' lines together.
class TimeZoneList {
 public:
  TimeZoneList() = default;
  explicit TimeZoneList(const QString& text);
  // "TimeZones" of the resources folder, read once; empty when it cannot be read.
  static const TimeZoneList& Shipped();

  // The regions in the order of the list; a region whose lines are interrupted is listed again.
  QStringList Regions() const;
  // The locations of the region (letter case ignored), "_" shown as " ", in the order of the list.
  QStringList Locations(const QString& region) const;
  // Region and location of a zone name: the text before the first "/" and all after it, so that
  // "America/Argentina/Cordoba" keeps its whole location and names the zone again.
  static QString RegionOf(const QString& zone);
  static QString LocationOf(const QString& zone);
  // The zone name of the two menu texts: "region/location" with blanks written as "_".
  static QString ZoneName(const QString& region, const QString& location);

 private:
  QStringList mLines;
};
}  // namespace ClockTexts
