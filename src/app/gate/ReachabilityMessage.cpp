#include "gate/ReachabilityMessage.h"

#include "NumberNotations.h"

namespace ReachabilityMessage {
bool RemoteDeviceReachable(const QString& address, bool internetIsReachable) {
  if (internetIsReachable) return true;
  const quint32 host = StringConversions::StringToIP(address);
  if ((host & StringConversions::StringToIP(u"255.0.0.0")) == StringConversions::StringToIP(u"10.0.0.0")) return true;
  return (host & StringConversions::StringToIP(u"255.255.0.0")) == StringConversions::StringToIP(u"192.168.0.0");
}

QString Text(const QString& deviceAddress, const QStringList& computerAddresses) {
  return QStringLiteral("This device has an IP Address of ") + deviceAddress +
         QStringLiteral(" which is not reachable from this computer.\n\nThis computer has IP Address") +
         (computerAddresses.size() > 1 ? QStringLiteral("es") : QString()) + u' ' +
         computerAddresses.join(QStringLiteral(", ")) +
         QStringLiteral(".\n\nEither change the IP Address of the device or computer and try again.");
}
}  // namespace ReachabilityMessage
