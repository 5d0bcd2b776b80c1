#include "NumberNotations.h"
#include "controller/Vestro.h"

bool Vestro::UpdateFromPingString(const QStringList& fields, const QString& key, qint64 interfaceNumber) {
  bool changed = Device::UpdateFromPingString(fields, key, interfaceNumber);
  hasPassword = UpdatePingParam(fields, kFieldHasPassword, changed, hasPassword, QStringLiteral("Y"));
  setActiveShowPath(UpdatePingParam(fields, kFieldActiveShow, changed, activeShowPath()));
  phyCount = UpdatePingParam(fields, kFieldPhyCount, changed, phyCount);
  interfaceCount = UpdatePingParam(fields, kFieldInterfaceCount, changed, interfaceCount);
  ipAddressB = UpdatePingParam(fields, kFieldIPAddressB, changed, ipAddressB);
  subnetMaskB = UpdatePingParam(fields, kFieldSubnetMaskB, changed, subnetMaskB);
  dhcpB = UpdatePingParam(fields, kFieldDHCPB, changed, dhcpB, QStringLiteral("1"));
  macAddressA = UpdatePingParam(fields, kFieldMACAddressA, changed, macAddressA);
  macAddressB = UpdatePingParam(fields, kFieldMACAddressB, changed, macAddressB);
  // Only the low 8 bits are kept, so only they count as a change.
  auto byteField = [&](qsizetype index, quint8 current) {
    bool ignored = false;
    const quint8 value = quint8(UpdatePingParam(fields, index, ignored, qint64(current)));
    if (value != current) changed = true;
    return value;
  };
  netOptions = byteField(kFieldNetOptions, netOptions);
  formatFlags = byteField(kFieldFormatFlags, formatFlags);
  if (isRemote) {
    // A remote controller keeps the address the user entered.
    WebSocketEstablish();
    return changed;
  }
  const QString chosen = interfaceNumber == kInterfaceB ? ipAddressB : ipAddressA;
  if (chosen.compare(ipAddress(), Qt::CaseInsensitive) != 0) changed = true;
  setIPAddress(chosen);
  return changed;
}

qint64 Vestro::UpdateOnlineState() {
  qint64 code = Device::UpdateOnlineState();
  if (code != kStateAnswering) return code;
  if (firmware.isEmpty() || StringConversions::VersionStringToNumber(firmware) < kMinimumFirmware) {
    code = kStateOldFirmware;
  } else {
    code = isWebSocketConnected() ? kStateAnswering : kStateNoLiveChannel;
  }
  onlineState = code;
  return code;
}

void Vestro::setActiveShowPath(const QString& value) {
  if (value.compare(mActiveShowPath, Qt::CaseInsensitive) == 0) return;
  mActiveShowPath = value;
  if (Hooks().refreshDeviceList) Hooks().refreshDeviceList();
  const ApplicationHooks& hooks = Hooks();
  if (!hooks.setEditorWindowActive || !hooks.editorWindowShowPath) return;
  // A copy: making a window active may change the list's owner state.
  const QList<EditorWindow*> windows = editorWindows;
  for (EditorWindow* window : windows) {
    hooks.setEditorWindowActive(window, hooks.editorWindowShowPath(window).compare(value, Qt::CaseInsensitive) == 0);
  }
}
