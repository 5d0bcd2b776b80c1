// New shows, on a controller or as an offline project file from the shipped template, and new
// names for a show on a controller or a project file.
#include <QApplication>
#include <QDir>
#include <QFile>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "base/ListBoxExtensions.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "devicelist/DeviceContext.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "navigator/NavigatorWindow.h"
#include "navigator/NewOrRenameShowWindow.h"

namespace {
void TellNameRefused(const QObject* subject, const QString& message) {
  MessageDialog dialog;
  dialog.message = message;
  DialogPresenter::AskAbout(subject, dialog);
}
}  // namespace

void NavigatorWindow::ShowNewShowDialog() {
  // A new show on the controller selected in the device list; anything else makes a new offline
  // project, which can always be made.
  if (FocusedList() == mDeviceList && MenuEnableNewShow()) {
    auto* vestro =
        qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(ListBoxExtensions::FirstSelectedRow(*mDeviceList)));
    if (!vestro) return;
    auto* dialog = new NewOrRenameShowWindow(vestro, QString(), false, this);
    connect(dialog, &NewOrRenameShowWindow::CreateOrRenameShow, this,
            [this](NewOrRenameShowWindow*, Vestro* device, const QString&, const QString& name) {
              DoCreateNewDeviceShow(device, name);
            });
    dialog->open();
  } else {
    NewOfflineShow();
  }
}

void NavigatorWindow::NewOfflineShow() {
  FileChooser::Request request;
  request.title = QStringLiteral("Create New Show");
  request.prompt = QStringLiteral("Choose a name and location for the new show project file:");
  request.actionCaption = QStringLiteral("Create");
  request.nameFilter = FileChooser::kProjectFilter;
  if (const std::optional<QString> destination = FileChooser::SaveFile(request, QStringLiteral("Untitled Show.vs2")))
    DoCreateNewOfflineShow(*destination);
}

void NavigatorWindow::ShowRenameShowDialog(SuperListBox* list) {
  Vestro* vestro = nullptr;
  QString currentName;
  if (list == mDeviceList) {
    const qint64 row = ListBoxExtensions::FirstSelectedRow(*mDeviceList);
    vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
    if (!vestro) return;
    const VSDeviceListRowDataPtr data = mDeviceList->rowData(row);
    if (!data->isShow) {
      SystemBeep::Beep();
      return;
    }
    currentName = StringExtensions::PathLeaf(data->showPath);
  } else if (list == mProjectList) {
    const VSProjectListRowDataPtr data = mProjectList->rowData(ListBoxExtensions::FirstSelectedRow(*mProjectList));
    if (!data) return;
    vestro = data->device;
    currentName = data->file.fileName();
  }
  if (currentName.isEmpty() || !vestro) return;
  auto* dialog = new NewOrRenameShowWindow(vestro, currentName, true, this);
  connect(dialog, &NewOrRenameShowWindow::CreateOrRenameShow, this,
          [this](NewOrRenameShowWindow*, Vestro* device, const QString& oldName, const QString& newName) {
            DoRenameShow(device, oldName, newName);
          });
  dialog->open();
}

void NavigatorWindow::DoCreateNewDeviceShow(Vestro* vestro, const QString& name) {
  SendShowCommand(vestro, QStringLiteral("NEW SHOW"), name, NavigatorWindowHTTPInfo::kNewShow);
}

void NavigatorWindow::DoCreateNewOfflineShow(const QString& destination) {
  const QFileInfo target(destination);
  if (target.exists() || target.isSymLink()) {
    TellNameRefused(this,
                    QStringLiteral("A ") + (target.isDir() ? QStringLiteral("directory") : QStringLiteral("file")) +
                        QStringLiteral(" already exists at ") + QDir::toNativeSeparators(target.absoluteFilePath()) +
                        QStringLiteral(". It cannot be replaced"));
    return;
  }
  const QString templateFile =
      QDir(FileExtensions::GetResourcesFolder().absoluteFilePath()).filePath(QStringLiteral("showtemplate.vs2"));
  if (!QFile::copy(templateFile, target.absoluteFilePath())) {
    TellNameRefused(this, QStringLiteral("Could not create a new show at ") +
                              QDir::toNativeSeparators(target.absoluteFilePath()) + QLatin1Char('.'));
    return;
  }
  // The copy keeps the template's read-only mode when installed from a read-only place.
  QFile::setPermissions(target.absoluteFilePath(), QFile::permissions(target.absoluteFilePath()) |
                                                       QFileDevice::WriteOwner | QFileDevice::ReadOwner);
  AddFolderItemToProjectList(QFileInfo(target.absoluteFilePath()), true);
}

void NavigatorWindow::DoRenameShow(Vestro* vestro, const QString& oldName, const QString& newName) {
  if (!vestro) return;
  // The new name becomes a folder or file name next to the old one: one that would lead
  // elsewhere ("..", "/") or that no command line can carry is never used.
  if (!ShowNames::IsUsable(newName) || ShowNames::HasRefusedCharacter(newName)) {
    DebugExtensions::Log(QStringLiteral("Rename refused: ") + ShowNames::Problem(newName));
    SystemBeep::Beep();
    return;
  }
  if (vestro->isRealDevice()) {
    if (!ShowNames::IsUsable(oldName)) return;
    if (StringExtensions::PathLeaf(vestro->activeShowPath()).compare(oldName, Qt::CaseInsensitive) == 0) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Stop;
      dialog.message = QStringLiteral("Do you want to rename the currently active show file?");
      dialog.explanation = QStringLiteral(
          "Renaming the currently active show file will cause the show file to be reloaded, which will interrupt "
          "running cues and reset the show's state.");
      dialog.actionCaption = QStringLiteral("Reload Show");
      dialog.cancelVisible = true;
      dialog.cancelDefault = true;
      // The controller may leave the list while the question is up.
      if (DialogPresenter::AskAbout(vestro, dialog) != DialogPresenter::Button::Action) return;
    }
    // The file channel replaces what it moves onto: a show of the new name would be lost.
    const qint64 existing = mDeviceList->FindShowForDevice(vestro, newName);
    if (existing >= 0 && newName.compare(oldName, Qt::CaseInsensitive) != 0) {
      TellNameRefused(this, QStringLiteral("A show with that name already exists."));
      return;
    }
    vestro->RequestMoveFile(QStringLiteral("shows/"), oldName + QLatin1Char('/'), newName + QLatin1Char('/'), this,
                            DeviceContexts::Of(vestro));
    return;
  }
  // A project file or folder: renamed beside itself on the disk. The folder travels as the
  // context, so the acknowledgement finds the row.
  const QFileInfo current(StringExtensions::PathStripTrailingSlash(vestro->localFile));
  const QString folder = current.absolutePath();
  const QFileInfo target(QDir(folder).filePath(newName));
  if ((target.exists() || target.isSymLink()) && target.fileName() != current.fileName()) {
    TellNameRefused(this, QStringLiteral("A file with the name \"") + newName +
                              QStringLiteral("\" already exists in this location."));
    return;
  }
  vestro->RequestMoveFile(folder, current.fileName(), newName, this, QVariant(folder));
}
