// Opening shows in the editor from either list, putting project files into the project list, and
// keeping the device list in step with editors and controllers.
#include <QDir>

#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "OptionKey.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "base/ListBoxExtensions.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "navigator/NavigatorWindow.h"

namespace {
void InvokeEditor(Vestro* vestro, const QString& path) {
  if (App* app = App::Instance()) app->InvokeEditorWindow(vestro, path);
}
}  // namespace

void NavigatorWindow::OpenWindowForDevice(qint64 row) {
  const VSDeviceListRowDataPtr data = mDeviceList->rowData(row);
  if (!data) return;
  if (data->isShow) {
    auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
    if (!vestro) {
      SystemBeep::Beep();
      return;
    }
    vestro->authFailCount = 0;
    InvokeEditor(vestro, data->showPath);
    return;
  }
  Device* device = data->device;
  if (!device) {
    SystemBeep::Beep();
    return;
  }
  if (device->pingDisabled) {
    if (!OptionKey::Held()) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Stop;
      dialog.message = QStringLiteral("Take this Vestro online?");
      dialog.explanation = QStringLiteral("The remote Vestro \"") + device->deviceName +
                           QStringLiteral("\" is currently in offline mode. Do you want to take this Vestro online in "
                                          "order to edit it?");
      dialog.actionCaption = QStringLiteral("Take Online");
      dialog.cancelVisible = true;
      // The device may leave the list while the question is up.
      if (DialogPresenter::AskAbout(device, dialog) != DialogPresenter::Button::Action) return;
    }
    SetPingDisabled(device, false);
  }
  device->OpenEditorWindow();
}

void NavigatorWindow::OpenWindowForProject(qint64 row) {
  const VSProjectListRowDataPtr data = mProjectList->rowData(row);
  Vestro* vestro = data ? data->device.data() : nullptr;
  if (!vestro) {
    SystemBeep::Beep();
    return;
  }
  // A file that has gone is still opened: work left of it in a working folder is offered, and
  // the gate says it is gone when there is none.
  const QString path = data->file.isDir() ? StringExtensions::PathForceTrailingSlash(data->file.absoluteFilePath())
                                          : data->file.absoluteFilePath();
  InvokeEditor(vestro, path);
}

void NavigatorWindow::DoEditSelectedDevices() {
  for (qint64 row = 0; row < mDeviceList->RowCount(); ++row) {
    if (mDeviceList->RowSelected(row)) OpenWindowForDevice(row);
  }
}

void NavigatorWindow::DoOpenSelection() {
  // The list in use decides; with neither focused, the device list's selection goes first.
  const bool projects = FocusedList() == mProjectList ? MenuEnableRemoveShow()
                                                      : mDeviceList->SelectedRows().isEmpty() && MenuEnableRemoveShow();
  if (projects) {
    DoEditSelectedProjects();
  } else {
    DoEditSelectedDevices();
  }
}

void NavigatorWindow::DoEditSelectedProjects() {
  for (qint64 row = 0; row < mProjectList->RowCount(); ++row) {
    if (mProjectList->RowSelected(row)) OpenWindowForProject(row);
  }
}

void NavigatorWindow::AddFolderItemToProjectList(const QFileInfo& item, bool openEditor) {
  if (!FileExtensions::IsValidVestroProject(item)) return;
  if (ShowNames::HasRefusedCharacter(item.fileName())) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("This show file can not be used because its name contains special characters.");
    dialog.explanation = QStringLiteral("The characters \"+?`:;/\\\" are not allowed.");
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  const VSProjectListRowDataPtr data = mProjectList->AddProjectToList(item);
  const qint64 row = ListBoxExtensions::RowWithTag(*mProjectList, QVariant::fromValue(data));
  if (row >= 0) mProjectList->setSelectedRow(row);
  if (!openEditor) return;
  const QString path = StringExtensions::PathExtension(data->file.fileName()).compare(QLatin1String("vs2"),
                                                                                      Qt::CaseInsensitive) == 0
                           ? data->file.absoluteFilePath()
                           : StringExtensions::PathForceTrailingSlash(data->file.absoluteFilePath());
  InvokeEditor(data->device, path);
}

void NavigatorWindow::AddVestroToList(Vestro* vestro, bool ping) {
  if (!vestro) return;
  mDeviceList->AddDevicesToList({vestro});
  if (ping && vestro->isRemote) vestro->remotePingTimeout = 1;
}

void NavigatorWindow::HandleEditorWindowClosedForVestro(Vestro* vestro) {
  if (!mDeviceList || mClosed) return;
  const qint64 row = mDeviceList->RowForDevice(vestro);
  if (row >= 0 && vestro->hasPassword && mDeviceList->RowExpanded(row)) mDeviceList->SetRowExpanded(row, false);
}

void NavigatorWindow::RefreshProjectList() { mProjectList->RefreshFolderItems(); }

void NavigatorWindow::RemoveProjectFromList(const QString& path) {
  if (mProjectList->RemoveProject(path)) EnableToolbarItems();
}

void NavigatorWindow::RefreshDeviceList() {
  mDeviceList->viewport()->update();
  EnableToolbarItems();
}

void NavigatorWindow::StatusChangedHandler(Vestro* vestro) { mDeviceList->RefreshRow(mDeviceList->RowForDevice(vestro)); }
