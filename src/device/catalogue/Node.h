#pragma once
// A network node: listed with the other devices and kept up to date from its discovery
// reply; it is not edited here beyond its network settings.
#include "catalogue/Device.h"

class Node : public Device {
  Q_OBJECT

 public:
  using Device::Device;

  // Firmware may be sent only while the node answers.
  bool MenuEnableUpdateFirmware() override;
  // Opens a new placeholder window for the node each time.
  void OpenEditorWindow() override;
  void OpenNetworkSettingsWindow() override;
  // The node's address follows the interface-A address of its latest reply.
  bool UpdateFromPingString(const QStringList& fields, const QString& macAddress, qint64 interfaceIndex) override;

  // The two ports' settings as the node network settings dialog reads them: a non-empty host
  // is the controller the port is connected to (the data word then holds its port); an empty
  // host means sACN (the data word then holds universe, direction and priority).
  quint32 quentaNodeDataA = 0;
  quint32 quentaNodeDataB = 0;
  QString quentaNodeHostA;
  QString quentaNodeHostB;
};
