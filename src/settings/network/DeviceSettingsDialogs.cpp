#include "DeviceSettingsDialogs.h"

#include <QDialog>

#include "NetworkSettingsWindow.h"
#include "NetworkSettingsWindowQuentaNode.h"
#include "NetworkSettingsWindowTouchscreen.h"
#include "TimeSettingsWindow.h"
#include "base/SystemBeep.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"

namespace DeviceSettingsDialogs {
namespace {
QDialog* PresentSettingsDialog(QDialog* dialog) {
  if (!dialog) {
    SystemBeep::Beep();
    return nullptr;
  }
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}
}  // namespace

QDialog* ShowNetworkSettings(Device* device) {
  QDialog* dialog = nullptr;
  if (auto* vestro = qobject_cast<Vestro*>(device))
    dialog = new NetworkSettingsWindow(vestro);
  else if (auto* touchscreen = qobject_cast<Touchscreen*>(device))
    dialog = new NetworkSettingsWindowTouchscreen(touchscreen);
  else if (auto* node = qobject_cast<Node*>(device))
    dialog = new NetworkSettingsWindowQuentaNode(node);
  return PresentSettingsDialog(dialog);
}

QDialog* ShowTimeSettings(Device* device) {
  auto* vestro = qobject_cast<Vestro*>(device);
  return PresentSettingsDialog(vestro ? new TimeSettingsWindow(vestro) : nullptr);
}
}  // namespace DeviceSettingsDialogs
