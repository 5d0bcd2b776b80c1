#include "ClockTexts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "FileHelpers.h"

namespace ClockTexts {
namespace {
// Reads a number as the controller writes it: blanks skipped, the leading digits, 0 without any.
qint64 LeadingClockNumber(QStringView text) {
  qsizetype at = 0;
  while (at < text.size() && text.at(at) == u' ') ++at;
  bool negative = false;
  if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) negative = text.at(at++) == u'-';
  qint64 value = 0;
  while (at < text.size() && text.at(at).isDigit() && value < 1'000'000'000)
    value = value * 10 + text.at(at++).digitValue();
  return negative ? -value : value;
}

const char* const kPoolDomains[][2] = {
    {"NTP Global Pool", "pool.ntp.org"},
    {"NTP Africa Pool", "africa.pool.ntp.org"},
    {"NTP Asia Pool", "asia.pool.ntp.org"},
    {"NTP Europe Pool", "europe.pool.ntp.org"},
    {"NTP North America Pool", "north-america.pool.ntp.org"},
    {"NTP Oceania Pool", "oceania.pool.ntp.org"},
    {"NTP South America Pool", "south-america.pool.ntp.org"},
};
const char kNationalTimeService[] = "time.nist.gov";

QStringList PoolHosts(const QString& domain) {
  QStringList hosts;
  for (int number = 0; number < 4; ++number) hosts << QString::number(number) + u'.' + domain;
  return hosts;
}
}  // namespace

QString MaxPollText(qint64 maxPoll) {
  static const char* const texts[] = {"1 minute", "2 minutes", "4 minutes", "9 minutes", "17 minutes", "34 minutes",
                                      "1 hour",   "2 hours",   "5 hours",   "9 hours",   "18 hours",   "36 hours"};
  if (maxPoll < kFirstMaxPoll || maxPoll > kLastMaxPoll) return {};
  return QString::fromLatin1(texts[maxPoll - kFirstMaxPoll]);
}

qint64 MaxPollToSeconds(qint64 maxPoll) {
  if (maxPoll >= 7 && maxPoll <= kLastMaxPoll) return qint64(1) << maxPoll;
  return 64;
}

qint64 SecondsToMaxPoll(qint64 seconds) {
  for (qint64 maxPoll = kFirstMaxPoll; maxPoll < kLastMaxPoll; ++maxPoll)
    if (seconds <= (qint64(1) << maxPoll)) return maxPoll;
  return kLastMaxPoll;
}

qint64 MinPollFor(qint64 maxPoll) {
  if (maxPoll < 7) return maxPoll - 1;
  if (maxPoll <= 12) return 6;
  return maxPoll - 6;
}

bool IsHostLine(const QString& line) {
  static const QRegularExpression host(QStringLiteral("^[0-9A-Za-z_.-]+$"));
  return host.match(line).hasMatch();
}

QString BuildNTPText(const QStringList& lines, qint64 maxPoll, bool hostListForm) {
  QStringList hosts;
  for (const QString& line : lines)
    if (IsHostLine(line)) hosts << line;
  if (hostListForm) return hosts.join(u' ') + u'+' + QString::number(MaxPollToSeconds(maxPoll));
  QString text;
  for (const QString& host : std::as_const(hosts))
    text += QStringLiteral("server %1 iburst minpoll %2 maxpoll %3\n").arg(host).arg(MinPollFor(maxPoll)).arg(maxPoll);
  return text;
}

NTPServers ParseNTPText(const QString& text) {
  NTPServers servers;
  const auto addLine = [&servers](const QString& piece) {
    // An empty piece adds a line only once the field holds text, as the field's own appending does.
    if (servers.lines.isEmpty() && piece.isEmpty()) return;
    servers.lines << piece;
  };
  const qsizetype plus = text.indexOf(u'+');
  if (plus >= 0) {
    servers.hostListForm = true;
    const qsizetype secondPlus = text.indexOf(u'+', plus + 1);
    const QStringView seconds = QStringView(text).mid(plus + 1, secondPlus < 0 ? -1 : secondPlus - plus - 1);
    servers.maxPoll = SecondsToMaxPoll(LeadingClockNumber(seconds));
    for (const QString& piece : text.left(plus).split(u' ')) addLine(piece);
    return servers;
  }
  const qsizetype keyword = text.indexOf(QLatin1String("maxpoll"), 0, Qt::CaseInsensitive);
  const qint64 maxPoll = keyword < 0 ? kLastMaxPoll : LeadingClockNumber(QStringView(text).mid(keyword + 7));
  servers.maxPoll = (maxPoll >= kFirstMaxPoll && maxPoll <= kLastMaxPoll) ? maxPoll : -1;
  for (const QString& line : text.split(u'\n')) {
    const QStringList words = line.split(u' ');
    if (words.size() >= 2 && !words.at(1).isEmpty()) addLine(words.at(1));
  }
  return servers;
}

QList<NTPPreset> NTPPresets() {
  QList<NTPPreset> presets;
  for (const auto& pool : kPoolDomains) {
    const QString domain = QString::fromLatin1(pool[1]);
    presets.append({QString::fromLatin1(pool[0]) + QStringLiteral(" (") + domain + u')', PoolHosts(domain)});
  }
  const QString national = QString::fromLatin1(kNationalTimeService);
  presets.append({QStringLiteral("NIST Internet Time Server (") + national + u')', {national}});
  return presets;
}

QStringList DefaultNTPHosts() { return PoolHosts(QString::fromLatin1(kPoolDomains[0][1])); }

std::optional<TimeInfo> ParseTimeInfo(const QByteArray& reply) {
  const QStringList fields = QString::fromUtf8(reply).split(u'|');
  if (fields.size() < 2) return std::nullopt;
  return TimeInfo{fields.at(0), fields.at(1)};
}

qint64 FormatFlags(qint64 dateFormat, bool twentyFourHour) { return (dateFormat & 15) + (twentyFourHour ? 16 : 0); }

qint64 HourFrom12(qint64 shownHour, bool pm) {
  if (!pm) return shownHour < 12 ? shownHour : 0;
  return shownHour < 12 ? shownHour + 12 : 12;
}

qint64 ShownHour12(qint64 hour) {
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

bool IsPM(qint64 hour) { return hour >= 12; }

TimeZoneList::TimeZoneList(const QString& text) : mLines(text.split(u'\n')) {}

const TimeZoneList& TimeZoneList::Shipped() {
  static const TimeZoneList list = [] {
    QFile file(QDir(FileExtensions::GetResourcesFolder().absoluteFilePath()).filePath(QStringLiteral("TimeZones")));
    if (!file.open(QIODevice::ReadOnly)) return TimeZoneList();
    return TimeZoneList(QString::fromUtf8(file.readAll()));
  }();
  return list;
}

QString TimeZoneList::RegionOf(const QString& zone) { return zone.section(u'/', 0, 0); }
QString TimeZoneList::LocationOf(const QString& zone) { return zone.section(u'/', 1); }

QString TimeZoneList::ZoneName(const QString& region, const QString& location) {
  QString zone = region + u'/' + location;
  return zone.replace(u' ', u'_');
}

QStringList TimeZoneList::Regions() const {
  QStringList regions;
  QString last;
  for (const QString& line : mLines) {
    const QString region = RegionOf(line);
    if (region.isEmpty() || region.compare(last, Qt::CaseInsensitive) == 0) continue;
    regions << region;
    last = region;
  }
  return regions;
}

QStringList TimeZoneList::Locations(const QString& region) const {
  QStringList locations;
  for (const QString& line : mLines) {
    const QString location = LocationOf(line);
    if (location.isEmpty() || RegionOf(line).compare(region, Qt::CaseInsensitive) != 0) continue;
    locations << QString(location).replace(u'_', u' ');
  }
  return locations;
}
}  // namespace ClockTexts
