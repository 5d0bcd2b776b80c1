#include "DeviceCommands.h"

#include <QStringList>

#include "NumberNotations.h"

namespace DeviceCommands {
namespace {
QString DeviceCommandFlag(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

// A control character would end the command's line early or cut it at a NUL.
bool IsRefusedInDeviceCommand(QChar character) {
  return character == kFieldSeparator || character.unicode() < 0x20 || character.unicode() == 0x7F;
}

// The fields joined into a command; nothing when one holds a character no field may hold. The
// field at `linesField` (the NTP servers) may hold line breaks, and nothing else of the kind.
std::optional<QByteArray> JoinDeviceCommand(const QStringList& fields, qsizetype linesField = -1) {
  for (qsizetype i = 0; i < fields.size(); ++i)
    for (const QChar character : fields.at(i))
      if (IsRefusedInDeviceCommand(character) && !(i == linesField && character == u'\n')) return std::nullopt;
  return fields.join(kFieldSeparator).toUtf8();
}

// Where the NTP servers stand in the "#TIME|" command.
constexpr qsizetype kClockNTPField = 8;

QString PaddedNumber(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }
}  // namespace

std::optional<quint32> ParseIPv4(const QString& text) {
  const QStringList parts = text.split(u'.');
  if (parts.size() != 4) return std::nullopt;
  quint32 address = 0;
  for (const QString& part : parts) {
    // At most three digits, so "0001" and long runs never read as a small number.
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    uint value = 0;
    for (const QChar character : part) {
      if (character < u'0' || character > u'9') return std::nullopt;
      value = value * 10 + uint(character.unicode() - u'0');
    }
    if (value > 255) return std::nullopt;
    address = address << 8 | value;
  }
  return address;
}

QString WithoutRefused(QString text) {
  text.removeIf(IsRefusedInDeviceCommand);
  return text;
}

std::optional<QByteArray> ControllerCommand(const ControllerNetwork& settings) {
  using StringConversions::Hex32;
  const bool dual = settings.interfaces == 2;
  return JoinDeviceCommand({QStringLiteral("#SET"), settings.serialNumber, Hex32(settings.addressA),
                            Hex32(settings.maskA), Hex32(settings.gateway), DeviceCommandFlag(settings.dhcpA),
                            settings.deviceName, dual ? QStringLiteral("2") : QStringLiteral("1"),
                            Hex32(dual ? settings.addressB : 0), Hex32(dual ? settings.maskB : 0),
                            DeviceCommandFlag(dual && settings.dhcpB), QString::number(settings.netOptions)});
}

std::optional<QByteArray> TouchscreenCommand(const TouchscreenNetwork& settings) {
  using StringConversions::Hex32;
  return JoinDeviceCommand({QStringLiteral("#SET"), settings.serialNumber, Hex32(settings.address),
                            Hex32(settings.mask), Hex32(settings.gateway), DeviceCommandFlag(settings.dhcp),
                            settings.deviceName, settings.controllerAddress, QString::number(settings.stationID)});
}

std::optional<std::pair<quint32, quint32>> NodePortFields(const NodePort& port) {
  if (!port.sacn) {
    if (port.controllerPort < 0 || port.controllerPort > 7) return std::nullopt;
    return std::pair{port.controller, quint32(port.controllerPort)};
  }
  if (port.direction < 0 || port.direction > 2 || port.priority < 0 || port.priority > kLastNodePriority ||
      port.universe < kFirstNodeUniverse || port.universe > kLastNodeUniverse)
    return std::nullopt;
  return std::pair{0xFFFFFFFFu, quint32(port.direction) << 24 | quint32(port.priority) << 16 | quint32(port.universe)};
}

std::optional<QByteArray> NodeCommand(const NodeNetwork& settings) {
  using StringConversions::Hex32;
  const auto portA = NodePortFields(settings.portA);
  const auto portB = NodePortFields(settings.portB);
  if (!portA || !portB) return std::nullopt;
  return JoinDeviceCommand({QStringLiteral("#SET"), settings.serialNumber, Hex32(settings.address),
                            Hex32(settings.mask), Hex32(settings.gateway), DeviceCommandFlag(settings.dhcp),
                            settings.deviceName, Hex32(portA->first), Hex32(portA->second), Hex32(portB->first),
                            Hex32(portB->second)});
}

std::optional<QByteArray> ClockCommand(const ClockSetting& settings) {
  return JoinDeviceCommand(
      {QStringLiteral("#TIME"), settings.serialNumber, PaddedNumber(settings.year, 4), PaddedNumber(settings.month, 2),
       PaddedNumber(settings.day, 2), PaddedNumber(settings.hour, 2), PaddedNumber(settings.minute, 2),
       PaddedNumber(settings.second, 2), settings.ntpText, settings.timeZone, QString::number(settings.formatFlags)},
      kClockNTPField);
}
}  // namespace DeviceCommands
