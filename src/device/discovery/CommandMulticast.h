#pragma once
// Command text sent to every device on every local network at once, by UDP multicast to the
// group and port on which the devices listen.
#include <QByteArray>
#include <QtGlobal>

namespace VestroDeviceExtensions {
constexpr const char* kCommandGroup = "239.255.204.2";
constexpr quint16 kCommandPort = 52737;

// Sends text unchanged, as one datagram, out of every IPv4 interface that is up and can
// multicast. Failures are not reported; nothing waits for an answer.
void SendTalvicUDPMulticast(const QByteArray& text);
}  // namespace VestroDeviceExtensions
