#include "App.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <optional>
#include <utility>

#include "AppIdentity.h"
#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "HelpExtensions.h"
#include "ModalAnswer.h"
#include "NumberNotations.h"
#include "PreferencesModule.h"
#include "Transfers.h"
#include "UnwaitedWork.h"
#include "base/SystemBeep.h"
#include "base/WindowScreenFit.h"
#include "catalogue/FirmwareExtensions.h"
#include "controller/Vestro.h"
#include "crash/ErrorReporterWindow.h"
#include "discovery/DeviceManager.h"
#include "discovery/NetworkUtilities.h"
#include "editor/ShowEditorWindow.h"
#include "fixtures/FixtureLibrary.h"
#include "gate/AppEditorWindow.h"
#include "lists/VSFileBrowserDropTypes.h"
#include "menus/MenuDispatcher.h"
#include "transport/TLSBackend.h"

namespace {
App* gInstance = nullptr;
// How long after a change of the preferences they are written: a burst of changes writes once.
constexpr int kPreferencesStoreDelayMs = 200;

AppEditorWindow* AsAppEditorWindow(EditorWindow* window) { return dynamic_cast<AppEditorWindow*>(window); }
}  // namespace

App::App(Services services, QObject* parent)
    : QObject(parent), mServices(std::move(services)), mFixtureLibrary(std::make_unique<FixtureLibrary>()) {
  gInstance = this;
  setObjectName(QStringLiteral("App"));
  // The toolkit keeps the shaders it compiles for a window's first frame in a cache of its own,
  // written with a sync on the interface thread as the window opens (hundreds of milliseconds on
  // a busy disk). The graphics driver keeps its own cache of them, written off that thread.
  QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
  if (!mServices.internetTest) mServices.internetTest = [] { return NetworkUtilities::IsInternetReachable(); };
  if (!mServices.startFirmwareUpdate) {
    mServices.startFirmwareUpdate = [](Device* device, QWidget* parent) { Transfers::UpdateFirmware(device, parent); };
  }
  if (!mServices.uploadBundle) {
    mServices.uploadBundle = [](Vestro* vestro, const QString& file, std::function<void()> finished, QWidget* parent) {
      Transfers::UploadBundle(vestro, file, std::move(finished), parent);
    };
  }
  if (!mServices.uploadFolder) {
    mServices.uploadFolder = [](Vestro* vestro, const QString& folder, std::function<void()> finished,
                                QWidget* parent) {
      Transfers::UploadFolder(vestro, folder, std::move(finished), parent);
    };
  }
  if (!mServices.downloadBundle) {
    mServices.downloadBundle = [](Vestro* vestro, const QString& showPath, const QString& folder,
                                  std::function<void(const QString&)> finished, QWidget* parent) {
      Transfers::DownloadBundle(vestro, showPath, folder, std::move(finished), parent);
    };
  }
  if (!mServices.changePassword) {
    mServices.changePassword = [](Vestro* vestro, QWidget* parent) { Transfers::ChangePassword(vestro, parent); };
  }
  if (!mServices.makeDeviceManager) {
    mServices.makeDeviceManager = [](App& app) {
      return new DeviceManager([&app] { return app.timerSemaphore; }, &app);
    };
  }
  if (!mServices.makeEditorWindow) {
    mServices.makeEditorWindow = [this](Vestro* vestro, const QString& showPath, VSShowConfig* config) -> QWidget* {
      auto* window = new ShowEditorWindow(vestro, showPath, config);
      window->navigatorWindow = dynamic_cast<EditorWindowNavigator*>(OpenNavigatorWindow());
      return window;
    };
  }
  QCoreApplication::setApplicationName(QLatin1String(AppIdentity::kApplicationName));
  QCoreApplication::setApplicationVersion(AppIdentity::Version());

  // What the controller asks of the windows above it.
  Vestro::ApplicationHooks& hooks = Vestro::Hooks();
  hooks.deviceBecameOnline = [this](Device* device) {
    if (deviceManager) deviceManager->DeviceBecameOnline(device);
  };
  hooks.handleOnlineStatus = [](EditorWindow* window, bool online) {
    if (AppEditorWindow* editor = AsAppEditorWindow(window)) editor->HandleOnlineStatus(online);
  };
  hooks.setEditorWindowActive = [](EditorWindow* window, bool active) {
    if (AppEditorWindow* editor = AsAppEditorWindow(window)) editor->SetEditorWindowActive(active);
  };
  hooks.editorWindowShowPath = [](EditorWindow* window) { return window ? window->EditorShowPath() : QString(); };
  hooks.refreshDeviceList = [this] {
    if (NavigatorWindowBase* navigator = OpenNavigatorWindow()) navigator->RefreshDeviceList();
  };
  hooks.beep = [] { SystemBeep::Beep(); };
  InstallLiveWindowFactory();

  MenuDispatcher::SetApplicationObject(this);
  AddMenuHandlers();
  MenuDispatcher::SetMenuBarSelected(this, [this] { MenuBarSelected(); });

  mDarkAppearance = ColorExtensions::IsDarkAppearance();
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
  // Every window the program shows fits the screen it opens on.
  new WindowScreenFit::Filter(this);
}

