// The gate through which every show editor opens: the controller's address, firmware, SD card,
// connection and reachability are checked, an editor already open for the show is brought to the
// front, changes a program left unpacked are offered back or a project data file is unpacked, and
// the show's configuration is loaded before the window is made.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include "App.h"
#include "DebugExtensions.h"
#include "DelayedProgress.h"
#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "NumberNotations.h"
#include "OfferedWork.h"
#include "StringHelpers.h"
#include "VSShowConfig.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"
#include "base/WindowPresenting.h"
#include "catalogue/DeviceExtensions.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "controller/Vestro.h"
#include "devices/WaitForConnectionWindow.h"
#include "dialogs/PasswordWindow.h"
#include "editor/ShowEditorWindow.h"
#include "transport/ListenerErrors.h"

namespace {
// Asked about the object acted on after the answer (the controller may go while the question is up).
std::optional<DialogPresenter::Button> Ask(const QObject* subject, MessageDialog::Icon icon, const QString& message,
                                           const QString& explanation, const QString& action, bool cancel,
                                           const QString& alternate = QString()) {
  MessageDialog dialog;
  dialog.icon = icon;
  dialog.message = message;
  dialog.explanation = explanation;
  dialog.actionCaption = action;
  dialog.cancelVisible = cancel;
  dialog.alternateVisible = !alternate.isEmpty();
  dialog.alternateCaption = alternate;
  return DialogPresenter::AskAbout(subject, dialog);
}

void Inform(const QObject* subject, const QString& message, const QString& explanation = QString()) {
  Ask(subject, MessageDialog::Icon::Note, message, explanation, QStringLiteral("OK"), false);
}

// What could not be opened is a failure, shown as one, not as a note.
void TellFailed(const QObject* subject, const QString& message, const QString& explanation = QString()) {
  Ask(subject, MessageDialog::Icon::Caution, message, explanation, QStringLiteral("OK"), false);
}

// The controller restarts: its show stops and it is out of reach until it is up again.
void SendReboot(Vestro* vestro) { vestro->SendTalvic(QStringLiteral("reboot"), nullptr, QVariant(), -1); }

void ShowNetworkSettings(Vestro* vestro) {
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current()) presenter->ShowNetworkSettingsWindow(*vestro);
}

// A working folder that holds nothing of anyone's work goes; one that cannot is only logged (it is
// found and removed again at the next start).
void RemoveWorkingFolder(const QString& folder) {
  try {
    WorkingFolders::Remove(folder);
  } catch (const FileExtensions::FileError& error) {
    DebugExtensions::Log(error.Message());
  }
}

// How an unpack on the worker went.
struct ProjectUnpacked {
  QString folder;  // the working folder's show; empty when none was made
  bool openElsewhere = false;
  QString notMade;  // why no working folder was made
  bool unpacked = false;
  VestroProjectArchiver::UnpackFailure failure;
};

// Unpacks a project data file into a working folder made for it (WorkingFolders) and records it
// there; a failed or cancelled unpacking leaves nothing. Runs off the UI thread.
ProjectUnpacked UnpackIntoWorkingFolder(const QString& projectFile, const std::atomic<bool>* cancelled) {
  ProjectUnpacked result;
  try {
    result.folder = WorkingFolders::Make(projectFile);
  } catch (const WorkingFolders::OpenElsewhere& error) {
    DebugExtensions::Log(error.Message());
    result.openElsewhere = true;
    return result;
  } catch (const FileExtensions::FileError& error) {
    DebugExtensions::Log(error.Message());
    result.notMade = error.Message();
    return result;
  }
  const QString& folder = result.folder;
  // The file as the unpack began to read it: one written meanwhile is not what the show holds.
  const std::optional<WorkingFolders::FileMark> before = WorkingFolders::MarkOf(projectFile);
  const bool unpacked =
      VestroProjectArchiver::UnpackProject(projectFile, QFileInfo(folder), {}, &result.failure, cancelled);
  QString recordError;
  result.unpacked =
      unpacked && !*cancelled && before &&
      WorkingFolders::Record(folder, projectFile, QDateTime::currentDateTimeUtc(), std::nullopt, before, &recordError);
  if (!recordError.isEmpty())
    result.failure.reason = QStringLiteral("its working folder's record could not be written: ") + recordError;
  if (!result.unpacked) RemoveWorkingFolder(folder);
  return result;
}

}  // namespace

void App::AskToReboot(Vestro* vestro) {
  if (!vestro || !vestro->isRealDevice()) return;
  if (Ask(vestro, MessageDialog::Icon::Caution, QStringLiteral("Do you want to reboot this Vestro?"),
          QStringLiteral("The running show stops, and the Vestro cannot be reached until it has started again."),
          QStringLiteral("Reboot Vestro"), true) == DialogPresenter::Button::Action)
    SendReboot(vestro);
}

