#pragma once
// An observer of the device list. Observers read the list itself from DeviceManager::devices;
// these calls only say what changed. They come synchronously, on the UI thread, and an observer
// may call back into the manager (even remove itself) from inside one.
class Device;

class DeviceManagerDelegate {
 public:
  virtual ~DeviceManagerDelegate() = default;
  // A reply or a count-down changed the device's online-state code.
  virtual void DeviceChangedState(Device* device) = 0;
  // A device was added to or removed from the list. Devices that replies add come in one call
  // after the turn of the event loop that brought them.
  virtual void DeviceListUpdated() = 0;
  // A count-down ran out; sent at every such time-out, whether or not the state code changed.
  virtual void DeviceTimedOut(Device* device) = 0;
  // A reply changed a value the device takes from it, or the device's live channel came up.
  virtual void DeviceUpdated(Device* device) = 0;
  // Sent once, after the first discovery ticks: from now on "no device online" may be shown.
  virtual void EnableNoDevicesMessage() = 0;
};
