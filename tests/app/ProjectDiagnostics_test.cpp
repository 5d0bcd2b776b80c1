// The support commands that unpack a project data file into a folder and pack a show folder into
// one: the names, the edit marker, the warnings and the questions before anything is replaced.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "App.h"
#include "AppTestSupport.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HeldPool.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "VSShowConfig.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"
#include "controller/Vestro.h"
#include "diagnostics/ProjectDiagnostics.h"

using namespace AppTest;
using Button = DialogPresenter::Button;

namespace {
QByteArray Marker(const QString& folder) {
  QFile file(folder + "/edit.tag");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the unpack command through to its end and answers whether it unpacked; nothing when the
// unpacking was over before the command returned (it ran on the interface thread) or never ended.
std::optional<bool> RunToEnd(void (*command)(std::function<void(bool)>)) {
  auto heard = std::make_shared<std::optional<bool>>();
  command([heard](bool done) { *heard = done; });
  if (heard->has_value()) return std::nullopt;
  if (!EventLoopWait::Until([&] { return heard->has_value(); }, 30000)) return std::nullopt;
  return *heard;
}
std::optional<bool> UnpackToEnd() { return RunToEnd(ProjectDiagnostics::UnpackToFolder); }
// The same for the pack command, which packs off the interface thread too.
std::optional<bool> CreateToEnd() { return RunToEnd(ProjectDiagnostics::CreateFromFolder); }

// The show "Gala" and, where packing it would go, an older file.
bool WriteShowAndOlderFile(const QTemporaryDir& work) {
  QFile old(work.filePath("Gala.vs2"));
  return WriteShow(work.filePath("Gala")) && old.open(QIODevice::WriteOnly) && old.write("older file") > 0;
}

// The progress window shown over no window, if any.
QProgressDialog* ShownProgress() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<QProgressDialog*>(top); shown && shown->isVisible()) return shown;
  return nullptr;
}

// Everything in the folder, hidden entries too.
QStringList EntriesOf(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// An application whose editor windows are bare windows, listed in `editors` as they open.
struct EditorsFixture {
  EditorsFixture() : app(Services()) {}
  App::Services Services() {
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    services.makeEditorWindow = [this](Vestro*, const QString&, VSShowConfig* config) {
      auto* window = new QWidget;
      window->setAttribute(Qt::WA_DeleteOnClose);
      config->setParent(window);
      editors.append(window);
      return window;
    };
    return services;
  }
  ScopedPreferences preferences;
  QList<QPointer<QWidget>> editors;
  App app;
};
}  // namespace

class ProjectDiagnosticsTest : public QObject {
  Q_OBJECT

