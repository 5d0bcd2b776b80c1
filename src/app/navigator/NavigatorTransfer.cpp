// Shows between this computer and a controller: a project file or show folder uploaded after a
// test read proves the controller takes the stored login, and a show downloaded as a project file.
// The transfers themselves are the transfer windows' (the application's services).
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include "App.h"
#include "DialogPresenter.h"
#include "FileChooser.h"
#include "FileHelpers.h"
#include "StringHelpers.h"
#include "WaitForAnswerWindow.h"
#include "WorkingFolders.h"
#include "base/ListBoxExtensions.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "navigator/NavigatorWindow.h"

void NavigatorWindow::HandleUploadShow(bool folder) {
  const qint64 row = ListBoxExtensions::FirstSelectedRow(*mDeviceList);
  if (row < 0) return;
  auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
  if (!vestro) return;
  FileChooser::Request request;
  request.title = QStringLiteral("Upload Show");
  request.prompt = QStringLiteral("Choose a show file to upload");
  request.actionCaption = QStringLiteral("Upload");
  if (!folder) {
    request.nameFilter = FileChooser::kProjectFilter;
    const std::optional<QString> file = FileChooser::File(request);
    if (!file) return;
    if (FileExtensions::IsValidVestroProject(QFileInfo(*file))) {
      DoUploadShow(vestro, QFileInfo(*file));
    } else {
      SystemBeep::Beep();
    }
    return;
  }
  const std::optional<QString> chosen = FileChooser::Folder(request);
  if (!chosen) return;
  const QFileInfo item(*chosen);
  if (!FileExtensions::IsValidVestroProject(item)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("The chosen directory is not a valid Vestro Show.");
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  DoUploadShow(vestro, item);
}

void NavigatorWindow::DoUploadShow(Vestro* vestro, const QFileInfo& item) {
  if (!vestro) return;
  auto test = std::make_shared<UploadShowAuthTest>();
  test->vestro = vestro;
  test->srcItem = item;
  // The test may wait for the connection's whole time-out: the upload's window says so at once.
  const QString name = item.isDir() ? item.fileName() : item.completeBaseName();
  test->waiting = new WaitForAnswerWindow(QStringLiteral("Upload Show"), QStringLiteral("Uploading ") + name,
                                          vestro->deviceName, this);
  test->waiting->cancelled = [test] { test->cancelled = true; };
  test->waiting->show();
  vestro->RequestLoadFile(QStringLiteral("shows/"), QStringLiteral(".activeshow"), this, QVariant::fromValue(test));
}

void NavigatorWindow::DoUploadShowPhase2(const UploadShowAuthTestPtr& test) {
  App* app = App::Instance();
  if (!test || !test->vestro || !app) return;
  const QPointer<NavigatorWindow> self(this);
  const QPointer<Vestro> vestro = test->vestro;
  // The uploaded show is listed once the window reports it done.
  auto refresh = [self, vestro] {
    if (self && vestro) self->mDeviceList->UpdateShowListForVestro(vestro);
  };
  const QString path = test->srcItem.absoluteFilePath();
  if (test->srcItem.isDir()) {
    if (app->services().uploadFolder) app->services().uploadFolder(vestro, path, refresh, this);
  } else if (StringExtensions::PathExtension(test->srcItem.fileName()).compare(QLatin1String("vs2"),
                                                                                Qt::CaseInsensitive) == 0) {
    if (app->services().uploadBundle) app->services().uploadBundle(vestro, path, refresh, this);
  } else {
    // A dropped file that is no project cannot be uploaded.
    SystemBeep::Beep();
  }
}

void NavigatorWindow::HandleDownloadShow() {
  const qint64 row = ListBoxExtensions::FirstSelectedRow(*mDeviceList);
  if (row < 0) return;
  auto* vestro = qobject_cast<Vestro*>(mDeviceList->FindParentDeviceForRow(row));
  if (!vestro) return;
  const QString showPath = mDeviceList->rowData(row)->showPath;
  FileChooser::Request request;
  request.title = QStringLiteral("Download Show");
  request.prompt = QStringLiteral("Choose a location to download the show file");
  request.actionCaption = QStringLiteral("Download");
  const std::optional<QString> folder = FileChooser::Folder(request);
  if (!folder) return;
  DoDownloadShow(vestro, showPath, *folder, false);
}

void NavigatorWindow::DoDownloadShow(Vestro* vestro, const QString& showPath, const QString& folder,
                                     bool addToProjects) {
  // One look at a time: a second click while it runs starts no second download.
  if (!vestro || mDownloadLooking) return;
  const QString name = StringExtensions::PathLeaf(showPath) + QStringLiteral(".vs2");
  const QString file = QDir(folder).filePath(name);
  // Another running Vestro Studio's window on the file: a look at the working folders, on their
  // pool (thousands of them, or a slow disk, never hold the interface).
  mDownloadLooking = true;
  const QPointer<Vestro> device(vestro);
  WorkingFolders::AskHeldByAnother(file, this, [this, device, showPath, folder, name, file, addToProjects](bool held) {
    mDownloadLooking = false;
    App* app = App::Instance();
    if (mClosed || !device || !app) return;
    // A project file an editor window has open is written by that window alone.
    const bool here = app->ProjectFileTaken(file, nullptr);
    if (here || held) {
      MessageDialog dialog;
      dialog.message = QStringLiteral("\"") + name +
                       (here ? QStringLiteral("\" is open in an editor window.")
                             : QStringLiteral("\" is open in another Vestro Studio."));
      dialog.explanation = (here ? QStringLiteral("Close its window first") : QStringLiteral("Close it there first")) +
                           QStringLiteral(", or download the show into another folder.");
      DialogPresenter::AskAbout(device, dialog);
      return;
    }
    if (QFileInfo::exists(file)) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Stop;
      dialog.message = StringExtensions::AlreadyExists(QStringLiteral("A file with the name \"") + name + u'"',
                                                       QStringLiteral("in this location")) +
                       QStringLiteral("  Do you want to replace it?");
      dialog.actionCaption = QStringLiteral("Replace");
      dialog.cancelVisible = true;
      dialog.cancelDefault = true;
      // The controller may leave the list while the question is up.
      if (DialogPresenter::AskAbout(device, dialog) != DialogPresenter::Button::Action) return;
    }
    if (!app->services().downloadBundle || !device) return;
    const QPointer<NavigatorWindow> self(this);
    std::function<void(const QString&)> finished;
    if (addToProjects) {
      finished = [self](const QString& file) {
        if (self) self->AddFolderItemToProjectList(QFileInfo(file), false);
      };
    }
    app->services().downloadBundle(device, showPath, folder, finished, this);
  });
}

QString NavigatorWindow::DesktopFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return desktop.isEmpty() ? QDir::homePath() : desktop;
}
