#pragma once
// The settings texts a device takes without answering: the "#SET|" command of a controller and of
// a touchscreen station, and the "#TIME|" command of a controller. Each is one text of fields
// joined by "|" on one line, so a field holding "|" would add fields and readdress the device, and
// one holding a line break or NUL would end or cut the line: a builder gives nothing for such a
// field (the NTP servers of "#TIME|" alone are lines). Addresses travel as eight upper-case hexadecimal digits.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace DeviceCommands {
// The separator of the command fields; no field may hold it.
constexpr QChar kFieldSeparator = u'|';

// An address of exactly four decimal numbers 0 to 255 joined by "." (leading zeros allowed, no
// signs, blanks or other characters), most significant first; nothing for any other text.
std::optional<quint32> ParseIPv4(const QString& text);
// The text with every "|" and control character taken out: what a name field keeps of typed,
// pasted or dropped text.
QString WithoutRefused(QString text);

struct ControllerNetwork {
  QString serialNumber;
  QString deviceName;
  quint32 addressA = 0;
  quint32 maskA = 0;
  quint32 gateway = 0;
  bool dhcpA = false;
  // 1 single LAN, 2 dual LANs; LAN B's values are sent only for 2.
  qint64 interfaces = 1;
  quint32 addressB = 0;
  quint32 maskB = 0;
  bool dhcpB = false;
  quint8 netOptions = 0;
};
// "#SET|serial|ipA|maskA|gateway|dhcpA|name|interfaces|ipB|maskB|dhcpB|options"; nothing when a
// text field holds "|" or a control character.
std::optional<QByteArray> ControllerCommand(const ControllerNetwork& settings);

struct TouchscreenNetwork {
  QString serialNumber;
  QString deviceName;
  quint32 address = 0;
  quint32 mask = 0;
  quint32 gateway = 0;
  bool dhcp = false;
  // The station's controller, dotted decimal as entered (checked by the dialog).
  QString controllerAddress;
  qint64 stationID = 0;
};
// "#SET|serial|ip|mask|gateway|dhcp|name|controller|station"; nothing when a text field holds "|"
// or a control character.
std::optional<QByteArray> TouchscreenCommand(const TouchscreenNetwork& settings);

// A node port: connected to port 0 to 7 (A to H) of the controller at an address, or an sACN port
// with its direction (0 off, 1 input, 2 output), priority and universe.
struct NodePort {
  bool sacn = false;
  quint32 controller = 0;
  qint64 controllerPort = 0;
  qint64 direction = 0;
  qint64 priority = 100;
  qint64 universe = 1;
};
// What a port word can carry without one value running into the next.
constexpr qint64 kFirstNodeUniverse = 1;
constexpr qint64 kLastNodeUniverse = 63999;
constexpr qint64 kLastNodePriority = 200;
// The lowest priority a port word shows as when the dialog opens (a typed 0 still goes out).
constexpr qint64 kFirstNodePriority = 1;
// The port's host ("FFFFFFFF" for sACN) and word: the controller port, or direction << 24 |
// priority << 16 | universe. Nothing for values outside their ranges.
std::optional<std::pair<quint32, quint32>> NodePortFields(const NodePort& port);

struct NodeNetwork {
  QString serialNumber;
  QString deviceName;
  quint32 address = 0;
  quint32 mask = 0;
  quint32 gateway = 0;
  bool dhcp = false;
  NodePort portA;
  NodePort portB;
};
// "#SET|serial|ip|mask|gateway|dhcp|name|hostA|wordA|hostB|wordB"; nothing when a text field holds
// "|" or a control character, or a port's values are out of range.
std::optional<QByteArray> NodeCommand(const NodeNetwork& settings);

struct ClockSetting {
  QString serialNumber;
  qint64 year = 0;
  qint64 month = 0;
  qint64 day = 0;
  qint64 hour = 0;
  qint64 minute = 0;
  qint64 second = 0;
  // Empty for a clock set by hand.
  QString ntpText;
  QString timeZone;
  qint64 formatFlags = 0;
};
// "#TIME|serial|YYYY|MM|DD|hh|mm|ss|ntp|zone|flags"; nothing when a text field holds "|" or a
// control character other than the line breaks between NTP servers.
std::optional<QByteArray> ClockCommand(const ClockSetting& settings);
}  // namespace DeviceCommands
