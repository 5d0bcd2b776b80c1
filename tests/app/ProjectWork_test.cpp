// A project's work and its file, in the real show editor window opened through the navigator and
// the gate: what happens between a change applied and the window's leave (the project renamed in
// the navigator, a newer file put in the file's place, the file or its folder gone, Quit Anyway as
// a pack ends), for a project opened fresh and one recovered. The file is never replaced unasked
// once it changed, the work ends in the file the navigator lists or stays offered, and no message
// says what is not so. The messages this brings, pictured light and dark.
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "App.h"
#include "AppTestSupport.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HeldPool.h"
#include "MainThreadPresenter.h"
#include "MessageBoxPresenter.h"
#include "OfferedWork.h"
#include "RecordingPresenter.h"
#include "ScriptedChooser.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "VestroProjectArchiver.h"
#include "WorkingFolders.h"
#include "devicelist/VSProjectListBox.h"
#include "editor/ShowEditorWindow.h"
#include "navigator/NavigatorWindow.h"

using namespace AppTest;
using Button = DialogPresenter::Button;

namespace {
// An application object as the program makes it (real navigator, gate and editor windows), with
// no discovery and no internet test; messages answered from a list, Cancel once it has run out.
struct ProjectWorkFixture {
  ProjectWorkFixture() : app(Services()) { navigator = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow()); }
  ~ProjectWorkFixture() {
    // A window given up by Quit Anyway is still there; freeing one may free others with it.
    QList<QPointer<ShowEditorWindow>> editors;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* editor = qobject_cast<ShowEditorWindow*>(top)) editors << editor;
    for (const QPointer<ShowEditorWindow>& editor : std::as_const(editors)) delete editor.data();
  }
  static App::Services Services() {
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    return services;
  }
  // The one editor window open, once it is; none when it did not come.
  static ShowEditorWindow* Editor() {
    ShowEditorWindow* found = nullptr;
    (void)EventLoopWait::Until(
        [&] {
          for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<ShowEditorWindow*>(top); editor && editor->isVisible()) found = editor;
          return found != nullptr;
        },
        20000);
    return found;
  }
  ScopedDataHome data;
  ScopedPreferences preferences;
  RecordingPresenter presenter{Button::Cancel};
  MainThreadPresenter marshal{&presenter};
  ScopedInstall<DialogPresenter> marshalInstalled{&marshal};
  App app;
  NavigatorWindow* navigator = nullptr;
};

// What a project file holds: "note" (the change applied), "newer" (the show saved elsewhere),
// "as made" (neither), "none" (no file), "a folder" (a folder in its place).
QString ProjectWorkHolds(const QString& file) {
  if (!QFileInfo::exists(file)) return QStringLiteral("none");
  if (QFileInfo(file).isDir()) return QStringLiteral("a folder");
  QTemporaryDir into;
  if (!VestroProjectArchiver::UnpackProject(file, QFileInfo(into.path()))) return QStringLiteral("unreadable");
  QFile notes(into.filePath("notes.txt"));
  if (notes.open(QIODevice::ReadOnly) && notes.readAll() == "applied") return QStringLiteral("note");
  QFile config(into.filePath("show.cfg"));
  return config.open(QIODevice::ReadOnly) && config.readAll().contains("Newer") ? QStringLiteral("newer")
                                                                                : QStringLiteral("as made");
}

// Another show saved into `file` in its place, later (from another computer, a backup).
bool ProjectWorkPutNewer(const QTemporaryDir& work, const QString& file) {
  return WriteShow(work.filePath("Newer"), "name = \"Newer\";\n") &&
         VestroProjectArchiver::PackProject(work.filePath("Newer"), work.filePath("newer.vs2")) &&
         QFile::remove(file) && QFile::rename(work.filePath("newer.vs2"), file) && PutLater(file);
}
}  // namespace

class ProjectWorkTest : public QObject {
  Q_OBJECT