 private slots:
  void names_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("unpackFolder");
    QTest::addColumn<QString>("createdFile");
    QTest::newRow("file") << "/s/Gala.vs2"
                          << "/s/Gala (Unpacked)"
                          << "/s/Gala.vs2.vs2";
    QTest::newRow("folder") << "/s/Gala (Unpacked)"
                            << "/s/Gala (Unpacked) (Unpacked)"
                            << "/s/Gala (Unpacked).vs2";
    QTest::newRow("folder with slash") << "/s/Gala (Unpacked)/"
                                       << "/s/Gala (Unpacked)/ (Unpacked)"
                                       << "/s/Gala (Unpacked).vs2";
  }
  void names() {
    QFETCH(QString, input);
    QTEST(ProjectDiagnostics::UnpackFolderPath(input), "unpackFolder");
    QTEST(ProjectDiagnostics::CreatedFilePath(input), "createdFile");
  }

  // Unpack, pack again, unpack again: the marker gains a record each time, comma separated.
  void roundTripKeepsTheMarker() {
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    QTemporaryDir work;
    WriteShow(work.filePath("Gala"));
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Gala"), work.filePath("Gala.vs2")));

    presenter.answers = {Button::Alternate};
    chooser.answers = {work.filePath("Gala.vs2")};
    QVERIFY(UnpackToEnd() == true);
    const QString unpacked = work.filePath("Gala (Unpacked)");
    QVERIFY(QFileInfo(unpacked + "/show.cfg").isFile());
    const QByteArray first = Marker(unpacked);
    QVERIFY(!first.isEmpty());
    QVERIFY(!first.contains(','));
    QVERIFY(!QByteArray::fromBase64(first).isEmpty());
    QCOMPARE(chooser.requests.constFirst().title, QString("Choose a Vestro 2 Show File"));
    QCOMPARE(presenter.shown.constFirst().actionCaption, QString("Cancel"));
    QCOMPARE(presenter.shown.constFirst().alternateCaption, QString("Continue"));
    // Success says nothing more: the warning was the only message.
    QCOMPARE(presenter.messages(), QStringList({"You are about to unpack a .vs2 file into its raw components."}));

    presenter.answers = {Button::Alternate};
    chooser.answers = {unpacked + "/"};
    QVERIFY(CreateToEnd() == true);
    QVERIFY(QFileInfo(work.filePath("Gala (Unpacked).vs2")).isFile());
    QCOMPARE(presenter.messages().constLast(),
             "You are about to create a .vs2 file from a folder containing raw components.");

    presenter.answers = {Button::Alternate};
    chooser.answers = {work.filePath("Gala (Unpacked).vs2")};
    QVERIFY(UnpackToEnd() == true);
    const QList<QByteArray> records = Marker(work.filePath("Gala (Unpacked) (Unpacked)")).split(',');
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0), first);
  }

  // Return (the default button, "Cancel") ends the command before any other dialog.
  void cancelledWarningDoesNothing() {
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    presenter.answers = {Button::Action, Button::Action};
    ProjectDiagnostics::UnpackToFolder();
    ProjectDiagnostics::CreateFromFolder();
    QCOMPARE(presenter.shown.size(), 2);
    QVERIFY(chooser.requests.isEmpty());
  }

  // Something already there is replaced only after a question.
  void asksBeforeReplacing() {
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    QTemporaryDir work;
    QVERIFY(WriteShowAndOlderFile(work));
    presenter.answers = {Button::Alternate, Button::Cancel};
    chooser.answers = {work.filePath("Gala")};
    ProjectDiagnostics::CreateFromFolder();
    QVERIFY(EventLoopWait::Until([&] { return presenter.shown.size() == 2; }, 5000));
    QCOMPARE(presenter.shown.at(1).message, "The file \"" + work.filePath("Gala.vs2") + "\" already exists.");
    QFile kept(work.filePath("Gala.vs2"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("older file"));
    kept.close();
    presenter.answers = {Button::Alternate, Button::Action};
    chooser.answers = {work.filePath("Gala")};
    QVERIFY(CreateToEnd() == true);
    QVERIFY(QFileInfo(work.filePath("Gala.vs2")).size() > 100);

    // Unpacking into a folder that holds files asks too.
    QVERIFY(QDir().mkpath(work.filePath("Gala (Unpacked)")));
    QFile mine(work.filePath("Gala (Unpacked)/mine.txt"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.close();
    presenter.shown.clear();
    presenter.answers = {Button::Alternate, Button::Cancel};
    chooser.answers = {work.filePath("Gala.vs2")};
    ProjectDiagnostics::UnpackToFolder();
    QCOMPARE(presenter.shown.size(), 2);
    QVERIFY(QFileInfo::exists(work.filePath("Gala (Unpacked)/mine.txt")));
  }

  // A show packs off the interface thread: the command returns at once, and a pack that takes more
  // than a moment shows its progress with Cancel. Cancel ends the window at once and leaves the
  // file that was there as it was; the next pack replaces it. The workers are held here as a slow
  // disk would hold them.
  void createShowsProgressAndCancels() {
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    QTemporaryDir work;
    QVERIFY(WriteShowAndOlderFile(work));
    HeldPool workers(ProjectDiagnostics::Workers());
    workers.Hold();
    presenter.answers = {Button::Alternate, Button::Action};
    chooser.answers = {work.filePath("Gala")};
    std::optional<bool> heard;
    ProjectDiagnostics::CreateFromFolder([&heard](bool created) { heard = created; });
    QVERIFY(!heard);
    // Not at once: most packs are over before it would show.
    QVERIFY(!ShownProgress());
    QVERIFY(EventLoopWait::Until([] { return ShownProgress() != nullptr; }, 5000));
    QCOMPARE(ShownProgress()->labelText(), QString("Creating Gala.vs2\u2026"));
    for (const bool dark : {false, true}) {
      DesktopAppearance::ScopedAppearance appearance(dark);
      QCoreApplication::processEvents();
      QVERIFY(ShownProgress()->grab().save(TestSupport::OutputDir() +
                                           QStringLiteral("/diagnostics-create-%1.png").arg(dark ? "dark" : "light")));
    }
    auto* cancel = ShownProgress()->findChild<QPushButton*>();
    QVERIFY(cancel && cancel->text() == "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!ShownProgress());
    QCOMPARE(heard, std::optional<bool>(false));
    workers.Release();
    ProjectDiagnostics::Workers().waitForDone();
    QCoreApplication::processEvents();
    QFile kept(work.filePath("Gala.vs2"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("older file"));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"Gala", "Gala.vs2"}));
    // Nothing more was said.
    QCOMPARE(presenter.shown.size(), 2);

    presenter.answers = {Button::Alternate, Button::Action};
    chooser.answers = {work.filePath("Gala")};
    QVERIFY(CreateToEnd() == true);
    chooser.answers = {work.filePath("Gala.vs2")};
    presenter.answers = {Button::Alternate};
    QVERIFY(UnpackToEnd() == true);
    QVERIFY(QFileInfo(work.filePath("Gala (Unpacked)/show.cfg")).isFile());
    QCOMPARE(presenter.shown.size(), 5);
  }

  // An unpack replaces the folder that is there only once it is whole: a failed or a cancelled
  // one leaves it as it was, and nothing else beside it.
  void unpackReplacesAFolderOnlyWhenWhole_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("unpacked") << "unpacked";
    QTest::newRow("failed") << "failed";
    QTest::newRow("cancelled") << "cancelled";
  }
  void unpackReplacesAFolderOnlyWhenWhole() {
    QFETCH(QString, ending);
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Gala")));
    if (ending == "failed") {
      QFile junk(work.filePath("Gala.vs2"));
      QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("junk") > 0);
    } else {
      QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Gala"), work.filePath("Gala.vs2")));
    }
    const QString folder = work.filePath("Gala (Unpacked)");
    QVERIFY(QDir().mkpath(folder + "/notes"));
    QFile mine(folder + "/notes/mine.txt");
    QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
    mine.close();
    presenter.answers = {Button::Alternate, Button::Action};
    chooser.answers = {work.filePath("Gala.vs2")};
    if (ending == "cancelled") {
      HeldPool workers(ProjectDiagnostics::Workers());
      workers.Hold();
      std::optional<bool> heard;
      ProjectDiagnostics::UnpackToFolder([&heard](bool unpacked) { heard = unpacked; });
      QVERIFY(EventLoopWait::Until([] { return ShownProgress() != nullptr; }, 5000));
      QCOMPARE(ShownProgress()->labelText(), QString("Unpacking Gala.vs2\u2026"));
      auto* cancel = ShownProgress()->findChild<QPushButton*>();
      QVERIFY(cancel && cancel->text() == "Cancel");
      QTest::mouseClick(cancel, Qt::LeftButton);
      QVERIFY(!ShownProgress());
      QCOMPARE(heard, std::optional<bool>(false));
      workers.Release();
      ProjectDiagnostics::Workers().waitForDone();
      QCoreApplication::processEvents();
    } else {
      QCOMPARE(UnpackToEnd(), std::optional<bool>(ending == "unpacked"));
    }
    QCOMPARE(presenter.shown.at(1).message, "The folder \"" + folder + "\" already exists.");
    QCOMPARE(EntriesOf(work.path()), QStringList({"Gala", "Gala (Unpacked)", "Gala.vs2"}));
    if (ending == "unpacked") {
      QVERIFY(QFileInfo(folder + "/show.cfg").isFile());
      QVERIFY(!Marker(folder).isEmpty());
      QVERIFY(!QFileInfo::exists(folder + "/notes"));
      QCOMPARE(presenter.shown.size(), 2);
      return;
    }
    QCOMPARE(EntriesOf(folder), QStringList({"notes"}));
    QCOMPARE(EntriesOf(folder + "/notes"), QStringList({"mine.txt"}));
    QCOMPARE(presenter.shown.size(), ending == "failed" ? 3 : 2);
  }

  // A file an editor window has open is packed into by that window alone: Create refuses it,
  // saying so, and leaves it as it was.
  void createRefusesAFileOpenInAWindow() {
    EditorsFixture editors;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Gala")));
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Gala"), work.filePath("Gala.vs2")));
    const QByteArray before = [&] {
      QFile file(work.filePath("Gala.vs2"));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto project = std::make_unique<Vestro>();
    project->setIsRealDevice(false);
    project->localFile = work.filePath("Gala.vs2");
    editors.app.InvokeEditorWindow(project.get(), work.filePath("Gala.vs2"));
    QVERIFY(EventLoopWait::Until([&] { return editors.editors.size() == 1; }, 10000));
    presenter.answers = {Button::Alternate, Button::Action};
    chooser.answers = {work.filePath("Gala")};
    std::optional<bool> heard;
    ProjectDiagnostics::CreateFromFolder([&heard](bool created) { heard = created; });
    QVERIFY(EventLoopWait::Until([&] { return presenter.shown.size() == 2; }, 5000));
    QCOMPARE(presenter.messages().constLast(), QString("\"Gala.vs2\" is open in an editor window."));
    QCOMPARE(presenter.explanations().constLast(), QString("Close its window first, then create it again."));
    QCOMPARE(presenter.shown.size(), 2);
    QVERIFY(!heard);
    QFile file(work.filePath("Gala.vs2"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    delete editors.editors.constFirst().data();
  }

  // Whether another Vestro Studio has the file open is looked for on the working folders' pool,
  // as thousands of them or a slow disk may take long: held there, the interface goes on and a
  // second Create starts nothing; once the answer comes the pack goes on, or is refused when
  // another program holds the file.
  void createLooksForAnotherProgramOffTheInterfaceThread() {
    ScopedDataHome data;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    QTemporaryDir work;
    QVERIFY(WriteShowAndOlderFile(work));
    const QString file = work.filePath("Gala.vs2");
    const auto contents = [&file] {
      QFile packed(file);
      return packed.open(QIODevice::ReadOnly) ? packed.readAll() : QByteArray();
    };
    const auto eventsRun = [] {
      bool ticked = false;
      QTimer::singleShot(0, QCoreApplication::instance(), [&ticked] { ticked = true; });
      return EventLoopWait::Until([&] { return ticked; }, 5000);
    };
    std::optional<bool> heard;
    {
      HeldPool workers(WorkingFolders::Workers());
      workers.Hold();
      presenter.answers = {Button::Alternate, Button::Action};
      chooser.answers = {work.filePath("Gala")};
      ProjectDiagnostics::CreateFromFolder([&heard](bool created) { heard = created; });
      ProjectDiagnostics::CreateFromFolder([&heard](bool) { heard = false; });
      QVERIFY(eventsRun());
      // Only the first one's warning, and nothing asked about the file yet.
      QCOMPARE(presenter.shown.size(), 1);
      QCOMPARE(chooser.requests.size(), 1);
      QVERIFY(!heard);
      workers.Release();
      QVERIFY(EventLoopWait::Until([&] { return heard.has_value(); }, 30000));
    }
    QCOMPARE(heard, std::optional<bool>(true));
    QCOMPARE(presenter.messages().constLast(), "The file \"" + file + "\" already exists.");
    QCOMPARE(presenter.shown.size(), 2);
    const QByteArray packed = contents();
    QVERIFY(packed.startsWith("Vestro 2 Data File"));

    // Open in another Vestro Studio (a working folder of it that another program's lock holds).
    const QString theirs = WorkingFolders::Make(file);
    WorkingFolders::Release(theirs);
    QLockFile lock(QFileInfo(theirs).path() + "/in-use.lock");
    QVERIFY(lock.tryLock(0));
    heard.reset();
    {
      HeldPool workers(WorkingFolders::Workers());
      workers.Hold();
      presenter.answers = {Button::Alternate, Button::Action};
      chooser.answers = {work.filePath("Gala")};
      ProjectDiagnostics::CreateFromFolder([&heard](bool created) { heard = created; });
      QVERIFY(eventsRun());
      QCOMPARE(presenter.shown.size(), 3);
      workers.Release();
      QVERIFY(EventLoopWait::Until([&] { return presenter.shown.size() == 4; }, 5000));
    }
    QCOMPARE(presenter.messages().constLast(), QString("\"Gala.vs2\" is open in another Vestro Studio."));
    QCOMPARE(presenter.explanations().constLast(), QString("Close it there first, then create it again."));
    QVERIFY(!heard);
    QCOMPARE(contents(), packed);
    lock.unlock();
    WorkingFolders::Remove(theirs);
  }

  void failuresAreReported() {
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    ScriptedChooser chooser;
    QTemporaryDir work;
    QVERIFY(QDir().mkpath(work.filePath("Empty")));
    presenter.answers = {Button::Alternate};
    chooser.answers = {work.filePath("Empty")};
    ProjectDiagnostics::CreateFromFolder();
    QCOMPARE(presenter.messages().constLast(),
             "The chosen folder \"" + work.filePath("Empty") + "\" does not appear to be a valid Vestro show.");
    QFile junk(work.filePath("Junk.vs2"));
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("junk") > 0);
    junk.close();
    presenter.answers = {Button::Alternate};
    chooser.answers = {work.filePath("Junk.vs2")};
    const qsizetype before = presenter.shown.size();
    QVERIFY(UnpackToEnd() == false);
    // Told once: which file, and that its format is not known.
    QCOMPARE(presenter.messages().mid(before),
             QStringList({"You are about to unpack a .vs2 file into its raw components.",
                          "Could not open the project archive \"" + work.filePath("Junk.vs2") + "\"."}));
    QCOMPARE(presenter.explanations().constLast(),
             "The format of this Vestro file is not recognized.  It cannot be opened. Nothing was unpacked.");
    QVERIFY(!QFileInfo::exists(work.filePath("Junk (Unpacked)")));

    // A file where the folder would go: said in a message, not the crash reporter.
    WriteShow(work.filePath("Gala"));
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Gala"), work.filePath("Gala.vs2")));
    QFile inTheWay(work.filePath("Gala (Unpacked)"));
    QVERIFY(inTheWay.open(QIODevice::WriteOnly) && inTheWay.write("mine") > 0);
    inTheWay.close();
    presenter.answers = {Button::Alternate};
    chooser.answers = {work.filePath("Gala.vs2")};
    ProjectDiagnostics::UnpackToFolder();
    QCOMPARE(presenter.messages().constLast(),
             "Could not create the folder \"" + work.filePath("Gala (Unpacked)") + "\".");
    QCOMPARE(presenter.shown.constLast().icon, MessageDialog::Icon::Stop);
    QVERIFY(QFileInfo(work.filePath("Gala (Unpacked)")).isFile());
  }
};

VS_TEST(ProjectDiagnosticsTest)
#include "ProjectDiagnostics_test.moc"
