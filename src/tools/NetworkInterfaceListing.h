#pragma once
// The computer's network interfaces as the network information window lists them: one record per
// interface, in the system's order, and the listing text of a display mode. Normal lists the
// interfaces that are up, not loopback, with an IPv4 and a hardware address; Advanced lists all.
#include <QList>
#include <QString>

namespace NetworkInterfaceListing {
struct InterfaceRecord {
  QString name;
  QString ipv4;
  QString netmaskIPv4;
  QString ipv6;
  QString netmaskIPv6;
  QString mac;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool broadcast = false;
  bool multicast = false;
};

// Every interface of the computer, its first IPv4 and first IPv6 address with their masks.
QList<InterfaceRecord> Records();
// The summary line, an empty line, then a block per shown interface ending in an empty line.
QString ListingText(const QList<InterfaceRecord>& records, bool advanced);
}  // namespace NetworkInterfaceListing
