// Discovery replies arrive from anyone on the network. The input is a run of datagrams split at
// zero bytes; each goes through the manager as a multicast reply would: split, its interface
// told by the sender address, matched to a device or taken in as a new one. The list is emptied
// after each input so that inputs stay independent.
#include <QCoreApplication>

#include "catalogue/Device.h"
#include "discovery/DeviceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_DiscoveryPass";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  // Plain devices: a controller would open its live channel to whatever address a reply names.
  static const bool creator = (Device::InstallControllerCreator([] { return new Device; }), true);
  (void)creator;
  static DeviceManager manager;

  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const QByteArray& datagram : input.split('\0')) {
    const std::optional<QStringList> fields = DeviceManager::SplitReply(datagram);
    if (!fields) continue;
    for (const char* sender : {"10.0.0.5", "10.1.0.9"}) {
      manager.ProcessPingReply(*fields, DeviceManager::InterfaceNumber(*fields, QString::fromLatin1(sender)),
                               QString());
    }
  }
  while (!manager.devices.isEmpty()) manager.RemoveDevice(manager.devices.first());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