void App::InvokeEditorWindow(Vestro* vestro, const QString& showPath) {
  if (!vestro) return;
  const QString address = vestro->ipAddress();

  if (address == QLatin1String("0.0.0.0")) {
    ShowNetworkSettings(vestro);
    return;
  }
  if (address.left(7) == QLatin1String("169.254") && !vestro->isWebSocketConnected()) {
    if (Ask(vestro, MessageDialog::Icon::Caution, QStringLiteral("Self-Assigned IP Address."),
            QStringLiteral("This Vestro is using a self-assigned (Link Local) IP Address, which prevents this computer "
                           "from being able to establish a connection.\n\nDo you want to update this Vestro's network "
                           "settings?"),
            QStringLiteral("Network Settings"), true) == DialogPresenter::Button::Action)
      ShowNetworkSettings(vestro);
    return;
  }
  if (vestro->isRealDevice() && vestro->onlineState == Device::kStateOldFirmware) {
    if (Ask(vestro, MessageDialog::Icon::Caution, QStringLiteral("Firmware update required."),
            QStringLiteral("This version of Vestro Studio requires firmware version 5.0 or later.\n\nDo you want to "
                           "upgrade this Vestro's firmware?"),
            QStringLiteral("Update Firmware"), true) == DialogPresenter::Button::Action &&
        mServices.startFirmwareUpdate)
      mServices.startFirmwareUpdate(vestro, mNavigatorWidget);
    return;
  }
  const quint8 card = vestro->sdCardStatus();
  if (card == 3) {
    if (Ask(vestro, MessageDialog::Icon::Stop, QStringLiteral("There is no SD Card in this Vestro."),
            QStringLiteral(
                "This Vestro can not be edited without an SD Card. Try inserting or replacing the SD Card and "
                "reboot the Vestro."),
            QStringLiteral("Reboot Vestro"), true) == DialogPresenter::Button::Action)
      SendReboot(vestro);
    return;
  }
  if (card == 2) {
    if (Ask(vestro, MessageDialog::Icon::Stop, QStringLiteral("The SD Card in this Vestro is \"read-only\"."),
            QStringLiteral("The show in this Vestro can not be edited while the card is in read-only mode. Do you want "
                           "to try to switch it to read-write mode?"),
            QStringLiteral("Try Switching to Read-Write"), true) == DialogPresenter::Button::Action)
      vestro->RequestSetSDCard(1, nullptr, 0);
    return;
  }
  if (vestro->onlineState == Device::kStateNoLiveChannel) {
    auto* wait = new WaitForConnectionWindow(vestro, showPath);
    wait->setAttribute(Qt::WA_DeleteOnClose);
    connect(wait, &WaitForConnectionWindow::DeviceBecameConnected, this,
            [this, wait](Vestro* device, const QString& path) { DeviceBecameConnectedHandler(wait, device, path); });
    wait->open();
    return;
  }

  vestro->showPath = showPath;
  const bool local = !vestro->isRealDevice();
  for (const EditorWindowEntry& entry : std::as_const(mEditorWindowList)) {
    if (!entry.Holds(vestro->serialNumber, showPath, local)) continue;
    if (entry.pingInterface == vestro->pingInterface) {
      QWidget* window = entry.editorWindow;
      if (window && window->isHidden()) {
        // A closing window stays registered until its last stores and its save-back have ended:
        // a second window now would edit the files it is still writing.
        Inform(this, QStringLiteral("The show's editor window is still closing."),
               QStringLiteral("Its changes are being saved. Open the show again when the window has closed."));
      } else if (window) {
        WindowPresenting::Present(*window);
      }
    } else {
      Ask(vestro, MessageDialog::Icon::Stop, QStringLiteral("An Editor Window is already open for this Vestro."),
          QStringLiteral("Only one Editor Window can be open for a single Vestro at a time."), QStringLiteral("OK"),
          false);
    }
    return;
  }
  // The same show asked for again while it is still being unpacked or loaded: its window is on
  // its way (a second one would edit the same files), and it comes to the front when it is made.
  if (std::any_of(mPendingShows.cbegin(), mPendingShows.cend(), [&](const EditorWindowEntry& entry) {
        return entry.Holds(vestro->serialNumber, showPath, local);
      })) {
    DebugExtensions::Log(QStringLiteral("Already opening ") + showPath);
    return;
  }

  if (vestro->localFile.isEmpty()) {
    if (!IsDeviceReachable(vestro)) return;
    const bool third = DeviceExtensions::IsVestro3(*vestro);
    const quint64 shipped = third ? vestro3Version : vestro2Version;
    const QString shippedText = third ? vestro3VersionStr : vestro2VersionStr;
    if (StringConversions::VersionStringToNumber(vestro->firmware) < shipped) {
      const std::optional<DialogPresenter::Button> answer =
          Ask(vestro, MessageDialog::Icon::Stop,
              QStringLiteral("Do you want to update the firmware on this Vestro before opening?"),
              QStringLiteral("This Vestro currently has firmware version ") + vestro->firmware +
                  QStringLiteral(". It is recommended to update this Vestro to firmware version ") + shippedText +
                  QStringLiteral(" before opening or unexpected behavior may occur."),
              QStringLiteral("Update"), true, QStringLiteral("Open Anyway"));
      if (!answer || *answer == DialogPresenter::Button::Cancel) return;
      if (answer == DialogPresenter::Button::Action) {
        if (mServices.startFirmwareUpdate) mServices.startFirmwareUpdate(vestro, mNavigatorWidget);
        return;
      }
    }
  }
  ContinueAfterChecks(vestro, showPath);
}

