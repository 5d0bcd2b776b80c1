// Which class stands for a model id: the one place a new device object is made.
#include "catalogue/Device.h"
#include "catalogue/DeviceExtensions.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"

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

bool Device::IsKindOfModel(qint64 model) const {
  const bool station = qobject_cast<const Touchscreen*>(this) != nullptr;
  const bool node = qobject_cast<const Node*>(this) != nullptr;
  if (DeviceExtensions::IsTarbel(model)) return station;
  if (DeviceExtensions::IsQuentaNode(model)) return node;
  return !station && !node;
}
