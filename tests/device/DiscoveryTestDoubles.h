#pragma once
// Stand-ins for the discovery tests: a controller that records what happens to it, an observer
// that writes down every notification, and a dialog presenter that answers on cue.
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <functional>

#include "RecordingPresenter.h"
#include "catalogue/Device.h"
#include "discovery/DeviceManagerDelegate.h"

namespace DiscoveryTest {

class TestController : public Device {
 public:
  bool UpdateFromPingString(const QStringList& fields, const QString& key, qint64 interfaceIndex) override {
    if (replies++ == 0) firstReply = fields;
    bool changed = Device::UpdateFromPingString(fields, key, interfaceIndex);
    if (!ipAddressA.isEmpty() && ipAddress() != ipAddressA && !isRemote) {
      setIPAddress(ipAddressA);
      changed = true;
    }
    return changed;
  }
  void Dispose() override { Disposed().append(serialNumber + QLatin1Char('@') + ipAddress()); }
  // What Dispose saw, across objects (a disposed device is deleted soon after).
  static QStringList& Disposed() {
    static QStringList list;
    return list;
  }
  int replies = 0;
  // The fields of the reply it was listed from.
  QStringList firstReply;
};

class ScopedControllerCreator {
 public:
  ScopedControllerCreator()
      : mPrevious(Device::InstallControllerCreator([] { return static_cast<Device*>(new TestController); })) {}
  ~ScopedControllerCreator() { Device::InstallControllerCreator(mPrevious); }

 private:
  Device::ControllerCreator mPrevious;
};

class RecordingDelegate : public DeviceManagerDelegate {
 public:
  void DeviceChangedState(Device* d) override { Record(QStringLiteral("state:") + Name(d)); }
  void DeviceListUpdated() override { Record(QStringLiteral("list")); }
  void DeviceTimedOut(Device* d) override { Record(QStringLiteral("timeout:") + Name(d)); }
  void DeviceUpdated(Device* d) override { Record(QStringLiteral("updated:") + Name(d)); }
  void EnableNoDevicesMessage() override { Record(QStringLiteral("enable")); }
  QStringList TakeEvents() { return std::exchange(events, {}); }
  QStringList events;
  std::function<void(const QString&)> onEvent;

 private:
  static QString Name(Device* d) { return d->serialNumber; }
  void Record(const QString& event) {
    events.append(event);
    if (onEvent) onEvent(event);
  }
};

// Reply fields (marker removed): `count` fields, the given positions filled in.
inline QStringList Fields(qsizetype count, std::initializer_list<std::pair<qsizetype, QString>> values) {
  QStringList fields(count);
  for (const auto& [index, value] : values) fields[index] = value;
  return fields;
}

// A full controller reply: serial, address A, firmware, name, model, interface count, address B
// and the two MAC addresses.
inline QStringList ControllerReply(const QString& serial, const QString& addressA,
                                   const QString& name = QStringLiteral("Stage"),
                                   const QString& macA = QStringLiteral("00:1a:2b:00:00:01"),
                                   const QString& macB = QStringLiteral("00:1a:2b:00:00:02")) {
  return Fields(21, {{0, serial},
                     {1, addressA},
                     {2, QStringLiteral("5.2.0")},
                     {3, name},
                     {7, QStringLiteral("2050")},
                     {13, QStringLiteral("2")},
                     {14, QStringLiteral("10.1.0.9")},
                     {17, macA},
                     {18, macB}});
}

}  // namespace DiscoveryTest
