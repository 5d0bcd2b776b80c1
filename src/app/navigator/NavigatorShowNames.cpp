// New shows, on a controller or as an offline project file from the shipped template, and new
// names for a show on a controller or a project file, never while an editor window has it open.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "OfferedWork.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "WorkingFolders.h"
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

// What keeps a project file where it is: another running program that has it open, or work left
// unpacked in a working folder, which is offered back only when the file of that name is opened.
enum class ProjectHold { None, AnotherProgram, LeftWork };

// Looks among the working folders, as an Open does; what the look found is let go again.
ProjectHold HoldOnProject(const QString& file) {
  const WorkingFolders::Look look = OfferedWork::Find(file);
  for (const WorkingFolders::Left& left : look.left) WorkingFolders::Release(left.showFolder);
  if (look.heldByAnother) return ProjectHold::AnotherProgram;
  return look.left.isEmpty() ? ProjectHold::None : ProjectHold::LeftWork;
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
  // Said before the new name is asked for, not after it was typed.
  if (RefusedWhileOpen(vestro, currentName, QStringLiteral("rename"))) return;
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
    TellNameRefused(this, StringExtensions::AlreadyExists(
                              target.isDir() ? QStringLiteral("A directory") : QStringLiteral("A file"),
                              QStringLiteral("at ") + QDir::toNativeSeparators(target.absoluteFilePath())) +
                              QStringLiteral(" It cannot be replaced"));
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
  // An open window keeps writing to its show where it found it: the show is renamed only while
  // no window has it.
  if (RefusedWhileOpen(vestro, oldName, QStringLiteral("rename"))) return;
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
      TellNameRefused(this, StringExtensions::AlreadyExists(QStringLiteral("A show with that name")));
      return;
    }
    vestro->RequestMoveFile(QStringLiteral("shows/"), oldName + QLatin1Char('/'), newName + QLatin1Char('/'), this,
                            DeviceContexts::Of(vestro));
    return;
  }
  if (!TargetFree(vestro, newName)) return;
  // Another running Vestro Studio may have the project open, or work left of it may wait in a
  // working folder (a look at the working folders, off the interface thread): either would be
  // packed into a file of the old name that no row lists. The file is moved once neither holds
  // it, and nothing else took it meanwhile.
  const QPointer<Vestro> device(vestro);
  const QString file = StringExtensions::PathStripTrailingSlash(vestro->localFile);
  auto* watcher = new QFutureWatcher<ProjectHold>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, device, oldName, newName] {
    watcher->deleteLater();
    if (mClosed || !device) return;
    if (const ProjectHold hold = watcher->result(); hold != ProjectHold::None) {
      MessageDialog dialog;
      dialog.message = hold == ProjectHold::AnotherProgram
                           ? QStringLiteral("\"") + oldName + QStringLiteral("\" is open in another Vestro Studio.")
                           : QStringLiteral("\"") + oldName + QStringLiteral("\" has changes that were not saved.");
      dialog.explanation = hold == ProjectHold::AnotherProgram
                               ? QStringLiteral("Close it there first, then rename it.")
                               : QStringLiteral("Open it to recover or discard them first, then rename it.");
      DialogPresenter::AskAbout(this, dialog);
      return;
    }
    if (RefusedWhileOpen(device, oldName, QStringLiteral("rename")) || !TargetFree(device, newName)) return;
    // A project file or folder: renamed beside itself on the disk. The folder travels as the
    // context, so the acknowledgement finds the row.
    const QFileInfo current(StringExtensions::PathStripTrailingSlash(device->localFile));
    const QString folder = current.absolutePath();
    device->RequestMoveFile(folder, current.fileName(), newName, this, QVariant(folder));
  });
  watcher->setFuture(QtConcurrent::run(&WorkingFolders::Workers(), [file] { return HoldOnProject(file); }));
}

bool NavigatorWindow::TargetFree(Vestro* project, const QString& newName) {
  const QFileInfo current(StringExtensions::PathStripTrailingSlash(project->localFile));
  const QFileInfo target(QDir(current.absolutePath()).filePath(newName));
  if ((target.exists() || target.isSymLink()) && target.fileName() != current.fileName()) {
    TellNameRefused(this, StringExtensions::AlreadyExists(QStringLiteral("A file with the name \"") + newName + u'"',
                                                          QStringLiteral("in this location")));
    return false;
  }
  return true;
}

bool NavigatorWindow::RefusedWhileOpen(Vestro* vestro, const QString& showName, const QString& action) {
  App* app = App::Instance();
  if (!app || !app->ShowTaken(vestro, showName)) return false;
  MessageDialog dialog;
  dialog.message = QStringLiteral("\"") + showName + QStringLiteral("\" is open in an editor window.");
  dialog.explanation = QStringLiteral("Close its window first, then %1 it.").arg(action);
  DialogPresenter::AskAbout(this, dialog);
  return true;
}
