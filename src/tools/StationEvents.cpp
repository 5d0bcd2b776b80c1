#include "StationEvents.h"

namespace StationEvents {
namespace {
// Two characters at the offset read as hexadecimal up to the first that is no digit; 0 beyond the end.
qint64 StationHexValue(const QByteArray& datagram, qsizetype offset) {
  qint64 value = 0;
  for (qsizetype at = offset; at < offset + 2 && at < datagram.size(); ++at) {
    const char character = datagram.at(at);
    int digit = -1;
    if (character >= '0' && character <= '9') digit = character - '0';
    if (character >= 'A' && character <= 'F') digit = character - 'A' + 10;
    if (character >= 'a' && character <= 'f') digit = character - 'a' + 10;
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return value;
}

bool StationFieldPasses(qint64 value, const std::optional<double>& filter) {
  return !filter || double(value) == *filter;
}
}  // namespace

double FilterNumber(const QString& text) {
  qsizetype end = 0;
  if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+')) ++end;
  while (end < text.size() && text.at(end).isDigit()) ++end;
  if (end < text.size() && text.at(end) == u'.') {
    ++end;
    while (end < text.size() && text.at(end).isDigit()) ++end;
  }
  bool ok = false;
  const double value = text.left(end).toDouble(&ok);
  return ok ? value : 0;
}

std::optional<StationEvent> ReadDatagram(const QByteArray& datagram) {
  if (datagram.size() < 3) return std::nullopt;
  const QByteArray code = datagram.mid(1, 2);
  const qint64 values[4] = {StationHexValue(datagram, 3), StationHexValue(datagram, 5), StationHexValue(datagram, 7),
                            StationHexValue(datagram, 9)};
  StationEvent event;
  if (code == "IS") {
    event.kind = Kind::Indicator;
    event.indicator = values[0];
    event.station = values[1];
    event.button = values[2];
    event.hub = values[3];
    return event;
  }
  if (code == "BD")
    event.kind = Kind::Press;
  else if (code == "BM")
    event.kind = Kind::Hold;
  else if (code == "BU")
    event.kind = Kind::Release;
  else
    return std::nullopt;
  event.station = values[0];
  event.button = values[1];
  event.hub = values[2];
  return event;
}

StationEvent Mark(const QTime& time) {
  StationEvent mark;
  mark.time = time;
  return mark;
}

QString EventName(const StationEvent& event) {
  switch (event.kind) {
    case Kind::Press:
      return QStringLiteral("Press");
    case Kind::Hold:
      return QStringLiteral("Hold");
    case Kind::Release:
      return QStringLiteral("Release");
    case Kind::Indicator:
      return QStringLiteral("Indicator");
    case Kind::Mark:
      break;
  }
  return {};
}

QStringList Cells(const StationEvent& event) {
  const QString time = event.time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ");
  if (event.kind == Kind::Mark) return {time, {}, {}, {}, {}, {}};
  QString key;
  switch (event.kind) {
    case Kind::Press:
      key = QStringLiteral("P");
      break;
    case Kind::Hold:
      key = QStringLiteral("H");
      break;
    case Kind::Release:
      key = QStringLiteral("R");
      break;
    default:
      key = QString::number(event.indicator);
      break;
  }
  return {time,
          key + u'~' + EventName(event),
          QString::number(event.station),
          QString::number(event.button),
          QString::number(event.hub),
          event.source};
}

QString AddressFromSource(const QString& source) {
  const qsizetype open = source.indexOf(u'[');
  if (open < 0) return source;
  const qsizetype close = source.indexOf(u']', open + 1);
  return source.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

QString SourceText(const QString& address, const QString& controllerName) {
  if (controllerName.isNull()) return address;
  return controllerName + QStringLiteral(" [") + address + u']';
}

bool Passes(const StationEvent& event, const Filter& filter) {
  switch (event.kind) {
    case Kind::Mark:
      return true;
    case Kind::Press:
      if (!filter.press) return false;
      break;
    case Kind::Hold:
      if (!filter.hold) return false;
      break;
    case Kind::Release:
      if (!filter.release) return false;
      break;
    case Kind::Indicator:
      if (!filter.indicator) return false;
      break;
  }
  if (filter.source && !event.source.isEmpty() && AddressFromSource(event.source) != *filter.source) return false;
  return StationFieldPasses(event.hub, filter.hub) && StationFieldPasses(event.station, filter.station) &&
         StationFieldPasses(event.button, filter.button);
}

QString Caption(qsizetype captured, qsizetype shown) {
  if (captured == 0) return QStringLiteral("No Events Captured");
  if (captured == shown) return QStringLiteral("Showing All %1 Events").arg(captured);
  return QStringLiteral("Showing %1 of %2 Event%3")
      .arg(shown)
      .arg(captured)
      .arg(captured > 1 ? QStringLiteral("s") : QString());
}

QColor ColorFromValue(qint64 value) {
  static const int bases[8][3] = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                  {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  const qint64 hue = ((value / 8) % 8 + 8) % 8;
  const qint64 level = value / 64;
  const double factor = level == 0 ? 0.4 : level == 1 ? 0.6 : level == 2 ? 0.8 : 1.0;
  const auto channel = [factor](int base) { return int(base * factor); };
  return QColor(channel(bases[hue][0]), channel(bases[hue][1]), channel(bases[hue][2]));
}
}  // namespace StationEvents
