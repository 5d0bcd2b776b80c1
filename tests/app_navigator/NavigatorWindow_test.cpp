// The navigator window: its form and the layout it keeps, the documents handed to it, focus,
// opening shows through the gate, the toolbar and menus, drag and drop, the web page and the
// terminal, and the device actions.
#include <QAction>
#include <QClipboard>
#include <QDrag>
#include <QHeaderView>
#include <QJsonObject>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <cmath>

#include "AppIdentity.h"
#include "DiskCalls.h"
#include "EventLoopWait.h"
#include "NavigatorTestSupport.h"
#include "PreferencesModule.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "decorations/DrawnDecorations.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "navigator/AddRemoteWindow.h"
#include "navigator/NavigatorToolbar.h"
#include "navigator/SendCommandWindow.h"
#include "navigator/TerminalCommand.h"
#include "splitter/SmartSplitter.h"

using namespace NavigatorTest;

namespace {
struct ScopedStarter {
  explicit ScopedStarter(TerminalCommand::Starter starter) : previous(TerminalCommand::SetStarter(std::move(starter))) {}
  ~ScopedStarter() { TerminalCommand::SetStarter(previous); }
  TerminalCommand::Starter previous;
};

QString Project(const QTemporaryDir& folder, const QString& name) {
  const QString path = folder.filePath(name);
  QFile::copy(TestSupport::ResourcesDir() + "/showtemplate.vs2", path);
  return path;
}
}  // namespace

class NavigatorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void firstRunLayout() {
    Fixture f;
    NavigatorWindow* w = f.navigator;
    QCOMPARE(w->windowTitle(), QStringLiteral("Vestro Navigator"));
    QCOMPARE(w->centralWidget()->size(), QSize(700, 400));
    QCOMPARE(w->Splitter()->position(), qint64(208));
    QCOMPARE(w->DeviceList()->ColumnWidths(), QStringLiteral("8%,23%,25%,15%,15%,14%"));
    QCOMPARE(w->ProjectList()->ColumnWidths(), QStringLiteral("31%,69%"));
    QCOMPARE(w->OnlineLabel()->text(), QStringLiteral("Online Devices"));
    QCOMPARE(w->OfflineLabel()->text(), QStringLiteral("Offline Project Files"));
    QStringList headings;
    for (int c = 0; c < w->DeviceList()->columnCount(); ++c) headings << w->DeviceList()->HeadingText(c);
    QCOMPARE(headings, QStringList({"Status", "Name", "Address", "Serial", "Model", "Version"}));
    // The lists follow the window's size: wider, and the project list taller.
    const int listWidth = w->DeviceList()->width();
    const int projectHeight = w->ProjectList()->height();
    w->resize(w->width() + 100, w->height() + 50);
    QApplication::processEvents();
    QCOMPARE(w->DeviceList()->width(), listWidth + 100);
    QCOMPARE(w->ProjectList()->height(), projectHeight + 50);
    // The splitter stops 100 above the project list's bottom edge.
    const qint64 bottom = w->ProjectList()->mapTo(w->centralWidget(), QPoint(0, w->ProjectList()->height())).y();
    w->Splitter()->setPosition(10000);
    QVERIFY(w->Splitter()->position() > 208);
    QVERIFY(w->Splitter()->position() <= bottom - 100);
  }

  // A change of the preferences reaches their file soon after, without a quit, and the interface
  // thread makes no disk sync for it (a window's place changes them as it opens): the file is
  // written on a thread of its own.
  void preferencesStoredWhenTheyChange() {
    ScopedPreferences preferences;
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    App app(services);
    app.Event_Opening();
    const DiskCalls::Count calls;
    PreferencesModule::Preferences()->SetStringValue(QStringLiteral("RegisteredName"), QStringLiteral("Ann Ray"));
    const QString name = QString::fromLatin1(AppIdentity::kPreferencesName);
    QFile file(preferences.folder.filePath(name + u'/' + name + QStringLiteral(".pref")));
    QVERIFY(EventLoopWait::Until(
        [&] {
          file.close();
          return file.open(QIODevice::ReadOnly) && file.readAll().contains("Ann Ray");
        },
        5000));
    QCOMPARE(calls.Syncs(), 0);
  }

  // Size, splitter and column widths come back at the next start; half a size does not.
  void keptLayout_data() {
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<qint64>("splitter");
    QTest::addColumn<bool>("sizeRestored");
    QTest::addColumn<qint64>("splitterShown");
    QTest::newRow("all kept") << qint64(900) << qint64(640) << qint64(180) << true << qint64(180);
    QTest::newRow("width without height") << qint64(900) << qint64(-1) << qint64(180) << false << qint64(180);
    QTest::newRow("splitter at 0 ignored") << qint64(-1) << qint64(-1) << qint64(0) << false << qint64(208);
  }
  void keptLayout() {
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(qint64, splitter);
    QFETCH(bool, sizeRestored);
    ScopedPreferences preferences;
    preferences.prefs().SetIntegerValue("NavigatorPreferredWidth", width);
    preferences.prefs().SetIntegerValue("NavigatorPreferredHeight", height);
    preferences.prefs().SetIntegerValue("SplitterPositionNav", splitter);
    preferences.prefs().SetStringValue("NavigatorColumnWidths", "10%,30%,20%,15%,15%,10%");
    App::Services services;
    services.internetTest = [] { return false; };
    App app(services);
    auto* w = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
    QCOMPARE(w->size() == QSize(int(width), int(height)), sizeRestored);
    QTEST(w->Splitter()->position(), "splitterShown");
    QCOMPARE(w->DeviceList()->ColumnWidths(), QStringLiteral("10%,30%,20%,15%,15%,10%"));
    QCOMPARE(w->pos(), QPoint(10, 78));
    w->resize(950, 700);
    w->close();
    // Closing outside a quit asks the application to quit; the quit closes it and stores its size.
    QVERIFY(EventLoopWait::Until([&] { return !app.OpenNavigatorWindow(); }, 3000));
    QCOMPARE(preferences.prefs().IntegerValue("NavigatorPreferredWidth", -1), qint64(950));
    QCOMPARE(preferences.prefs().IntegerValue("NavigatorPreferredHeight", -1), qint64(700));
    QVERIFY(preferences.prefs().StringValue("NavigatorColumnWidths", "").endsWith('%'));
  }

  // A divider the user drags holds, though the navigator sets the widths again after every drag
  // (as shares of the list, so that they follow the window's size): a long name beside it, there
  // before the drag or coming after it, takes none of the user's width.
  void draggedColumnWidthHolds() {
    Fixture f;
    f.Add("Stage door rack with a long name for the house crew and the front of house desk", "S1");
    VSDeviceListBox* list = f.navigator->DeviceList();
    QVERIFY(EventLoopWait::Turn());
    constexpr int kSerial = 3;
    const int before = list->columnWidth(kSerial);
    QWidget* header = list->header()->viewport();
    const int divider = list->header()->sectionViewportPosition(kSerial + 1) - 1;
    const int middle = list->header()->height() / 2;
    constexpr int by = 40;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider, middle));
    QTest::mouseMove(header, QPoint(divider + by / 2, middle));
    QTest::mouseMove(header, QPoint(divider + by, middle));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider + by, middle));
    QCOMPARE(list->columnWidth(kSerial), before + by);
    // A longer name, for which the list shares its width again, however late that comes.
    const qint64 passes = list->widthWork().passes;
    f.Add("Lighting desk in the control room at the back of the stalls, house left, by the door to the dock", "S2");
    QVERIFY(EventLoopWait::Until([&] { return list->widthWork().passes > passes; }));
    QCOMPARE(list->columnWidth(kSerial), before + by);
    // The window made wider and back: the user's width follows it as a share, as the others do.
    f.navigator->resize(f.navigator->width() + 120, f.navigator->height());
    QVERIFY(EventLoopWait::Until([&] { return list->columnWidth(kSerial) > before + by; }));
    f.navigator->resize(f.navigator->width() - 120, f.navigator->height());
    QVERIFY(EventLoopWait::Until([&] { return std::abs(list->columnWidth(kSerial) - (before + by)) <= 1; }));
  }

  // The project list reaches the preferences file with each change, with no quit in between (a
  // crash keeps what the user added), and the next start lists the projects again.
  void projectListStoredOnEveryChange() {
    ScopedPreferences preferences;
    QTemporaryDir folder;
    QStringList files;
    for (const char* name : {"Tour.vs2", "Gala.vs2"}) {
      QFile file(folder.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      files << QDir::toNativeSeparators(file.fileName());
    }
    const auto onDisk = [] {
      PreferencesModule::Prefs disk(QStringLiteral("Vestro Studio Test"));
      disk.Load();
      return disk.StringArrayValue(QStringLiteral("ProjectFiles"));
    };
    App::Services services;
    services.internetTest = [] { return false; };
    {
      App app(services);
      auto* w = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
      w->AddFolderItemToProjectList(QFileInfo(files[0]), false);
      QCOMPARE(onDisk(), QStringList({files[0]}));
      w->AddFolderItemToProjectList(QFileInfo(files[1]), false);
      QCOMPARE(onDisk(), QStringList({files[1], files[0]}));
    }
    // A new start reads the file, as after a crash.
    PreferencesModule::Initialize(QStringLiteral("Vestro Studio Test"));
    PreferencesModule::Preferences()->Load();
    App app(services);
    auto* w = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
    QCOMPARE(w->ProjectList()->ProjectPaths(), QStringList({files[1], files[0]}));
    w->ProjectList()->setSelectedRow(0);
    w->ProjectList()->RemoveSelectedRows();
    QCOMPARE(onDisk(), QStringList({files[0]}));
    const QString renamed = QDir::toNativeSeparators(folder.filePath("Finale.vs2"));
    QVERIFY(QFile::rename(files[0], renamed));
    w->ProjectList()->RenameItem(files[0], renamed);
    QCOMPARE(onDisk(), QStringList({renamed}));
  }

  // Documents opened before the navigator are handed to it in order; later ones at once.
  void launchDocuments() {
    ScopedPreferences preferences;
    QTemporaryDir folder;
    App::Services services;
    services.internetTest = [] { return false; };
    QStringList opened;
    services.makeEditorWindow = [&](Vestro*, const QString& showPath, VSShowConfig* config) {
      auto* window = new QWidget;
      config->setParent(window);
      opened << QFileInfo(showPath).fileName();
      return window;
    };
    App app(services);
    app.Event_DocumentOpened(QFileInfo(Project(folder, "First.vs2")));
    app.Event_DocumentOpened(QFileInfo(Project(folder, "Second.vs2")));
    auto* w = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
    QVERIFY(app.launchComplete && app.launchDocuments.isEmpty());
    QCOMPARE(w->ProjectList()->RowCount(), 2);
    app.Event_DocumentOpened(QFileInfo(Project(folder, "Third.vs2")));
    QCOMPARE(w->ProjectList()->RowCount(), 3);
    QCOMPARE(w->ProjectList()->CellText(w->ProjectList()->selectedRow(), 0), QStringLiteral("Third.vs2"));
    QVERIFY(EventLoopWait::Until([&] { return opened.size() == 3; }, 10000));
    // Each was opened once (the project files unpack side by side, so they finish in any order).
    opened.sort();
    QCOMPARE(opened, QStringList({"First.vs2", "Second.vs2", "Third.vs2"}));
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != w && top->isVisible() && !qobject_cast<QDialog*>(top)) top->deleteLater();
    }
  }

  // The ring is around the list with the focus; the other list loses its selection.
  void focusMovesBetweenTheLists() {
    Fixture f;
    f.Add("Stage", "S1");
    QTemporaryDir folder;
    f.navigator->AddFolderItemToProjectList(QFileInfo(Project(folder, "Tour.vs2")), false);
    f.navigator->activateWindow();
    f.SelectDevice(0);
    QVERIFY(EventLoopWait::Until([&] { return f.navigator->DeviceFocusRing()->isVisible(); }, 2000));
    f.projects().setFocus();
    QVERIFY(EventLoopWait::Until([&] { return f.navigator->ProjectFocusRing()->isVisible(); }, 2000));
    QVERIFY(!f.navigator->DeviceFocusRing()->isVisible());
    QCOMPARE(f.devices().selectedRow(), qint64(-1));
    f.projects().setSelectedRow(0);
    f.devices().setFocus();
    QVERIFY(EventLoopWait::Until([&] { return f.navigator->DeviceFocusRing()->isVisible(); }, 2000));
    QCOMPARE(f.projects().selectedRow(), qint64(-1));
  }

  // What the project list takes, and what it opens through the gate.
  void projectsOpenThroughTheGate() {
    Fixture f;
    AppTest::ScopedDataHome data;
    QTemporaryDir folder;
    QVERIFY(AppTest::WriteShow(folder.filePath("Gala")));
    f.navigator->AddFolderItemToProjectList(QFileInfo(folder.filePath("Gala")), true);
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
    QCOMPARE(f.editors.first(), "|" + folder.filePath("Gala") + "/");
    // A text file, and a folder without a show, are ignored silently.
    QFile text(folder.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();
    f.navigator->AddFolderItemToProjectList(QFileInfo(folder.filePath("notes.txt")), true);
    QVERIFY(QDir(folder.path()).mkdir("Empty"));
    f.navigator->AddFolderItemToProjectList(QFileInfo(folder.filePath("Empty")), true);
    QCOMPARE(f.projects().RowCount(), 1);
    // A name with a refused character is refused with a message.
    f.navigator->AddFolderItemToProjectList(QFileInfo(Project(folder, "Late; night.vs2")), true);
    QCOMPARE(f.presenter.messages(), QStringList{"This show file can not be used because its name contains special "
                                                 "characters."});
    QCOMPARE(f.presenter.explanations(), QStringList{"The characters \"+?`:;/\\\" are not allowed."});
    QCOMPARE(f.projects().RowCount(), 1);
    // A project whose file went away says so, and keeps its row.
    f.navigator->AddFolderItemToProjectList(QFileInfo(Project(folder, "Gone.vs2")), false);
    QVERIFY(QFile::remove(folder.filePath("Gone.vs2")));
    f.navigator->OpenWindowForProject(f.projects().selectedRow());
    const QString gone =
        QStringLiteral("This show can not be opened, because the original file has been renamed, moved, or deleted.");
    QTRY_COMPARE(f.presenter.messages().last(), gone);
    QCOMPARE(f.projects().RowCount(), 2);
    // A project folder gone says so too.
    const qsizetype told = f.presenter.shown.size();
    QVERIFY(QDir(folder.filePath("Gala")).removeRecursively());
    f.navigator->OpenWindowForProject(0);
    QTRY_COMPARE(f.presenter.shown.size(), told + 1);
    QCOMPARE(f.presenter.messages().last(), gone);
    QCOMPARE(f.editors.size(), 1);
  }

  // Work a program left of a project whose file has gone since is still offered when its row is
  // opened: Recover opens it from its working folder.
  void goneProjectStillOffersItsLeftWork() {
    AppTest::ScopedDataHome data;
    Fixture f;
    QTemporaryDir folder;
    const QString file = Project(folder, "Gone.vs2");
    f.navigator->AddFolderItemToProjectList(QFileInfo(file), false);
    const QString left = AppTest::LeftWork(file, "applied");
    QVERIFY(!left.isEmpty());
    QVERIFY(QFile::remove(file));
    f.presenter.answers = {DialogPresenter::Button::Action};
    f.navigator->OpenWindowForProject(f.projects().selectedRow());
    QTRY_COMPARE(f.editors.size(), 1);
    QCOMPARE(f.presenter.messages(), QStringList{"\"Gone.vs2\" has changes that were not saved."});
    QCOMPARE(f.editors.constFirst(), "|" + left);
    QWidget* window = f.app.EditorWindowForShow(f.projects().rowData(0)->device, file, QString());
    QVERIFY(window);
    f.app.HandleEditorWindowClosed(window);
    delete window;
    WorkingFolders::Remove(left);
  }

  // A show row opens its show through the gate (the controller's card served by Apache); the
  // controller's own row opens its running show.
  void showRowsOpenThroughTheGate() {
    Fixture f;
    CardPeer card;
    QVERIFY(card.Start({"Gala", "Tour"}, "Gala"));
    Vestro* stage = f.AddOnCard(card);
    stage->setActiveShowPath("shows/Gala/");
    QVERIFY(f.OpenShows(stage, 2));
    stage->authFailCount = 2;
    f.SelectDevice(f.ShowRow(stage, "Tour"));
    QTest::keyClick(&f.devices(), Qt::Key_Return);
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
    QCOMPARE(f.editors.first(), QStringLiteral("S1|shows/Tour/"));
    QCOMPARE(stage->authFailCount, qint64(0));
    f.SelectDevice(0);
    f.navigator->WindowToolbar()->EditItem->trigger();
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 2; }, 10000));
    QCOMPARE(f.editors.last(), QStringLiteral("S1|shows/Gala/"));
  }

  // A remote controller taken offline is offered back online before it opens.
  void offlineRemoteIsTakenOnlineFirst() {
    Fixture f;
    Vestro* remote = f.Add("Far", "R1", 12, Device::kStatePingDisabled, "10.9.8.7", true);
    remote->pingDisabled = true;
    f.presenter.answer = Button::Cancel;
    f.navigator->OpenWindowForDevice(0);
    QCOMPARE(f.presenter.messages(), QStringList{"Take this Vestro online?"});
    QCOMPARE(f.presenter.explanations(), QStringList{"The remote Vestro \"Far\" is currently in offline mode. Do you "
                                                     "want to take this Vestro online in order to edit it?"});
    QVERIFY(remote->pingDisabled);
    {
      ScopedOptionKey option(true);
      // First generation: with Option held the web page opens without a question either.
      f.navigator->OpenWindowForDevice(0);
    }
    QVERIFY(!remote->pingDisabled);
    QCOMPARE(f.presenter.shown.size(), 1);
    QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl("http://10.9.8.7")});
  }

  // The remote controller may leave the list while "Take this Vestro online?" is up: the yes then
  // reaches nothing.
  void controllerGoneWhileAskedToTakeItOnline() {
    Fixture f;
    const QPointer<Vestro> remote = f.Add("Far", "R1", 12, Device::kStatePingDisabled, "10.9.8.7", true);
    remote->pingDisabled = true;
    f.presenter.answer = Button::Action;
    f.presenter.during = [&] {
      f.app.deviceManager->RemoveDevice(remote);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    f.navigator->OpenWindowForDevice(0);
    QCOMPARE(f.presenter.messages(), QStringList{"Take this Vestro online?"});
    QVERIFY(!remote);
    QVERIFY(f.desktop.opened.isEmpty());
    QVERIFY(f.editors.isEmpty());
  }

  void editorClosedCollapsesAPasswordedController() {
    Fixture f;
    CardPeer card;
    QVERIFY(card.Start({"Gala"}, "Gala"));
    Vestro* stage = f.AddOnCard(card);
    QVERIFY(f.OpenShows(stage, 1));
    f.navigator->HandleEditorWindowClosedForVestro(stage);
    QVERIFY(f.devices().RowExpanded(0));
    stage->hasPassword = true;
    f.navigator->HandleEditorWindowClosedForVestro(stage);
    QVERIFY(!f.devices().RowExpanded(0));
    QCOMPARE(f.devices().RowCount(), 1);
  }

  // The collapse that follows an editor window's close keeps the user's selection: a show of the
  // collapsed controller leaves the controller selected, another device stays selected, and a list
  // with nothing selected stays so, wherever the current row was. The device below is never chosen.
  void editorClosedKeepsTheSelection_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("its show") << "show" << "Stage";
    QTest::newRow("another device") << "Truss Node" << "Truss Node";
    QTest::newRow("the controller") << "Stage" << "Stage";
    QTest::newRow("none, the show current") << "" << "";
  }
  void editorClosedKeepsTheSelection() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    Fixture f;
    CardPeer card;
    QVERIFY(card.Start({"Gala"}, "Gala"));
    Vestro* stage = f.AddOnCard(card);
    Node* truss = f.Add<Node>("Truss Node", "N1", 12300);
    QVERIFY(f.OpenShows(stage, 1));
    const qint64 show = f.ShowRow(stage, QStringLiteral("Gala"));
    QVERIFY(show > f.devices().RowForDevice(stage));
    QVERIFY(f.devices().RowForDevice(truss) > show);
    if (before == QLatin1String("show")) {
      f.SelectDevice(show);
    } else if (!before.isEmpty()) {
      f.SelectDevice(before == QLatin1String("Stage") ? f.devices().RowForDevice(stage) : f.devices().RowForDevice(truss));
    } else {
      f.SelectDevice(show);
      f.devices().clearSelection();
    }
    stage->hasPassword = true;
    f.navigator->HandleEditorWindowClosedForVestro(stage);
    QCOMPARE(f.devices().RowCount(), 2);
    const qint64 selected = f.devices().selectedRow();
    const QList<qint64> rows = f.devices().SelectedRows();
    QCOMPARE(rows.size(), after.isEmpty() ? 0 : 1);
    if (!after.isEmpty()) QCOMPARE(f.devices().CellText(selected, VSDeviceListBox::kName), after);
    // Nor does the current row move onto it, where the next key or click would select it.
    if (before != QLatin1String("Truss Node"))
      QVERIFY(f.devices().currentIndex().row() != f.devices().RowForDevice(truss));
  }

  // A remote controller put into the list with the ping flag is pinged at the next tick; a row
  // is redrawn from its controller's state.
  void rowsAddedAndRefreshedByTheWindow() {
    Fixture f;
    auto* remote = new Vestro();
    remote->setIPAddress("10.9.8.7");
    remote->isRemote = true;
    f.navigator->AddVestroToList(remote, true);
    QCOMPARE(remote->remotePingTimeout, qint64(1));
    auto* local = new Vestro();
    local->setIPAddress("10.9.8.8");
    f.navigator->AddVestroToList(local, true);
    QCOMPARE(local->remotePingTimeout, qint64(0));
    QCOMPARE(f.devices().RowCount(), 2);
    local->onlineState = Device::kStateNotAnswering;
    f.navigator->StatusChangedHandler(local);
    QCOMPARE(f.devices().CellText(f.devices().RowForDevice(local), 0), QStringLiteral("5"));
    Vestro stranger;
    f.navigator->StatusChangedHandler(&stranger);
    QCOMPARE(f.devices().RowCount(), 2);
    // The list holds rows, not the devices: these two were never the device manager's.
    f.devices().DeleteAllRows();
    delete remote;
    delete local;
  }

  void toolbarButtonsRunTheirOperations() {
    Fixture f;
    f.Add("Stage", "S1");
    f.SelectDevice(0);
    f.navigator->WindowToolbar()->NetworkItem->trigger();
    f.navigator->WindowToolbar()->ClockItem->trigger();
    QCOMPARE(f.asked, QStringList({"network:Stage", "time:Stage"}));
    f.navigator->WindowToolbar()->AddRemoteItem->trigger();
    QVERIFY(f.OpenDialog<AddRemoteWindow>());
    f.OpenDialog<AddRemoteWindow>()->CancelButton->click();
    ScopedLog log;
    f.navigator->WindowToolbar_Pressed("FlexSpaceItem1");
    QCOMPARE(log.lines, QStringList{"Unhandled Toolbar Item \"FlexSpaceItem1\""});
  }

  // The icons follow the appearance: every button swaps to its dark picture and back.
  void toolbarIconsFollowTheAppearance() {
    Fixture f;
    NavigatorToolbar* toolbar = f.navigator->WindowToolbar();
    QList<qint64> light;
    for (QAction* button : toolbar->Buttons()) light << button->icon().cacheKey();
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(QPalette(QColor(40, 40, 40)));
    f.navigator->AppearanceChanged();
    for (qsizetype i = 0; i < toolbar->Buttons().size(); ++i) {
      QVERIFY(!toolbar->Buttons().at(i)->icon().isNull());
      QVERIFY(toolbar->Buttons().at(i)->icon().cacheKey() != light.at(i));
    }
    QApplication::setPalette(saved);
    f.navigator->AppearanceChanged();
    for (qsizetype i = 0; i < toolbar->Buttons().size(); ++i)
      QCOMPARE(toolbar->Buttons().at(i)->icon().cacheKey(), light.at(i));
  }

  // The menu item takes a remote device offline when unmarked and brings it back when marked.
  void takeRemoteOfflineAndBack() {
    Fixture f;
    Vestro* remote = f.Add("Far", "R1", 224, Device::kStateAnswering, "10.9.8.7", true);
    // It has answered its pings.
    remote->stateUnknown = false;
    f.navigator->activateWindow();
    f.SelectDevice(0);
    QAction* item = MainMenuBar::Item("VestroTakeRemoteOffline");
    QVERIFY(MenuDispatcher::Trigger(item));
    QVERIFY(remote->pingDisabled);
    QCOMPARE(f.devices().CellText(0, 0), QStringLiteral("4R"));
    QVERIFY(f.preferences.prefs().JSONArrayValue("RemoteDevices").first().toObject().value("Disabled").toVariant().toBool());
    QVERIFY(MenuDispatcher::Trigger(item));
    QVERIFY(!remote->pingDisabled);
    QVERIFY(remote->stateUnknown);
    QCOMPARE(remote->remotePingTimeout, DeviceManager::kRemotePingTicks);
    QCOMPARE(f.devices().CellText(0, 0), QStringLiteral("7R"));
    // The switch is kept with the remote device's entry.
    auto disabled = [&] {
      const QList<QJsonValue> entries = f.preferences.prefs().JSONArrayValue("RemoteDevices");
      return entries.size() == 1 ? entries.first().toObject().value("Disabled").toVariant().toBool() : true;
    };
    QVERIFY(!disabled());
    // The context menu's twin does the same.
    std::unique_ptr<QMenu> menu(f.navigator->DeviceList_ConstructContextualMenu(nullptr));
    for (QAction* action : menu->actions()) {
      if (action->data().toInt() == 14) action->trigger();
    }
    QVERIFY(remote->pingDisabled);
  }

  void dragData() {
    Fixture f;
    CardPeer card;
    QVERIFY(card.Start({"Gala"}, "Gala"));
    Vestro* stage = f.AddOnCard(card);
    QVERIFY(f.OpenShows(stage, 1));
    QDrag deviceDrag(&f.devices());
    QVERIFY(!f.navigator->DeviceList_DragRow(deviceDrag, 0));
    QDrag showDrag(&f.devices());
    QVERIFY(f.navigator->DeviceList_DragRow(showDrag, 1));
    QCOMPARE(showDrag.mimeData()->data("vs2.show"), QByteArray("S1\x1eshows/Gala/"));
    QTemporaryDir folder;
    f.navigator->AddFolderItemToProjectList(QFileInfo(Project(folder, "Tour.vs2")), false);
    QDrag projectDrag(&f.projects());
    QVERIFY(f.navigator->ProjectList_DragRow(projectDrag, 0));
    QCOMPARE(QString::fromUtf8(projectDrag.mimeData()->data("vs2.project")), folder.filePath("Tour.vs2"));
  }

  // A drop uploads each item to the controller under it; without one each item beeps.
  void dropsOnTheDeviceList() {
    Fixture f;
    CardPeer card;
    QVERIFY(card.Start({"Gala"}, "Gala"));
    Vestro* stage = f.AddOnCard(card);
    QTemporaryDir folder;
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(Project(folder, "A.vs2")), QUrl::fromLocalFile(Project(folder, "B.vs2")),
                  QUrl::fromLocalFile(Project(folder, "C.vs2"))});
    f.navigator->DeviceList_DropObject(&drop);
    QCOMPARE(f.desktop.beeps, 3);
    f.devices().dropHighlightVestro = stage;
    f.navigator->DeviceList_DropObject(&drop);
    QVERIFY(!f.devices().dropHighlightVestro);
    QVERIFY(EventLoopWait::Until([&] { return f.asked.size() == 3; }, 5000));
    // Each upload starts once its own access check is answered, so they may start in any order.
    QStringList asked = f.asked;
    asked.sort();
    QCOMPARE(asked, QStringList({"uploadBundle:Stage|A.vs2", "uploadBundle:Stage|B.vs2", "uploadBundle:Stage|C.vs2"}));
    // A file dropped on the project list is listed, not opened.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(folder.filePath("A.vs2"))});
    f.navigator->ProjectList_DropObject(&file);
    QCOMPARE(f.projects().RowCount(), 1);
    QVERIFY(f.editors.isEmpty());
  }

  void openWebAndTerminal() {
    Fixture f;
    f.Add("Stage", "S1", 224, Device::kStateAnswering, "10.0.0.9");
    f.SelectDevice(0);
    f.navigator->DoOpenURL();
    QCOMPARE(f.desktop.opened, QList<QUrl>{QUrl("http://10.0.0.9")});
    QList<QStringList> started;
    {
      ScopedStarter starter([&](const QStringList& command) {
        started << command;
        return true;
      });
      ScopedOptionKey option(true);
      f.navigator->DoOpenURL();
    }
    const QList<QStringList> expected{{"telnet", "-l", "root", "10.0.0.9"}};
    QCOMPARE(started, expected);
    QCOMPARE(TerminalCommand::TelnetCommand("stage.example.com:2323"),
             QStringList({"telnet", "-l", "root", "stage.example.com", "2323"}));
    {
      // No terminal here: the command is on the clipboard, and the user is told.
      ScopedStarter starter([](const QStringList&) { return false; });
      ScopedOptionKey option(true);
      f.navigator->DoOpenURL();
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("telnet -l root 10.0.0.9"));
    QCOMPARE(f.presenter.messages(), QStringList{"The command was copied to the clipboard."});
  }

  // An address from a reply that is no plain address never becomes a URL.
  void foreignAddressOpensNothing_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("remote");
    QTest::newRow("path and query") << "10.0.0.9/evil?x" << false;
    QTest::newRow("user part before another host") << "1.2.3.4@evil.example" << false;
    QTest::newRow("remote, port and another host") << "stage.example.com:80@evil.example" << true;
  }
  void foreignAddressOpensNothing() {
    QFETCH(QString, address);
    QFETCH(bool, remote);
    Fixture f;
    f.Add("Stage", "S1", 224, Device::kStateAnswering, address, remote);
    f.SelectDevice(0);
    f.navigator->DoOpenURL();
    QVERIFY(f.desktop.opened.isEmpty());
  }

  void deviceDialogsOfTheSelection() {
    Fixture f;
    f.Add("Stage", "S1");
    f.Add<Node>("Node", "N1", 12300);
    f.SelectDevice(f.devices().RowForDevice(f.devices().FindDeviceBySerial("N1")));
    f.navigator->HandleTimeSettings();
    f.navigator->HandleNetworkSettings();
    f.navigator->HandleSetPassword();
    f.navigator->HandleUpdateFirmware();
    QCOMPARE(f.asked, QStringList({"network:Node", "firmware:Node"}));
    f.asked.clear();
    f.SelectDevice(f.devices().RowForDevice(f.devices().FindDeviceBySerial("S1")));
    f.navigator->HandleTimeSettings();
    f.navigator->HandleSetPassword();
    QCOMPARE(f.asked, QStringList({"time:Stage", "password:Stage"}));
  }

  // Remote devices by address: a well-formed address enables Add; a bad port and an address in
  // the list already are refused with a message and the sheet stays.
  void addRemoteDevice() {
    Fixture f;
    f.navigator->DoAddRemoteDevice();
    AddRemoteWindow* sheet = f.OpenDialog<AddRemoteWindow>();
    QVERIFY(sheet);
    QVERIFY(!sheet->OKButton->isEnabled());
    sheet->IPField->setText("10.0.0.256");
    QVERIFY(!sheet->OKButton->isEnabled());
    sheet->IPField->setText("127.0.0.7");
    QVERIFY(sheet->OKButton->isEnabled());
    sheet->PortField->setText("70000");
    sheet->OKButton->click();
    QCOMPARE(f.presenter.messages(), QStringList{"The port \"70000\" cannot be used."});
    QVERIFY(sheet->isVisible());
    sheet->PortField->setText("8080");
    sheet->OKButton->click();
    QVERIFY(EventLoopWait::Until([&] { return !f.OpenDialog<AddRemoteWindow>(); }, 2000));
    QCOMPARE(f.app.deviceManager->devices.size(), 1);
    Device* added = f.app.deviceManager->devices.first();
    QCOMPARE(added->ipAddress(), QStringLiteral("127.0.0.7:8080"));
    QVERIFY(added->isRemote && added->stateUnknown);
    QCOMPARE(added->model, qint64(-1));
    QCOMPARE(f.devices().RowCount(), 1);
    QCOMPARE(f.devices().CellText(0, 0), QStringLiteral("7R"));
    // The same address again: refused.
    f.navigator->DoAddRemoteDevice();
    sheet = f.OpenDialog<AddRemoteWindow>();
    QVERIFY(sheet && sheet->IPField->text().isEmpty());
    sheet->IPField->setText("127.0.0.7");
    sheet->PortField->setText("08080");
    sheet->OKButton->click();
    QCOMPARE(f.presenter.messages().last(),
             QStringLiteral("A Vestro with the address \"127.0.0.7:8080\" is already in the list."));
    QCOMPARE(f.app.deviceManager->devices.size(), 1);
    sheet->CancelButton->click();
  }

  // The sheet may be freed while it tells why an address is refused (its navigator closes): the
  // refusal then moves the focus nowhere.
  void addRemoteSheetFreedWhileRefusing_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad port") << "70000"
                              << "The port \"70000\" cannot be used.";
    QTest::newRow("address in the list") << "8080"
                                         << "A Vestro with the address \"127.0.0.7:8080\" is already in the list.";
  }
  void addRemoteSheetFreedWhileRefusing() {
    QFETCH(QString, port);
    Fixture f;
    f.Add("Stage", "S1", 224, Device::kStateAnswering, "127.0.0.7:8080", true);
    f.navigator->DoAddRemoteDevice();
    QPointer<AddRemoteWindow> sheet = f.OpenDialog<AddRemoteWindow>();
    QVERIFY(sheet);
    QTest::keyClicks(sheet->IPField, "127.0.0.7");
    QTest::keyClicks(sheet->PortField, port);
    QVERIFY(sheet->OKButton->isEnabled());
    f.presenter.during = [&] { delete sheet.data(); };
    sheet->OKButton->click();
    QTEST(f.presenter.messages().value(0), "message");
    QVERIFY(!sheet);
    QCOMPARE(f.app.deviceManager->devices.size(), 1);
  }

  // One command line per controller, to the controller of the selected row; the sheet stays and
  // shows that the line went and what the controller answered (or that it did not).
  void sendCommand() {
    Fixture f;
    ControllerPeer peer;
    QVERIFY(peer.Start());
    Vestro* stage = f.Add("Stage", "S1", 224, Device::kStateAnswering, peer.Address());
    QStringList told;
    f.SelectDevice(0);
    f.navigator->HandleSendCommand();
    SendCommandWindow* sheet = f.OpenDialog<SendCommandWindow>();
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Send Talvic Command"));
    QVERIFY(!sheet->ReplyLabel->isVisible());
    sheet->CmdField->setText("  GO 1");
    QTest::keyClick(sheet->CmdField, Qt::Key_Return);
    QVERIFY(peer.WaitFor("EXE usr=-1 cmd=  GO 1"));
    QVERIFY(sheet->ReplyLabel->isVisible());
    QVERIFY(sheet->ReplyLabel->text().startsWith(QStringLiteral("Sent \u201C  GO 1\u201D.")));
    QTRY_VERIFY(sheet->ReplyLabel->text().endsWith(QStringLiteral("Stage answered: OK   GO 1")));
    QCOMPARE(sheet->CancelButton->text(), QStringLiteral("Close"));
    // A failed line says so.
    QVERIFY(peer.Command("reply fail"));
    sheet->CmdField->setText("GO 9");
    sheet->SendButton->click();
    QVERIFY(peer.WaitFor("EXE usr=-1 cmd=GO 9"));
    QTRY_VERIFY(sheet->ReplyLabel->text().contains(QStringLiteral("Stage: not taken (error")));
    QVERIFY(peer.Command("reply ok"));
    sheet->CancelButton->click();
    QVERIFY(EventLoopWait::Until([&] { return !f.OpenDialog<SendCommandWindow>(); }, 2000));
    // A second use is a fresh sheet with one handler: one line per Send.
    f.navigator->HandleSendCommand();
    sheet = f.OpenDialog<SendCommandWindow>();
    QVERIFY(sheet->CmdField->text().isEmpty());
    QVERIFY(!sheet->ReplyLabel->isVisible());
    sheet->CmdField->setText("GO 2");
    sheet->SendButton->click();
    QVERIFY(peer.WaitFor("EXE usr=-1 cmd=GO 2"));
    QVERIFY(ToldSoFar(*stage, peer, told));
    QVERIFY2(!told.join('\n').contains("GO 2"), qPrintable(told.join('\n')));
    sheet->CancelButton->click();
    f.navigator->HandleSendCommand();
    f.OpenDialog<SendCommandWindow>()->CmdField->setText("GO 3");
    QTest::keyClick(f.OpenDialog<SendCommandWindow>(), Qt::Key_Escape);
    QVERIFY(ToldSoFar(*stage, peer, told));
    QVERIFY2(!told.join('\n').contains("GO 3"), qPrintable(told.join('\n')));
  }

  // Device › Reboot… asks first and sends the selected controller its "reboot" line only when the
  // user agrees.
  void rebootAsksThenSends() {
    Fixture f;
    ControllerPeer peer;
    QVERIFY(peer.Start());
    Vestro* stage = f.Add("Stage", "S1", 224, Device::kStateAnswering, peer.Address());
    QStringList told;
    QApplication::setActiveWindow(f.navigator);
    QVERIFY(EventLoopWait::WindowActive(f.navigator));
    f.devices().setFocus();
    QAction* reboot = MainMenuBar::Item("VestroReboot");
    // Nothing selected: nothing to reboot.
    QVERIFY(!MenuDispatcher::Trigger(reboot));
    f.SelectDevice(0);
    f.presenter.answers = {Button::Cancel};
    QVERIFY(MenuDispatcher::Trigger(reboot));
    QCOMPARE(f.presenter.messages(), QStringList({"Do you want to reboot this Vestro?"}));
    QCOMPARE(f.presenter.shown.constLast().actionCaption, QStringLiteral("Reboot Vestro"));
    QVERIFY(f.presenter.shown.constLast().cancelVisible);
    QVERIFY(ToldSoFar(*stage, peer, told));
    QVERIFY2(!told.join('\n').contains("cmd=reboot"), qPrintable(told.join('\n')));
    f.presenter.answers = {Button::Action};
    QVERIFY(MenuDispatcher::Trigger(reboot));
    QVERIFY(peer.WaitFor("EXE usr=-1 cmd=reboot"));
  }

  // A new offline show is the shipped template copied to the chosen place, listed and opened.
  void newOfflineShow() {
    Fixture f;
    QTemporaryDir folder;
    f.SelectProject(-1);
    f.projects().setFocus();
    f.chooser.answers = {folder.filePath("Winter.vs2")};
    f.navigator->ShowNewShowDialog();
    QCOMPARE(f.chooser.requests.first().title, QStringLiteral("Create New Show"));
    QVERIFY(QFileInfo::exists(folder.filePath("Winter.vs2")));
    QCOMPARE(f.projects().RowCount(), 1);
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
    // An existing file or folder is never replaced.
    QVERIFY(QDir(folder.path()).mkdir("Taken.vs2"));
    f.navigator->DoCreateNewOfflineShow(folder.filePath("Taken.vs2"));
    f.navigator->DoCreateNewOfflineShow(folder.filePath("Winter.vs2"));
    QCOMPARE(f.presenter.messages(),
             QStringList({"A directory already exists at " + folder.filePath("Taken.vs2") + ". It cannot be replaced",
                          "A file already exists at " + folder.filePath("Winter.vs2") + ". It cannot be replaced"}));
    QCOMPARE(f.projects().RowCount(), 1);
  }

  // With a 12 point font the navigator opens as wide as its toolbar needs to show every button
  // with its caption.
  void toolbarKeepsItsCaptionsAtTwelvePoints() {
    {
      WindowFit::ScopedFontSize font(12);
      Fixture f;
      NavigatorToolbar* toolbar = f.navigator->WindowToolbar();
      QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
      QVERIFY(!toolbar->smallCaptions());
      QVERIFY2(toolbar->width() >= toolbar->sizeHint().width(),
               qPrintable(QStringLiteral("%1 < %2").arg(toolbar->width()).arg(toolbar->sizeHint().width())));
    }
    // Opened with the normal font, then 12 points in an 800-pixel window: the captions take a
    // smaller font rather than go.
    Fixture f;
    WindowFit::ScopedFontSize font(12);
    f.navigator->resize(800, 600);
    NavigatorToolbar* toolbar = f.navigator->WindowToolbar();
    QTRY_COMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY2(toolbar->width() >= toolbar->sizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(toolbar->width()).arg(toolbar->sizeHint().width())));
  }

  // File › New from another window (an editor window in front): a new offline project, as from the
  // navigator's project list.
  void fileNewFromAnotherWindow() {
    Fixture f;
    QTemporaryDir folder;
    QWidget editor;
    editor.show();
    QApplication::setActiveWindow(&editor);
    QVERIFY(EventLoopWait::WindowActive(&editor));
    f.chooser.answers = {folder.filePath("Spring.vs2")};
    QAction* fileNew = MainMenuBar::FileNew();
    MenuDispatcher::UpdateItems({fileNew});
    QVERIFY(fileNew->isEnabled());
    QVERIFY(MenuDispatcher::Trigger(fileNew));
    QCOMPARE(f.chooser.requests.size(), 1);
    QCOMPARE(f.chooser.requests.first().title, QStringLiteral("Create New Show"));
    QVERIFY(QFileInfo::exists(folder.filePath("Spring.vs2")));
    QCOMPARE(f.projects().RowCount(), 1);
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
  }

  void removeFromListKeepsTheFile() {
    Fixture f;
    QTemporaryDir folder;
    f.navigator->AddFolderItemToProjectList(QFileInfo(Project(folder, "Tour.vs2")), false);
    f.SelectProject(0);
    std::unique_ptr<QMenu> menu(f.navigator->ProjectList_ConstructContextualMenu(nullptr));
    QCOMPARE(menu->actions().at(3)->text(), QStringLiteral("Remove From List"));
    menu->actions().at(3)->trigger();
    QCOMPARE(f.projects().RowCount(), 0);
    QVERIFY(QFileInfo::exists(folder.filePath("Tour.vs2")));
  }

  // A selected project opens from its context menu's Open and from the toolbar's Open Show.
  void selectedProjectOpens() {
    Fixture f;
    QTemporaryDir folder;
    f.navigator->AddFolderItemToProjectList(QFileInfo(Project(folder, "Autumn.vs2")), false);
    f.navigator->AddFolderItemToProjectList(QFileInfo(Project(folder, "Tour.vs2")), false);
    f.SelectProject(0);
    f.projects().setFocus();
    std::unique_ptr<QMenu> menu(f.navigator->ProjectList_ConstructContextualMenu(nullptr));
    QAction* open = menu->actions().at(0);
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QVERIFY(open->isEnabled());
    open->trigger();
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 1; }, 10000));
    QVERIFY(f.editors.constFirst().endsWith("Autumn.vs2"));
    f.SelectProject(1);
    f.navigator->EnableToolbarItems();
    QVERIFY(f.navigator->WindowToolbar()->EditItem->isEnabled());
    f.navigator->WindowToolbar()->EditItem->trigger();
    QVERIFY(EventLoopWait::Until([&] { return f.editors.size() == 2; }, 10000));
    QVERIFY(f.editors.last().endsWith("Tour.vs2"));
  }
};
VS_TEST(NavigatorWindowTest)

#include "NavigatorWindow_test.moc"