// A quit waiting for the editor windows to close.
class App::QuitRun : public QObject {
 public:
  QuitRun(App& app, std::function<void()> quit) : QObject(&app), mApp(app), mQuitNow(std::move(quit)) {
    mNotice.setSingleShot(true);
    connect(&mNotice, &QTimer::timeout, this, [this] { AskWhetherToWait(); });
  }

  void Start() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* editor = qobject_cast<ShowEditorWindow*>(widget); editor && !editor->abandoned()) mWaiting << editor;
    for (const QPointer<ShowEditorWindow>& editor : std::as_const(mWaiting)) {
      connect(
          editor, &ShowEditorWindow::Closed, this, [this] { Check(); }, Qt::QueuedConnection);
      connect(
          editor, &QObject::destroyed, this, [this] { Check(); }, Qt::QueuedConnection);
      connect(editor, &ShowEditorWindow::CloseCancelled, this, [this] { End(false); });
    }
    mNotice.start(QuitNoticeMs());
    // A window closing already joins the quit before any other is asked, so that its refusal,
    // arriving while another window's question is up, is told as the quit's.
    std::stable_partition(mWaiting.begin(), mWaiting.end(),
                          [](const QPointer<ShowEditorWindow>& editor) { return editor && editor->closing(); });
    // Each window is asked on its own: one that refuses leaves the others as they are going. A
    // window's question may run the event loop, in which another window's refusal ends this quit
    // and frees it: nothing of it is touched after that.
    const QPointer<QuitRun> self(this);
    for (const QPointer<ShowEditorWindow>& editor : QList(mWaiting)) {
      if (!self || this != mApp.mQuit) return;
      if (editor) editor->CloseWindow(ShowEditorWindow::LeaveReason::Quit);
    }
    if (self && this == mApp.mQuit) Check();
  }

 private:
  // The windows the quit still waits for: the titles of those storing, the project files of those
  // packing their project (those whose whole file already replaces the project file apart), and
  // the project files of the offline projects whose work a quit leaves in their working folders.
  struct Waiting {
    QStringList storing;
    QStringList packing;
    QStringList replacing;
    QStringList projects;
    // The windows said to be replacing their files.
    QList<QPointer<ShowEditorWindow>> toldReplacing;
    bool none() const { return storing.isEmpty() && packing.isEmpty() && replacing.isEmpty(); }
  };
  Waiting StillWaiting() {
    mWaiting.removeIf(
        [](const QPointer<ShowEditorWindow>& editor) { return !editor || editor->closed() || editor->abandoned(); });
    Waiting waiting;
    for (const QPointer<ShowEditorWindow>& editor : std::as_const(mWaiting)) {
      const QString project = editor->bundlePath.isEmpty() ? QString() : QFileInfo(editor->bundlePath).fileName();
      if (editor->packReplacingFile()) {
        waiting.replacing << project;
        waiting.toldReplacing << editor;
        continue;
      }
      if (!project.isEmpty()) waiting.projects << project;
      if (editor->packing())
        waiting.packing << project;
      else
        waiting.storing << editor->windowTitle().remove(QStringLiteral("[*]"));
    }
    return waiting;
  }

  void Check() {
    if (this != mApp.mQuit) return;
    if (StillWaiting().none()) End(true);
  }

  void AskWhetherToWait() {
    const Waiting waiting = StillWaiting();
    if (waiting.none()) return;
    // A window's own question is up (a refusal being read): the quit hears its answer first.
    if (QApplication::activeModalWidget()) {
      mNotice.start(QuitNoticeMs());
      return;
    }
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    // A window stores its edits, or packs its project into its project file: what each still does
    // is said, and only what may truly be lost.
    // Names are quoted with straight marks throughout, as in the program's other questions.
    const auto quoted = [](const QStringList& names) -> QString {
      return u'"' + names.join(QStringLiteral("\", \"")) + u'"';
    };
    QStringList doing;
    const QStringList saving = waiting.packing + waiting.replacing;
    if (!waiting.storing.isEmpty())
      doing << QStringLiteral("Still storing before quitting: ") + quoted(waiting.storing) + u'.';
    if (!saving.isEmpty()) doing << QStringLiteral("Still saving before quitting: ") + quoted(saving) + u'.';
    dialog.message = doing.join(u' ');
    dialog.explanation = waiting.storing.size() + saving.size() == 1
                             ? QStringLiteral("Vestro Studio quits once it has finished. If you quit anyway, ")
                             : QStringLiteral("Vestro Studio quits once they have finished. If you quit anyway, ");
    // What an offline project has applied is in its working folder, which the next start offers
    // back; a project file being saved is left as it was, its pack stopped, unless the pack's whole
    // file already takes its place.
    QStringList lost;
    if (!waiting.projects.isEmpty())
      lost << QStringLiteral("the changes already applied to ") + quoted(waiting.projects) +
                  (waiting.projects.size() == 1 ? QStringLiteral(" are kept in its working folder")
                                                : QStringLiteral(" are kept in their working folders")) +
                  QStringLiteral(" and offered again when Vestro Studio next starts");
    if (!waiting.packing.isEmpty())
      lost << quoted(waiting.packing) +
                  (waiting.packing.size() == 1 ? QStringLiteral(" keeps what it held before")
                                               : QStringLiteral(" keep what they held before"));
    if (!waiting.replacing.isEmpty())
      lost << quoted(waiting.replacing) +
                  (waiting.replacing.size() == 1 ? QStringLiteral(" is already being replaced")
                                                 : QStringLiteral(" are already being replaced")) +
                  QStringLiteral(" with the changes applied");
    if (!waiting.storing.isEmpty()) lost << QStringLiteral("edits still being stored may be lost");
    dialog.explanation += lost.join(QStringLiteral("; ")) + u'.';
    dialog.actionCaption = QStringLiteral("Wait");
    dialog.alternateVisible = true;
    dialog.alternateCaption = QStringLiteral("Quit Anyway");
    // The question is the modal step on top once its own event loop runs.
    mAsking = true;
    QTimer::singleShot(0, this, [this] {
      if (mAsking) mQuestion = QApplication::activeModalWidget();
    });
    const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
    if (!answer) return;
    mAsking = false;
    mQuestion = nullptr;
    if (this != mApp.mQuit) return;
    if (*answer != DialogPresenter::Button::Alternate) {
      if (!StillWaiting().none()) mNotice.start(QuitNoticeMs());
      return;
    }
    // A pack whose whole file began replacing the project file while the question was up can no
    // longer be stopped, and what was said of that file is no longer so: the quit asks again about
    // it, saying what is so now. Every other window is let go, its pack stopped.
    QList<QPointer<ShowEditorWindow>> untold;
    for (const QPointer<ShowEditorWindow>& editor : std::as_const(mWaiting))
      if (editor && !waiting.toldReplacing.contains(editor) && !editor->StopPacking()) untold << editor;
    for (const QPointer<ShowEditorWindow>& editor : std::as_const(mWaiting))
      if (editor && !untold.contains(editor)) editor->AbandonForQuit();
    if (!untold.isEmpty()) {
      AskWhetherToWait();
      return;
    }
    End(true);
  }

  void End(bool quit) {
    if (this != mApp.mQuit) return;
    mApp.mQuit = nullptr;
    mNotice.stop();
    // A refusal ended the quit while its question was up: the question goes with it, and nothing
    // is left asking whether to wait for what no longer waits.
    if (auto* question = qobject_cast<QDialog*>(mQuestion.data())) question->reject();
    deleteLater();
    if (quit && mQuitNow) mQuitNow();
  }

  App& mApp;
  std::function<void()> mQuitNow;
  QList<QPointer<ShowEditorWindow>> mWaiting;
  QTimer mNotice;
  // The quit's own question while it is up.
  bool mAsking = false;
  QPointer<QWidget> mQuestion;
};

