#pragma once
// The application object: one per process, made before the first window and reachable through
// App::Instance(). It runs the opening step (preferences, minimum firmware, the firmware files
// shipped with the program, the internet test, the help texts, discovery), takes the documents
// handed to the program, follows the light and dark appearance, serves its share of the menu
// items, opens show editors through its gate and keeps their registry, and opens the crash
// reporter for every error that nothing else caught.
//
// It is a plain QObject beside the QApplication (VestroStudioApplication delivers events and
// catches what escapes them), so that tests can make one under their own application.
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "AppearanceListeners.h"
#include "WorkingFolders.h"
#include "controller/LiveWindow.h"
#include "crash/CaughtException.h"

class Device;
class DeviceManager;
class ErrorReporterWindow;
class FixtureLibrary;
class QWidget;
class VSShowConfig;
class Vestro;
class WaitForConnectionWindow;

// The main window the shell opens after the splash: the navigator window (tests may make another).
class NavigatorWindowBase {
 public:
  virtual ~NavigatorWindowBase() = default;
  virtual QWidget* window() = 0;
  // Lists a project (a ".vs2" file or a show folder) and, when openEditor, opens its editor.
  // Anything that is no project is ignored.
  virtual void AddFolderItemToProjectList(const QFileInfo& item, bool openEditor) = 0;
  // The controller's running show changed: the device list shows it anew.
  virtual void RefreshDeviceList() {}
  // A listed project whose file or folder has gone is no longer listed.
  virtual void RemoveProjectFromList(const QString& /*path*/) {}
  // File › New where no window of its own answers it: asks where a new offline project goes,
  // makes it, lists and opens it.
  virtual void NewOfflineShow() {}
  // The devices of the device list, in its order (the crash report names them).
  virtual QList<Device*> ListedDevices();
};

class App : public QObject {
  Q_OBJECT

 public:
  // The slow or outside parts of the start-up; tests replace them.
  struct Services {
    // Runs on a worker thread; true when the internet answers.
    std::function<bool()> internetTest;
    // The device-discovery object; the default is the real DeviceManager.
    std::function<DeviceManager*(App&)> makeDeviceManager;
    // The main window; the default is the navigator window.
    std::function<NavigatorWindowBase*()> makeNavigatorWindow;
    // A new, hidden show editor window for a loaded configuration, which it takes over; nullptr
    // when there is none. The shell registers it and shows it. The default is ShowEditorWindow.
    std::function<QWidget*(Vestro* vestro, const QString& showPath, VSShowConfig* config)> makeEditorWindow;
    // Asks to update the device's firmware, with progress in a window over `parent`; the default
    // is the firmware update window (Transfers::UpdateFirmware).
    std::function<void(Device* device, QWidget* parent)> startFirmwareUpdate;
    // The network settings dialog of the device, modal.
    std::function<void(Device* device)> showNetworkSettings;
    // The time settings dialog of the controller, modal.
    std::function<void(Device* device)> showTimeSettings;
    // The transfer windows and the password change: each opens its window over `parent`, modal,
    // and returns at once; `finished` runs after a completed transfer, just before its window
    // closes (never after a failed or cancelled one). The defaults are the transfer library's windows.
    // A packaged ".vs2" show file onto the controller.
    std::function<void(Vestro* vestro, const QString& file, std::function<void()> finished, QWidget* parent)>
        uploadBundle;
    // A local show folder onto the controller as "shows/" + its name.
    std::function<void(Vestro* vestro, const QString& folder, std::function<void()> finished, QWidget* parent)>
        uploadFolder;
    // The show ("shows/Gala/") as one packaged file in the folder; finished(the file written).
    std::function<void(Vestro* vestro, const QString& showPath, const QString& folder,
                       std::function<void(const QString& file)> finished, QWidget* parent)>
        downloadBundle;
    // The controller's administration password.
    std::function<void(Vestro* vestro, QWidget* parent)> changePassword;
  };

