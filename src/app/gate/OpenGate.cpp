// The gate through which every show editor opens: the controller's address, firmware, SD card,
// connection and reachability are checked, an editor already open for the show is brought to the
// front, a project data file is unpacked, and the show's configuration is loaded before the window
// is made.
#include <QApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>
#include <optional>

#include "App.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "NumberNotations.h"
#include "StringHelpers.h"
#include "VSShowConfig.h"
#include "VestroProjectArchiver.h"
#include "catalogue/DeviceExtensions.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "controller/Vestro.h"
#include "devices/WaitForConnectionWindow.h"
#include "dialogs/PasswordWindow.h"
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

// The controller restarts: its show stops and it is out of reach until it is up again.
void SendReboot(Vestro* vestro) { vestro->SendTalvic(QStringLiteral("reboot"), nullptr, QVariant(), -1); }

void ShowNetworkSettings(Vestro* vestro) {
  if (DeviceWindowPresenter* presenter = DeviceWindowPresenter::Current()) presenter->ShowNetworkSettingsWindow(*vestro);
}

// Unpacks a project data file into its unpack folder, a fresh one of its own in the
// application's temporary folder (two files of one name never share one); a failed unpacking
// leaves nothing. The unpacking itself runs off the UI thread.
bool UnpackIntoTemporaryFolder(const QString& projectFile, const QString& folder,
                               VestroProjectArchiver::UnpackFailure* failure) {
  if (VestroProjectArchiver::UnpackProject(projectFile, QFileInfo(folder), {}, failure)) return true;
  FileExtensions::DeleteEntireFolder(QFileInfo(QFileInfo(folder).path()));
  return false;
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
        window->show();
        window->raise();
        window->activateWindow();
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
    mPendingShows.append(EntryFor(vestro, showPath));
    LoadShowConfiguration(vestro, showPath, QString());
    return;
  }
  QString folder;
  try {
    folder = FileExtensions::NewPrivateFolder(StringExtensions::PathLeaf(showPath)).absoluteFilePath();
  } catch (const FileExtensions::FileError& error) {
    DebugExtensions::Log(error.Message());
    Inform(this, QStringLiteral("Could not open the project archive \"") + showPath + QStringLiteral("\"."));
    return;
  }
  mPendingShows.append(EntryFor(vestro, showPath));
  auto* watcher = new QFutureWatcher<bool>(this);
  const QPointer<Vestro> device(vestro);
  const QString serial = vestro->serialNumber;
  auto failure = std::make_shared<VestroProjectArchiver::UnpackFailure>();
  connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, device, showPath, folder, serial, failure] {
    watcher->deleteLater();
    const bool unpacked = watcher->result();
    if (!unpacked || !device) {
      DropPending(serial, showPath);
      if (!unpacked)
        Inform(this, QStringLiteral("Could not open the project archive \"") + showPath + QStringLiteral("\"."),
               VestroProjectArchiver::FailureSentence(*failure));
      return;
    }
    LoadShowConfiguration(device, folder, showPath);
  });
  watcher->setFuture(QtConcurrent::run(UnpackIntoTemporaryFolder, showPath, folder, failure.get()));
}

void App::LoadShowConfiguration(Vestro* vestro, const QString& showPath, const QString& bundlePath) {
  auto* config = new VSShowConfig(vestro, showPath, bundlePath, this);
  config->setProperty("pendingSerial", vestro->serialNumber);
  config->setProperty("pendingShow", bundlePath.isEmpty() ? showPath : bundlePath);
  connect(config, &VSShowConfig::ConfigLoaded, this, [this, config] { ConfigLoadedHandler(config); });
  connect(config, &VSShowConfig::ConfigError, this,
          [this, config](qint64 errorCode) { ConfigErrorHandler(config, errorCode); });
  config->ReadConfig();
}

void App::ConfigLoadedHandler(VSShowConfig* config) {
  DropPending(config->property("pendingSerial").toString(), config->property("pendingShow").toString());
  config->disconnect(this);
  Vestro* vestro = config->vestro();
  QWidget* window = mServices.makeEditorWindow ? mServices.makeEditorWindow(vestro, config->showPath(), config) : nullptr;
  if (!window) {
    DebugExtensions::Log(QStringLiteral("No show editor window for ") + config->showPath());
    config->deleteLater();
    return;
  }
  EditorWindowEntry entry = EntryFor(vestro, config->bundlePath().isEmpty() ? config->showPath() : config->bundlePath());
  entry.editorWindow = window;
  mEditorWindowList.append(entry);
  window->show();
  window->raise();
  window->activateWindow();
}

void App::ConfigErrorHandler(VSShowConfig* config, qint64 errorCode) {
  DropPending(config->property("pendingSerial").toString(), config->property("pendingShow").toString());
  config->disconnect(this);
  config->deleteLater();
  const QPointer<Vestro> vestro = config->vestro();
  if (errorCode == ListenerErrors::kUnauthorized) {
    auto* prompt = new PasswordWindow(vestro, config->showPath(), QVariant(), QApplication::activeWindow());
    // Discovery pauses for as long as the prompt is open, however it closes.
    new TimerSemaphoreHold(prompt);
    prompt->open();
    return;
  }
  Inform(this, QStringLiteral("The show could not be opened."),
         QStringLiteral("Its configuration file \"show.cfg\" could not be read (error %1).").arg(errorCode));
}

void App::DeviceBecameConnectedHandler(WaitForConnectionWindow*, Vestro* vestro, const QString& showPath) {
  InvokeEditorWindow(vestro, showPath);
}
