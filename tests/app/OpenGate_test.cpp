// The gate every show editor opens through: its checks in their order with their dialogs, the
// registry of open editors, project data files unpacked first, the configuration loaded over the
// controller's file channel (Apache) or from a project folder, the password prompt after a refused
// login, and the controller's own answers to the SD-card dialogs (the fake controller).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QLockFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSysInfo>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>

#include "../device/ControllerPeer.h"
#include "../show/HostileArchives.h"
#include "ApachePeer.h"
#include "App.h"
#include "AppDeviceWindows.h"
#include "AppTestSupport.h"
#include "DelayedProgress.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "HeldPool.h"
#include "LeftFolders.h"
#include "MainThreadPresenter.h"
#include "NumberNotations.h"
#include "OfferedWork.h"
#include "RecordingPresenter.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "TimeTexts.h"
#include "VSShowConfig.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"
#include "WorkingFoldersPeer.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "devices/WaitForConnectionWindow.h"
#include "dialogs/PasswordWindow.h"
#include "transport/VSWebDAVSocket.h"

using namespace AppTest;
using Button = DialogPresenter::Button;

namespace {
const QByteArray kShowConfig = "name = \"Demo\";\ndmx = {\n    universeCount = 1;\n};\n";

// An application object whose editor windows, firmware updates and settings dialogs are doubles
// that write down what they were asked.
struct GateFixture {
  GateFixture() : app(Services()) {}
  App::Services Services() {
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    services.makeEditorWindow = [this](Vestro*, const QString& showPath, VSShowConfig* config) {
      auto* window = new QWidget;
      window->setAttribute(Qt::WA_DeleteOnClose);
      config->setParent(window);
      editors.append({window, showPath, config->bundlePath(), config->config() != nullptr});
      return window;
    };
    services.startFirmwareUpdate = [this](Device* device, QWidget*) { firmwareUpdates << device->serialNumber; };
    services.showNetworkSettings = [this](Device* device) { networkSettings << device->serialNumber; };
    return services;
  }
  // The first editor's window goes, and the working folder it was given.
  void DropFirstEditor() {
    WorkingFolders::Remove(editors.constFirst().showPath);
    delete editors.constFirst().window;
  }
  struct Editor {
    QPointer<QWidget> window;
    QString showPath;
    QString bundlePath;
    bool configLoaded;
  };
  ScopedPreferences preferences;
  RecordingPresenter presenter{DialogPresenter::Button::Cancel};
  // Project files are unpacked on a worker; its questions reach the presenter on the UI thread.
  MainThreadPresenter marshal{&presenter};
  ScopedInstall<DialogPresenter> marshalInstalled{&marshal};
  DesktopRecorder desktop;
  QList<Editor> editors;
  QStringList firmwareUpdates;
  QStringList networkSettings;
  App app;
};

// The application's own device windows, installed for one test.
struct ScopedDeviceWindows {
  AppDeviceWindows windows;
  ScopedInstall<DeviceWindowPresenter> installed{&windows};
};

std::unique_ptr<Vestro> Controller(const QString& address, const QString& serial = QStringLiteral("V-100")) {
  auto vestro = std::make_unique<Vestro>();
  vestro->serialNumber = serial;
  vestro->deviceName = "Stage";
  vestro->firmware = "5.2.4";
  vestro->setIPAddress(address);
  return vestro;
}

std::unique_ptr<Vestro> Project(const QString& path) {
  auto vestro = std::make_unique<Vestro>();
  vestro->setIsRealDevice(false);
  vestro->localFile = path;
  return vestro;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The work a killed program left of the project `file` (nothing when there is no file): its show.
QString GalaLeftWork(const QString& file) { return file.isEmpty() ? QString() : LeftWork(file, "applied"); }

// The lock file a killed program of this computer leaves in the working folder of `show`.
bool WriteGoneProgramLock(const QString& show) {
  return WriteBytes(QFileInfo(show).path() + "/in-use.lock",
                    "999999999\nvestro-studio\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<WaitForConnectionWindow*> WaitWindows() {
  QList<WaitForConnectionWindow*> windows;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* wait = qobject_cast<WaitForConnectionWindow*>(top); wait && wait->isVisible()) windows << wait;
  }
  return windows;
}

PasswordWindow* OpenPrompt() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* prompt = qobject_cast<PasswordWindow*>(top); prompt && prompt->isVisible()) return prompt;
  }
  return nullptr;
}
// The show "Demo" packed into the project file `name` in `work`; empty when it could not be.
QString PackedDemoProject(const QTemporaryDir& work, const QString& name) {
  const QString file = work.filePath(name);
  return WriteShow(work.filePath("Demo"), kShowConfig) && VestroProjectArchiver::PackProject(work.filePath("Demo"), file)
             ? file
             : QString();
}
}  // namespace

class OpenGateTest : public QObject {
  Q_OBJECT