  explicit App(Services services = {}, QObject* parent = nullptr);
  ~App() override;
  // The one application object; nullptr before it is made and after it is gone.
  static App* Instance();
  Services& services() { return mServices; }

  // ---- Start-up and quit (App.cpp)
  // Preferences, minimum firmware, shipped firmware, the internet test (started on a worker; its
  // answer arrives later as InternetTestFinished), help texts, discovery; then each project with
  // work a program left unpacked is opened as a handed-over document, whose gate offers it back.
  void Event_Opening();
  // Saves the preferences; tells the user when that fails.
  void Event_Closing();
  // File › Quit: every editor window first leaves through its shown page's stores and closes (an
  // offline project packed back into its file) while the event loop still runs; a close that a
  // page refused cancels the quit. `quit` runs once every editor window has gone. While they take
  // longer than QuitNoticeMs the user is told which shows still wait, and may wait on or quit
  // anyway (an offline project's folder is then kept, and said where). A quit asked while one is
  // under way joins it.
  void Quit(std::function<void()> quit);
  static int& QuitNoticeMs();
  bool quitting() const { return mQuit != nullptr; }
  // Tells every appearance listener, in order.
  void Event_AppearanceChanged();
  // Opens a crash reporter for the error and answers true; false when that itself failed.
  bool Event_UnhandledException(const CaughtException& error);
  // A crash reporter for the error, or the error added to the one that is open.
  void HandleError(const CaughtException& error, const QString& context);
  void AddAppearanceListener(AppearanceListener* listener);
  void RemoveAppearanceListener(AppearanceListener* listener);

  // ---- Documents (AppDocuments.cpp)
  // A file or folder handed to the program: queued before launchComplete, else listed and opened
  // in the navigator.
  void Event_DocumentOpened(const QFileInfo& item);
  // The main window, made (and shown) when none is open. Making it hands it the queued launch
  // documents, oldest first, and sets launchComplete.
  NavigatorWindowBase* NavigatorWindow();
  // The open main window, or nullptr.
  NavigatorWindowBase* OpenNavigatorWindow() const;

  // ---- Editor windows (gate/OpenGate.cpp, gate/EditorRegistry.cpp, gate/Reachability.cpp)
  void InvokeEditorWindow(Vestro* vestro, const QString& showPath);
  QWidget* EditorWindowForShow(Vestro* vestro, const QString& showPath, const QString& newShowPath);
  void HandleEditorWindowClosed(QWidget* window);
  // Whether a project file on this computer belongs to an editor window other than `except`: open
  // in it (until its save-back on closing has ended), on its way to it, or being written by its
  // Save As. Any path to the file counts.
  bool ProjectFileTaken(const QString& file, const QWidget* except) const;
  // Whether an editor window has the show `showName` of the controller open, or is on its way to
  // it; for a project's own object, its file or folder (ProjectFileTaken).
  bool ShowTaken(Vestro* vestro, const QString& showName) const;
  // The window's Save As writes `file` until it is called again with an empty one; meanwhile the
  // file counts as the window's, and asking to open it brings the window forward.
  void SetEditorWindowSavingTo(QWidget* window, const QString& file);
  bool IsDeviceReachable(Device* device);
  // Device › Reboot…: asks first ("Reboot Vestro"), then sends the controller its "reboot" line.
  void AskToReboot(Vestro* vestro);
  // The registry's entries (for those who list them).
  qsizetype EditorWindowCount() const { return mEditorWindowList.size(); }
  // Whether a show is on its way to its window (looked at, unpacked or its settings being read).
  bool OpeningShows() const { return !mPendingShows.isEmpty(); }