int& App::QuitNoticeMs() {
  static int notice = 5000;
  return notice;
}

void App::Quit(std::function<void()> quit) {
  if (mQuit) return;
  mQuit = new QuitRun(*this, std::move(quit));
  mQuit->Start();
}

App::~App() {
  // Windows that hold the controllers go before them.
  // A copy: a window going away takes itself out of the registry.
  const QList<EditorWindowEntry> windows = mEditorWindowList;
  for (const EditorWindowEntry& entry : windows) delete entry.editorWindow.data();
  delete mOpenReporter.data();
  delete mNavigatorWidget.data();
  Vestro::Hooks() = {};
  RemoveLiveWindowFactory();
  if (gInstance == this) gInstance = nullptr;
}

App* App::Instance() { return gInstance; }

void App::Event_Opening() {
  // Before the first controller is found or the first transfer starts, which would load it here.
  TLSBackend::LoadInBackground();
  // The file types that windows accept as drops, before any window opens.
  VSFileBrowserDropTypes::Initialize();
  PreferencesModule::Initialize(QLatin1String(AppIdentity::kPreferencesName));
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  prefs->Load();
  // A change reaches the file soon after it is made, one write for a burst of changes, so that a
  // crash loses nothing (the project list above all); the file is replaced whole, off the
  // interface thread (a window opening changes its place, and the disk may be busy).
  auto* storeTimer = new QTimer(this);
  storeTimer->setSingleShot(true);
  storeTimer->setInterval(kPreferencesStoreDelayMs);
  connect(storeTimer, &QTimer::timeout, this, [] {
    if (PreferencesModule::Prefs* current = PreferencesModule::Preferences()) current->SaveInBackground();
  });
  prefs->SetChangeListener([timer = QPointer<QTimer>(storeTimer)] {
    if (timer) timer->start();
  });
  if (!prefs->UnreadableFileMovedTo().isEmpty()) {
    if (DialogPresenter* presenter = DialogPresenter::Current()) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Caution;
      dialog.message = QStringLiteral("Your preferences could not be read.");
      dialog.explanation = QStringLiteral(
                               "Vestro Studio starts with its default settings. The unreadable file was "
                               "kept as \"%1\".")
                               .arg(prefs->UnreadableFileMovedTo());
      ModalAnswer::About(this, [presenter, &dialog] { presenter->ShowModal(dialog); });
    }
  }
  version500 = StringConversions::VersionStringToNumber(u"5.0.0d1");
  LookUpFirmwareFiles();
  StartInternetTest();
  HelpExtensions::HelpTextDatabaseInit();
  deviceManager = mServices.makeDeviceManager(*this);
  OfferLeftWorkAtStart();
}

