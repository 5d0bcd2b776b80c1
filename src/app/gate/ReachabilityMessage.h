#pragma once
// The rules of the device reachability check that need no network interface.
#include <QString>
#include <QStringList>

namespace ReachabilityMessage {
// A device added by address: reachable when the internet is, else only in 10.0.0.0/8 or
// 192.168.0.0/16.
bool RemoteDeviceReachable(const QString& address, bool internetIsReachable);
// What the user is told when a discovered device lies in none of this computer's subnets.
QString Text(const QString& deviceAddress, const QStringList& computerAddresses);
}  // namespace ReachabilityMessage
