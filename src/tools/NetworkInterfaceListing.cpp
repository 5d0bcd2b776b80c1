#include "NetworkInterfaceListing.h"

#include <QNetworkInterface>
#include <QStringList>

namespace NetworkInterfaceListing {
QList<InterfaceRecord> Records() {
  QList<InterfaceRecord> records;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    InterfaceRecord record;
    record.name = interface.name();
    // An interface without a hardware address reports zeros or nothing; both mean none.
    const QString mac = interface.hardwareAddress();
    if (!mac.isEmpty() && mac != QLatin1String("00:00:00:00:00:00")) record.mac = mac;
    const QNetworkInterface::InterfaceFlags flags = interface.flags();
    record.up = flags.testFlag(QNetworkInterface::IsUp);
    record.running = flags.testFlag(QNetworkInterface::IsRunning);
    record.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
    record.broadcast = flags.testFlag(QNetworkInterface::CanBroadcast);
    record.multicast = flags.testFlag(QNetworkInterface::CanMulticast);
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      const QHostAddress address = entry.ip();
      if (address.protocol() == QAbstractSocket::IPv4Protocol && record.ipv4.isEmpty()) {
        record.ipv4 = address.toString();
        record.netmaskIPv4 = entry.netmask().toString();
      } else if (address.protocol() == QAbstractSocket::IPv6Protocol && record.ipv6.isEmpty()) {
        QHostAddress plain = address;
        plain.setScopeId(QString());
        record.ipv6 = plain.toString();
        record.netmaskIPv6 = entry.netmask().toString();
      }
    }
    records << record;
  }
  return records;
}

QString ListingText(const QList<InterfaceRecord>& records, bool advanced) {
  QString blocks;
  qsizetype shown = 0;
  for (const InterfaceRecord& record : records) {
    if (!advanced && (!record.up || record.loopback || record.ipv4.isEmpty() || record.mac.isEmpty())) continue;
    ++shown;
    blocks += QStringLiteral("Interface %1 (%2):\n").arg(shown).arg(record.name);
    if (advanced) {
      blocks += QStringLiteral("    IPv4 Address: ") + record.ipv4 + u'\n';
      blocks += QStringLiteral("    IPv4 Subnet: ") + record.netmaskIPv4 + u'\n';
      blocks += QStringLiteral("    IPv6 Address: ") + record.ipv6 + u'\n';
      blocks += QStringLiteral("    IPv6 Subnet: ") + record.netmaskIPv6 + u'\n';
    } else {
      blocks += QStringLiteral("    IP Address: ") + record.ipv4 + u'\n';
      blocks += QStringLiteral("    Subnet: ") + record.netmaskIPv4 + u'\n';
    }
    QStringList flags;
    if (record.up) flags << QStringLiteral("Up");
    if (record.running) flags << QStringLiteral("Running");
    if (record.loopback) flags << QStringLiteral("Loopback");
    if (record.broadcast) flags << QStringLiteral("Broadcast");
    if (record.multicast) flags << QStringLiteral("Multicast");
    blocks += QStringLiteral("    Flags: ") + flags.join(QStringLiteral(", ")) + u'\n';
    blocks += QStringLiteral("    MAC Address: ") + record.mac + QStringLiteral("\n\n");
  }
  const QString noun = shown == 1 ? QStringLiteral(" interface") : QStringLiteral(" interfaces");
  const QString summary = shown == records.size()
                              ? QString::number(shown) + noun + QStringLiteral(" found.")
                              : QString::number(shown) + noun + QStringLiteral(" shown (") +
                                    QString::number(records.size() - shown) + QStringLiteral(" hidden).");
  return summary + QStringLiteral("\n\n") + blocks;
}
}  // namespace NetworkInterfaceListing