void App::LookUpFirmwareFiles() {
  struct Family {
    const char* baseName;
    const char* extension;
    std::optional<QFileInfo>* file;
    quint64* version;
    QString* versionText;
    const char* missingLine;
  };
  const Family families[] = {
      {"vestro", ".v2f", &vestro2FirmwareFile, &vestro2Version, &vestro2VersionStr, "vestro2FirmwareFile is nil"},
      {"vestro", ".v3f", &vestro3FirmwareFile, &vestro3Version, &vestro3VersionStr, "vestro3FirmwareFile is nil"},
      {"tarbel", ".t7f", &tarbelFirmwareFile, &tarbelVersion, &tarbelVersionStr, "tarbelFirmwareFile is nil"},
      {"node", ".n2f", &nodeFirmwareFile, &nodeVersion, &nodeVersionStr, "nodeFirmwareFile is nil"},
  };
  for (const Family& family : families) {
    *family.file = FirmwareExtensions::GetFirmwareFile(QLatin1String(family.baseName), QLatin1String(family.extension));
    if (!*family.file) {
      DebugExtensions::Log(QLatin1String(family.missingLine));
      *family.version = 0;
      family.versionText->clear();
      continue;
    }
    *family.versionText = FirmwareExtensions::GetVersionStrFromFileName((*family.file)->fileName());
    *family.version = StringConversions::VersionStringToNumber(*family.versionText);
  }
}

