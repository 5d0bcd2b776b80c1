// The show editor window's queue of file operations against peers that answer, fail, answer
// twice or never answer; the store of "show.cfg" with "LOAD CONFIG" after it; folder uploads;
// closing an offline project (packed back and read by GNU tar and bsdtar); and a show of the fake
// controller and an offline project opened through the open gate.
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>

#include "../device/ControllerPeer.h"
#include "AppliedStore.h"
#include "AsyncItem.h"
#include "EditorTestSupport.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "HeldPool.h"
#include "PendingStore.h"
#include "RecordingPresenter.h"
#include "ScriptedChooser.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"
#include "WaitGuard.h"
#include "WorkingFolders.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/FileOperationQueue.h"
#include "menus/MainMenuBar.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"
#include "transport/ListenerErrors.h"

using namespace EditorTest;

namespace {
bool WriteFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a program; its standard output, or nothing when it failed.
std::optional<QByteArray> Run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted()) return std::nullopt;
  process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(WaitGuard::kGuardMs) || process.exitCode() != 0) return std::nullopt;
  return process.readAllStandardOutput();
}

// The tar archive of a project data file: what follows the header line's NUL byte.
QByteArray TarOf(const QString& project) {
  const QByteArray data = ReadFile(project);
  const qsizetype nul = data.indexOf('\0');
  return nul < 0 ? QByteArray() : data.mid(nul + 1);
}

// A file of a project data file as unpacking it gives it; nothing when it does not unpack.
std::optional<QByteArray> ProjectFile(const QString& project, const QString& name) {
  QTemporaryDir into;
  const QString folder = into.filePath("Unpacked");
  if (!QDir().mkpath(folder) || !VestroProjectArchiver::UnpackProject(project, QFileInfo(folder))) return std::nullopt;
  return ReadFile(folder + u'/' + name);
}

// A project file packed from a folder given "show.cfg" beside whatever a test put there.
bool PackedProject(const QString& source, const QString& bundle) {
  return WriteFile(source + "/show.cfg", kShowConfig) && VestroProjectArchiver::PackProject(source, bundle);
}

// Opens the project file through the open gate, as the navigator does; its window once it is there.
ShowEditorWindow* OpenThroughGate(App& app, Vestro* project, const QString& file) {
  app.InvokeEditorWindow(project, file);
  if (!EventLoopWait::Until([&] { return !project->editorWindows.isEmpty(); }, 10000)) return nullptr;
  return dynamic_cast<ShowEditorWindow*>(project->editorWindows.constFirst());
}

// The project file "Gala.vs2" packed from the folder "Source" beside it, its device object and its
// window: opened through the open gate, or, with no application given, straight over a folder it
// was unpacked into, as a window that stays without its project's gate.
struct GalaProject {
  // Its window; none when the project could not be made or its window did not open.
  ShowEditorWindow* OpenWindow(App* gate) {
    if (!PackedProject(source, bundle)) return nullptr;
    before = ReadFile(bundle);
    project = Project(bundle);
    ShowEditorWindow* window = nullptr;
    if (gate) {
      window = OpenThroughGate(*gate, project.get(), bundle);
    } else {
      const QString unpacked = dir.filePath("Unpacked");
      if (!QDir().mkpath(unpacked) || !VestroProjectArchiver::UnpackProject(bundle, QFileInfo(unpacked)))
        return nullptr;
      window = Open(project.get(), unpacked + u'/', bundle);
    }
    if (window) folder = QDir::cleanPath(window->showPath);
    return window;
  }
  // Another project file in the same folder, packed from the same source.
  bool PackCopy(const QString& name) const { return VestroProjectArchiver::PackProject(source, dir.filePath(name)); }

  QTemporaryDir dir;
  const QString source = dir.filePath("Source");
  const QString bundle = dir.filePath("Gala.vs2");
  // The file as packed, and the folder the window edits.
  QByteArray before;
  QString folder;
  std::unique_ptr<Vestro> project;
};

// The quitting process of quitAnywayEndsAStuckPack: a changed project whose pack hangs on
// `fifo`, the quit's notice answered Quit Anyway. It says so on its output, then ends as any
// test run does.
void QuitAnywayDuringAStuckPack(const QString& fifo, const QString& folder) {
  qputenv("XDG_DATA_HOME", QFile::encodeName(folder + "/data"));
  QTemporaryDir source;
  const QString bundle = folder + "/Gala.vs2";
  QVERIFY(PackedProject(source.path(), bundle));
  QVERIFY(QFile::copy(bundle, folder + "/Gala.before"));
  ShowEditorWindow::PackJob() = [fifo](const QString& show, const QString& file,
                                       VestroProjectArchiver::PackProgress& progress, QString* refusal) {
    QFile deadFileSystem(fifo);
    deadFileSystem.open(QIODevice::ReadOnly);  // waits for a writer, who never comes
    return VestroProjectArchiver::PackProjectWithProgress(show, file, progress, refusal);
  };
  RecordingPresenter presenter(DialogPresenter::Button::Alternate);
  App app;
  std::unique_ptr<Vestro> project = Project(bundle);
  QPointer<ShowEditorWindow> window = OpenThroughGate(app, project.get(), bundle);
  QVERIFY(window);
  window->show();
  window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "kept", QVariant(), nullptr));
  QVERIFY(EventLoopWait::Until([&] { return window->Queue().idle(); }));
  App::QuitNoticeMs() = 200;
  presenter.during = [] {
    App::QuitNoticeMs() = 600000;
    std::printf("stuck pack: quit anyway\n");
    std::fflush(stdout);
  };
  QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
  QCOMPARE(QCoreApplication::exec(), 0);
  QCOMPARE(presenter.messages(), QStringList({"Still saving before quitting: \"Gala.vs2\"."}));
}

// A page that answers the leave contract: what is typed in its field is stored under `path`
// when the window asks, unless the page refuses the value (a "?" in it), in which case it says so
// and keeps it. A refused store is reported to the window and the text stays as typed.
class ContractPage : public VSEditorPanel {
 public:
  ContractPage() {
    field = new QLineEdit(this);
    field->setObjectName("Field");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
    connect(field, &QLineEdit::textEdited, this, [this] { setTouched(true); });
  }
  bool StorePendingEdits() override {
    if (!touched()) return true;
    const QString text = field->text();
    if (text.contains(u'?')) {
      MessageDialog refusal;
      refusal.icon = MessageDialog::Icon::Caution;
      refusal.message = QStringLiteral("\"?\" is not allowed here.");
      DialogPresenter::Ask(refusal);
      return false;
    }
    ++unanswered;
    QPointer<ContractPage> self(this);
    EditorWindow* window = editorWindow();
    const std::shared_ptr<PendingStore> pending = window->BeginStore("Could not store \"" + path + "\".");
    window->AsyncAdd(AsyncItem::StoreFile(path, text.toUtf8(), QVariant(),
                                          [self, pending](const QString&, qint64 result, const QVariant&) {
                                            if (self) --self->unanswered;
                                            if (result == AsyncItem::kResultSuccess && self) self->setTouched(false);
                                            pending->Answer(result, true);
                                          }));
    return true;
  }
  bool HasPendingEdits() const override { return touched() || unanswered > 0; }

  QLineEdit* field = nullptr;
  QString path;
  int unanswered = 0;
};
}  // namespace

class EditorQueueTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    mPresenter = std::make_unique<RecordingPresenter>();
    mApp = MakeApp();
  }
  void cleanup() {
    mApp.reset();
    mPresenter.reset();
  }

  // Items run one at a time in order; a failure, a doubled answer or no answer at all never
  // stops the items behind them, and the callback queued last runs last.
  void queueGoesOnWhateverThePeerDoes() {
    HTTPPeer peer;
    QVERIFY(peer.Start());
    // A window whose show folder is the peer's root.
    std::unique_ptr<Vestro> vestro = PeerController(peer);
    ShowEditorWindow device(vestro.get(), QString(), new VSShowConfig(vestro.get(), QString(), QString()));
    QStringList outcomes;
    for (const char* path : {"status/201", "status/500", "twice/201", "silent/300", "reset", "status/204"}) {
      device.AsyncAdd(AsyncItem::StoreFile(
          QLatin1String(path), "data", QVariant(), [&](const QString& p, qint64 result, const QVariant&) {
            outcomes << p + (result == 0 ? QStringLiteral(" ok") : QStringLiteral(" failed"));
          }));
    }
    device.AsyncAdd(AsyncItem::Callback([&](const QVariant&) { outcomes << "done"; }, QVariant()));
    QVERIFY(device.Queue().running());
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 7, 20000);
    QCOMPARE(outcomes, QStringList({"status/201 ok", "status/500 failed", "twice/201 ok", "silent/300 failed",
                                    "reset failed", "status/204 ok", "done"}));
    QVERIFY(device.Queue().idle());
  }

  // An item whose Execute starts nothing and never finishes is passed over; a late finish of an
  // item that no longer runs starts nothing; a long chain of items that finish at once runs
  // without growing the stack.
  void queueNeverStalls() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("Show/show.cfg"), kShowConfig));
    std::unique_ptr<Vestro> project = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(project.get(), dir.filePath("Show") + u'/');
    QVERIFY(window);
    QTRY_VERIFY(window->Queue().idle());
    struct Silent : AsyncItem {
      bool Execute() override { return false; }
    };
    auto silent = std::make_shared<Silent>();
    int runs = 0;
    window->AsyncAdd(silent);
    for (int i = 0; i < 20000; ++i) window->AsyncAdd(AsyncItem::Callback([&](const QVariant&) { ++runs; }, QVariant()));
    QCOMPARE(runs, 20000);
    QVERIFY(window->Queue().idle());
    // A run's steps follow one another, before what was queued while they ran; its steps that
    // finish at once run in a loop too.
    QStringList order;
    AsyncItem::Then then;
    int left = 20000;
    std::function<std::shared_ptr<AsyncItem>()> step = [&] {
      return AsyncItem::Callback(
          [&](const QVariant&) {
            if (--left > 0)
              then(step());
            else
              order << "20000 steps";
          },
          QVariant());
    };
    window->AsyncAdd(AsyncItem::Run([&](const AsyncItem::Then& named) {
      then = named;
      return AsyncItem::StoreFile("a.txt", "a", QVariant(), [&](const QString& p, qint64, const QVariant&) {
        order << p;
        window->AsyncAdd(AsyncItem::Callback([&](const QVariant&) { order << "queued meanwhile"; }, QVariant()));
        then(step());
      });
    }));
    window->AsyncAdd(AsyncItem::Callback([&](const QVariant&) { order << "last"; }, QVariant()));
    QTRY_COMPARE(order, QStringList({"a.txt", "20000 steps", "last", "queued meanwhile"}));
    QVERIFY(CloseAndWait(window));
  }

  // "show.cfg" stored: the observers hear at once, "LOAD CONFIG" follows the store; a store that
  // fails is told and no "LOAD CONFIG" is sent.
  void storeConfigReloadsOnlyAfterSuccess() {
    ControllerPeer controller;
    QVERIFY(controller.Start());
    ApachePeer apache;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", kShowConfig));
    QVERIFY(apache.WriteFile("forbidden/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache);
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window);
    QVERIFY(window->config->config()->SetIntValue("dmx,channelCount", 600));
    window->StoreConfig();
    QCOMPARE(window->config->config()->GetIntValue("dmx,channelCount", 0), 600);
    QVERIFY(controller.WaitFor("EXE usr=-1 cmd=LOAD CONFIG", 10000));
    QVERIFY(apache.ReadFile("shows/Demo/show.cfg").contains("channelCount = 600"));
    QVERIFY(mPresenter->shown.isEmpty());

    // "forbidden/" is refused by the server: the configuration could be read before, from the
    // window's own copy, but it cannot be stored.
    ShowEditorWindow refused(vestro.get(), QStringLiteral("forbidden/"),
                             new VSShowConfig(vestro.get(), QStringLiteral("forbidden/"), QString()));
    QVERIFY(refused.config->UpdateConfigData(kShowConfig));
    controller.Clear();
    refused.StoreConfig();
    QTRY_COMPARE_WITH_TIMEOUT(mPresenter->messages(), QStringList({"The show settings could not be saved."}), 10000);
    QVERIFY(mPresenter->shown.constFirst().explanation.contains("403"));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, controller, toldSoFar));
    QVERIFY(!toldSoFar.contains("EXE usr=-1 cmd=LOAD CONFIG"));
    QVERIFY(CloseAndWait(window));
  }

  // A folder upload lands under its name, files read only as they are sent; names the device
  // must not get stay behind; a failed upload leaves no temporary folder.
  void uploadFolder() {
    QTemporaryDir dir;
    const QString show = dir.filePath("Show");
    QVERIFY(WriteFile(show + "/show.cfg", kShowConfig));
    const QString local = dir.filePath("Clock");
    QVERIFY(WriteFile(local + "/meta.json", "{}"));
    QVERIFY(WriteFile(local + "/img/face.png", "png"));
    QVERIFY(WriteFile(local + "/._meta.json", "resource fork"));
    QVERIFY(WriteFile(local + "/.DS_Store", "finder"));
    QVERIFY(WriteFile(local + "/._junk/inside.txt", "skipped folder"));
    std::unique_ptr<Vestro> project = Project(dir.filePath("Show.vs2"));
    ShowEditorWindow* window = Open(project.get(), show + u'/', dir.filePath("Show.vs2"));
    QVERIFY(window);
    std::optional<bool> outcome;
    window->AsyncUpload(local, QStringLiteral("plugins/Clock"), [&](bool ok, const QString&) { outcome = ok; });
    // Changed after queueing: the upload sends what the file holds when its turn comes.
    QVERIFY(WriteFile(local + "/meta.json", "{\"version\": 2}"));
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(*outcome);
    QCOMPARE(ReadFile(show + "/plugins/Clock/meta.json"), QByteArray("{\"version\": 2}"));
    QCOMPARE(ReadFile(show + "/plugins/Clock/img/face.png"), QByteArray("png"));
    QCOMPARE(QDir(show + "/plugins/Clock").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"img", "meta.json"}));
    QVERIFY(!QFileInfo::exists(show + "/plugins/.TEMP_Clock"));
    QVERIFY(window->changed());

    // A file that cannot be read fails the upload: the temporary folder goes, nothing is moved.
    QVERIFY(QFile::link(dir.filePath("nowhere"), local + "/broken"));
    outcome.reset();
    QString failedStep;
    window->AsyncUpload(local, QStringLiteral("plugins/Other"), [&](bool ok, const QString& step) {
      outcome = ok;
      failedStep = step;
    });
    QTRY_VERIFY(outcome.has_value());
    QVERIFY(!*outcome);
    QCOMPARE(failedStep, QStringLiteral("store \"plugins/.TEMP_Other/broken\" on the controller"));
    QVERIFY(!QFileInfo::exists(show + "/plugins/Other"));
    QVERIFY(!QFileInfo::exists(show + "/plugins/.TEMP_Other"));
    QVERIFY(CloseAndWait(window));
  }

  // Closing a changed project: the shown panel leaves and the queue runs out first, then the
  // folder is packed into the project file (which GNU tar and bsdtar read) and removed.
  void closingPacksTheProject() {
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(nullptr);
    QVERIFY(window);
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "packed last", QVariant(), nullptr));
    QVERIFY(CloseAndWait(window));
    QVERIFY(!QFileInfo::exists(gala.folder));
    const QByteArray tar = TarOf(gala.bundle);
    for (const QString& program : {QStringLiteral("/usr/bin/tar"), QStringLiteral("/usr/bin/bsdtar")}) {
      if (!QFileInfo::exists(program)) QSKIP(qPrintable(program + " is not installed"));
      const std::optional<QByteArray> listing = Run(program, {"-tf", "-"}, tar);
      QVERIFY2(listing, qPrintable(program));
      QVERIFY2(listing->contains("notes.txt"), listing->constData());
      const std::optional<QByteArray> notes = Run(program, {"-xOf", "-", "./notes.txt"}, tar);
      QVERIFY2(notes, listing->constData());
      QCOMPARE(*notes, QByteArray("packed last"));
    }
    QVERIFY(mPresenter->shown.isEmpty());
  }

  // A pack that fails keeps the folder (the only copy of the changes) and says where it is.
  void failedPackKeepsTheFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Unpacked");
    QVERIFY(WriteFile(folder + "/show.cfg", kShowConfig));
    // A project file inside the folder it is packed from is refused.
    const QString bundle = folder + "/Gala.vs2";
    std::unique_ptr<Vestro> project = Project(bundle);
    ShowEditorWindow* window = Open(project.get(), folder + u'/', bundle);
    QVERIFY(window);
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "unsaved", QVariant(), nullptr));
    QTRY_VERIFY(window->Queue().idle());
    QVERIFY(window->changed());
    QPointer<ShowEditorWindow> gone(window);
    bool changedAtClose = false;
    mPresenter->during = [&] { changedAtClose = gone && gone->changed(); };
    window->CloseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 10000);
    QCOMPARE(mPresenter->messages(), QStringList({"Unable to save changes to \"" + bundle + "\"."}));
    QVERIFY(mPresenter->shown.constFirst().explanation.contains(folder));
    QVERIFY(changedAtClose);
    QCOMPARE(ReadFile(folder + "/notes.txt"), QByteArray("unsaved"));
  }

  // File › Save writes the open project into its file, Save As… into a new one (".vs2" added)
  // that the window then edits; both while the window stays open, each file unpacking to the edits.
  void savingWritesTheProject_data() {
    QTest::addColumn<QString>("chosen");  // empty: Save in place
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("title");
    QTest::newRow("save") << QString() << "Gala.vs2"
                          << "Gala \u2014 Gala.vs2[*]";
    QTest::newRow("save as") << "Gala Copy"
                             << "Gala Copy.vs2"
                             << "Gala Copy \u2014 Gala Copy.vs2[*]";
  }
  void savingWritesTheProject() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(nullptr);
    QVERIFY(window);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(EventLoopWait::WindowActive(window));
    // The window's own listings, read aside, have ended: the store starts at once.
    QVERIFY(WaitIdle(window));
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "saved while open", QVariant(), nullptr));
    QVERIFY(window->changed());
    // The title carries the changed mark until the project is saved.
    QCOMPARE(window->windowHandle()->title(), "Gala \u2014 Gala.vs2*");
    QCOMPARE(window->StatusLabel()->toolTip(), "Editing Offline");
    window->MenuBarSelected();
    QVERIFY(MainMenuBar::Item("FileSave")->isEnabled());
    QVERIFY(MainMenuBar::Item("FileSaveAs")->isEnabled());
    ScriptedChooser chooser;
    chooser.answers.push_back(gala.dir.filePath(chosen));
    QSignalSpy saved(window, &ShowEditorWindow::Saved);
    MainMenuBar::Item(chosen.isEmpty() ? "FileSave" : "FileSaveAs")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
    QCOMPARE(saved.constFirst().constFirst().toBool(), true);
    QVERIFY(!window->changed());
    QVERIFY(window->isVisible());
    const QString target = gala.dir.filePath(written);
    QCOMPARE(window->bundlePath, target);
    QTEST(window->windowTitle(), "title");
    QVERIFY2(!window->windowHandle()->title().endsWith(u'*'), qPrintable(window->windowHandle()->title()));
    // The status line says that it was saved, until the next change.
    QVERIFY2(window->StatusLabel()->toolTip().startsWith("Saved at "), qPrintable(window->StatusLabel()->toolTip()));
    QCOMPARE(ProjectFile(target, "notes.txt"), std::optional<QByteArray>("saved while open"));
    // Save As leaves the file it came from as it was.
    if (!chosen.isEmpty()) QCOMPARE(ReadFile(gala.bundle), gala.before);
    QVERIFY(mPresenter->shown.isEmpty());

    // Later edits go to the file the window now edits, when it closes.
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "saved at close", QVariant(), nullptr));
    QCOMPARE(window->StatusLabel()->toolTip(), "Editing Offline");
    QVERIFY(window->windowHandle()->title().endsWith(u'*'));
    QVERIFY(CloseAndWait(window));
    QCOMPARE(ProjectFile(target, "notes.txt"), std::optional<QByteArray>("saved at close"));
    if (!chosen.isEmpty()) QCOMPARE(ReadFile(gala.bundle), gala.before);
  }

  // A save that cannot be written (a socket in the folder has no place in an archive) leaves the
  // file as it was and the project changed, and says so; the window goes on.
  void failedSaveLeavesTheFile() {
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(nullptr);
    QVERIFY(window);
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "unsaved", QVariant(), nullptr));
    auto socket = std::make_unique<QLocalServer>();
    socket->setSocketOptions(QLocalServer::UserAccessOption);
    QVERIFY(socket->listen(gala.folder + "/control"));
    QSignalSpy saved(window, &ShowEditorWindow::Saved);
    window->SaveProject();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
    QCOMPARE(saved.constFirst().constFirst().toBool(), false);
    QCOMPARE(ReadFile(gala.bundle), gala.before);
    QVERIFY(window->changed());
    QCOMPARE(mPresenter->messages(), QStringList({"Unable to save changes to \"" + gala.bundle + "\"."}));
    // The pack's reason comes first.
    QVERIFY2(mPresenter->shown.constFirst().explanation.startsWith(
                 "\"control\" is a device, FIFO or socket, which a project cannot hold. The file was left as it was."),
             qPrintable(mPresenter->shown.constFirst().explanation));
    // Once the folder can be packed again, closing writes the edits.
    socket.reset();
    QVERIFY(!QFileInfo::exists(gala.folder + "/control"));
    QVERIFY(CloseAndWait(window));
    QCOMPARE(ProjectFile(gala.bundle, "notes.txt"), std::optional<QByteArray>("unsaved"));
  }

  // A save's pack that takes more than a moment shows its progress with Cancel. Cancel ends the
  // window at once; the file stays as it was, nothing more is said, the project stays changed,
  // and the next save writes it. The pack is held here as a slow disk would hold it.
  void saveShowsProgressAndCancels() {
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(nullptr);
    QVERIFY(window);
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "unsaved", QVariant(), nullptr));
    QTRY_VERIFY(window->Queue().idle());
    const ShowEditorWindow::PackFunction saved = ShowEditorWindow::PackJob();
    std::atomic<bool> heldUntilCancelled{true};
    ShowEditorWindow::PackJob() = [&](const QString& show, const QString& file,
                                      VestroProjectArchiver::PackProgress& progress, QString* refusal) {
      while (heldUntilCancelled && !progress.cancelled) QThread::msleep(1);
      return VestroProjectArchiver::PackProjectWithProgress(show, file, progress, refusal);
    };
    const auto restore = qScopeGuard([&] {
      heldUntilCancelled = false;
      WorkingFolders::Workers().waitForDone();
      ShowEditorWindow::PackJob() = saved;
    });
    const auto shownProgress = [window]() -> QProgressDialog* {
      for (auto* dialog : window->findChildren<QProgressDialog*>())
        if (dialog->isVisible()) return dialog;
      return nullptr;
    };
    QSignalSpy ended(window, &ShowEditorWindow::Saved);
    window->SaveProject();
    // Not at once: most packs are over before it would show.
    QVERIFY(!shownProgress());
    QTRY_VERIFY_WITH_TIMEOUT(shownProgress() != nullptr, 5000);
    QCOMPARE(shownProgress()->labelText(), QString("Saving Gala.vs2\u2026"));
    auto* cancel = shownProgress()->findChild<QPushButton*>();
    QVERIFY(cancel && cancel->text() == "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!shownProgress());
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
    QCOMPARE(ended.constFirst().constFirst().toBool(), false);
    QVERIFY(!window->saving());
    QCOMPARE(ReadFile(gala.bundle), gala.before);
    QVERIFY(window->changed());
    QVERIFY(mPresenter->shown.isEmpty());
    QCOMPARE(QDir(gala.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Gala.vs2"}));

    heldUntilCancelled = false;
    window->SaveProject();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 10000);
    QCOMPARE(ended.constLast().constFirst().toBool(), true);
    QCOMPARE(ProjectFile(gala.bundle, "notes.txt"), std::optional<QByteArray>("unsaved"));
    QVERIFY(!window->changed());
    QVERIFY(mPresenter->shown.isEmpty());
    QVERIFY(CloseAndWait(window));
  }

  // What the window is asked to change while its folder is packed waits for the pack: the file
  // holds the project as it was when the save began, the change lands after it, in order, and
  // leaves the project changed for the next save.
  void changesWaitForThePack() {
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(nullptr);
    QVERIFY(window);
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "before", QVariant(), nullptr));
    QTRY_VERIFY(window->Queue().idle());
    QSignalSpy saved(window, &ShowEditorWindow::Saved);
    window->SaveProject();
    QVERIFY(window->saving());
    QStringList stored;
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "during", QVariant(),
                                          [&](const QString& path, qint64 result, const QVariant&) {
                                            stored << path + (result == 0 ? " stored" : " failed");
                                          }));
    window->AsyncAdd(AsyncItem::StoreFile("cues/new.txt", "new", QVariant(), nullptr));
    QCOMPARE(ReadFile(gala.folder + "/notes.txt"), QByteArray("before"));
    QVERIFY(window->changed());
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
    QCOMPARE(saved.constFirst().constFirst().toBool(), true);
    QCOMPARE(ProjectFile(gala.bundle, "notes.txt"), std::optional<QByteArray>("before"));
    QCOMPARE(ProjectFile(gala.bundle, "cues/new.txt"), std::optional<QByteArray>(QByteArray()));
    QTRY_VERIFY(window->Queue().idle());
    QCOMPARE(stored, QStringList({"notes.txt stored"}));
    QCOMPARE(ReadFile(gala.folder + "/notes.txt"), QByteArray("during"));
    QCOMPARE(ReadFile(gala.folder + "/cues/new.txt"), QByteArray("new"));
    QVERIFY(window->changed());
    QCOMPARE(window->StatusLabel()->toolTip(), "Editing Offline");
    window->SaveProject();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 2, 10000);
    QCOMPARE(ProjectFile(gala.bundle, "notes.txt"), std::optional<QByteArray>("during"));
    QVERIFY(!window->changed());
    QVERIFY(mPresenter->shown.isEmpty());
    QVERIFY(CloseAndWait(window));
  }

  // Save As never names a file that another window's project is, by any path, or is on its way
  // to be; a file being saved into belongs to the saving window, which comes forward when the
  // file is opened meanwhile. Never two windows on one file.
  void saveAsNeverTakesAnotherWindowsFile() {
    GalaProject gala;
    ShowEditorWindow* galaWindow = gala.OpenWindow(mApp.get());
    QVERIFY(galaWindow);
    for (const char* name : {"Other.vs2", "Third.vs2"}) QVERIFY(gala.PackCopy(name));
    QVERIFY(QFile::link(gala.dir.path(), gala.dir.filePath("also")));
    std::unique_ptr<Vestro> other = Project(gala.dir.filePath("Other.vs2"));
    std::unique_ptr<Vestro> third = Project(gala.dir.filePath("Third.vs2"));
    ShowEditorWindow* otherWindow = OpenThroughGate(*mApp, other.get(), gala.dir.filePath("Other.vs2"));
    QVERIFY(otherWindow);
    galaWindow->AsyncAdd(AsyncItem::StoreFile("notes.txt", "gala", QVariant(), nullptr));
    QTRY_VERIFY(galaWindow->Queue().idle());
    const QByteArray otherBefore = ReadFile(gala.dir.filePath("Other.vs2"));
    const QByteArray thirdBefore = ReadFile(gala.dir.filePath("Third.vs2"));

    // The third project is still being unpacked for its window when the first names it.
    mApp->InvokeEditorWindow(third.get(), gala.dir.filePath("Third.vs2"));
    const QStringList taken = {gala.dir.filePath("Other.vs2"), gala.dir.filePath("also/Other.vs2"),
                               gala.dir.filePath("Source/../Other.vs2"), gala.dir.filePath("Third.vs2")};
    for (const QString& destination : taken) {
      galaWindow->SaveProjectAs(destination);
      QVERIFY2(!galaWindow->saving(), qPrintable(destination));
      QCOMPARE(mPresenter->messages().constLast(),
               QString("\"" + QFileInfo(destination).fileName() + "\" is open in another window."));
    }
    QCOMPARE(mPresenter->shown.size(), taken.size());
    QCOMPARE(galaWindow->bundlePath, gala.dir.filePath("Gala.vs2"));
    QTRY_COMPARE_WITH_TIMEOUT(third->editorWindows.size(), qsizetype(1), 10000);
    QCOMPARE(ReadFile(gala.dir.filePath("Other.vs2")), otherBefore);
    QCOMPARE(ReadFile(gala.dir.filePath("Third.vs2")), thirdBefore);
    QCOMPARE(mApp->EditorWindowCount(), 3);

    // Once its window has closed, the file may be saved into; asked for meanwhile, it brings the
    // saving window forward.
    QVERIFY(CloseAndWait(otherWindow));
    QSignalSpy saved(galaWindow, &ShowEditorWindow::Saved);
    galaWindow->SaveProjectAs(gala.dir.filePath("Other.vs2"));
    QVERIFY(galaWindow->saving());
    mApp->InvokeEditorWindow(other.get(), gala.dir.filePath("also/Other.vs2"));
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
    QCOMPARE(saved.constFirst().constFirst().toBool(), true);
    QCOMPARE(galaWindow->bundlePath, gala.dir.filePath("Other.vs2"));
    mApp->InvokeEditorWindow(other.get(), gala.dir.filePath("Other.vs2"));
    QTRY_VERIFY(!mApp->OpeningShows());
    QVERIFY(other->editorWindows.isEmpty());
    QCOMPARE(mApp->EditorWindowCount(), 2);
    QCOMPARE(ProjectFile(gala.dir.filePath("Other.vs2"), "notes.txt"), std::optional<QByteArray>("gala"));
    QCOMPARE(mPresenter->shown.size(), taken.size());
    QVERIFY(CloseAndWait(galaWindow));
    QVERIFY(CloseAndWait(dynamic_cast<ShowEditorWindow*>(third->editorWindows.constFirst())));
  }

  // Save As onto an existing file asks one question: the chooser leaves the asking to the window,
  // which refuses a file another window holds (and asks nothing more), and otherwise asks whether
  // to replace it.
  void saveAsAsksOnce_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("answer");  // DialogPresenter::Button
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("written");
    using Button = DialogPresenter::Button;
    QTest::newRow("open in another window")
        << "Other.vs2" << int(Button::Action) << "\"Other.vs2\" is open in another window." << false;
    QTest::newRow("replaced") << "Third.vs2" << int(Button::Action)
                              << "\"Third.vs2\" already exists. Do you want to replace it?" << true;
    QTest::newRow("kept") << "Third.vs2" << int(Button::Cancel)
                          << "\"Third.vs2\" already exists. Do you want to replace it?" << false;
    QTest::newRow("new file") << "Fourth" << int(Button::Cancel) << QString() << true;
  }
  void saveAsAsksOnce() {
    QFETCH(QString, chosen);
    QFETCH(int, answer);
    QFETCH(QString, told);
    QFETCH(bool, written);
    GalaProject gala;
    ShowEditorWindow* galaWindow = gala.OpenWindow(mApp.get());
    QVERIFY(galaWindow);
    for (const char* name : {"Other.vs2", "Third.vs2"}) QVERIFY(gala.PackCopy(name));
    std::unique_ptr<Vestro> other = Project(gala.dir.filePath("Other.vs2"));
    ShowEditorWindow* otherWindow = OpenThroughGate(*mApp, other.get(), gala.dir.filePath("Other.vs2"));
    QVERIFY(otherWindow);
    galaWindow->AsyncAdd(AsyncItem::StoreFile("notes.txt", "gala", QVariant(), nullptr));
    QTRY_VERIFY(galaWindow->Queue().idle());
    const QString target = gala.dir.filePath(chosen.endsWith(".vs2") ? chosen : chosen + ".vs2");
    const QByteArray before = ReadFile(target);
    galaWindow->show();
    QApplication::setActiveWindow(galaWindow);
    QVERIFY(EventLoopWait::WindowActive(galaWindow));
    ScriptedChooser chooser;
    chooser.answers.push_back(gala.dir.filePath(chosen));
    mPresenter->answer = DialogPresenter::Button(answer);
    QSignalSpy saved(galaWindow, &ShowEditorWindow::Saved);
    galaWindow->MenuBarSelected();
    MainMenuBar::Item("FileSaveAs")->trigger();
    QCOMPARE(chooser.requests.size(), qsizetype(1));
    QVERIFY(!chooser.requests.constFirst().confirmOverwrite);
    // The chooser opens beside the project, not in the last folder chosen elsewhere.
    QCOMPARE(chooser.requests.constFirst().startFolder, QFileInfo(gala.dir.filePath("Gala.vs2")).absolutePath());
    // Asked once the look for another program's hold on the file has ended.
    QTRY_COMPARE(mPresenter->messages(), told.isEmpty() ? QStringList() : QStringList({told}));
    if (written) {
      QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
      QCOMPARE(galaWindow->bundlePath, target);
      QCOMPARE(ProjectFile(target, "notes.txt"), std::optional<QByteArray>("gala"));
    } else {
      QVERIFY(!galaWindow->saving());
      QCOMPARE(saved.size(), 0);
      QCOMPARE(galaWindow->bundlePath, gala.dir.filePath("Gala.vs2"));
      QCOMPARE(ReadFile(target), before);
    }
    QVERIFY(CloseAndWait(otherWindow));
    QVERIFY(CloseAndWait(galaWindow));
  }

  // A refusal of a change that leaves nothing to apply again ends with what became of it ("It
  // stays in the list."); after a time-out the change may have been made, and that is not said.
  void refusalEndIsLeftOutAfterATimeOut_data() {
    QTest::addColumn<qint64>("result");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("told");
    QTest::newRow("refused") << qint64(ListenerErrors::DiskError(EACCES))
                             << "The project folder did not store it: " + QString::fromLocal8Bit(std::strerror(EACCES))
                             << true << "Cue 1 could not be deleted.";
    QTest::newRow("no answer in time") << qint64(ListenerErrors::kNoAnswer)
                                       << "The project folder did not answer in time, so it is not known whether the "
                                          "change arrived."
                                       << false << "Cue 1 may not have been deleted.";
  }
  void refusalEndIsLeftOutAfterATimeOut() {
    QFETCH(qint64, result);
    QFETCH(QString, cause);
    QFETCH(bool, ended);
    QFETCH(QString, told);
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    const std::shared_ptr<PendingStore> store = window->BeginStore("Cue 1 could not be deleted.");
    store->setRefusalEnd("It stays in the list.");
    store->Answer(result, false);
    QTRY_COMPARE(mPresenter->messages(), QStringList{told});
    const QString explanation = mPresenter->explanations().constFirst();
    QVERIFY2(explanation.startsWith(cause), qPrintable(explanation));
    QCOMPARE(explanation.contains("It stays in the list."), ended);
    QVERIFY(!explanation.contains("apply them again") && !explanation.contains("make them again"));
    QVERIFY(CloseAndWait(window));
  }

  // A record stored under its new number whose old file stayed is told as what happened: a
  // deletion refused leaves it under both numbers; one not answered in time, or an old file that
  // could not be read and so was never asked to go, may leave it so.
  void oldFileKeptIsToldAsWhatHappened_data() {
    QTest::addColumn<qint64>("error");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("unsaid");
    QTest::newRow("deletion refused") << qint64(ListenerErrors::DiskError(EACCES)) << "Macro 3 could not be removed."
                                      << "it now exists under both numbers" << "was stored, but";
    QTest::newRow("deletion not answered") << qint64(ListenerErrors::kNoAnswer)
                                           << "Macro 4 was stored, but its old file may still be there."
                                           << "The macro itself was stored" << "exists under both";
    QTest::newRow("old file not read")
        << qint64(ListenerErrors::kOldFileUnread)
        << "Macro 4 was stored, but its old file could not be read, so it was left where it is."
        << "The macro may now exist under both numbers." << "did not store it";
  }
  void oldFileKeptIsToldAsWhatHappened() {
    QFETCH(qint64, error);
    QFETCH(QString, told);
    QFETCH(QString, said);
    QFETCH(QString, unsaid);
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    QVERIFY(AppliedStore::TellOldFileKept(window, window, "Macro 3", "Macro 4", "Macro 4", "macro", "numbers", error));
    QTRY_COMPARE(mPresenter->messages(), QStringList{told});
    const QString explanation = mPresenter->explanations().constFirst();
    QVERIFY2(explanation.contains(said), qPrintable(explanation));
    QVERIFY2(!explanation.contains(unsaid), qPrintable(explanation));
    QVERIFY(CloseAndWait(window));
  }

  // A kept edit stored again while a Close waits, and again not answered in time, is told by the
  // Close's question alone: it says once that the device did not answer in time, and still says
  // what the page added.
  void repeatedTimeOutIsSaidOnce() {
    GalaProject gala;
    QPointer<ShowEditorWindow> window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    bool held = true;
    const auto closeAtEnd = qScopeGuard([&] {
      held = false;
      if (window) EditorTest::Dismiss(window);
    });
    const PendingStore::Record record{QStringLiteral("cues/1.cue"), [&held] { return held; }, [&held] { held = false; }};
    const QString told = QStringLiteral("Cue 1 may not have been stored.");
    const std::shared_ptr<PendingStore> first = window->BeginStore("Cue 1 could not be stored.");
    first->setRecord(record);
    first->Answer(ListenerErrors::kNoAnswer, true);
    QTRY_COMPARE(mPresenter->messages(), QStringList{told});
    mPresenter->shown.clear();
    mPresenter->answer = DialogPresenter::Button::Cancel;
    // The Close waits for this store before it asks.
    const std::shared_ptr<PendingStore> waited = window->BeginStore("Cue 2 could not be stored.");
    window->CloseWindow();
    const std::shared_ptr<PendingStore> again = window->BeginStore("Cue 1 could not be stored.");
    again->setRecord(record);
    again->Answer(ListenerErrors::kNoAnswer, true, QStringLiteral("Its number was to change."));
    QCOMPARE(mPresenter->messages(), QStringList{});
    waited->Answer(ListenerErrors::kNone, false);
    QTRY_COMPARE(mPresenter->messages(), QStringList{told});
    const QString asked = mPresenter->explanations().constFirst();
    QVERIFY2(asked.count(QLatin1String("did not answer in time")) == 1, qPrintable(asked));
    QVERIFY2(asked.contains(QLatin1String("Its number was to change.")), qPrintable(asked));
    held = false;
    QVERIFY(CloseAndWait(window));
  }

  // A store that got no answer in time may have been made: neither its message nor the question of
  // the leave that finds its edits kept says it was not ("could not be stored"), whatever words its
  // page gave; a refused store's message stays as its page gave it.
  void unansweredStoreIsNotToldAsRefused_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<qint64>("result");
    QTest::addColumn<QString>("told");
    const qint64 refused = ListenerErrors::DiskError(EACCES), silent = ListenerErrors::kNoAnswer;
    QTest::newRow("refused") << "Cue 1 could not be stored." << refused << "Cue 1 could not be stored.";
    QTest::newRow("no answer: stored") << "Cue 1 could not be stored." << silent << "Cue 1 may not have been stored.";
    QTest::newRow("no answer: the changes") << "The changes to Cue 1 were not stored." << silent
                                            << "The changes to Cue 1 may not have been stored.";
    QTest::newRow("no answer: told") << "The controller was not told which variables keep their values." << silent
                                     << "The controller may not have been told which variables keep their values.";
    QTest::newRow("no answer: copied") << "Macro 1 could not be copied to Macro 2." << silent
                                       << "Macro 1 may not have been copied to Macro 2.";
    QTest::newRow("no answer: not all") << "The changes of the plugin \"Weather\" could not all be stored." << silent
                                        << "The changes of the plugin \"Weather\" may not all have been stored.";
  }
  void unansweredStoreIsNotToldAsRefused() {
    QFETCH(QString, failure);
    QFETCH(qint64, result);
    QFETCH(QString, told);
    GalaProject gala;
    QPointer<ShowEditorWindow> window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    bool held = true;
    // Gone before its project's device, also when a check fails.
    const auto closeAtEnd = qScopeGuard([&] {
      held = false;
      if (window) EditorTest::Dismiss(window);
    });
    const std::shared_ptr<PendingStore> store = window->BeginStore(failure);
    store->setRecord({QStringLiteral("cues/1.cue"), [&held] { return held; }, [&held] { held = false; }});
    store->Answer(result, true);
    QTRY_COMPARE(mPresenter->messages(), QStringList{told});
    // The leave asks about the kept edits in the same words, and says which it is.
    mPresenter->shown.clear();
    mPresenter->answer = DialogPresenter::Button::Cancel;
    window->CloseWindow();
    QTRY_COMPARE(mPresenter->messages(), QStringList{told});
    QCOMPARE(mPresenter->explanations().constFirst().contains("may or may not have been stored"),
             result == ListenerErrors::kNoAnswer);
    held = false;
    QVERIFY(CloseAndWait(window));
  }

  // Whether another running Vestro Studio has the file Save As names is looked for on the working
  // folders' pool, never on the interface thread: while the pool is held up (a slow disk) the
  // save waits, the window holds the file and nothing is said. Once the look has ended the save
  // is refused, saying why, and nothing is written; closed there, the file is saved into.
  void saveAsLooksForAnotherProgramOnThePool() {
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    QVERIFY(gala.PackCopy("Other.vs2"));
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "gala", QVariant(), nullptr));
    QTRY_VERIFY(window->Queue().idle());
    // Open in another Vestro Studio: a working folder of it that another program's lock holds.
    const QString target = gala.dir.filePath("Other.vs2");
    const QString theirs = WorkingFolders::Make(target);
    WorkingFolders::Release(theirs);
    const auto removeTheirs = qScopeGuard([&] { WorkingFolders::Remove(theirs); });
    QLockFile other(QFileInfo(theirs).path() + "/in-use.lock");
    QVERIFY(other.tryLock(0));
    const QByteArray before = ReadFile(target);
    QSignalSpy saved(window, &ShowEditorWindow::Saved);
    {
      HeldPool held(WorkingFolders::Workers());
      held.Hold();
      window->SaveProjectAs(target);
      QVERIFY(window->saving());
      QCoreApplication::processEvents();
      QVERIFY(mPresenter->shown.isEmpty());
      QVERIFY(mApp->ProjectFileTaken(target, nullptr));
    }
    QTRY_COMPARE(mPresenter->messages(), QStringList{"\"Other.vs2\" is open in another Vestro Studio."});
    QVERIFY(!window->saving());
    QCOMPARE(saved.size(), 0);
    QCOMPARE(window->bundlePath, gala.dir.filePath("Gala.vs2"));
    QCOMPARE(ReadFile(target), before);
    other.unlock();
    window->SaveProjectAs(target);
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
    QCOMPARE(saved.constFirst().constFirst().toBool(), true);
    QCOMPARE(window->bundlePath, target);
    QCOMPARE(ProjectFile(target, "notes.txt"), std::optional<QByteArray>("gala"));
    QCOMPARE(mPresenter->shown.size(), 1);
    QVERIFY(CloseAndWait(window));
  }

  // A project asked for again while its window is still writing it back on closing gets no
  // second window over the files being written: the user is told, and once the window has gone
  // the project opens with its changes.
  void closingProjectIsNotOpenedTwice() {
    GalaProject gala;
    // Large enough that writing it back takes a while after the window has hidden.
    QVERIFY(WriteFile(gala.source + "/sounds/long.wav", QByteArray(8 << 20, 'w')));
    QPointer<ShowEditorWindow> window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    Vestro* project = gala.project.get();
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "written back", QVariant(), nullptr));
    window->CloseWindow();
    // The close waits for the store's answer with the window shown, then hides it and writes back.
    QVERIFY(EventLoopWait::Until([&] { return window && window->isHidden(); }, 10000));
    mApp->InvokeEditorWindow(project, gala.bundle);
    QCOMPARE(mPresenter->messages(), QStringList({"The show's editor window is still closing."}));
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
    QCOMPARE(mApp->EditorWindowCount(), 0);
    ShowEditorWindow* again = OpenThroughGate(*mApp, project, gala.bundle);
    QVERIFY(again);
    QCOMPARE(ReadFile(again->showPath + "/notes.txt"), QByteArray("written back"));
    QVERIFY(CloseAndWait(again));
  }

  // The application quits while a save packs the project: the quit waits for the pack, however
  // long it takes, and the window closes with the project in its file.
  void quitWaitsForThePack() {
    GalaProject gala;
    ShowEditorWindow* window = gala.OpenWindow(nullptr);
    QVERIFY(window);
    // Large enough that packing it outlasts the quit's wait for the queue.
    QVERIFY(WriteFile(gala.folder + "/sounds/long.wav", QByteArray(24 << 20, 'w')));
    window->show();
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "saved on quit", QVariant(), nullptr));
    QTRY_VERIFY(window->Queue().idle());
    QSignalSpy closed(window, &ShowEditorWindow::Closed);
    const int wait = std::exchange(ShowEditorWindow::QuitWaitMs(), 1);
    window->SaveProject();
    QVERIFY(window->saving());
    QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
    // A quit that some window refused would leave the loop running.
    QTimer refused;
    refused.setSingleShot(true);
    connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    refused.start(30000);
    QCOMPARE(QCoreApplication::exec(), 0);
    refused.stop();
    ShowEditorWindow::QuitWaitMs() = wait;
    QCOMPARE(closed.size(), 1);
    QCOMPARE(ProjectFile(gala.bundle, "notes.txt"), std::optional<QByteArray>("saved on quit"));
    QVERIFY(!QFileInfo::exists(gala.folder));
    QVERIFY(mPresenter->shown.isEmpty());
  }

  // Every way out of a page (another section, Close, Quit, Save) takes the same road: the edit
  // typed on the page is stored before the leave, or, when the page or the store refuses it, the
  // user is told, the edit stays as typed and the leave does not happen.
  void everyLeaveStoresOrStays_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");  // where the page stores; under a file it cannot be stored
    QTest::addColumn<QString>("told");  // what the user is told; empty: the leave happens
    const QString refused = "Could not store \"show.cfg/macro.txt\".";
    for (const char* way : {"section", "close", "quit", "save"}) {
      QTest::addRow("%s, valid", way) << way << "Strobe"
                                      << "macro.txt" << QString();
      QTest::addRow("%s, refused by the page", way) << way << "Str?be"
                                                    << "macro.txt"
                                                    << "\"?\" is not allowed here.";
      QTest::addRow("%s, refused by the store", way) << way << "Strobe"
                                                     << "show.cfg/macro.txt" << refused;
    }
  }
  void everyLeaveStoresOrStays() {
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QFETCH(QString, told);
    const bool leaves = told.isEmpty();
    QList<QPointer<ContractPage>> pages;
    const QString macros = QLatin1String(EditorPanelRegistry::kMacros);
    EditorPanelRegistry::Register(macros, [&](const QVariant&) -> VSEditorPanel* {
      auto* page = new ContractPage;
      page->path = path;
      pages << page;
      return page;
    });
    const auto unregister = qScopeGuard([&] { EditorPanelRegistry::Register(macros, nullptr); });
    GalaProject gala;
    QPointer<ShowEditorWindow> window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(EventLoopWait::WindowActive(window));
    window->NavigateTo("Resources/Macros");
    QCOMPARE(pages.size(), 1);
    QPointer<ContractPage> page = pages.constFirst();
    QCOMPARE(window->currentPanel(), page.data());
    page->field->setFocus();
    QTest::keyClicks(page->field, typed);
    QTest::keyClick(page->field, Qt::Key_Tab);
    QVERIFY(page->touched());
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);

    int quitResult = -1;
    // The leave ends with the page gone or with the user told.
    const auto ended = [&] {
      return !mPresenter->shown.isEmpty() || !window || !page || window->currentPanel() != page.data();
    };
    if (way == "section") {
      window->NavigateTo("Settings/General");
      QTRY_VERIFY_WITH_TIMEOUT(ended(), 10000);
    } else if (way == "close") {
      QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
      QTRY_VERIFY_WITH_TIMEOUT(ended(), 10000);
    } else if (way == "quit") {
      // The quit item itself, as the menu takes it, while the event loop runs.
      // A quit that goes on ends the application's loop; one the page cancels leaves it running
      // (a loop of the test's own then waits, since ending the application's would quit it).
      QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
      QEventLoop cancelled;
      QTimer ended;
      ended.setSingleShot(true);
      connect(&ended, &QTimer::timeout, [&] { leaves ? QCoreApplication::exit(1) : cancelled.exit(1); });
      connect(window, &ShowEditorWindow::CloseCancelled, [&] { cancelled.exit(2); });
      ended.start(30000);
      quitResult = leaves ? QCoreApplication::exec() : cancelled.exec();
      QVERIFY(!mApp->quitting());
    } else {
      MainMenuBar::Item("FileSave")->trigger();
      QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
      QCOMPARE(saved.constFirst().constFirst().toBool(), leaves);
    }

    if (leaves) {
      QVERIFY(mPresenter->shown.isEmpty());
      if (way == "section") {
        QVERIFY(!page || window->currentPanel() != page.data());
        QCOMPARE(ReadFile(gala.folder + "/macro.txt"), QByteArray("Strobe"));
        QVERIFY(window->changed());
        QVERIFY(CloseAndWait(window));
      } else if (way == "save") {
        QVERIFY(!window->changed());
        QVERIFY(window->StatusLabel()->toolTip().startsWith("Saved at "));
        QCOMPARE(window->currentPanel(), page.data());
        QCOMPARE(page->field->text(), typed);
        QVERIFY(CloseAndWait(window));
      } else if (way == "close") {
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
      } else {
        QCOMPARE(quitResult, 0);
        QVERIFY(window.isNull() || window->closed());
      }
      QCOMPARE(ProjectFile(gala.bundle, "macro.txt"), std::optional<QByteArray>("Strobe"));
      QVERIFY(!QFileInfo::exists(gala.folder));
      return;
    }
    // Told once, the page still shown with the edit as typed, nothing packed.
    QCOMPARE(mPresenter->messages().join(" | "), told);
    QVERIFY(window && window->isVisible() && !window->closing());
    QCOMPARE(window->currentPanel(), page.data());
    QCOMPARE(page->field->text(), typed);
    QVERIFY(page->HasPendingEdits());
    QCOMPARE(ReadFile(gala.bundle), gala.before);
    if (way == "section") QTRY_COMPARE(window->SourceListControl()->SelectedItem()->Name, "Macros");
    if (way == "quit") QCOMPARE(quitResult, 2);
    if (way == "save") QVERIFY(!window->StatusLabel()->toolTip().startsWith("Saved at "));
    // A store refused leaves the project marked changed: the folder holds what was stored before.
    if (path.startsWith("show.cfg")) QVERIFY(window->changed());
    // Once the value is put right and can be stored, Close stores it and writes the project.
    page->path = "macro.txt";
    page->field->selectAll();
    QTest::keyClicks(page->field, "Fog");
    QVERIFY(CloseAndWait(window));
    QCOMPARE(ProjectFile(gala.bundle, "macro.txt"), std::optional<QByteArray>("Fog"));
  }

  // A quit that waits longer than a moment says which project still waits and that its applied
  // work is kept and offered again; Wait lets it finish and quit, Quit Anyway quits at once and
  // keeps the folder.
  void quitSaysWhatWaits_data() {
    QTest::addColumn<bool>("anyway");
    QTest::newRow("wait") << false;
    QTest::newRow("quit anyway") << true;
  }
  void quitSaysWhatWaits() {
    QFETCH(bool, anyway);
    GalaProject gala;
    QPointer<ShowEditorWindow> window = gala.OpenWindow(mApp.get());
    QVERIFY(window);
    // Large enough that packing it outlasts the notice.
    QVERIFY(WriteFile(gala.folder + "/sounds/long.wav", QByteArray(24 << 20, 'w')));
    window->show();
    window->AsyncAdd(AsyncItem::StoreFile("notes.txt", "saved on quit", QVariant(), nullptr));
    QTRY_VERIFY(window->Queue().idle());
    const int notice = std::exchange(App::QuitNoticeMs(), 1);
    const auto restore = qScopeGuard([notice] { App::QuitNoticeMs() = notice; });
    mPresenter->answer = anyway ? DialogPresenter::Button::Alternate : DialogPresenter::Button::Action;
    // Asked once: the next notice would come long after the pack.
    mPresenter->during = [] { App::QuitNoticeMs() = 600000; };
    QTimer::singleShot(0, [] { MainMenuBar::Item("FileQuit")->trigger(); });
    QTimer refused;
    refused.setSingleShot(true);
    connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    refused.start(30000);
    QCOMPARE(QCoreApplication::exec(), 0);
    refused.stop();
    WorkingFolders::Workers().waitForDone();
    QCoreApplication::processEvents();
    // One project being packed into its file: nothing is being stored any more.
    QCOMPARE(mPresenter->messages(), QStringList({"Still saving before quitting: \"Gala.vs2\"."}));
    // What Quit Anyway does with the project's work, as it is.
    QCOMPARE(mPresenter->shown.constFirst().explanation,
             QString("Vestro Studio quits once it has finished. If you quit anyway, the changes already applied to "
                     "\"Gala.vs2\" are kept in its working folder and offered again when Vestro Studio next "
                     "starts; \"Gala.vs2\" keeps what it held before."));
    if (anyway) {
      QVERIFY(QFileInfo::exists(gala.folder + "/notes.txt"));
      QVERIFY(window);
      delete window.data();
    } else {
      QVERIFY(window.isNull() || window->closed());
      QCOMPARE(ProjectFile(gala.bundle, "notes.txt"), std::optional<QByteArray>("saved on quit"));
      QVERIFY(!QFileInfo::exists(gala.folder));
    }
  }

  // Quit Anyway while a pack hangs (its file system gone dead: here a pack that first opens a FIFO
  // nobody ever writes to) ends the windows and the process too, in bounded time: the program's
  // end waits for no pack. The quit runs in a process of its own, this executable again, since its
  // end is what is judged; the project file stays as it was and its folder is kept.
  void quitAnywayEndsAStuckPack() {
    if (qEnvironmentVariableIsSet("VS_STUCK_PACK_FIFO")) {
      QuitAnywayDuringAStuckPack(qEnvironmentVariable("VS_STUCK_PACK_FIFO"), qEnvironmentVariable("VS_STUCK_PACK_DIR"));
      return;
    }
    QTemporaryDir dir;
    const QString fifo = dir.filePath("dead file system");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VS_STUCK_PACK_FIFO", fifo);
    environment.insert("VS_STUCK_PACK_DIR", dir.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The hung pack still holds what it was given when the process ends.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"-class", "EditorQueueTest", "quitAnywayEndsAStuckPack"});
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(60000);
    if (!ended) {
      child.kill();
      child.waitForFinished();
    }
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(output.contains("stuck pack: quit anyway"), qPrintable(output));
    QVERIFY2(ended, qPrintable("The process did not end:\n" + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    QCOMPARE(ReadFile(dir.filePath("Gala.vs2")), ReadFile(dir.filePath("Gala.before")));
    // Nothing of the cut-off pack is left beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"dead file system", "Gala.before", "Gala.vs2"}));
    const QStringList kept = QDir(dir.filePath("data/Vestro Studio/Working Projects")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(ReadFile(dir.filePath("data/Vestro Studio/Working Projects/" + kept.constFirst() + "/Gala.vs2/notes.txt")),
             QByteArray("kept"));
  }

  // A show on a controller is not written to a file: Save and Save As stay disabled.
  void controllerShowsAreNotSaved() {
    ApachePeer apache;
    if (!apache.Start()) QFAIL(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Gala/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache);
    ShowEditorWindow* window = Open(vestro.get(), QStringLiteral("shows/Gala/"));
    QVERIFY(window);
    window->MenuBarSelected();
    QVERIFY(!MainMenuBar::Item("FileSave")->isEnabled());
    QVERIFY(!MainMenuBar::Item("FileSaveAs")->isEnabled());
    QVERIFY(CloseAndWait(window));
  }

  // The gate opens a show of the fake controller (its live channel through the same address as
  // the file channel) and an offline project in the show editor window.
  void gateOpensTheEditor() {
    mApp.reset();
    mApp = MakeApp();
    ControllerPeer controller;
    QVERIFY(controller.Start());
    ApachePeer apache;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Gala/show.cfg", kShowConfig));
    std::unique_ptr<Vestro> vestro = Controller(apache);
    vestro->model = 8200;
    vestro->WebSocketEstablish();
    QVERIFY2(controller.WaitFor("OPEN", 10000), qPrintable(apache.ErrorLog() + controller.Pending().join('\n')));
    QVERIFY(controller.Command("push STAT 1 0"));
    QTRY_VERIFY(vestro->isWebSocketConnected());
    vestro->onlineState = Device::kStateAnswering;
    // A remote controller counts as reachable while the internet is.
    mApp->internetIsReachable = true;
    mApp->InvokeEditorWindow(vestro.get(), QStringLiteral("shows/Gala/"));
    QTRY_VERIFY2_WITH_TIMEOUT(mApp->EditorWindowCount() == 1, qPrintable(mPresenter->messages().join('|')), 10000);
    QCOMPARE(vestro->editorWindows.size(), 1);
    auto* window = dynamic_cast<ShowEditorWindow*>(vestro->editorWindows.constFirst());
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->config->config()->GetStringValue("name", QString()), QStringLiteral("Demo"));
    QVERIFY(CloseAndWait(window));
    QCOMPARE(mApp->EditorWindowCount(), qsizetype(0));

    QTemporaryDir dir;
    const QString bundle = dir.filePath("Tour.vs2");
    QVERIFY(PackedProject(dir.filePath("Source"), bundle));
    std::unique_ptr<Vestro> project = Project(bundle);
    mApp->InvokeEditorWindow(project.get(), bundle);
    QTRY_COMPARE_WITH_TIMEOUT(project->editorWindows.size(), qsizetype(1), 10000);
    auto* offline = dynamic_cast<ShowEditorWindow*>(project->editorWindows.constFirst());
    QVERIFY(offline);
    QCOMPARE(offline->bundlePath, bundle);
    QVERIFY(!offline->isActive());
    QVERIFY(CloseAndWait(offline));
  }

 private:
  std::unique_ptr<RecordingPresenter> mPresenter;
  std::unique_ptr<App> mApp;
};

VS_TEST(EditorQueueTest)
#include "EditorQueue_test.moc"