 private slots:
  // The checks before anything is loaded, each stopping the request with its own dialog.
  void checksStopWithTheirDialog_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("real");
    QTest::addColumn<qint64>("state");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("settingsShown");
    QTest::addColumn<int>("updatesStarted");
    QTest::addColumn<bool>("waits");
    const int action = int(Button::Action), cancel = int(Button::Cancel);
    QTest::newRow("no address") << "0.0.0.0" << true << qint64(3) << action << QStringList() << 1 << 0 << false;
    QTest::newRow("self-assigned, settings") << "169.254.10.20" << true << qint64(1) << action
                                             << QStringList({"Self-Assigned IP Address."}) << 1 << 0 << false;
    QTest::newRow("self-assigned, cancelled") << "169.254.10.20" << true << qint64(1) << cancel
                                              << QStringList({"Self-Assigned IP Address."}) << 0 << 0 << false;
    QTest::newRow("firmware too old") << "127.0.0.1" << true << qint64(3) << action
                                      << QStringList({"Firmware update required."}) << 0 << 1 << false;
    QTest::newRow("not connected yet") << "127.0.0.1" << true << qint64(2) << action << QStringList() << 0 << 0 << true;
  }
  void checksStopWithTheirDialog() {
    QFETCH(QString, address);
    QFETCH(bool, real);
    QFETCH(qint64, state);
    QFETCH(int, answer);
    GateFixture fixture;
    ScopedDeviceWindows settings;
    fixture.presenter.answers = {Button(answer)};
    std::unique_ptr<Vestro> vestro = Controller(address);
    vestro->setIsRealDevice(real);
    vestro->onlineState = state;
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    QTEST(fixture.presenter.messages(), "messages");
    QTEST(int(fixture.networkSettings.size()), "settingsShown");
    QTEST(int(fixture.firmwareUpdates.size()), "updatesStarted");
    QTEST(!WaitWindows().isEmpty(), "waits");
    QVERIFY(fixture.editors.isEmpty());
    for (WaitForConnectionWindow* wait : WaitWindows()) delete wait;
  }

  // Once the controller connects, the wait dialog runs the gate again.
  void waitingRunsTheGateAgain() {
    GateFixture fixture;
    std::unique_ptr<Vestro> vestro = Controller("127.0.0.1");
    vestro->onlineState = Device::kStateNoLiveChannel;
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    QCOMPARE(WaitWindows().size(), 1);
    vestro->onlineState = Device::kStateOldFirmware;
    QVERIFY(EventLoopWait::Until([] { return WaitWindows().isEmpty(); }));
    QCOMPARE(fixture.presenter.messages(), QStringList({"Firmware update required."}));
  }

  // Older firmware than the shipped one asks first; only "Open Anyway" goes on.
  void olderFirmwareAsksFirst() {
    GateFixture fixture;
    fixture.app.vestro3Version = StringConversions::VersionStringToNumber(u"5.2.4");
    fixture.app.vestro3VersionStr = "5.2.4";
    std::unique_ptr<Vestro> vestro = Controller("127.0.0.1:9");
    vestro->model = 8200;
    vestro->firmware = "5.1.2";
    fixture.presenter.answers = {Button::Cancel, Button::Action};
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    QCOMPARE(fixture.presenter.shown.size(), 2);
    const MessageDialog& question = fixture.presenter.shown.constFirst();
    QCOMPARE(question.message, QString("Do you want to update the firmware on this Vestro before opening?"));
    QCOMPARE(question.explanation,
             QString("This Vestro currently has firmware version 5.1.2. It is recommended to update this Vestro to "
                     "firmware version 5.2.4 before opening or unexpected behavior may occur."));
    QCOMPARE(question.alternateCaption, QString("Open Anyway"));
    QCOMPARE(fixture.firmwareUpdates, QStringList({"V-100"}));
    QCOMPARE(vestro->showPath, QString("shows/Gala/"));
    // The same firmware as shipped opens without a question (the load then fails: nothing listens).
    vestro->firmware = "5.2.4";
    fixture.presenter.shown.clear();
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    QVERIFY(EventLoopWait::Until([&] { return !fixture.presenter.shown.isEmpty(); }, 40000));
    QCOMPARE(fixture.presenter.messages(), QStringList({"The show could not be opened."}));
  }

  // A project folder opens in place; the same show again only brings its window forward, and a
  // request for it during the load brings forward the one window that is coming.
  void projectFolderOpensOnce() {
    GateFixture fixture;
    QTemporaryDir projects;
    const QString folder = projects.filePath("Gala");
    QVERIFY(WriteShow(folder, kShowConfig));
    std::unique_ptr<Vestro> project = Project(folder);
    const QString showPath = folder + "/";
    QWidget elsewhere;
    elsewhere.show();
    fixture.app.InvokeEditorWindow(project.get(), showPath);
    elsewhere.activateWindow();
    fixture.app.InvokeEditorWindow(project.get(), showPath.toUpper());
    QCOMPARE(fixture.desktop.beeps, 0);
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    const GateFixture::Editor editor = fixture.editors.constFirst();
    QCOMPARE(editor.showPath, showPath);
    QVERIFY(editor.bundlePath.isEmpty());
    QVERIFY(editor.configLoaded);
    QVERIFY(editor.window->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), editor.window.data());
    QCOMPARE(fixture.app.EditorWindowCount(), 1);
    // Letter case does not make another show.
    fixture.app.InvokeEditorWindow(project.get(), showPath.toUpper());
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QCOMPARE(fixture.editors.size(), 1);
    // Renamed, the old path finds nothing and the new one the window; closed, it is forgotten.
    QCOMPARE(fixture.app.EditorWindowForShow(project.get(), showPath, QString()), editor.window.data());
    QCOMPARE(fixture.app.EditorWindowForShow(project.get(), showPath, folder + "2/"), editor.window.data());
    QVERIFY(!fixture.app.EditorWindowForShow(project.get(), showPath, QString()));
    QCOMPARE(fixture.app.EditorWindowForShow(project.get(), folder + "2/", QString()), editor.window.data());
    fixture.app.HandleEditorWindowClosed(editor.window);
    QCOMPARE(fixture.app.EditorWindowCount(), 0);
    fixture.app.HandleEditorWindowClosed(editor.window);
    delete editor.window;
  }

  // The same show on a controller heard over another interface is refused with a message.
  void otherInterfaceIsRefused() {
    GateFixture fixture;
    QTemporaryDir projects;
    QVERIFY(WriteShow(projects.filePath("Gala"), kShowConfig));
    std::unique_ptr<Vestro> project = Project(projects.filePath("Gala"));
    project->pingInterface = Device::kInterfaceA;
    fixture.app.InvokeEditorWindow(project.get(), projects.filePath("Gala/"));
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    project->pingInterface = Device::kInterfaceB;
    fixture.app.InvokeEditorWindow(project.get(), projects.filePath("Gala/"));
    QCOMPARE(fixture.presenter.messages(), QStringList({"An Editor Window is already open for this Vestro."}));
    delete fixture.editors.constFirst().window;
  }

  // A project data file is unpacked into the temporary folder first; its editor is registered under
  // the file, so the file asked for again finds it without unpacking.
  void projectFileIsUnpackedFirst() {
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Demo.VS2");
    QVERIFY(!file.isEmpty());
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    const GateFixture::Editor editor = fixture.editors.constFirst();
    QCOMPARE(editor.bundlePath, file);
    const QString unpacked = editor.showPath;
    QCOMPARE(QFileInfo(unpacked).fileName(), QStringLiteral("Demo.VS2"));
    QVERIFY(unpacked.startsWith(WorkingFolders::Root() + u'/'));
    QVERIFY(QFileInfo(unpacked + "/show.cfg").isFile());
    QVERIFY(editor.configLoaded);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QCOMPARE(fixture.editors.size(), 1);
    delete editor.window;
  }

  // Two project files of one name in two folders each unpack into a folder of their own, and
  // each editor holds its own show.
  void sameNamedProjectsKeepTheirOwnFolders() {
    GateFixture fixture;
    QTemporaryDir work;
    std::vector<std::unique_ptr<Vestro>> projects;
    for (const char* folder : {"a", "b"}) {
      QVERIFY(
          WriteShow(work.filePath(QStringLiteral("%1/Show").arg(folder)), "name = \"" + QByteArray(folder) + "\";\n"));
      const QString file = work.filePath(QStringLiteral("%1/show.vs2").arg(folder));
      QVERIFY(VestroProjectArchiver::PackProject(work.filePath(QStringLiteral("%1/Show").arg(folder)), file));
      projects.push_back(Project(file));
      fixture.app.InvokeEditorWindow(projects.back().get(), file);
      QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == qsizetype(projects.size()); }));
    }
    QCOMPARE(fixture.app.EditorWindowCount(), 2);
    QVERIFY(fixture.editors[0].showPath != fixture.editors[1].showPath);
    for (int i = 0; i < 2; ++i) {
      QFile config(fixture.editors[i].showPath + "/show.cfg");
      QVERIFY(config.open(QIODevice::ReadOnly));
      QCOMPARE(config.readAll(), "name = \"" + QByteArray(i == 0 ? "a" : "b") + "\";\n");
      // The unpack folder is the user's alone, as the temporary folder holding it.
      QCOMPARE(QFile::permissions(QFileInfo(fixture.editors[i].showPath).path()) &
                   (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup),
               QFile::Permissions());
    }
    for (const GateFixture::Editor& editor : std::as_const(fixture.editors)) delete editor.window;
  }

  // The file asked for again by another way to it (a link to it) finds its editor, open or still
  // on its way.
  void sameFileByAnotherPathOpensOnce() {
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Demo.vs2");
    QVERIFY(!file.isEmpty());
    QVERIFY(QFile::link(work.path(), work.filePath("also")));
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    fixture.app.InvokeEditorWindow(project.get(), work.filePath("Demo/../Demo.vs2"));
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    fixture.app.InvokeEditorWindow(project.get(), work.filePath("also/Demo.vs2"));
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QCOMPARE(fixture.editors.size(), 1);
    QCOMPARE(fixture.app.EditorWindowCount(), 1);
    delete fixture.editors.constFirst().window;
  }

  void unreadableProjectFileIsReported() {
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = work.filePath("Broken.vs2");
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("not a project at all") > 0);
    broken.close();
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return !fixture.presenter.shown.isEmpty(); }));
    // Told once: which file could not be opened, and why.
    QCOMPARE(fixture.presenter.messages(), QStringList({"Could not open the project archive \"" + file + "\"."}));
    QCOMPARE(fixture.presenter.explanations(),
             QStringList({"The format of this Vestro file is not recognized.  It cannot be opened."}));
    // A failure, shown as one, not as a note.
    QCOMPARE(fixture.presenter.shown.constFirst().icon, MessageDialog::Icon::Caution);
    // Nothing of it is left among the working folders.
    QDirIterator left(WorkingFolders::Root(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (left.hasNext()) QVERIFY2(left.next().indexOf("Broken.vs2") < 0, qPrintable(left.filePath()));
    QVERIFY(fixture.editors.isEmpty());
  }

  // Changes a program left unpacked are offered when their project is opened, never unpacked
  // over: Recover opens the project from their folder, marked changed; Discard asks first (Return
  // keeps them) and then opens the file as it was saved; Cancel opens nothing. What is kept is
  // offered again.
  void leftWorkIsOfferedBack_data() {
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QString>("opened");  // "left", "file" or nothing
    QTest::newRow("recover") << QList<Button>({Button::Action}) << "left";
    QTest::newRow("discard") << QList<Button>({Button::Alternate, Button::Action}) << "file";
    QTest::newRow("discard, then cancel") << QList<Button>({Button::Alternate, Button::Cancel}) << QString();
    QTest::newRow("cancel") << QList<Button>({Button::Cancel}) << QString();
  }
  void leftWorkIsOfferedBack() {
    QFETCH(QList<Button>, answers);
    QFETCH(QString, opened);
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    const QString left = GalaLeftWork(file);
    QVERIFY(!left.isEmpty());
    // Left by a program that was killed: its lock file is still there, naming it.
    QVERIFY(WriteGoneProgramLock(left));
    const QDateTime changed = QFileInfo(left + "/notes.txt").lastModified();
    fixture.presenter.answers = answers;
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return fixture.presenter.shown.size() == answers.size(); }));
    const MessageDialog& offer = fixture.presenter.shown.constFirst();
    QCOMPARE(offer.message, QString("\"Gala.vs2\" has changes that were not saved."));
    QVERIFY2(offer.explanation.contains(StringConversions::MediumDateTime(QLocale(), changed)) &&
                 offer.explanation.contains("\"" + left + "\""),
             qPrintable(offer.explanation));
    QCOMPARE(offer.actionCaption, QString("Recover"));
    QCOMPARE(offer.alternateCaption, QString("Discard\u2026"));
    QVERIFY(offer.cancelVisible);
    if (answers.size() > 1) {
      QCOMPARE(fixture.presenter.shown.constLast().message, QString("Delete the unsaved changes to \"Gala.vs2\"?"));
      QVERIFY(fixture.presenter.shown.constLast().cancelDefault);
    }
    if (opened.isEmpty()) {
      QTRY_VERIFY(!fixture.app.OpeningShows());
      QVERIFY(fixture.editors.isEmpty());
      QCOMPARE(fixture.app.EditorWindowCount(), 0);
      // Kept as they were, and offered again.
      QCOMPARE(ReadFileBytes(left + "/notes.txt"), QByteArray("applied"));
      const QList<WorkingFolders::Left> again = WorkingFolders::FindLeft(file);
      QCOMPARE(again.size(), 1);
      QCOMPARE(again.constFirst().showFolder, left);
      WorkingFolders::Remove(left);
      return;
    }
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    const GateFixture::Editor editor = fixture.editors.constFirst();
    QCOMPARE(editor.bundlePath, file);
    QVERIFY(editor.configLoaded);
    QCOMPARE(fixture.presenter.shown.size(), answers.size());
    if (opened == "left") {
      QCOMPARE(editor.showPath, left);
      QVERIFY(editor.window->isWindowModified());
      QCOMPARE(ReadFileBytes(left + "/notes.txt"), QByteArray("applied"));
      // Held by the window now: offered to no one.
      QVERIFY(WorkingFolders::FindLeft().isEmpty());
    } else {
      QVERIFY(!QFileInfo::exists(left));
      QVERIFY(editor.showPath != left);
      QVERIFY(!editor.window->isWindowModified());
      QVERIFY(QFileInfo(editor.showPath + "/show.cfg").isFile());
      QVERIFY(!QFileInfo::exists(editor.showPath + "/notes.txt"));
    }
    // Saved and closed, the folder goes whole, the lock its program left with it.
    WorkingFolders::Remove(editor.showPath);
    QVERIFY(!QFileInfo::exists(QFileInfo(editor.showPath).path()));
    delete editor.window;
  }

  // The offer says what is true of the work: why no program holds it, the disk it is on, what it
  // replaced that only the project file holds, and what became of its project file since (a newer
  // file is never packed over unasked, a gone one is written anew); nothing of it is deleted by
  // the offer.
  void leftWorkIsOfferedAsItIs_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("unsaid");
    const QString lastSaved = "the project opens as it was last saved";
    QTest::newRow("a program gone") << "gone" << QStringList{"Vestro Studio ended before it saved them.", lastSaved}
                                    << QStringList{"has changed", "could not read"};
    QTest::newRow("settings given up")
        << "given up"
        << QStringList{"They replace what this version of Vestro Studio could not read, which only the project file "
                       "still holds: the configuration data of station 3; the settings of page 2 of station 5.",
                       "Recovered and saved, that is given up; discarded, it stays in the file.", lastSaved}
        << QStringList();
    QTest::newRow("another computer's") << "other host"
                                        << QStringList{"left by Vestro Studio on the computer \"stage-laptop\""}
                                        << QStringList();
    const QString nameless = "No running program holds them, and their folder's lock file names no program.";
    const QString unreadable = "No running program holds them, and their folder's lock file cannot be read.";
    QTest::newRow("an empty lock") << "empty" << QStringList{nameless} << QStringList{unreadable};
    QTest::newRow("a lock of garbage") << "garbage" << QStringList{nameless} << QStringList{unreadable};
    QTest::newRow("a folder in the lock's place") << "lock folder" << QStringList{unreadable} << QStringList{nameless};
    QTest::newRow("a newer file in its place")
        << "newer file"
        << QStringList{"\"Gala.vs2\" has changed since they were made",
                       "saving them asks before it replaces the file as it is now",
                       "the project opens as the file is now"}
        << QStringList{lastSaved};
    QTest::newRow("the file gone") << "file gone"
                                   << QStringList{"There is no file \"", "saving them writes the file anew"}
                                   << QStringList{lastSaved, "The file was left as it was"};
    QTest::newRow("the file and its folder gone")
        << "folder gone" << QStringList{"is gone too, so save them elsewhere with Save As"} << QStringList{lastSaved};
    QTest::newRow("a read-only disk") << "read-only" << QStringList{"That disk is read-only"} << QStringList();
    QTest::newRow("a full disk") << "full" << QStringList{"That disk is full"} << QStringList();
  }
  void leftWorkIsOfferedAsItIs() {
    QFETCH(QString, state);
    QFETCH(QStringList, said);
    QFETCH(QStringList, unsaid);
    ScopedDataHome data;
    QTemporaryDir mountPoint;
    std::optional<SmallDisk> disk;
    if (state == "read-only" || state == "full") {
      const QString failed = DataHomeOnSmallDisk(disk, mountPoint.path());
      if (!failed.isEmpty()) QSKIP(qPrintable(failed));
    }
    GateFixture fixture;
    QTemporaryDir work;
    QVERIFY(QDir().mkpath(work.filePath("shows")));
    const QString file = PackedDemoProject(work, "shows/Gala.vs2");
    const QString left = GalaLeftWork(file);
    QVERIFY(!left.isEmpty());
    const QString lock = QFileInfo(left).path() + "/in-use.lock";
    if (state == "gone") {
      QVERIFY(WriteGoneProgramLock(left));
    } else if (state == "given up") {
      QVERIFY(WriteGoneProgramLock(left));
      // Each noted once, however often.
      for (const char* what : {"the configuration data of station 3", "the settings of page 2 of station 5",
                               "the configuration data of station 3"})
        QVERIFY(WorkingFolders::NoteGivenUp(left, QString::fromLatin1(what)));
    } else if (state == "other host") {
      QVERIFY(WriteBytes(lock, "4242\nvestro-studio\nstage-laptop\n"));
    } else if (state == "empty") {
      QVERIFY(WriteBytes(lock, {}));
    } else if (state == "garbage") {
      QVERIFY(WriteBytes(lock, "\x7f not a lock"));
    } else if (state == "lock folder") {
      QVERIFY(QDir().mkdir(lock));
    } else if (state == "newer file") {
      // Saved on another computer: another show, written later.
      QVERIFY(WriteShow(work.filePath("Newer"), "name = \"Newer\";\n"));
      QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Newer"), work.filePath("newer.vs2")));
      QVERIFY(QFile::remove(file) && QFile::rename(work.filePath("newer.vs2"), file));
      QVERIFY(PutLater(file));
    } else if (state == "file gone") {
      QVERIFY(QFile::remove(file));
    } else if (state == "folder gone") {
      QVERIFY(QDir(work.filePath("shows")).removeRecursively());
    } else if (state == "read-only") {
      QVERIFY(disk->MakeReadOnly());
    } else if (state == "full") {
      QVERIFY(disk->Fill());
    }
    const QByteArray before = ReadFileBytes(file);
    // The look at start comes first and lets the work go: the offer still tells what it found.
    const WorkingFolders::Look atStart = OfferedWork::Find();
    QCOMPARE(atStart.left.size(), 1);
    WorkingFolders::Release(atStart.left.constFirst().showFolder);
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QTRY_COMPARE(fixture.presenter.messages(), QStringList({"\"Gala.vs2\" has changes that were not saved."}));
    const QString explanation = fixture.presenter.shown.constFirst().explanation;
    for (const QString& words : said) QVERIFY2(explanation.contains(words), qPrintable(explanation));
    for (const QString& words : unsaid) QVERIFY2(!explanation.contains(words), qPrintable(explanation));
    QVERIFY2(explanation.contains("\"" + left + "\""), qPrintable(explanation));
    // Cancelled: nothing opens, the work and the file stay as they were.
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QVERIFY(fixture.editors.isEmpty());
    QCOMPARE(ReadFileBytes(left + "/notes.txt"), QByteArray("applied"));
    QCOMPARE(ReadFileBytes(file), before);
    if (state == "read-only") return;
    WorkingFolders::Remove(left);
  }

  // A pack that replaced the file as its program ended (Quit Anyway just as it ended, a power cut)
  // leaves the folder marked beside a file that holds all of it: that is no unsaved work. Neither
  // the start nor the project's Open says so; the project opens from the file, which holds it.
  // A pack takes what hidden folders hold (an upload's ".TEMP_" staging folder), not hidden files.
  void packThatEndedWithItsProgramIsNoLeftWork_data() {
    QTest::addColumn<QString>("late");       // a file written after the pack read the folder
    QTest::addColumn<bool>("changedAfter");  // which the file does not hold
    QTest::newRow("the file holds it all") << QString() << false;
    QTest::newRow("a change after the pack") << "late.txt" << true;
    QTest::newRow("a change in a hidden folder only") << ".TEMP_sounds/late.wav" << true;
    QTest::newRow("a change in a hidden folder's hidden folder") << ".TEMP_web/.cache/late.txt" << true;
    QTest::newRow("a hidden file only") << ".late.txt" << false;
  }
  void packThatEndedWithItsProgramIsNoLeftWork() {
    QFETCH(bool, changedAfter);
    QFETCH(QString, late);
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    const QString left = GalaLeftWork(file);
    QVERIFY(!left.isEmpty());
    // The pack replaced the file; its program ended before it recorded so.
    QVERIFY(VestroProjectArchiver::PackProject(left, file));
    QVERIFY(PutLater(file));
    if (!late.isEmpty()) {
      QVERIFY(QDir().mkpath(QFileInfo(left + u'/' + late).path()));
      QVERIFY(WriteBytes(left + u'/' + late, "after the pack"));
      QVERIFY(PutLater(left + u'/' + late, 10));
    }
    fixture.app.Event_Opening();
    QTRY_VERIFY(!fixture.app.LeftWorkScanRunning());
    QCOMPARE(fixture.app.launchDocuments.size(), changedAfter ? 1 : 0);
    QVERIFY(fixture.presenter.shown.isEmpty());
    QCOMPARE(QFileInfo::exists(left), changedAfter);
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    if (changedAfter) {
      QTRY_COMPARE(fixture.presenter.messages(), QStringList({"\"Gala.vs2\" has changes that were not saved."}));
      QVERIFY(fixture.presenter.shown.constFirst().explanation.contains("has changed since they were made"));
      WorkingFolders::Remove(left);
      return;
    }
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    QVERIFY(fixture.presenter.shown.isEmpty());
    QCOMPARE(ReadFileBytes(fixture.editors.constFirst().showPath + "/notes.txt"), QByteArray("applied"));
    fixture.DropFirstEditor();
  }

  // Work whose project cannot be told is told of at start, once, with where it is kept and why it
  // is not offered; nothing opens for it and nothing of it is deleted.
  void workOfNoTellableProjectIsToldAtStart() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    const QList<QByteArray> records = {{},
                                       R"({"project": "/etc/passwd", "show": "Gala.vs2"})",
                                       R"({"project": "/tmp/Gala\n.vs2", "show": "Gala.vs2"})",
                                       "{\"project\": \"" + file.toUtf8() + "\", \"show\": \"Moved.vs2\"}"};
    QStringList folders;
    for (const QByteArray& record : records) {
      const QString left = LeftWork(file, "applied");
      QVERIFY(!left.isEmpty());
      const QString folder = QFileInfo(left).path();
      QVERIFY(QFile::remove(folder + "/project.json"));
      if (!record.isEmpty()) QVERIFY(WriteBytes(folder + "/project.json", record));
      folders << folder;
    }
    fixture.app.Event_Opening();
    QTRY_COMPARE(fixture.presenter.messages(),
                 QStringList({"Unsaved changes were found whose project cannot be told."}));
    const QString explanation = fixture.presenter.shown.constFirst().explanation;
    QVERIFY2(explanation.contains("it has no record of its project") &&
                 explanation.count("its record names no project file") == 2 &&
                 explanation.contains("the show its record names is not in it") &&
                 explanation.contains("nothing was deleted"),
             qPrintable(explanation));
    for (const QString& folder : std::as_const(folders)) {
      QVERIFY2(explanation.contains("\"" + folder + "\""), qPrintable(explanation));
      QCOMPARE(ReadFileBytes(folder + "/Gala.vs2/notes.txt"), QByteArray("applied"));
    }
    QVERIFY(fixture.app.launchDocuments.isEmpty());
  }

  // A project that cannot get a working folder says why: the folder of the working folders is a
  // link, or its disk is read-only or full.
  void openWithNoWorkingFolderSaysWhy_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("why");
    QTest::newRow("a link") << "link"
                            << "is a link";
    QTest::newRow("a read-only disk") << "read-only"
                                      << "Read-only file system";
    QTest::newRow("a full disk") << "full"
                                 << "No space left on device";
  }
  void openWithNoWorkingFolderSaysWhy() {
    QFETCH(QString, state);
    QFETCH(QString, why);
    ScopedDataHome data;
    QTemporaryDir mountPoint;
    std::optional<SmallDisk> disk;
    if (state == "link") {
      QVERIFY(QDir().mkpath(data.folder.filePath("Vestro Studio")));
      QVERIFY(QFile::link(mountPoint.path(), data.folder.filePath("Vestro Studio/Working Projects")));
    } else {
      const QString failed = DataHomeOnSmallDisk(disk, mountPoint.path());
      if (!failed.isEmpty()) QSKIP(qPrintable(failed));
      WorkingFolders::Root();
      QVERIFY(state == "read-only" ? disk->MakeReadOnly() : disk->Fill());
    }
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QTRY_COMPARE(fixture.presenter.messages(), QStringList({"Could not open the project archive \"" + file + "\"."}));
    QVERIFY2(fixture.presenter.shown.constFirst().explanation.contains(why),
             qPrintable(fixture.presenter.shown.constFirst().explanation));
    QVERIFY(fixture.editors.isEmpty());
  }

  // An unpack whose working folder cannot take its record (something put in the record's place
  // as the unpack ends) says so, in the system's words, and leaves nothing behind.
  void openWhoseRecordCannotBeWrittenSaysWhy() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    const QString root = WorkingFolders::Root();
    VestroProjectArchiver::AfterUnpackedEntryForTests() = [root] {
      for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString record = root + u'/' + name + "/project.json";
        if (QFileInfo(record).isDir()) continue;
        QFile::remove(record);
        QDir().mkpath(record + "/in the way");
      }
    };
    const auto unhook = qScopeGuard([] { VestroProjectArchiver::AfterUnpackedEntryForTests() = nullptr; });
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QTRY_COMPARE(fixture.presenter.messages(), QStringList({"Could not open the project archive \"" + file + "\"."}));
    const QString explanation = fixture.presenter.shown.constFirst().explanation;
    QVERIFY2(explanation.startsWith("Its working folder's record could not be written: ") &&
                 explanation.contains(QString::fromLocal8Bit(std::strerror(EISDIR))),
             qPrintable(explanation));
    QVERIFY(fixture.editors.isEmpty());
    QTRY_VERIFY(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
  }

  // An Open walks the working folders once, reading each record once, and the look at start tells
  // its projects apart by one identity each: with 5,000 left folders of other projects, the work
  // grows with the folders alone.
  void openAndStartGrowLinearlyWithTheFolders() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    constexpr int kOthers = 5000;
    QVERIFY(LeftFolders::WriteOthers(WorkingFolders::Root(), kOthers, work.path()));
    const quint64 folders = kOthers;
    WorkingFolders::Tally before = WorkingFolders::Counted();
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    // Only a hang ends the waits: 5,000 folders on a busy disk take a while.
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }, 300000));
    WorkingFolders::Tally after = WorkingFolders::Counted();
    QCOMPARE(after.folders - before.folders, folders);
    QCOMPARE(after.records - before.records, folders);
    QVERIFY2(after.identities - before.identities <= folders,
             qPrintable(QString::number(after.identities - before.identities)));
    fixture.DropFirstEditor();

    before = WorkingFolders::Counted();
    fixture.app.Event_Opening();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.app.LeftWorkScanRunning(), 300000);
    after = WorkingFolders::Counted();
    QCOMPARE(fixture.app.launchDocuments.size(), kOthers);
    QCOMPARE(after.records - before.records, folders);
    QVERIFY2(after.identities - before.identities <= 2 * folders,
             qPrintable(QString::number(after.identities - before.identities)));
  }

  // A project opened while the look for left work at start still runs (one given on the command
  // line) waits for it: that look holds the folders it finds, and the gate would otherwise find
  // none, open the file fresh and leave the older work to be offered later, and recovered over
  // newer saves. The look is held here at a folder after the left work's, until the test lets it
  // go on.
  void openWaitsForTheLookAtStart() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    const QString left = GalaLeftWork(file);
    QVERIFY(!left.isEmpty());
    // Working folders have names of six letters and digits: this one is looked at last.
    const QString stuck = WorkingFolders::Root() + "/zzzzzzz";
    QVERIFY(QDir().mkpath(stuck));
    QSemaphore reached;
    QSemaphore goOn;
    std::atomic<bool> held{false};
    WorkingFolders::BeforeEachFolder() = [&](const QString& folder) {
      if (folder != stuck || held.exchange(true)) return;
      reached.release();
      goOn.acquire();
    };
    const auto letGo = qScopeGuard([&] {
      goOn.release();
      WorkingFolders::Workers().waitForDone();
      WorkingFolders::BeforeEachFolder() = nullptr;
    });
    fixture.app.Event_Opening();
    QVERIFY(reached.tryAcquire(1, 20000));
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    // Nothing is opened, nor asked, while the look runs: what the invocation posted has run, and
    // the opening still waits for the look.
    QVERIFY(EventLoopWait::Turn());
    QVERIFY(fixture.app.OpeningShows());
    QVERIFY(fixture.editors.isEmpty());
    QVERIFY(fixture.presenter.shown.isEmpty());
    goOn.release();
    QTRY_COMPARE(fixture.presenter.messages(), QStringList({"\"Gala.vs2\" has changes that were not saved."}));
    QVERIFY(fixture.presenter.shown.constFirst().explanation.contains("\"" + left + "\""));
    // Cancelled: nothing opens, and the work stays as it was.
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QVERIFY(fixture.editors.isEmpty());
    QCOMPARE(ReadFileBytes(left + "/notes.txt"), QByteArray("applied"));
    WorkingFolders::Remove(left);
  }

  // Work held by a program that still runs (this one) is not offered: the project opens from its
  // file in a folder of its own.
  void heldWorkIsNotOffered() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    const QString held = WorkingFolders::Make(file);
    QVERIFY(WorkingFolders::Record(held, file, QDateTime::currentDateTimeUtc().addSecs(-60)));
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    QVERIFY(fixture.presenter.shown.isEmpty());
    QVERIFY(fixture.editors.constFirst().showPath != held);
    WorkingFolders::Remove(fixture.editors.constFirst().showPath);
    WorkingFolders::Remove(held);
    delete fixture.editors.constFirst().window;
  }

  // A project another running program has open is not opened here too (each would pack over the
  // other's saves): the user is told where it is, and nothing is unpacked or offered.
  void projectOpenInAnotherProgramIsRefused() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    const QString theirs = WorkingFolders::Make(file);
    WorkingFolders::Release(theirs);
    QLockFile other(QFileInfo(theirs).path() + "/in-use.lock");
    QVERIFY(other.tryLock(0));
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QTRY_COMPARE(fixture.presenter.messages(), QStringList({"\"Gala.vs2\" is open in another Vestro Studio."}));
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QVERIFY(fixture.editors.isEmpty());
    QCOMPARE(QDir(WorkingFolders::Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    // Closed there, it opens here.
    other.unlock();
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    fixture.DropFirstEditor();
  }

  // A project whose claim cannot be taken is not opened for editing (another Vestro Studio could
  // open it too, unseen): the user is told why, and nothing is unpacked. Once the claim can be
  // taken, it opens.
  void projectThatCannotBeClaimedIsNotOpened() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    const QString claim = LeftFolders::ClaimFileOf(file);
    QVERIFY(!claim.isEmpty());
    QVERIFY(QDir().mkdir(claim));
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QTRY_COMPARE(fixture.presenter.messages(), QStringList({"Could not open the project archive \"" + file + "\"."}));
    const QString explanation = fixture.presenter.shown.constFirst().explanation;
    QVERIFY2(explanation.contains("could not be claimed for this Vestro Studio alone") &&
                 explanation.contains(QString::fromLocal8Bit(std::strerror(EISDIR))),
             qPrintable(explanation));
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QVERIFY(fixture.editors.isEmpty());
    QCOMPARE(QDir(WorkingFolders::Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(claim).fileName()});
    QVERIFY(QDir().rmdir(claim));
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    fixture.DropFirstEditor();
  }

  // Another Vestro Studio that opens the project after this one looked for its left work, before
  // this one unpacks it, keeps it: it is not opened here too, the user told where it is open; no
  // folder of it is left here. Closed there, it opens here. The unpack here waits behind other
  // work on its pool while the other opens it.
  void projectOpenedElsewhereBeforeItsUnpackIsRefused() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    HeldPool workers(WorkingFolders::Workers());
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    // Behind the look for left work, before the unpack: its progress is made as it is started.
    workers.Hold();
    QVERIFY(EventLoopWait::Until([] {
      const QWidgetList tops = QApplication::topLevelWidgets();
      return std::any_of(tops.cbegin(), tops.cend(), [](QWidget* top) { return qobject_cast<QProgressDialog*>(top); });
    }));
    std::optional<WorkingFoldersPeer> other(file);
    QCOMPARE(other->Outcome(), QStringLiteral("opened"));
    workers.Release();
    QTRY_COMPARE(fixture.presenter.messages(), QStringList{"\"Gala.vs2\" is open in another Vestro Studio."});
    QCOMPARE(fixture.presenter.explanations(),
             QStringList{"Switch to that Vestro Studio, or close the project there and open it again here."});
    QTRY_VERIFY(!fixture.app.OpeningShows());
    QVERIFY(fixture.editors.isEmpty());
    // Only the other program's folder is there.
    QCOMPARE(QDir(WorkingFolders::Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    other.reset();
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    fixture.DropFirstEditor();
  }

  // An open that takes a while shows its progress with Cancel; Cancel opens nothing, leaves
  // nothing behind, and the project can be asked for again at once. The unpack waits here as
  // behind other work on its pool.
  void openShowsProgressAndCancels() {
    ScopedDataHome data;
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = PackedDemoProject(work, "Gala.vs2");
    QVERIFY(!file.isEmpty());
    HeldPool workers(WorkingFolders::Workers());
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    // Behind the look for left work, before the unpack.
    workers.Hold();
    const auto progress = [] () -> QProgressDialog* {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QProgressDialog*>(top); shown && shown->isVisible()) return shown;
      return nullptr;
    };
    // Not at once: most opens are over before it would show. It is made as the unpack starts,
    // with the delay every such window has (the delay itself is the progress window's own).
    QProgressDialog* waiting = nullptr;
    QVERIFY(EventLoopWait::Until([&] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* made = qobject_cast<QProgressDialog*>(top)) waiting = made;
      return waiting != nullptr;
    }));
    QCOMPARE(waiting->minimumDuration(), DelayedProgress::kDelayMs);
    QVERIFY(EventLoopWait::Until([&] { return progress() != nullptr; }, 5000));
    QCOMPARE(progress()->labelText(), QString("Opening Gala.vs2\u2026"));
    QPushButton* cancel = progress()->findChild<QPushButton*>();
    QVERIFY(cancel && cancel->text() == "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!progress());
    // Nothing of the open waits: another request is taken at once.
    fixture.app.InvokeEditorWindow(project.get(), file);
    workers.Release();
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }));
    // Its folder, and beside it the project's claim.
    QVERIFY(EventLoopWait::Until(
        [] { return QDir(WorkingFolders::Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() == 1; }));
    QVERIFY(fixture.presenter.shown.isEmpty());
    WorkingFolders::Remove(fixture.editors.constFirst().showPath);
    QVERIFY(QDir(WorkingFolders::Root()).isEmpty());
    delete fixture.editors.constFirst().window;
  }

  // A project file the unpack refuses tells why, beside which file could not be opened.
  void refusedProjectFileSaysWhy_data() {
    using namespace HostileArchives;
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("too deep") << Container(TarEntry(QByteArray("d/").repeated(40) + "show.cfg", '0', "x") + TarEnd())
                              << QString::fromLatin1("Entry \"" + QByteArray("d/").repeated(40) +
                                                     "show.cfg\" lies more than 32 folders deep.");
    const QByteArray compressed = Bzip2(TarEntry("show.cfg", '0', QByteArray(300000, 's')) + TarEnd());
    QTest::newRow("compressed data cut short") << Container(compressed.left(compressed.size() / 2))
                                               << "The archive is damaged: the compressed data ends early.";
    QTest::newRow("no tar archive") << Container("\x1f\x8b\x08 compressed otherwise")
                                    << R"("Broken.vs2" is not a tar archive, plain or compressed with bzip2.)";
  }
  void refusedProjectFileSaysWhy() {
    QFETCH(QByteArray, content);
    QFETCH(QString, explanation);
    GateFixture fixture;
    QTemporaryDir work;
    const QString file = work.filePath("Broken.vs2");
    QFile broken(file);
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write(content) == content.size());
    broken.close();
    std::unique_ptr<Vestro> project = Project(file);
    fixture.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return fixture.presenter.shown.size() == 1; }));
    QCOMPARE(fixture.presenter.messages(), QStringList({"Could not open the project archive \"" + file + "\"."}));
    QCOMPARE(fixture.presenter.explanations(), QStringList({explanation}));
    QVERIFY(fixture.editors.isEmpty());
  }

  // A show whose configuration cannot be read for another reason than a login says so.
  void missingConfigurationIsReported() {
    GateFixture fixture;
    QTemporaryDir work;
    std::unique_ptr<Vestro> project = Project(work.path());
    fixture.app.InvokeEditorWindow(project.get(), work.path() + "/");
    QVERIFY(EventLoopWait::Until([&] { return !fixture.presenter.shown.isEmpty(); }));
    QCOMPARE(fixture.presenter.messages(), QStringList({"The show could not be opened."}));
    // Why, in words; a failure shown as one.
    QCOMPARE(fixture.presenter.shown.constFirst().explanation,
             QString("Its configuration file \"show.cfg\" could not be read: HTTP status 404 (Not Found)."));
    QCOMPARE(fixture.presenter.shown.constFirst().icon, MessageDialog::Icon::Caution);
    QVERIFY(fixture.editors.isEmpty());
  }

  // A refused login opens the password prompt (discovery paused meanwhile); the password typed
  // there opens the show.
  void refusedLoginAsksForThePassword() {
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Gala/show.cfg", kShowConfig));
    GateFixture fixture;
    std::unique_ptr<Vestro> vestro = Controller(apache.address());
    vestro->deviceName = "Stage";
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    QVERIFY(EventLoopWait::Until([] { return OpenPrompt() != nullptr; }, 20000));
    QPointer<PasswordWindow> prompt = OpenPrompt();
    QCOMPARE(fixture.app.timerSemaphore, qint64(1));
    QCOMPARE(prompt->TitleLabel->text(), "Password for Stage (" + apache.address() + "):");
    QVERIFY(!prompt->OKButton->isEnabled());
    // A wrong password is refused again, and the next prompt says so.
    QTest::keyClicks(prompt->PasswordField, "wrong");
    prompt->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return !prompt && OpenPrompt(); }, 20000));
    prompt = OpenPrompt();
    // It keeps the line that names the controller, with the refusal beneath it.
    QCOMPARE(prompt->TitleLabel->text(), "Password for Stage (" + apache.address() + "):");
    QVERIFY(prompt->RefusalLabel->isVisible());
    QCOMPARE(prompt->RefusalLabel->text(), QString("Password rejected. Please try again."));
    QCOMPARE(fixture.app.timerSemaphore, qint64(1));
    QTest::keyClicks(prompt->PasswordField, apache.password());
    prompt->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return fixture.editors.size() == 1; }, 20000));
    QCOMPARE(fixture.app.timerSemaphore, qint64(0));
    QCOMPARE(vestro->httpAuthCache, PasswordWindow::Credential(VSWebDAVSocket::DefaultUserName(), apache.password()));
    QVERIFY(fixture.editors.constFirst().configLoaded);
    delete fixture.editors.constFirst().window;
  }

  // The SD-card dialogs act on the controller itself: a reboot, or the card switched to read-write.
  void sdCardDialogsReachTheController() {
    ControllerPeer peer;
    QVERIFY(peer.Start());
    GateFixture fixture;
    std::unique_ptr<Vestro> vestro = Controller(QString(), "V-200");
    vestro->model = 8200;
    vestro->isRemote = true;
    vestro->setIPAddress(peer.Address());
    QVERIFY(peer.WaitFor("OPEN", 10000));
    QVERIFY(peer.Command("push STAT 1 3"));
    QVERIFY(EventLoopWait::Until([&] { return vestro->sdCardStatus() == 3; }));
    vestro->onlineState = Device::kStateNoLiveChannel;  // the card is told of before the wait
    fixture.presenter.answers = {Button::Action};
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    QCOMPARE(fixture.presenter.messages(), QStringList({"There is no SD Card in this Vestro."}));
    QVERIFY(peer.WaitFor("EXE usr=-1 cmd=reboot"));
    QVERIFY(peer.Command("push STAT 1 2"));
    QVERIFY(EventLoopWait::Until([&] { return vestro->sdCardStatus() == 2; }));
    fixture.presenter.answers = {Button::Action};
    fixture.app.InvokeEditorWindow(vestro.get(), "shows/Gala/");
    QCOMPARE(fixture.presenter.messages().constLast(), QString("The SD Card in this Vestro is \"read-only\"."));
    QVERIFY(peer.WaitFor("SET dst=sdcard&mode=1"));
    QVERIFY(WaitWindows().isEmpty());
  }
};

VS_TEST(OpenGateTest)
#include "OpenGate_test.moc"