void App::ContinueAfterChecks(Vestro* vestro, const QString& showPath) {
  if (StringExtensions::PathExtension(showPath).compare(QLatin1String("vs2"), Qt::CaseInsensitive) != 0) {
    // A project folder keeps no working folder: gone, nothing of it is left to open. (A project
    // file's left work is looked for first, and may outlive the file.)
    if (!vestro->isRealDevice() && !QFileInfo::exists(showPath)) {
      TellProjectGone(showPath);
      return;
    }
    mPendingShows.append(EntryFor(vestro, showPath));
    EditorRegistryChanged();
    LoadShowConfiguration(vestro, showPath, QString());
    return;
  }
  mPendingShows.append(EntryFor(vestro, showPath));
  EditorRegistryChanged();
  // Changes a program left unpacked are looked for first (off the UI thread: each left show is
  // walked for its last change), and offered back before anything is unpacked over them. The look
  // at start holds what it finds until it ends: this one waits for it.
  const QPointer<Vestro> device(vestro);
  const QString serial = vestro->serialNumber;
  // One look tells both whether another running Vestro Studio has the project open and what work
  // was left of it.
  auto look = [this, device, serial, showPath] {
    auto* watcher = new QFutureWatcher<WorkingFolders::Look>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, device, serial, showPath] {
      watcher->deleteLater();
      OfferLeftWork(device, serial, showPath, watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run(&WorkingFolders::Workers(), [showPath] { return OfferedWork::Find(showPath); }));
  };
  if (mLeftWorkScanRunning) {
    mAfterLeftWorkScan.append(std::move(look));
    return;
  }
  look();
}

void App::TellProjectGone(const QString& showPath) {
  const QString path = StringExtensions::PathStripTrailingSlash(showPath);
  // Kept when asked to: a file on a disk not mounted now is there again later.
  if (Ask(this, MessageDialog::Icon::Caution,
          QStringLiteral("This show can not be opened, because the original file has been renamed, moved, or deleted."),
          StringExtensions::PathInQuotes(StringExtensions::PlatformPath(path)) +
              QStringLiteral(" no longer exists. Remove it from the Offline Project Files list?"),
          QStringLiteral("Remove From List"), true) != DialogPresenter::Button::Action)
    return;
  if (NavigatorWindowBase* navigator = OpenNavigatorWindow()) navigator->RemoveProjectFromList(path);
}

