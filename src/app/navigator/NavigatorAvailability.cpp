// When the menus, the toolbar and the context menus offer each operation: rules over the device
// list's first selected row (its own device, or the controller it belongs to), the project list's
// selection and which list holds the focus. They read and change nothing else.
#include "App.h"
#include "StringHelpers.h"
#include "base/ListBoxExtensions.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "navigator/NavigatorWindow.h"

namespace {
struct Selection {
  qint64 row = -1;
  VSDeviceListRowDataPtr data;
  Device* owner = nullptr;
  qint64 count = 0;
  bool single() const { return count == 1; }
  bool isShow() const { return data && data->isShow; }
};

Selection DeviceSelection(VSDeviceListBox& list) {
  Selection selection;
  selection.row = ListBoxExtensions::FirstSelectedRow(list);
  selection.data = list.rowData(selection.row);
  selection.owner = list.FindParentDeviceForRow(selection.row);
  selection.count = list.SelectedRows().size();
  if (selection.isShow()) list.RefreshActiveShow(selection.row);
  return selection;
}

bool IsSecondOrThird(const Device* device) {
  return device && (DeviceExtensions::IsVestro2(*device) || DeviceExtensions::IsVestro3(*device));
}

// A controller's show an editor window has open keeps being written where it was found: it is
// offered for renaming or deleting only once no window has it.
bool TakenByAWindow(const Selection& s) {
  const App* app = App::Instance();
  auto* vestro = qobject_cast<Vestro*>(s.owner);
  return app && vestro && s.data && app->ShowTaken(vestro, StringExtensions::PathLeaf(s.data->showPath));
}
}  // namespace

bool NavigatorWindow::MenuEnableSetActive() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.isShow() && !s.data->isActive && s.single();
}

bool NavigatorWindow::MenuEnableDeleteShow() {
  return MenuEnableSetActive() && !TakenByAWindow(DeviceSelection(*mDeviceList));
}

bool NavigatorWindow::MenuCheckedSetActive() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.isShow() && s.data->isActive;
}

bool NavigatorWindow::MenuEnableDownloadShow() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.isShow() && s.single();
}

bool NavigatorWindow::MenuEnableRenameShow() {
  const Selection s = DeviceSelection(*mDeviceList);
  if (s.row >= 0) return s.isShow() && s.single() && !TakenByAWindow(s);
  // A project an editor window has open is packed into its file when the window closes.
  const App* app = App::Instance();
  const VSProjectListRowDataPtr project = mProjectList->rowData(ListBoxExtensions::FirstSelectedRow(*mProjectList));
  return project && !(app && project->device && app->ShowTaken(project->device, project->file.fileName()));
}

bool NavigatorWindow::MenuEnableUploadShow() {
  const Selection s = DeviceSelection(*mDeviceList);
  return IsSecondOrThird(s.owner) && s.single();
}

bool NavigatorWindow::MenuEnableNewShow() {
  QWidget* focused = FocusedList();
  if (focused == mDeviceList) {
    const Selection s = DeviceSelection(*mDeviceList);
    return qobject_cast<Vestro*>(s.owner) && s.data && IsSecondOrThird(s.owner);
  }
  return focused == mProjectList;
}

bool NavigatorWindow::MenuEnableRemoveShow() { return ListBoxExtensions::FirstSelectedRow(*mProjectList) != -1; }

bool NavigatorWindow::MenuEnableIdentify() {
  const Selection s = DeviceSelection(*mDeviceList);
  return qobject_cast<Vestro*>(s.owner) && s.data;
}

bool NavigatorWindow::MenuEnableSendCommand() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.data && s.owner && IsSecondOrThird(s.owner);
}

bool NavigatorWindow::MenuEnableOpenWeb() {
  const Selection s = DeviceSelection(*mDeviceList);
  if (!qobject_cast<Vestro*>(s.owner) || !s.data) return false;
  return s.isShow() ? s.data->isActive : true;
}

bool NavigatorWindow::MenuEnableDisable() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.data && s.owner && s.owner->isRemote;
}

bool NavigatorWindow::MenuCheckedDisable() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.data && s.owner && s.owner->pingDisabled;
}

bool NavigatorWindow::MenuEnableSetPassword() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.data && !s.data->isShow && IsSecondOrThird(s.data->device) && s.single();
}

bool NavigatorWindow::MenuEnableNetworkSettings() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.data && !s.data->isShow && s.data->device && s.data->device->model > 100 && s.single();
}

bool NavigatorWindow::MenuEnableTimeSettings() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.owner && s.owner->MenuEnableTimeSettings();
}

bool NavigatorWindow::MenuEnableUpdateFirmware() {
  const Selection s = DeviceSelection(*mDeviceList);
  return s.owner && s.owner->MenuEnableUpdateFirmware();
}

bool NavigatorWindow::MenuEnableReboot() {
  const Selection s = DeviceSelection(*mDeviceList);
  const auto* vestro = qobject_cast<Vestro*>(s.owner);
  return vestro && vestro->isRealDevice() && s.single();
}