void App::StartInternetTest() {
  // The probes wait for answers from outside; the start-up goes on meanwhile.
  auto* watcher = new QFutureWatcher<bool>(this);
  connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
    internetIsReachable = watcher->result();
    internetTestFinished = true;
    watcher->deleteLater();
    emit InternetTestFinished(internetIsReachable);
  });
  // Each probe waits seconds for an answer that may never come: the program's end does not wait.
  static QThreadPool& probes = UnwaitedWork::NewPool();
  watcher->setFuture(QtConcurrent::run(&probes, mServices.internetTest));
}

void App::Event_Closing() {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  if (!prefs || prefs->Save()) return;
  if (DialogPresenter* presenter = DialogPresenter::Current()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("Could not save application preferences.");
    ModalAnswer::About(this, [presenter, &dialog] { presenter->ShowModal(dialog); });
  }
}

void App::AddAppearanceListener(AppearanceListener* listener) { AppearanceListeners::Add(listener); }

void App::RemoveAppearanceListener(AppearanceListener* listener) { AppearanceListeners::Remove(listener); }

void App::Event_AppearanceChanged() { AppearanceListeners::NotifyAll(); }

bool App::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance()) {
    const bool dark = ColorExtensions::IsDarkAppearance();
    if (dark != mDarkAppearance) {
      mDarkAppearance = dark;
      Event_AppearanceChanged();
    }
  }
  return QObject::eventFilter(watched, event);
}

bool App::Event_UnhandledException(const CaughtException& error) {
  try {
    HandleError(error, QString());
    return true;
  } catch (...) {
    return false;
  }
}

void App::HandleError(const CaughtException& error, const QString& context) {
  // One crash reporter at a time: errors that follow, possibly caused by the first, go into it.
  if (mOpenReporter) {
    mOpenReporter->AppendError(error, context);
    return;
  }
  auto* window = new ErrorReporterWindow();
  mOpenReporter = window;
  window->setError(error, context);
  window->show();
  emit ErrorReported(window);
}

TimerSemaphoreHold::TimerSemaphoreHold(QObject* parent) : QObject(parent), mApp(App::Instance()) {
  if (mApp) ++mApp->timerSemaphore;
}

TimerSemaphoreHold::~TimerSemaphoreHold() {
  if (mApp) --mApp->timerSemaphore;
}
