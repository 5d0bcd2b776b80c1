// Which class stands for a model id: the one place a new device object is made.
#include "Device.h"
#include "DeviceExtensions.h"
#include "Node.h"
#include "Touchscreen.h"
#include "Vestro.h"

namespace {
Device::ControllerCreator& ControllerCreatorSlot() {
  static Device::ControllerCreator creator = [] { return static_cast<Device*>(new Vestro); };
  return creator;
}
}  // namespace

Device::ControllerCreator Device::InstallControllerCreator(ControllerCreator creator) {
  return std::exchange(ControllerCreatorSlot(), std::move(creator));
}

Device* Device::NewInstanceFromModel(qint64 model) {
  if (DeviceExtensions::IsTarbel(model)) return new Touchscreen;
  if (DeviceExtensions::IsQuentaNode(model)) return new Node;
  const ControllerCreator& creator = ControllerCreatorSlot();
  return creator ? creator() : nullptr;
}
