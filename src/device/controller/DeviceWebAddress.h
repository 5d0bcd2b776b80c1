#pragma once
// The web address of a page on a device, built from the device's address as discovery or the user
// gave it ("10.0.0.5", "stage.example.com:8080"). Only a host (a dotted IPv4 address or a host
// name) and a port are taken from it: an address that carries anything else ("1.2.3.4@other.host",
// a path, a scheme) gives no address, so a reply on the network never picks the host a browser
// opens.
#include <QString>
#include <QUrl>

namespace DeviceWebAddress {
// What a window says when For() gives no address.
inline const QString kNotAnAddress = QStringLiteral("The controller's address is not a host name or an IP address.");
// "http://host[:port]" with `path` (decoded text; "/" separates its parts) as the address's path;
// an invalid address for a device address that is not just a host and a port.
QUrl For(const QString& deviceAddress, const QString& path = QString());
}  // namespace DeviceWebAddress