  // ---- Menu items the application serves (AppMenuActions.cpp). Named after their item; the
  // leading underscore of the item handlers' names is left out (reserved in C++).
  void AddMenuHandlers();
  bool AboutMenuItem_Action();
  bool DiagnosticsCreateVS2_Action();
  bool DiagnosticsPavilo_Action();
  bool DiagnosticsSACN_Action();
  bool DiagnosticsShowNetworkInfo_Action();
  bool DiagnosticsUnpackVS2_Action();
  bool FileNew_Action();
  bool FileOpen_Action();
  bool HelpCheckUpdates_Action();
  bool HelpExampleFixtures_Action();
  bool HelpExampleProjects_Action();
  bool HelpLegalNotices_Action();
  bool HelpPreferences_Action();
  bool HelpReleaseNotes_Action();
  bool HelpShowMOTD_Action();
  bool HelpSupport_Action();
  bool HelpUsersManual_Action();
  void HandleShowNetworkInfo();
  // Enables "Show Message of the Day…" only while a message is announced.
  void MenuBarSelected();
  // Registers the window of a diagnostic tool (network information, the two monitors), which
  // those tools fill in; until then their commands sound the alert.
  using ToolWindowMaker = std::function<QWidget*()>;
  void SetToolWindowMaker(const QString& itemName, ToolWindowMaker maker);

  // ---- Live windows (LiveWindowMakers.cpp): the controller's nine free-standing windows are made
  // by the makers their libraries register here; a kind without a maker opens nothing.
  using LiveWindowMaker = std::function<LiveWindow*(Vestro* vestro)>;
  void SetLiveWindowMaker(LiveWindowKind kind, LiveWindowMaker maker);

  // ---- Fixture library (fixtures/FixtureLibrary)
  FixtureLibrary& fixtureLibrary() { return *mFixtureLibrary; }

  // ---- State
  // Firmware files shipped per family, their version texts and numbers; nothing, "" and 0 when
  // none is shipped.
  std::optional<QFileInfo> vestro2FirmwareFile, vestro3FirmwareFile, tarbelFirmwareFile, nodeFirmwareFile;
  quint64 vestro2Version = 0, vestro3Version = 0, tarbelVersion = 0, nodeVersion = 0;
  QString vestro2VersionStr, vestro3VersionStr, tarbelVersionStr, nodeVersionStr;
  // The device-discovery object, owned by the application object.
  DeviceManager* deviceManager = nullptr;
  // The internet test's answer: false until it has answered true.
  bool internetIsReachable = false;
  bool internetTestFinished = false;
  bool launchComplete = false;
  QList<QFileInfo> launchDocuments;
  // The look for left work at start runs (tests wait for its end).
  bool LeftWorkScanRunning() const { return mLeftWorkScanRunning; }
  QString motdTitle;
  QString motdURL;
  // Modal prompts open during which discovery pauses (TimerSemaphoreHold keeps it balanced).
  qint64 timerSemaphore = 0;
  quint64 version500 = 0;