 private slots:
  // Rows: how the project opened; what happens between the applied change and the leave; the way
  // out (a save is followed by closing the window); the answers to the messages (after the
  // offer's Recover); then what the file holds, the messages shown after the offer, and whether
  // the work is still offered, with what became of its file.
  void workEndsInTheListedFileOrStaysOffered_data() {
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("offered");  // WorkingFolders::FileSince, or -1 when nothing is offered
    const QString renamedOpen = "\"Tour.vs2\" is open in an editor window.";
    const QString changedSince = "\"Tour.vs2\" has changed since this show was opened from it or saved into it.";
    const QString unable = "Unable to save changes to \"%1\".";
    const QString movedOrDeleted = "\"Tour.vs2\" was moved or deleted since this show was opened from it or saved into it.";
    const QList<Button> none;
    const int nothing = -1, changed = int(WorkingFolders::FileSince::Changed),
              gone = int(WorkingFolders::FileSince::Gone);
    QTest::newRow("fresh, renamed in the navigator, closed")
        << "fresh"
        << "renamed"
        << "close" << none << "note" << QStringList{renamedOpen} << nothing;
    QTest::newRow("fresh, renamed in the navigator, saved")
        << "fresh"
        << "renamed"
        << "save" << none << "note" << QStringList{renamedOpen} << nothing;
    QTest::newRow("fresh, a newer file, saved, kept")
        << "fresh"
        << "newer"
        << "save" << QList<Button>{Button::Cancel} << "newer" << QStringList{changedSince, unable} << changed;
    QTest::newRow("fresh, a newer file, saved, replaced")
        << "fresh"
        << "newer"
        << "save" << QList<Button>{Button::Action} << "note" << QStringList{changedSince} << nothing;
    QTest::newRow("fresh, a newer file, closed") << "fresh"
                                                 << "newer"
                                                 << "close" << none << "newer" << QStringList{unable} << changed;
    QTest::newRow("fresh, the file gone, saved anew")
        << "fresh"
        << "file gone"
        << "save" << QList<Button>{Button::Action} << "note" << QStringList{movedOrDeleted} << nothing;
    QTest::newRow("fresh, the file's folder gone, saved anew")
        << "fresh"
        << "folder gone"
        << "save" << QList<Button>{Button::Action} << "none" << QStringList{movedOrDeleted, unable, unable} << gone;
    QTest::newRow("fresh, a folder in the file's place, saved")
        << "fresh"
        << "folder in its place"
        << "save" << none << "a folder" << QStringList{unable, unable} << gone;
    QTest::newRow("fresh, its disk read-only, saved")
        << "fresh"
        << "read-only"
        << "save" << none << "as made" << QStringList{unable, unable} << int(WorkingFolders::FileSince::Same);
    QTest::newRow("recovered, a newer file, saved, kept")
        << "recovered"
        << "newer"
        << "save" << QList<Button>{Button::Cancel} << "newer" << QStringList{changedSince, unable} << changed;
    QTest::newRow("recovered, a newer file, saved, replaced")
        << "recovered"
        << "newer"
        << "save" << QList<Button>{Button::Action} << "note" << QStringList{changedSince} << nothing;
    // The offer said saving writes the file anew: the save does so without asking again.
    QTest::newRow("recovered, the file gone, saved anew")
        << "recovered"
        << "file gone"
        << "save" << none << "note" << QStringList() << nothing;
    QTest::newRow("recovered, the file's folder gone, saved anew")
        << "recovered"
        << "folder gone"
        << "save" << QList<Button>{Button::Action} << "none" << QStringList{movedOrDeleted, unable, unable} << gone;
  }
  void workEndsInTheListedFileOrStaysOffered() {
    QFETCH(QString, opened);
    QFETCH(QString, between);
    QFETCH(QString, way);
    QFETCH(QList<Button>, answers);
    QFETCH(QString, holds);
    QFETCH(QStringList, messages);
    QFETCH(int, offered);
    ProjectWorkFixture fixture;
    QVERIFY(fixture.navigator);
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Tour")) && QDir().mkpath(work.filePath("shows")));
    // The project file on a disk of its own, to be made read-only.
    std::optional<SmallDisk> disk;
    if (between == "read-only") {
      disk.emplace(work.filePath("shows"));
      if (!disk->mounted()) QSKIP(qPrintable("no disk of the test's own: " + disk->errorText()));
    }
    const QString file = work.filePath("shows/Tour.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Tour"), file));
    for (QString& message : messages) message = message.arg(file);
    const bool recovered = opened == "recovered";
    const auto happen = [&] {
      if (between == "newer") return ProjectWorkPutNewer(work, file);
      if (between == "file gone") return QFile::remove(file);
      if (between == "folder gone") return QDir(work.filePath("shows")).removeRecursively();
      if (between == "folder in its place") return QFile::remove(file) && QDir().mkpath(file);
      if (between == "read-only") return disk->MakeReadOnly();
      return true;
    };
    if (recovered) {
      QVERIFY(!LeftWork(file, "applied").isEmpty());
      QVERIFY(happen());
      fixture.presenter.answers = QList<Button>{Button::Action} + answers;
    } else {
      fixture.presenter.answers = answers;
    }
    fixture.navigator->AddFolderItemToProjectList(QFileInfo(file), true);
    QPointer<ShowEditorWindow> window = ProjectWorkFixture::Editor();
    QVERIFY(window);
    const qsizetype offers = recovered ? 1 : 0;
    if (recovered) {
      // The offer says what became of the file.
      QCOMPARE(fixture.presenter.messages().value(0), QString("\"Tour.vs2\" has changes that were not saved."));
      const QString offer = fixture.presenter.shown.constFirst().explanation;
      const QString told = between == "newer"       ? "\"Tour.vs2\" has changed since they were made"
                           : between == "file gone" ? "saving them writes the file anew"
                                                    : "save them elsewhere with Save As";
      QVERIFY2(offer.contains(told), qPrintable(offer));
    } else {
      QVERIFY(window->RequestStoreFile("notes.txt", "applied", nullptr, QVariant()));
      QTRY_VERIFY(QFileInfo::exists(window->showPath + "/notes.txt") && window->isWindowModified());
      QVERIFY(happen());
    }
    QVERIFY(window->isWindowModified());
    if (between == "renamed") {
      fixture.navigator->DoRenameShow(fixture.navigator->ProjectList()->rowData(0)->device, "Tour.vs2", "Moved.vs2");
      QVERIFY(window->windowTitle().contains("Tour.vs2"));
    }
    if (way == "save") {
      QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
      window->SaveProject();
      QVERIFY(saved.size() == 1 || EventLoopWait::Signalled(saved, 20000));
      QCOMPARE(saved.constFirst().constFirst().toBool(), holds == "note");
      QCOMPARE(ProjectWorkHolds(file), holds);
      // What was not packed keeps the window changed.
      QCOMPARE(window->isWindowModified(), holds != "note");
      // Why nothing was written, and what is there now.
      const QString because = between == "folder gone"           ? "No file was written."
                              : between == "folder in its place" ? "A folder is where the file was"
                              : between == "read-only"           ? "\" takes no new files: Read-only file system."
                                                                 : QString();
      if (!because.isEmpty()) {
        const QString explanation = fixture.presenter.shown.constLast().explanation;
        QVERIFY2(explanation.contains(because) && (between == "read-only") == explanation.contains("left as it was"),
                 qPrintable(explanation));
      }
      // A file moved or deleted is asked about, unless the offer said what a save does: written
      // anew, saved elsewhere, or not.
      if ((between == "file gone" && !recovered) || between == "folder gone") {
        QVERIFY2(fixture.presenter.shown.size() > offers, "the save asked nothing");
        const MessageDialog& asked = fixture.presenter.shown.at(offers);
        QVERIFY(asked.alternateVisible && asked.alternateCaption == QStringLiteral("Save As\u2026") &&
                asked.cancelVisible);
      }
    }
    // Closed: what a save did not pack is not packed over the changed file either, and stays.
    window->CloseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
    QCOMPARE(ProjectWorkHolds(file), holds);
    QCOMPARE(fixture.presenter.messages().mid(offers), messages);
    if (between == "renamed") {
      QCOMPARE(fixture.navigator->ProjectList()->CellText(0, 0), QString("Tour.vs2"));
      QVERIFY(!QFileInfo::exists(work.filePath("shows/Moved.vs2")));
    }
    const QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(file);
    QCOMPARE(left.size(), offered < 0 ? 0 : 1);
    if (offered >= 0) {
      QCOMPARE(int(left.constFirst().file), offered);
      QVERIFY(left.constFirst().releasedHere);
      QCOMPARE(QFile(left.constFirst().showFolder + "/notes.txt").size(), qint64(7));
      WorkingFolders::Remove(left.constFirst().showFolder);
    }
  }

  // Quit Anyway while the close's pack runs, held at a chosen point: before its file is whole (the
  // pack stopped: the file keeps what it held and the work is offered at the next start), or once
  // its file has replaced the project file (said so before the answer), or between the question
  // and the answer (asked again, saying so). Every question says only what then happens.
  void quitAnywayStopsThePackOrSaysItReplacedTheFile_data() {
    QTest::addColumn<QString>("hold");    // where the pack is held: "before" its file is whole, "after"
    QTest::addColumn<QString>("asked");   // what happens while the first question is up
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QStringList>("said");  // words of each question, in order (empty: either)
    QTest::addColumn<QString>("holds");
    QTest::addColumn<bool>("offered");
    const QString keeps = "\"Tour.vs2\" keeps what it held before";
    const QString kept = "the changes already applied to \"Tour.vs2\" are kept in its working folder";
    const QString replaced = "\"Tour.vs2\" is already being replaced with the changes applied";
    QTest::newRow("while its file is written") << "before"
                                               << "nothing" << QList<Button>{Button::Alternate}
                                               << QStringList{keeps + "|" + kept} << "as made" << true;
    QTest::newRow("once its file replaced the project file")
        << "after"
        << "the file is replaced" << QList<Button>{Button::Cancel, Button::Alternate}
        << QStringList{QString(), replaced + "|!" + keeps + "|!" + kept} << "note" << false;
    QTest::newRow("its file replacing the project file as the question is up")
        << "before"
        << "the pack replaces the file" << QList<Button>{Button::Alternate, Button::Alternate}
        << QStringList{keeps, replaced + "|!" + keeps} << "note" << false;
  }
  void quitAnywayStopsThePackOrSaysItReplacedTheFile() {
    QFETCH(QString, hold);
    QFETCH(QString, asked);
    QFETCH(QList<Button>, answers);
    QFETCH(QStringList, said);
    QFETCH(QString, holds);
    QFETCH(bool, offered);
    ProjectWorkFixture fixture;
    QVERIFY(fixture.navigator);
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Tour")) && QDir().mkpath(work.filePath("shows")));
    const QString file = work.filePath("shows/Tour.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Tour"), file));
    fixture.navigator->AddFolderItemToProjectList(QFileInfo(file), true);
    QPointer<ShowEditorWindow> window = ProjectWorkFixture::Editor();
    QVERIFY(window);
    QVERIFY(window->RequestStoreFile("notes.txt", "applied", nullptr, QVariant()));
    QTRY_VERIFY(QFileInfo::exists(window->showPath + "/notes.txt") && window->isWindowModified());
    const QString workingFolder = window->showPath;

    // The close's real pack, held where the row says until the test lets it go.
    App::QuitNoticeMs() = 100;
    QSemaphore reached;
    QSemaphore letGo;
    QSemaphore returned;
    const ShowEditorWindow::PackFunction saved = ShowEditorWindow::PackJob();
    ShowEditorWindow::PackJob() = [&](const QString& folder, const QString& into,
                                      VestroProjectArchiver::PackProgress& progress, QString* refusal) {
      if (hold == "before") {
        reached.release();
        letGo.acquire();
      }
      const bool done = VestroProjectArchiver::PackProjectWithProgress(folder, into, progress, refusal);
      returned.release();
      if (hold == "after") {
        reached.release();
        letGo.acquire();
      }
      return done;
    };
    const auto restore = qScopeGuard([&] {
      letGo.release();
      WorkingFolders::Workers().waitForDone();
      ShowEditorWindow::PackJob() = saved;
      App::QuitNoticeMs() = 5000;
      fixture.presenter.during = nullptr;
    });
    fixture.presenter.answers = answers;
    fixture.presenter.during = [&] {
      if (fixture.presenter.shown.size() != 1) return;
      // The bounds are only guards: the pack is held, and reaches its point whatever the load.
      if (asked == "the file is replaced") QVERIFY(reached.tryAcquire(1, 60000));
      if (asked == "the pack replaces the file") {
        letGo.release();
        QVERIFY(returned.tryAcquire(1, 60000));
      }
    };
    bool quit = false;
    fixture.app.Quit([&quit] { quit = true; });
    QTRY_VERIFY_WITH_TIMEOUT(quit, 60000);
    QVERIFY(fixture.presenter.answers.isEmpty());
    // What each question said, and did not say.
    QCOMPARE(fixture.presenter.shown.size(), said.size());
    for (qsizetype i = 0; i < said.size(); ++i) {
      const QString explanation = fixture.presenter.shown.at(i).explanation;
      QCOMPARE(fixture.presenter.shown.at(i).message, QString("Still saving before quitting: \"Tour.vs2\"."));
      for (const QString& words : said.at(i).split(u'|', Qt::SkipEmptyParts))
        QVERIFY2(words.startsWith(u'!') ? !explanation.contains(words.mid(1)) : explanation.contains(words),
                 qPrintable(QString::number(i) + ": " + explanation));
    }
    // The pack goes on to its end, as it would with the program gone (its end drops the folder's
    // locks): a stopped pack replaces nothing.
    letGo.release(2);
    WorkingFolders::Workers().waitForDone();
    QCoreApplication::processEvents();
    WorkingFolders::Release(workingFolder);
    QCOMPARE(ProjectWorkHolds(file), holds);
    // The next start offers the work the file does not hold, and finds nothing else.
    const WorkingFolders::Look next = OfferedWork::Find();
    QVERIFY(next.unmatched.isEmpty());
    QCOMPARE(next.left.size(), offered ? 1 : 0);
    if (offered) {
      QCOMPARE(next.left.constFirst().file, WorkingFolders::FileSince::Same);
      QCOMPARE(QFile(next.left.constFirst().showFolder + "/notes.txt").size(), qint64(7));
      WorkingFolders::Remove(next.left.constFirst().showFolder);
    } else {
      QVERIFY(!QFileInfo::exists(workingFolder));
    }
  }

  // A save that finds the file moved or deleted, or changed, answered Save As…: the project goes
  // where the user chooses, the window edits that file from then on, and nothing is written at the
  // old place.
  void fileAskedAboutSavedElsewhere_data() {
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("left");  // what the old place holds after
    QTest::newRow("the file gone")
        << "file gone"
        << "\"Tour.vs2\" was moved or deleted since this show was opened from it or saved into it."
        << "none";
    QTest::newRow("a newer file") << "newer"
                                  << "\"Tour.vs2\" has changed since this show was opened from it or saved into it."
                                  << "newer";
  }
  void fileAskedAboutSavedElsewhere() {
    QFETCH(QString, between);
    QFETCH(QString, asked);
    QFETCH(QString, left);
    ProjectWorkFixture fixture;
    QVERIFY(fixture.navigator);
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Tour")) && QDir().mkpath(work.filePath("shows")));
    const QString file = work.filePath("shows/Tour.vs2");
    const QString elsewhere = QFileInfo(work.filePath("Elsewhere.vs2")).absoluteFilePath();
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Tour"), file));
    fixture.navigator->AddFolderItemToProjectList(QFileInfo(file), true);
    QPointer<ShowEditorWindow> window = ProjectWorkFixture::Editor();
    QVERIFY(window);
    QVERIFY(window->RequestStoreFile("notes.txt", "applied", nullptr, QVariant()));
    QTRY_VERIFY(QFileInfo::exists(window->showPath + "/notes.txt") && window->isWindowModified());
    QVERIFY(between == "newer" ? ProjectWorkPutNewer(work, file) : QFile::remove(file));
    fixture.presenter.answers = {Button::Alternate};
    ScriptedChooser chooser;
    chooser.answers.push_back(elsewhere);
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    window->SaveProject();
    QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 2, 20000);
    QCOMPARE(saved.at(0).at(0).toBool(), false);
    QCOMPARE(saved.at(1).at(0).toBool(), true);
    QCOMPARE(fixture.presenter.messages(), QStringList{asked});
    // The question offers what it says.
    const MessageDialog& question = fixture.presenter.shown.constFirst();
    QVERIFY2(question.explanation.contains(QStringLiteral("Save As\u2026")), qPrintable(question.explanation));
    QVERIFY(question.alternateVisible && question.alternateCaption == QStringLiteral("Save As\u2026"));
    QCOMPARE(window->bundlePath, elsewhere);
    QCOMPARE(ProjectWorkHolds(elsewhere), QStringLiteral("note"));
    QVERIFY(!window->isWindowModified());
    window->CloseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
    QCOMPARE(ProjectWorkHolds(file), left);
    QCOMPARE(ProjectWorkHolds(elsewhere), QStringLiteral("note"));
  }

  // The window is closed while a save waits to write, and the save then finds the file moved or
  // deleted: the question is answered as the user was told. Save As puts the project where the user
  // chooses and the close goes on after it; Cancel keeps the window open with its work. Neither
  // writes at the old place.
  void goneFileAskedWhileClosing_data() {
    QTest::addColumn<Button>("answer");
    QTest::newRow("save as") << Button::Alternate;
    QTest::newRow("cancel") << Button::Cancel;
  }
  void goneFileAskedWhileClosing() {
    QFETCH(Button, answer);
    ProjectWorkFixture fixture;
    QVERIFY(fixture.navigator);
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Tour")) && QDir().mkpath(work.filePath("shows")));
    const QString file = work.filePath("shows/Tour.vs2");
    const QString elsewhere = QFileInfo(work.filePath("Elsewhere.vs2")).absoluteFilePath();
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Tour"), file));
    fixture.navigator->AddFolderItemToProjectList(QFileInfo(file), true);
    QPointer<ShowEditorWindow> window = ProjectWorkFixture::Editor();
    QVERIFY(window);
    QVERIFY(window->RequestStoreFile("notes.txt", "applied", nullptr, QVariant()));
    QTRY_VERIFY(QFileInfo::exists(window->showPath + "/notes.txt") && window->isWindowModified());
    QVERIFY(QFile::remove(file));
    fixture.presenter.answers = {answer};
    ScriptedChooser chooser;
    chooser.answers.push_back(elsewhere);
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    {
      // The save's pack waits while the close is asked and has been heard.
      HeldPool held(WorkingFolders::Workers());
      held.Hold();
      window->SaveProject();
      QVERIFY(window->saving());
      window->CloseWindow();
      QTRY_VERIFY(!window->closing() || window->isHidden());
    }
    const QStringList movedOrDeleted{
        "\"Tour.vs2\" was moved or deleted since this show was opened from it or saved into it."};
    if (answer == Button::Alternate) {
      QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
      QCOMPARE(fixture.presenter.messages(), movedOrDeleted);
      QCOMPARE(chooser.requests.size(), 1);
      QCOMPARE(ProjectWorkHolds(elsewhere), QStringLiteral("note"));
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(!window || !window->saving(), 20000);
      QVERIFY(window);
      QCOMPARE(fixture.presenter.messages(), movedOrDeleted);
      QCOMPARE(cancelled.size(), 1);
      QVERIFY(window->isVisible() && !window->closing() && window->isWindowModified());
      QVERIFY(QFileInfo::exists(window->showPath + "/notes.txt"));
      QVERIFY(chooser.requests.isEmpty());
    }
    QVERIFY(!QFileInfo::exists(file));
  }

  // Work recovered from a working folder on a disk turned read-only (its folder takes no new
  // record, and cannot be removed) still saves into the file and closes, saying nothing untrue;
  // what stays of the folder is offered no more, since the file holds it all.
  void recoveredOnAReadOnlyDiskSavesAndCloses() {
    ProjectWorkFixture fixture;
    QTemporaryDir mountPoint;
    std::optional<SmallDisk> disk;
    if (const QString failed = DataHomeOnSmallDisk(disk, mountPoint.path()); !failed.isEmpty())
      QSKIP(qPrintable(failed));
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Tour")));
    const QString file = work.filePath("Tour.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Tour"), file));
    const QString left = LeftWork(file, "applied");
    QVERIFY(!left.isEmpty());
    QVERIFY(disk->MakeReadOnly());
    fixture.presenter.answers = {Button::Action};
    fixture.navigator->AddFolderItemToProjectList(QFileInfo(file), true);
    QPointer<ShowEditorWindow> window = ProjectWorkFixture::Editor();
    QVERIFY(window);
    QCOMPARE(window->showPath, left);
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    window->SaveProject();
    QVERIFY(saved.size() == 1 || EventLoopWait::Signalled(saved, 20000));
    QCOMPARE(saved.constFirst().constFirst().toBool(), true);
    QCOMPARE(ProjectWorkHolds(file), QString("note"));
    QVERIFY(!window->isWindowModified());
    window->CloseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
    QCOMPARE(fixture.presenter.messages(), QStringList{"\"Tour.vs2\" has changes that were not saved."});
    QCOMPARE(ProjectWorkHolds(file), QString("note"));
    QVERIFY(OfferedWork::Find(file).left.isEmpty());
  }

  // The messages a project's work brings, long as they get, as the user sees them, light and
  // dark: work whose project cannot be told, the offer of work whose file changed since, and the
  // question before the recovered work replaces that file.
  void messagesArePictured() {
    ProjectWorkFixture fixture;
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Tour")));
    const QString file = work.filePath("Tour.vs2");
    QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Tour"), file));
    QVERIFY(!LeftWork(file, "applied").isEmpty());
    const QString unmatched = QFileInfo(LeftWork(file, "applied")).path();
    QVERIFY(QFile::remove(unmatched + "/project.json"));
    QVERIFY(ProjectWorkPutNewer(work, file));
    // The work of no project is told first, then the offer is answered Recover.
    fixture.presenter.answers = {Button::Action, Button::Action};
    fixture.app.Event_Opening();
    QPointer<ShowEditorWindow> window = ProjectWorkFixture::Editor();
    QVERIFY(window);
    QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
    window->SaveProject();
    QVERIFY(saved.size() == 1 || EventLoopWait::Signalled(saved, 20000));
    const QHash<QString, QString> names = {
        {"Unsaved changes were found whose project cannot be told.", "left-work-of-no-project"},
        {"\"Tour.vs2\" has changes that were not saved.", "left-work-file-changed"},
        {"\"Tour.vs2\" has changed since this show was opened from it or saved into it.", "replace-changed-file"}};
    const QString folder = TestSupport::OutputDir() + QStringLiteral("/app");
    QVERIFY(QDir().mkpath(folder));
    QStringList pictured;
    for (const MessageDialog& dialog : std::as_const(fixture.presenter.shown)) {
      if (!names.contains(dialog.message)) continue;
      for (const bool dark : {false, true}) {
        DesktopAppearance::ScopedAppearance appearance(dark);
        std::unique_ptr<QMessageBox> box(MessageBoxPresenter::Build(dialog));
        box->show();
        QVERIFY(EventLoopWait::WindowExposed(box.get()));
        // Within the smallest screen the program is made for.
        QVERIFY2(box->width() <= 800 && box->height() <= 600, qPrintable(dialog.message));
        QVERIFY(box->grab().save(folder + u'/' + names.value(dialog.message) + u'-' + DesktopAppearance::Name(dark) +
                                 ".png"));
      }
      pictured << names.value(dialog.message);
    }
    pictured.sort();
    QCOMPARE(pictured, QStringList({"left-work-file-changed", "left-work-of-no-project", "replace-changed-file"}));
    delete window.data();
    for (const WorkingFolders::Left& left : WorkingFolders::FindLeft()) WorkingFolders::Remove(left.showFolder);
    QVERIFY(QDir(unmatched).removeRecursively());
  }
};

VS_TEST(ProjectWorkTest)
#include "ProjectWork_test.moc"
