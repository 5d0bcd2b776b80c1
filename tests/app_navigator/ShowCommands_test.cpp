// Show operations end to end: the fake controller takes the command lines and acts on the shows
// folder that Apache serves as the controller's file channel. New, rename, delete and set-active;
// none of a show an editor window has open; the test read before an upload and its password
// prompt; names that cannot go into a command.
#include <QLockFile>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "../device/VestroRequests.h"
#include "EventLoopWait.h"
#include "HeldPool.h"
#include "NavigatorTestSupport.h"
#include "PeerProcess.h"
#include "TestRegistry.h"
#include "WaitForAnswerWindow.h"
#include "WorkingFolders.h"
#include "menus/MainMenuBar.h"
#include "navigator/NavigatorToolbar.h"
#include "navigator/NewOrRenameShowWindow.h"

using namespace NavigatorTest;

namespace {
struct Controller {
  bool Start(Fixture& f, const QStringList& shows, const QString& active, const QString& password = "secret") {
    if (!card.Start(shows, active, password) || !peer.Start()) return false;
    if (!peer.Command("shows " + card.apache.root())) return false;
    vestro = f.Add<SplitController>("Stage", "S1", 224, Device::kStateAnswering, peer.Address());
    vestro->fileChannel = card.apache.address();
    vestro->httpAuthCache = card.Credential();
    if (!active.isEmpty()) vestro->setActiveShowPath("shows/" + active + "/");
    return true;
  }
  // Opens the controller's row and waits for its shows.
  bool Open(Fixture& f, qsizetype count) {
    f.devices().SetRowExpanded(f.devices().RowForDevice(vestro), true);
    return EventLoopWait::Until([&] { return f.ShowNames(vestro).size() == count; }, 5000);
  }
  // The command lines the controller was told until now, once every request made of it was
  // answered (what followed from the answers included).
  QStringList Commands() {
    QStringList told;
    if (!ToldSoFar(*vestro, peer, told)) return {QStringLiteral("(the controller never settled)")};
    QStringList lines;
    for (const QString& line : std::as_const(told)) {
      if (line.startsWith("EXE ")) lines << line;
    }
    return lines;
  }
  CardPeer card;
  ControllerPeer peer;
  SplitController* vestro = nullptr;
};

NewOrRenameShowWindow* NameDialog(Fixture& f) { return f.OpenDialog<NewOrRenameShowWindow>(); }

// Whether a show operation ("Rename Show", "Delete Show") is enabled where the user meets it: in
// the Device menu as it opens, in the context menu of the list that holds the selection, and on
// the toolbar when it has a button for it.
QList<bool> Offered(Fixture& f, SuperListBox* list, const QString& operation) {
  f.navigator->Event_MenuBarSelected();
  const QAction* item = MainMenuBar::Item(QStringLiteral("Vestro") + QString(operation).remove(u' '));
  const std::unique_ptr<QMenu> menu(list == &f.projects() ? f.navigator->ProjectList_ConstructContextualMenu(nullptr)
                                                          : f.navigator->DeviceList_ConstructContextualMenu(nullptr));
  QList<bool> offered{item && item->isEnabled()};
  for (const QAction* action : menu->actions())
    if (action->text() == operation + QStringLiteral("…")) offered << action->isEnabled();
  for (const QAction* button : f.navigator->WindowToolbar()->Buttons())
    if (button->text() == operation) offered << button->isEnabled();
  return offered;
}
}  // namespace

class ShowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // NEW SHOW, then LOAD SHOW of the new show, then the controller's shows are listed again.
  void newShowOnAController() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala"}, "Gala"));
    QVERIFY(c.Open(f, 1));
    f.SelectDevice(f.devices().RowForDevice(c.vestro));
    f.navigator->ShowNewShowDialog();
    NewOrRenameShowWindow* dialog = NameDialog(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Create New Show"));
    QVERIFY(!dialog->OKButton->isEnabled());
    dialog->NameField->setText("Encore");
    dialog->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(c.vestro) == QStringList({"Encore", "Gala"}); }, 5000));
    QCOMPARE(c.Commands(), QStringList({"EXE usr=-1 cmd=NEW SHOW \"Encore\"", "EXE usr=-1 cmd=LOAD SHOW \"Encore\""}));
    QCOMPARE(c.card.apache.ReadFile("shows/.activeshow"), QByteArray("Encore"));
    // A name the controller has already: its refusal is told, and nothing is loaded.
    f.navigator->DoCreateNewDeviceShow(c.vestro, "Gala");
    QVERIFY(EventLoopWait::Until([&] { return !f.presenter.shown.isEmpty(); }, 5000));
    QCOMPARE(f.presenter.messages(), QStringList{"A show with that name already exists."});
    QCOMPARE(c.Commands(), QStringList({"EXE usr=-1 cmd=NEW SHOW \"Gala\""}));
  }

  // A reply counts as a refusal only when it begins "Error: ", letter case ignored.
  void newShowRefusal_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("refused");
    QTest::newRow("capital") << QByteArray("Error: exists") << true;
    QTest::newRow("any case") << QByteArray("eRROR: exists") << true;
    QTest::newRow("no blank after the colon") << QByteArray("Error:exists") << false;
    QTest::newRow("plain") << QByteArray("OK") << false;
  }
  void newShowRefusal() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, refused);
    Fixture f;
    Vestro* stage = f.Add("Stage", "S1");
    auto info = std::make_shared<NavigatorWindowHTTPInfo>();
    info->vestro = stage;
    info->showName = "Encore";
    info->state = NavigatorWindowHTTPInfo::kNewShow;
    f.navigator->HTTP_ReceiveResponse(reply, 1, QVariant::fromValue(info), 0);
    QCOMPARE(f.presenter.shown.size(), refused ? 1 : 0);
    QCOMPARE(info->state,
             refused ? qint64(NavigatorWindowHTTPInfo::kNewShow) : qint64(NavigatorWindowHTTPInfo::kLoadShow));
    // A transport error ends every state silently.
    info->state = NavigatorWindowHTTPInfo::kNewShow;
    f.navigator->HTTP_ReceiveResponse("Error: x", 1, QVariant::fromValue(info), 110);
    QCOMPARE(f.presenter.shown.size(), refused ? 1 : 0);
  }

  // Delete asks first (Option skips the question); set-active sends at once; each lists again.
  void deleteAndSetActive() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala", "Tour", "Encore"}, "Gala"));
    QVERIFY(c.Open(f, 3));
    // The running show is not offered for deleting; the toolbar's button or the Delete key,
    // reaching it all the same, asks nothing and sends nothing: a beep says no.
    f.SelectDevice(f.ShowRow(c.vestro, "Gala"));
    QVERIFY(!f.navigator->MenuEnableDeleteShow());
    const int beepsBefore = f.desktop.beeps;
    f.navigator->WindowToolbar_Pressed("DeleteShowItem");
    QTest::keyClick(&f.devices(), Qt::Key_Delete);
    QCOMPARE(f.desktop.beeps, beepsBefore + 2);
    QVERIFY(f.presenter.shown.isEmpty());
    QVERIFY(c.Commands().isEmpty());
    f.SelectDevice(f.ShowRow(c.vestro, "Tour"));
    f.presenter.answer = Button::Cancel;
    f.navigator->HandleDeleteShow();
    QCOMPARE(f.presenter.shown.size(), 1);
    const MessageDialog& question = f.presenter.shown.first();
    QCOMPARE(question.message, QStringLiteral("Are you sure you want to delete the show \"Tour\" from \"Stage\"?"));
    QCOMPARE(question.explanation, QStringLiteral("This operation cannot be undone."));
    QCOMPARE(question.actionCaption, QStringLiteral("Delete"));
    QVERIFY(c.Commands().isEmpty());
    f.presenter.answer = Button::Action;
    f.navigator->HandleDeleteShow();
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(c.vestro) == QStringList({"Encore", "Gala"}); }, 5000));
    QCOMPARE(c.Commands(), QStringList{"EXE usr=-1 cmd=delete show \"Tour\""});
    QVERIFY(!c.card.apache.Exists("shows/Tour"));
    {
      ScopedOptionKey option(true);
      f.SelectDevice(f.ShowRow(c.vestro, "Encore"));
      f.navigator->HandleDeleteShow();
      QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(c.vestro) == QStringList{"Gala"}; }, 5000));
      QCOMPARE(f.presenter.shown.size(), 2);
    }
    c.Commands();
    QVERIFY(c.card.apache.WriteFile("shows/Tour/show.cfg", "x"));
    f.devices().UpdateShowListForVestro(c.vestro);
    QVERIFY(EventLoopWait::Until([&] { return f.ShowRow(c.vestro, "Tour") >= 0; }, 5000));
    f.SelectDevice(f.ShowRow(c.vestro, "Tour"));
    f.navigator->HandleSetActiveShow();
    QVERIFY(EventLoopWait::Until([&] { return c.card.apache.ReadFile("shows/.activeshow") == "Tour"; }, 5000));
    QCOMPARE(c.Commands(), QStringList{"EXE usr=-1 cmd=LOAD SHOW \"Tour\""});
    // With a project selected and no show selected in the device list, nothing is sent.
    f.devices().setSelectedRow(-1);
    f.navigator->HandleSetActiveShow();
    f.navigator->HandleDeleteShow();
    QVERIFY(c.Commands().isEmpty());
  }

  // Renaming moves the show's folder; the running show is reloaded under its new name after the
  // user agreed, and the list follows.
  void renameOnAController() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala", "Tour"}, "Gala"));
    QVERIFY(c.Open(f, 2));
    f.SelectDevice(f.ShowRow(c.vestro, "Tour"));
    f.navigator->ShowRenameShowDialog(&f.devices());
    NewOrRenameShowWindow* dialog = NameDialog(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Rename Show 'Tour'"));
    QCOMPARE(dialog->NameField->text(), QStringLiteral("Tour"));
    QVERIFY(dialog->OKButton->isEnabled());
    dialog->NameField->setText("World Tour");
    dialog->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(c.vestro) == QStringList({"Gala", "World Tour"}); }, 5000));
    QVERIFY(c.card.apache.Exists("shows/World Tour/show.cfg"));
    QVERIFY(c.Commands().isEmpty());
    QVERIFY(f.presenter.shown.isEmpty());

    // The running show: asked first; cancelled, nothing moves.
    f.presenter.answer = Button::Cancel;
    f.navigator->DoRenameShow(c.vestro, "gala", "Gala 2");
    QCOMPARE(f.presenter.messages(), QStringList{"Do you want to rename the currently active show file?"});
    QVERIFY(c.Commands().isEmpty());
    QVERIFY(c.card.apache.Exists("shows/Gala"));
    f.presenter.answer = Button::Action;
    f.navigator->DoRenameShow(c.vestro, "Gala", "Gala 2");
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(c.vestro) == QStringList({"Gala 2", "World Tour"}); }, 5000));
    QCOMPARE(c.Commands(), QStringList{"EXE usr=-1 cmd=LOAD SHOW \"Gala 2\""});
    QCOMPARE(c.vestro->activeShowPath(), QStringLiteral("shows/Gala 2/"));

    // Onto a show that exists: refused, both shows stay.
    f.presenter.shown.clear();
    f.navigator->DoRenameShow(c.vestro, "World Tour", "Gala 2");
    QCOMPARE(f.presenter.messages(), QStringList{"A show with that name already exists."});
    QVERIFY(c.card.apache.Exists("shows/World Tour") && c.card.apache.Exists("shows/Gala 2"));

    // Onto a show another client made since the list was read: the controller keeps both, and
    // the user is told.
    f.presenter.shown.clear();
    QVERIFY(c.card.apache.WriteFile("shows/Encore/show.cfg", "name = \"Encore\";\n"));
    f.navigator->DoRenameShow(c.vestro, "World Tour", "Encore");
    QVERIFY(EventLoopWait::Until([&] { return !f.presenter.shown.isEmpty(); }, 10000));
    QCOMPARE(f.presenter.messages(), QStringList{"The show could not be renamed."});
    QCOMPARE(f.presenter.explanations(), QStringList{"A show with that name already exists."});
    QVERIFY(c.card.apache.Exists("shows/World Tour/show.cfg") && c.card.apache.Exists("shows/Encore/show.cfg"));
  }

  // Names that would leave "shows/" or that no command can quote are refused where they are
  // used, whatever called: nothing is moved and no command is sent.
  void unusableNamesNeverReachTheController_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "..";
    QTest::newRow("slash") << "../../etc";
    QTest::newRow("double quote") << "A\" ; reboot ; \"";
    QTest::newRow("line break") << "A\nreboot";
  }
  void unusableNamesNeverReachTheController() {
    QFETCH(QString, name);
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala"}, "Gala"));
    QVERIFY(c.Open(f, 1));
    f.presenter.answer = Button::Action;
    f.navigator->DoRenameShow(c.vestro, "Gala", name);
    f.navigator->DoCreateNewDeviceShow(c.vestro, name);
    f.navigator->DoDeleteShow(c.vestro, name);
    f.navigator->DoSetActiveShow(c.vestro, name);
    QVERIFY(c.Commands().isEmpty());
    QVERIFY(c.card.apache.Exists("shows/Gala/show.cfg"));
  }

  // A project is renamed beside itself on the disk; its row follows the new name.
  void renameAProject() {
    Fixture f;
    QTemporaryDir folder;
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", folder.filePath("Gala.vs2")));
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", folder.filePath("Tour.vs2")));
    f.navigator->AddFolderItemToProjectList(QFileInfo(folder.filePath("Gala.vs2")), false);
    f.SelectProject(0);
    f.navigator->ShowRenameShowDialog(&f.projects());
    NewOrRenameShowWindow* dialog = NameDialog(f);
    QVERIFY(dialog);
    QCOMPARE(dialog->NameField->text(), QStringLiteral("Gala.vs2"));
    dialog->NameField->setText("Winter Gala.vs2");
    dialog->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return f.projects().CellText(0, 0) == "Winter Gala.vs2"; }, 2000));
    QVERIFY(QFileInfo::exists(folder.filePath("Winter Gala.vs2")));
    QVERIFY(!QFileInfo::exists(folder.filePath("Gala.vs2")));
    const VSProjectListRowDataPtr row = f.projects().rowData(0);
    QCOMPARE(row->device->localFile, folder.filePath("Winter Gala.vs2"));
    // Onto another project file: refused, nothing replaced.
    f.navigator->DoRenameShow(row->device, "Winter Gala.vs2", "Tour.vs2");
    QCOMPARE(f.presenter.messages(), QStringList{"A file with the name \"Tour.vs2\" already exists in this location."});
    QVERIFY(QFileInfo::exists(folder.filePath("Winter Gala.vs2")));
    // The renamed project opens from its new place.
    f.presenter.shown.clear();
    f.navigator->OpenWindowForProject(0);
    QVERIFY(EventLoopWait::Until([&] { return !f.editors.isEmpty(); }, 10000));
    QVERIFY(f.presenter.shown.isEmpty());
  }

  // A show open in an editor window is written where the window found it: renamed or deleted from
  // the navigator, its window's later stores would go to a show no longer listed (or recreate the
  // deleted one). Both are refused while the window is open, saying so, and nothing is moved or
  // sent; once the window has closed, it is renamed.
  void openShowIsNeitherRenamedNorDeleted() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala", "Tour"}, "Gala"));
    QVERIFY(c.Open(f, 2));
    // The toolbar's button follows the window taking the show and letting it go, with the show
    // selected all along.
    f.SelectDevice(f.ShowRow(c.vestro, "Tour"));
    const auto deleteButton = [&] {
      for (const QAction* button : f.navigator->WindowToolbar()->Buttons())
        if (button->text() == QStringLiteral("Delete Show")) return button->isEnabled();
      return false;
    };
    QVERIFY(deleteButton());
    f.app.InvokeEditorWindow(c.vestro, "shows/Tour/");
    QVERIFY(!deleteButton());
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
    QVERIFY(!deleteButton());
    f.presenter.answer = Button::Action;
    f.navigator->DoRenameShow(c.vestro, "Tour", "World Tour");
    f.SelectDevice(f.ShowRow(c.vestro, "Tour"));
    // Neither Rename Show nor Delete Show is offered, and the name sheet is never asked for.
    QVERIFY(!f.navigator->MenuEnableRenameShow());
    QCOMPARE(Offered(f, &f.devices(), "Rename Show"), (QList<bool>{false, false}));
    QCOMPARE(Offered(f, &f.devices(), "Delete Show"), (QList<bool>{false, false, false}));
    f.navigator->ShowRenameShowDialog(&f.devices());
    QVERIFY(!f.navigator->findChild<NewOrRenameShowWindow*>());
    // Asked for all the same (the menu's command, the toolbar's button, the list's Delete key, the
    // command itself), the deletion is refused saying why.
    f.navigator->HandleDeleteShow();
    f.navigator->WindowToolbar_Pressed("DeleteShowItem");
    QTest::keyClick(&f.devices(), Qt::Key_Delete);
    f.navigator->DoDeleteShow(c.vestro, "Tour");
    QCOMPARE(f.presenter.messages(), QStringList(6, "\"Tour\" is open in an editor window."));
    QCOMPARE(f.presenter.explanations(), QStringList(2, "Close its window first, then rename it.") +
                                             QStringList(4, "Close its window first, then delete it."));
    QVERIFY(c.Commands().isEmpty());
    QVERIFY(c.card.apache.Exists("shows/Tour/show.cfg"));
    QCOMPARE(f.ShowNames(c.vestro), QStringList({"Gala", "Tour"}));
    // Closed, it is renamed.
    QWidget* window = f.app.EditorWindowForShow(c.vestro, "shows/Tour/", QString());
    QVERIFY(window);
    f.app.HandleEditorWindowClosed(window);
    delete window;
    QVERIFY(deleteButton());
    QVERIFY(f.navigator->MenuEnableRenameShow());
    QCOMPARE(Offered(f, &f.devices(), "Rename Show"), (QList<bool>{true, true}));
    QCOMPARE(Offered(f, &f.devices(), "Delete Show"), (QList<bool>{true, true, true}));
    f.navigator->DoRenameShow(c.vestro, "Tour", "World Tour");
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(c.vestro) == QStringList({"Gala", "World Tour"}); }, 5000));
  }

  // A project open in an editor window, here or in another running Vestro Studio, is packed into
  // its file when the window closes: renamed from the navigator, that pack would make a file of
  // the old name that no row lists, and the listed one would lack the work. Refused while it is
  // open, saying where; renamed once nothing has it open.
  void openProjectIsNotRenamed() {
    ScopedDataHome data;
    Fixture f;
    QTemporaryDir folder;
    const QString file = folder.filePath("Tour.vs2");
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", file));
    f.navigator->AddFolderItemToProjectList(QFileInfo(file), true);
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
    const VSProjectListRowDataPtr row = f.projects().rowData(0);
    f.SelectProject(0);
    QVERIFY(!f.navigator->MenuEnableRenameShow());
    QCOMPARE(Offered(f, &f.projects(), "Rename Show"), (QList<bool>{false, false}));
    f.navigator->DoRenameShow(row->device, "Tour.vs2", "Moved.vs2");
    QCOMPARE(f.presenter.messages(), QStringList{"\"Tour.vs2\" is open in an editor window."});
    // A look at the working folders that went ahead all the same would be over, and its answer
    // handled, once the workers are done and what they posted delivered.
    WorkingFolders::Workers().waitForDone();
    QCoreApplication::sendPostedEvents();
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(folder.filePath("Moved.vs2")));
    QCOMPARE(f.projects().CellText(0, 0), QStringLiteral("Tour.vs2"));

    QWidget* window = f.app.EditorWindowForShow(row->device, file, QString());
    QVERIFY(window);
    f.app.HandleEditorWindowClosed(window);
    delete window;
    QVERIFY(f.navigator->MenuEnableRenameShow());
    QCOMPARE(Offered(f, &f.projects(), "Rename Show"), (QList<bool>{true, true}));
    WorkingFolders::Remove(f.editors.constFirst().section(u'|', 1));
    // Open in another Vestro Studio (a working folder of it that another program's lock holds).
    const QString theirs = WorkingFolders::Make(file);
    WorkingFolders::Release(theirs);
    QLockFile other(QFileInfo(theirs).path() + "/in-use.lock");
    QVERIFY(other.tryLock(0));
    f.presenter.shown.clear();
    f.navigator->DoRenameShow(row->device, "Tour.vs2", "Moved.vs2");
    QTRY_COMPARE(f.presenter.messages(), QStringList{"\"Tour.vs2\" is open in another Vestro Studio."});
    // The move would have been made where the refusal was told, on the disk at once.
    QVERIFY(QFileInfo::exists(file));
    // Closed there too: renamed, and the row follows.
    other.unlock();
    f.navigator->DoRenameShow(row->device, "Tour.vs2", "Moved.vs2");
    QTRY_COMPARE(f.projects().CellText(0, 0), QStringLiteral("Moved.vs2"));
    QVERIFY(QFileInfo::exists(folder.filePath("Moved.vs2")) && !QFileInfo::exists(file));
    WorkingFolders::Remove(theirs);
  }

  // Work a program left of a project waits in a working folder, to be offered when the file is
  // opened: renamed from the navigator, the file of the old name would be gone and the work no
  // longer offered with it. Refused, saying what to do first; nothing is moved, and the work is
  // still offered. Renamed once the work has gone.
  void projectWithLeftWorkIsNotRenamed() {
    ScopedDataHome data;
    Fixture f;
    QTemporaryDir folder;
    const QString file = folder.filePath("Tour.vs2");
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", file));
    f.navigator->AddFolderItemToProjectList(QFileInfo(file), false);
    const QString left = AppTest::LeftWork(file, "applied");
    QVERIFY(!left.isEmpty());
    const VSProjectListRowDataPtr row = f.projects().rowData(0);
    f.navigator->DoRenameShow(row->device, "Tour.vs2", "Moved.vs2");
    QTRY_COMPARE(f.presenter.messages(), QStringList{"\"Tour.vs2\" has changes that were not saved."});
    QCOMPARE(f.presenter.explanations(), QStringList{"Open it to recover or discard them first, then rename it."});
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(folder.filePath("Moved.vs2")));
    QCOMPARE(f.projects().CellText(0, 0), QStringLiteral("Tour.vs2"));
    const QList<WorkingFolders::Left> offered = WorkingFolders::FindLeft(file);
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered.constFirst().showFolder, left);
    WorkingFolders::Remove(left);
    f.navigator->DoRenameShow(row->device, "Tour.vs2", "Moved.vs2");
    QTRY_COMPARE(f.projects().CellText(0, 0), QStringLiteral("Moved.vs2"));
    QVERIFY(QFileInfo::exists(folder.filePath("Moved.vs2")) && !QFileInfo::exists(file));
    QCOMPARE(f.presenter.shown.size(), 1);
  }

  // Before an upload the controller's login is tested by reading its active-show file.
  void uploadStartsAfterTheLoginTest() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala"}, "Gala", "locked-pass"));
    QVERIFY(c.Open(f, 1));
    QTemporaryDir folder;
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", folder.filePath("Tour.VS2")));
    QVERIFY(AppTest::WriteShow(folder.filePath("Encore")));
    f.navigator->DoUploadShow(c.vestro, QFileInfo(folder.filePath("Tour.VS2")));
    QVERIFY(EventLoopWait::Until([&] { return !f.asked.isEmpty(); }, 5000));
    QCOMPARE(f.asked, QStringList{"uploadBundle:Stage|Tour.VS2"});
    f.navigator->DoUploadShow(c.vestro, QFileInfo(folder.filePath("Encore")));
    QVERIFY(EventLoopWait::Until([&] { return f.asked.size() == 2; }, 5000));
    QCOMPARE(f.asked.last(), QStringLiteral("uploadFolder:Stage|Encore"));
    // A finished upload lists the controller's shows again.
    QVERIFY(c.card.apache.WriteFile("shows/Encore/show.cfg", "x"));
    f.uploadFinished();
    QVERIFY(EventLoopWait::Until([&] { return f.ShowNames(c.vestro) == QStringList({"Encore", "Gala"}); }, 5000));

    // Refused login: the prompt; the right password runs the test again and the upload starts.
    c.vestro->httpAuthCache.clear();
    f.asked.clear();
    f.navigator->DoUploadShow(c.vestro, QFileInfo(folder.filePath("Tour.VS2")));
    QVERIFY(EventLoopWait::Until([&] { return f.OpenDialog<PasswordWindow>() != nullptr; }, 5000));
    QCOMPARE(f.app.timerSemaphore, qint64(1));
    PasswordWindow* prompt = f.OpenDialog<PasswordWindow>();
    prompt->PasswordField->setText("locked-pass");
    prompt->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return !f.asked.isEmpty(); }, 5000));
    QCOMPARE(f.asked, QStringList{"uploadBundle:Stage|Tour.VS2"});
    QVERIFY(EventLoopWait::Until([&] { return f.app.timerSemaphore == 0; }, 2000));
  }

  // A controller that takes its time with the login test: the upload's window is there at once and
  // says it waits; stopping the wait there starts nothing when the answer comes after all.
  void uploadWaitsInItsWindow() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala"}, "Gala"));
    // The controller's card answers 1.5 s late.
    PeerProcess slowCard;
    QVERIFY(slowCard.Start(QStringLiteral("delay_proxy.py"), {QString::number(c.card.apache.port()), "1500"}));
    c.vestro->fileChannel = slowCard.Address();
    QTemporaryDir folder;
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", folder.filePath("Tour.vs2")));
    f.navigator->DoUploadShow(c.vestro, QFileInfo(folder.filePath("Tour.vs2")));
    WaitForAnswerWindow* waiting = f.OpenDialog<WaitForAnswerWindow>();
    QVERIFY(waiting);
    QCOMPARE(waiting->windowTitle(), QStringLiteral("Upload Show"));
    QCOMPARE(waiting->progressText(), QStringLiteral("Waiting for \u201CStage\u201D to answer\u2026"));
    QVERIFY(f.asked.isEmpty());
    // The answer comes: the upload's own window takes its place.
    QVERIFY(EventLoopWait::Until([&] { return !f.asked.isEmpty(); }, 10000));
    QCOMPARE(f.asked, QStringList{"uploadBundle:Stage|Tour.vs2"});
    QVERIFY(!f.OpenDialog<WaitForAnswerWindow>());

    f.asked.clear();
    f.navigator->DoUploadShow(c.vestro, QFileInfo(folder.filePath("Tour.vs2")));
    waiting = f.OpenDialog<WaitForAnswerWindow>();
    QVERIFY(waiting);
    waiting->CancelButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !f.OpenDialog<WaitForAnswerWindow>(); }, 2000));
    // The late answer, if it is still to come, has been handled once the request is over.
    QVERIFY(EventLoopWait::Until([&] { return Answered(*c.vestro); }, 10000));
    QVERIFY(f.asked.isEmpty());
    QVERIFY(f.presenter.shown.isEmpty());
  }

  // Any other failure of the test read tells the user why nothing happens.
  void failedLoginTestIsExplained() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala"}, "Gala"));
    QVERIFY(QFile::remove(c.card.apache.root() + "/shows/.activeshow"));
    QTemporaryDir folder;
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", folder.filePath("Tour.vs2")));
    f.navigator->DoUploadShow(c.vestro, QFileInfo(folder.filePath("Tour.vs2")));
    QVERIFY(EventLoopWait::Until([&] { return !f.presenter.shown.isEmpty(); }, 5000));
    QCOMPARE(f.presenter.messages(), QStringList{"The show could not be uploaded to \"Stage\"."});
    QVERIFY(f.presenter.explanations().first().contains(".activeshow"));
    QVERIFY(f.asked.isEmpty());
  }

  void uploadFromTheMenus() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala"}, "Gala"));
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("NoShow"));
    QFile text(folder.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    f.SelectDevice(f.devices().RowForDevice(c.vestro));
    f.chooser.answers = {folder.filePath("NoShow"), folder.filePath("notes.txt")};
    f.navigator->HandleUploadShow(true);
    QCOMPARE(f.presenter.messages(), QStringList{"The chosen directory is not a valid Vestro Show."});
    f.navigator->HandleUploadShow(false);
    QCOMPARE(f.desktop.beeps, 1);
    QCOMPARE(f.chooser.requests.first().title, QStringLiteral("Upload Show"));
    QCOMPARE(f.chooser.requests.last().nameFilter, QStringLiteral("Vestro 2 Data File (*.vs2)"));
    QVERIFY(EventLoopWait::Until([&] { return Answered(*c.vestro); }, 10000));
    QVERIFY(f.asked.isEmpty());
  }

  // Downloads ask before a file of the show's name is replaced; a show dropped on the project
  // list is downloaded to the Desktop and listed when done.
  void downloads() {
    Fixture f;
    Controller c;
    QVERIFY(c.Start(f, {"Gala"}, "Gala"));
    QVERIFY(c.Open(f, 1));
    QTemporaryDir folder;
    QFile existing(folder.filePath("Gala.vs2"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    f.SelectDevice(f.ShowRow(c.vestro, "Gala"));
    f.chooser.answers = {folder.path(), folder.path()};
    f.presenter.answers = {Button::Cancel, Button::Action};
    f.navigator->HandleDownloadShow();
    QVERIFY(EventLoopWait::Until([&] { return !f.presenter.shown.isEmpty(); }, 5000));
    QCOMPARE(f.presenter.messages(), QStringList{"A file with the name \"Gala.vs2\" already exists in this location.  "
                                                 "Do you want to replace it?"});
    QVERIFY(f.asked.isEmpty());
    f.navigator->HandleDownloadShow();
    QVERIFY(EventLoopWait::Until([&] { return !f.asked.isEmpty(); }, 5000));
    QCOMPARE(f.asked, QStringList{"download:Stage|shows/Gala/|" + folder.path()});
    QVERIFY(!f.downloadFinished);

    f.asked.clear();
    QMimeData drop;
    drop.setData("vs2.show", "S1\x1eshows/Gala/");
    f.navigator->ProjectList_DropObject(&drop);
    QVERIFY(EventLoopWait::Until([&] { return !f.asked.isEmpty(); }, 5000));
    QCOMPARE(f.asked, QStringList{"download:Stage|shows/Gala/|" + NavigatorWindow::DesktopFolder()});
    QVERIFY(f.downloadFinished);
    f.downloadFinished(folder.filePath("Gala.vs2"));
    QCOMPARE(f.projects().RowCount(), 1);
    QVERIFY(f.editors.isEmpty());
    // A show of a controller no longer listed only sounds the alert.
    drop.setData("vs2.show", "S9\x1eshows/Gala/");
    f.navigator->ProjectList_DropObject(&drop);
    QCOMPARE(f.desktop.beeps, 1);
  }

  // A project file an editor window has open is written by that window alone: a download of a
  // show of its name into its folder is refused, saying so, and nothing is downloaded.
  void downloadNeverReplacesAnOpenProject() {
    Fixture f;
    QTemporaryDir folder;
    const QString file = folder.filePath("Gala.vs2");
    QVERIFY(QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", file));
    auto project = std::make_unique<Vestro>();
    project->setIsRealDevice(false);
    project->localFile = file;
    f.app.InvokeEditorWindow(project.get(), file);
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
    Vestro controller;
    controller.deviceName = "Stage";
    f.navigator->DoDownloadShow(&controller, "shows/Gala/", folder.path(), false);
    QVERIFY(EventLoopWait::Until([&] { return !f.presenter.shown.isEmpty(); }, 5000));
    QCOMPARE(f.presenter.messages(), QStringList{"\"Gala.vs2\" is open in an editor window."});
    QCOMPARE(f.presenter.explanations(),
             QStringList{"Close its window first, or download the show into another folder."});
    QVERIFY(f.asked.isEmpty());
    // Into another folder it goes, asked about nothing.
    QTemporaryDir other;
    f.navigator->DoDownloadShow(&controller, "shows/Gala/", other.path(), false);
    QVERIFY(EventLoopWait::Until([&] { return !f.asked.isEmpty(); }, 5000));
    QCOMPARE(f.asked, QStringList{"download:Stage|shows/Gala/|" + other.path()});
    QCOMPARE(f.presenter.shown.size(), 1);
  }

  // Whether another Vestro Studio has the file open is looked for on the working folders' pool,
  // as thousands of them or a slow disk may take long: held there, the interface goes on and a
  // second click starts nothing; once the answer comes the download goes on, or is refused when
  // another program holds the file.
  void downloadLooksForAnotherProgramOffTheInterfaceThread() {
    ScopedDataHome data;
    Fixture f;
    Vestro controller;
    controller.deviceName = "Stage";
    QTemporaryDir folder;
    QTemporaryDir other;
    {
      HeldPool workers(WorkingFolders::Workers());
      workers.Hold();
      f.navigator->DoDownloadShow(&controller, "shows/Gala/", folder.path(), false);
      f.navigator->DoDownloadShow(&controller, "shows/Gala/", folder.path(), false);
      bool ticked = false;
      QTimer::singleShot(0, f.navigator, [&ticked] { ticked = true; });
      QVERIFY(EventLoopWait::Until([&] { return ticked; }, 5000));
      QVERIFY(f.asked.isEmpty());
      QVERIFY(f.presenter.shown.isEmpty());
      workers.Release();
      QVERIFY(EventLoopWait::Until([&] { return !f.asked.isEmpty(); }, 5000));
    }
    // A look a second click started would answer before this one's.
    f.navigator->DoDownloadShow(&controller, "shows/Gala/", other.path(), false);
    QVERIFY(EventLoopWait::Until([&] { return f.asked.size() >= 2; }, 5000));
    QCOMPARE(f.asked, QStringList({"download:Stage|shows/Gala/|" + folder.path(),
                                   "download:Stage|shows/Gala/|" + other.path()}));

    // Open in another Vestro Studio (a working folder of it that another program's lock holds).
    const QString file = folder.filePath("Gala.vs2");
    const QString theirs = WorkingFolders::Make(file);
    WorkingFolders::Release(theirs);
    QLockFile lock(QFileInfo(theirs).path() + "/in-use.lock");
    QVERIFY(lock.tryLock(0));
    f.asked.clear();
    {
      HeldPool workers(WorkingFolders::Workers());
      workers.Hold();
      f.navigator->DoDownloadShow(&controller, "shows/Gala/", folder.path(), false);
      bool ticked = false;
      QTimer::singleShot(0, f.navigator, [&ticked] { ticked = true; });
      QVERIFY(EventLoopWait::Until([&] { return ticked; }, 5000));
      QVERIFY(f.presenter.shown.isEmpty());
      workers.Release();
      QVERIFY(EventLoopWait::Until([&] { return !f.presenter.shown.isEmpty(); }, 5000));
    }
    QCOMPARE(f.presenter.messages(), QStringList{"\"Gala.vs2\" is open in another Vestro Studio."});
    QCOMPARE(f.presenter.explanations(),
             QStringList{"Close it there first, or download the show into another folder."});
    QVERIFY(f.asked.isEmpty());
    lock.unlock();
    WorkingFolders::Remove(theirs);
  }
};
VS_TEST(ShowCommandsTest)

#include "ShowCommands_test.moc"
