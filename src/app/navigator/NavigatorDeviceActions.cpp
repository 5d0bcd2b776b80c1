// Operations on the selected device rather than a show: identify, take a remote device offline
// and back, its settings, password and firmware dialogs, adding a remote device and sending one
// command line to the selected controllers.
#include "base/ListBoxExtensions.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "dialogs/IdentifyWindow.h"
#include "discovery/CommandMulticast.h"
#include "discovery/DeviceManager.h"
#include "navigator/AddRemoteWindow.h"
#include "navigator/NavigatorWindow.h"
#include "navigator/SendCommandWindow.h"

namespace {
// The identify texts of a controller: on ("|1") and off ("|0").
QByteArray IdentifyText(const Vestro& vestro, bool on) {
  return "#IDEN|" + vestro.serialNumber.toUtf8() + (on ? "|1" : "|0");
}
}  // namespace

void NavigatorWindow::SendIdentify(bool on) {
  for (qint64 row = 0; row < mDeviceList->RowCount(); ++row) {
    if (!mDeviceList->RowSelected(row)) continue;
    if (auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row)))
      VestroDeviceExtensions::SendTalvicUDPMulticast(IdentifyText(*vestro, on));
  }
}

void NavigatorWindow::HandleIdentify() {
  SendIdentify(true);
  IdentifyWindow* dialog = IdentifyWindow::Shared(this);
  connect(dialog, &IdentifyWindow::IdentifyStop, this, &NavigatorWindow::DelegateIdentifyStop, Qt::UniqueConnection);
  dialog->open();
}

void NavigatorWindow::DelegateIdentifyStop() { SendIdentify(false); }

void NavigatorWindow::HandleDisable(bool takeOffline) {
  for (qint64 row = 0; row < mDeviceList->RowCount(); ++row) {
    if (!mDeviceList->RowSelected(row)) continue;
    const VSDeviceListRowDataPtr data = mDeviceList->rowData(row);
    Device* device = data->device;
    if (!device) continue;
    SetPingDisabled(device, takeOffline);
    if (takeOffline) {
      mDeviceList->HandleRowTimeout(row);
    } else {
      device->stateUnknown = true;
      device->refreshTimeout = 0;
      device->remotePingTimeout = DeviceManager::kRemotePingTicks;
    }
    // The row shows the new state at once: discovery leaves a device it does not ping alone.
    device->UpdateOnlineState();
    mDeviceList->RefreshRow(row);
  }
  EnableToolbarItems();
}

void NavigatorWindow::SetPingDisabled(Device* device, bool disabled) {
  App* app = App::Instance();
  // The device manager keeps the switch with the remote device's entry, so it survives a restart.
  if (app && app->deviceManager) {
    app->deviceManager->SetPingDisabled(device, disabled);
  } else {
    device->pingDisabled = disabled;
  }
}

void NavigatorWindow::HandleNetworkSettings() {
  if (Device* device = mDeviceList->FindParentDeviceForRow(ListBoxExtensions::FirstSelectedRow(*mDeviceList)))
    device->OpenNetworkSettingsWindow();
}

void NavigatorWindow::HandleTimeSettings() {
  if (Device* device = mDeviceList->FindParentDeviceForRow(ListBoxExtensions::FirstSelectedRow(*mDeviceList)))
    device->OpenTimeSettingsWindow();
}

void NavigatorWindow::HandleSetPassword() {
  auto* vestro = SelectedController();
  App* app = App::Instance();
  if (!vestro || !app || !app->services().changePassword) return;
  app->services().changePassword(vestro, this);
}

void NavigatorWindow::HandleUpdateFirmware() {
  Device* device = mDeviceList->FindParentDeviceForRow(ListBoxExtensions::FirstSelectedRow(*mDeviceList));
  App* app = App::Instance();
  if (!device || !app || !app->services().startFirmwareUpdate) return;
  app->services().startFirmwareUpdate(device, this);
}

void NavigatorWindow::DoAddRemoteDevice() {
  App* app = App::Instance();
  AddRemoteWindow::Shared(app ? app->deviceManager : nullptr, this)->open();
}

void NavigatorWindow::HandleSendCommand() {
  SendCommandWindow* dialog = SendCommandWindow::Shared(this);
  connect(dialog, &SendCommandWindow::SendCommand, this, &NavigatorWindow::SendCommandHandler, Qt::UniqueConnection);
  dialog->open();
}

void NavigatorWindow::SendCommandHandler(SendCommandWindow* dialog, const QString& text) {
  mCommandSheet = dialog;
  DoSendCommand(text);
}

void NavigatorWindow::DoSendCommand(const QString& text) {
  QList<Vestro*> served;
  for (qint64 row = 0; row < mDeviceList->RowCount(); ++row) {
    if (!mDeviceList->RowSelected(row)) continue;
    auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
    if (!vestro || served.contains(vestro)) continue;
    // Each answer goes to the sheet the line came from, as the sign that the line went.
    auto info = std::make_shared<NavigatorWindowHTTPInfo>();
    info->vestro = vestro;
    info->state = NavigatorWindowHTTPInfo::kSendCommand;
    vestro->SendTalvic(text, this, QVariant::fromValue(info), -1);
    served.append(vestro);
  }
}