 signals:
  // The internet test has answered (once).
  void InternetTestFinished(bool reachable);
  // The crash reporter window that an error opened (tests watch it).
  void ErrorReported(ErrorReporterWindow* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One open editor window (or, without a window, a show being opened): the device's serial
  // number and ping interface when it was registered, and the show it edits as the open request
  // named it.
  struct EditorWindowEntry {
    QPointer<QWidget> editorWindow;
    qint64 pingInterface = 0;
    QString serialNumber;
    QString showPath;
    // The show is a project on this computer: another path to the same file is the same show.
    bool local = false;
    // The project file a Save As of the window is writing.
    QString savingTo;
    // The entry is for this device's show, or for the file its window is saving to.
    bool Holds(const QString& serial, const QString& path, bool localShow) const;
  };
  static EditorWindowEntry EntryFor(Vestro* vestro, const QString& showPath);
  // The open gate's steps after the dialogs (gate/OpenGate.cpp).
  void ContinueAfterChecks(Vestro* vestro, const QString& showPath);
  // What a look found for a project file (gate/LeftWorkOffers.cpp): the project open in another
  // Vestro Studio is refused; else each left working folder (newest first) is offered for Recover,
  // Discard or Cancel, and the file is unpacked when none was recovered or kept.
  void OfferLeftWork(Vestro* vestro, const QString& serial, const QString& showPath, WorkingFolders::Look look);
  // Unpacks the project file into a working folder made for it on the workers; another Vestro
  // Studio that has it open, or is opening it this moment, keeps it (TellOpenElsewhere).
  void UnpackProjectFile(Vestro* vestro, const QString& serial, const QString& showPath);
  // The project is open in another running Vestro Studio: it is not opened here too (each would
  // pack over the other's saves), and nothing of it is on its way any more.
  void TellOpenElsewhere(const QString& serial, const QString& showPath);
  // A project whose file or folder is gone, with no work left of it to offer, cannot be opened: told
  // as a failure, with its removal from the navigator's project list offered.
  void TellProjectGone(const QString& showPath);
  // Whether the show is work a program left unpacked, whose window opens marked changed; and with
  // it whether the user was told that saving it writes its gone project file anew, which the first
  // save then does without asking again.
  enum class Recovery { None, Recovered, WritesGoneFileAnew };
  void LoadShowConfiguration(Vestro* vestro, const QString& showPath, const QString& bundlePath,
                             Recovery recovery = Recovery::None);
  // A project's show that opens no window: its working folder is removed, or released when it
  // holds recovered work.
  void DropWorkingFolder(VSShowConfig* config);
  void ConfigLoadedHandler(VSShowConfig* config);
  void ConfigErrorHandler(VSShowConfig* config, qint64 errorCode);
  void DeviceBecameConnectedHandler(WaitForConnectionWindow* window, Vestro* vestro, const QString& showPath);
  // The show is loaded, or failed to load: it is no longer on its way.
  void DropPending(const QString& serialNumber, const QString& showPath);
  // A show was taken by a window on its way or let go: what the navigator offers for it (Rename
  // Show, Delete Show) follows at once, also on the toolbar, which otherwise follows the selection.
  void EditorRegistryChanged() const;
  void LookUpFirmwareFiles();
  // Opens each project with work an earlier program left (gate/LeftWorkOffers.cpp).
  void OfferLeftWorkAtStart();
  void InstallLiveWindowFactory();
  void RemoveLiveWindowFactory();
  void StartInternetTest();
  bool ShowToolWindow(const QString& itemName);
  bool OpenExampleFolder(const QString& name);
  bool OpenDocumentationPage(const QString& path);

  class QuitRun;
  // The quit under way (a child of the application object), or none.
  QuitRun* mQuit = nullptr;

  Services mServices;
  QList<EditorWindowEntry> mEditorWindowList;
  // Shows being unpacked or loaded, so that a second request for one is refused meanwhile.
  QList<EditorWindowEntry> mPendingShows;
  // While the look for left work at start runs it holds the folders it finds: a project's gate
  // looks for its own once it has ended (the steps waiting here), or it would miss them.
  bool mLeftWorkScanRunning = false;
  QList<std::function<void()>> mAfterLeftWorkScan;
  std::unique_ptr<FixtureLibrary> mFixtureLibrary;
  // The main window; valid while mNavigatorWidget (the same object) is.
  NavigatorWindowBase* mNavigator = nullptr;
  QPointer<QWidget> mNavigatorWidget;
  QPointer<ErrorReporterWindow> mOpenReporter;
  QHash<QString, ToolWindowMaker> mToolWindowMakers;
  QHash<QString, QPointer<QWidget>> mToolWindows;
  QHash<int, LiveWindowMaker> mLiveWindowMakers;
  std::unique_ptr<LiveWindowFactory> mLiveWindowFactory;
  bool mDarkAppearance = false;
};

// Raises the application's timerSemaphore for its own lifetime; a prompt that pauses discovery
// holds one while it is open.
class TimerSemaphoreHold : public QObject {
 public:
  explicit TimerSemaphoreHold(QObject* parent = nullptr);
  ~TimerSemaphoreHold() override;

 private:
  QPointer<App> mApp;
};