void App::UnpackProjectFile(Vestro* vestro, const QString& serial, const QString& showPath) {
  const QPointer<Vestro> device(vestro);
  // A large project unpacks for a while: its progress shows with Cancel, and quitting stops it
  // too. Neither waits for the unpack, which stops soon and removes what it made.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  QProgressDialog* progress = DelayedProgress::Start(
      QStringLiteral("Opening ") + StringExtensions::PathLeaf(showPath) + QStringLiteral("\u2026"), mNavigatorWidget);
  auto* watcher = new QFutureWatcher<ProjectUnpacked>(this);
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, watcher, [cancelled] { *cancelled = true; });
  connect(progress, &QProgressDialog::canceled, this, [this, progress, cancelled, serial, showPath] {
    *cancelled = true;
    DelayedProgress::Dismiss(progress);
    DropPending(serial, showPath);
  });
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, progress, cancelled, device, showPath, serial] {
    watcher->deleteLater();
    const ProjectUnpacked result = watcher->result();
    const QString& folder = result.folder;
    // Cancelled, the unpack was let go: what it made goes, unheard.
    if (*cancelled) {
      if (result.unpacked) RemoveWorkingFolder(folder);
      return;
    }
    progress->disconnect(this);
    DelayedProgress::Dismiss(progress);
    if (result.openElsewhere) {
      TellOpenElsewhere(serial, showPath);
      return;
    }
    if (folder.isEmpty()) {
      DropPending(serial, showPath);
      TellFailed(this, QStringLiteral("Could not open the project archive \"") + showPath + QStringLiteral("\"."),
                 result.notMade);
      return;
    }
    if (!result.unpacked || !device) {
      DropPending(serial, showPath);
      if (result.unpacked) RemoveWorkingFolder(folder);
      if (!result.unpacked)
        TellFailed(this, QStringLiteral("Could not open the project archive \"") + showPath + QStringLiteral("\"."),
                   VestroProjectArchiver::FailureSentence(result.failure));
      return;
    }
    LoadShowConfiguration(device, folder, showPath);
  });
  watcher->setFuture(QtConcurrent::run(&WorkingFolders::Workers(), [showPath, cancelled] {
    return UnpackIntoWorkingFolder(showPath, cancelled.get());
  }));
}

void App::LoadShowConfiguration(Vestro* vestro, const QString& showPath, const QString& bundlePath,
                                Recovery recovery) {
  auto* config = new VSShowConfig(vestro, showPath, bundlePath, this);
  config->setProperty("pendingSerial", vestro->serialNumber);
  config->setProperty("pendingShow", bundlePath.isEmpty() ? showPath : bundlePath);
  config->setProperty("recovered", recovery != Recovery::None);
  config->setProperty("writesGoneFileAnew", recovery == Recovery::WritesGoneFileAnew);
  connect(config, &VSShowConfig::ConfigLoaded, this, [this, config] { ConfigLoadedHandler(config); });
  connect(config, &VSShowConfig::ConfigError, this,
          [this, config](qint64 errorCode) { ConfigErrorHandler(config, errorCode); });
  config->ReadConfig();
}

void App::ConfigLoadedHandler(VSShowConfig* config) {
  DropPending(config->property("pendingSerial").toString(), config->property("pendingShow").toString());
  config->disconnect(this);
  Vestro* vestro = config->vestro();
  const bool recovered = config->property("recovered").toBool();
  QWidget* window = mServices.makeEditorWindow ? mServices.makeEditorWindow(vestro, config->showPath(), config) : nullptr;
  if (!window) {
    DebugExtensions::Log(QStringLiteral("No show editor window for ") + config->showPath());
    DropWorkingFolder(config);
    config->deleteLater();
    return;
  }
  if (recovered) window->setWindowModified(true);
  if (auto* editor = qobject_cast<ShowEditorWindow*>(window);
      editor && config->property("writesGoneFileAnew").toBool())
    editor->WriteGoneFileAnew();
  EditorWindowEntry entry = EntryFor(vestro, config->bundlePath().isEmpty() ? config->showPath() : config->bundlePath());
  entry.editorWindow = window;
  mEditorWindowList.append(entry);
  EditorRegistryChanged();
  WindowPresenting::Present(*window);
}

void App::ConfigErrorHandler(VSShowConfig* config, qint64 errorCode) {
  DropPending(config->property("pendingSerial").toString(), config->property("pendingShow").toString());
  config->disconnect(this);
  config->deleteLater();
  DropWorkingFolder(config);
  const QPointer<Vestro> vestro = config->vestro();
  if (errorCode == ListenerErrors::kUnauthorized) {
    auto* prompt = new PasswordWindow(vestro, config->showPath(), QVariant(), QApplication::activeWindow());
    // Discovery pauses for as long as the prompt is open, however it closes.
    new TimerSemaphoreHold(prompt);
    prompt->open();
    return;
  }
  TellFailed(this, QStringLiteral("The show could not be opened."),
             QStringLiteral("Its configuration file \"show.cfg\" could not be read: %1.")
                 .arg(ListenerErrors::Reason(errorCode)));
}

void App::DropWorkingFolder(VSShowConfig* config) {
  if (config->bundlePath().isEmpty()) return;
  // Recovered work stays, to be offered again; a fresh unpack holds nothing of anyone's.
  if (config->property("recovered").toBool()) {
    WorkingFolders::Release(config->showPath());
    return;
  }
  RemoveWorkingFolder(config->showPath());
}

void App::DeviceBecameConnectedHandler(WaitForConnectionWindow*, Vestro* vestro, const QString& showPath) {
  InvokeEditorWindow(vestro, showPath);
}
