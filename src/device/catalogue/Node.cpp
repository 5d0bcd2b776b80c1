#include "catalogue/Node.h"

#include "catalogue/DeviceWindowPresenter.h"

bool Node::MenuEnableUpdateFirmware() { return onlineState == kStateAnswering; }

void Node::OpenEditorWindow() {
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current()) presenter->OpenDeviceWindow(*this);
}

void Node::OpenNetworkSettingsWindow() {
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current()) presenter->ShowNetworkSettingsWindow(*this);
}

bool Node::UpdateFromPingString(const QStringList& fields, const QString& macAddress, qint64 interfaceIndex) {
  const bool changed = Device::UpdateFromPingString(fields, macAddress, interfaceIndex);
  if (ipAddress() == ipAddressA) return changed;
  // An empty address is not taken; the node keeps the one it had.
  setIPAddress(ipAddressA);
  return true;
}
