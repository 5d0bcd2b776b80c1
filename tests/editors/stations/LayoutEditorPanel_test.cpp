// The layout editor panel between the station layout page, its owner and the controller: every
// message of the page turned into its event or call (a recording owner with real station and page
// menus), the reload command as the fake controller receives it, when the owner is asked for the
// layout, the viewer kept hidden until the page has drawn itself, and a whole round with the real
// page over Apache: the owner's layout shown, Apply storing it and the controller told to reload.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "../../device/ControllerPeer.h"
#include "../../show/ShowTestDoubles.h"
#include "EventLoopWait.h"
#include "LayoutEditorPanel.h"
#include "LayoutMessages.h"
#include "PageResource.h"
#include "StationResource.h"
#include "StationTestSupport.h"
#include "TestRegistry.h"
#include "WebEngineTest.h"
#include "WebLibBridge.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "lists/VSPageMenu.h"
#include "lists/VSStationMenu.h"
#include "menus/MenuDispatcher.h"
#include "transport/ListenerErrors.h"

namespace {
// The owner as the layout panel sees it: it counts the requests for the layout (and may answer
// them), and holds a station menu with stations 1 to 3 and a page menu with pages 1 to 3.
class RecordingLayoutOwner : public LayoutEditorOwner {
 public:
  RecordingLayoutOwner() {
    for (qint64 number = 1; number <= 3; ++number) {
      stations.AddResourceWithID(number, std::make_shared<StationResource>(), QString(), 0, QDateTime());
      pages.AddResourceWithID(number, std::make_shared<PageResource>(), QString(), 0, QDateTime());
    }
  }
  void RequestLoadLayoutFile() override {
    ++loads;
    if (answer) answer();
  }
  VSStationMenu* StationMenu() override { return &stations; }
  VSPageMenu* PageMenu() override { return &pages; }

  VSStationMenu stations;
  VSPageMenu pages;
  int loads = 0;
  std::function<void()> answer;
};

// What the panel and the owner's menus did, in order, as short texts.
QStringList* RecordLayoutEvents(LayoutEditorPanel& panel, RecordingLayoutOwner& owner) {
  auto* seen = new QStringList;
  QObject::connect(&panel, &QObject::destroyed, [seen] { delete seen; });
  QObject::connect(&panel, &LayoutEditorPanel::Touched, &panel,
                   [seen](LayoutEditorPanel*, bool touched) { *seen << QStringLiteral("touched %1").arg(touched); });
  QObject::connect(&panel, &LayoutEditorPanel::AddButtonResource, &panel,
                   [seen](LayoutEditorPanel*, qint64 button) { *seen << QStringLiteral("add %1").arg(button); });
  QObject::connect(&panel, &LayoutEditorPanel::DeleteButtonResource, &panel,
                   [seen](LayoutEditorPanel*, qint64 button) { *seen << QStringLiteral("delete %1").arg(button); });
  QObject::connect(&panel, &LayoutEditorPanel::LinkToButton, &panel,
                   [seen](LayoutEditorPanel*, qint64 button) { *seen << QStringLiteral("link %1").arg(button); });
  QObject::connect(&panel, &LayoutEditorPanel::LayoutSaved, &panel,
                   [seen](LayoutEditorPanel*) { *seen << QStringLiteral("saved"); });
  QObject::connect(&panel, &LayoutEditorPanel::LayoutNotSaved, &panel,
                   [seen](LayoutEditorPanel*) { *seen << QStringLiteral("not saved"); });
  QObject::connect(&owner.stations, &SuperPopupMenu::UserChanged, &panel,
                   [seen, &owner] { *seen << QStringLiteral("station %1").arg(owner.stations.itemIndex()); });
  QObject::connect(&owner.pages, &SuperPopupMenu::UserChanged, &panel,
                   [seen, &owner] { *seen << QStringLiteral("page %1").arg(owner.pages.itemIndex()); });
  return seen;
}

// Presses the page's "Add Label" tool.
const QString kLayoutAddLabel =
    QStringLiteral("[...document.querySelectorAll('button.tool')].find(b => b.textContent === 'Add Label').click()");

// The argument as the viewer hands it over: the parsed JSON, or null for none.
QJsonValue LayoutArgument(const QByteArray& json) {
  if (json.isEmpty()) return QJsonValue();
  return QJsonDocument::fromJson("[" + json + "]").array().first();
}

std::unique_ptr<Vestro> LayoutPeerController(const ControllerPeer& peer) {
  auto vestro = std::make_unique<Vestro>();
  vestro->model = 100;
  vestro->firmware = QStringLiteral("4.0.0");
  vestro->firmwareNumeric = StringConversions::VersionStringToNumber(vestro->firmware);
  vestro->isRemote = true;
  vestro->setIPAddress(peer.Address());
  return vestro;
}
}  // namespace

class LayoutEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void pageMessages_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("touched, true") << "touchedChanged" << QByteArray(R"({"value":true})") << QStringList{"touched 1"};
    QTest::newRow("touched, text true") << "touchedChanged" << QByteArray(R"({"value":"true"})")
                                        << QStringList{"touched 1"};
    QTest::newRow("touched, false") << "touchedChanged" << QByteArray(R"({"value":false})") << QStringList{"touched 0"};
    QTest::newRow("touched, number 1") << "touchedChanged" << QByteArray(R"({"value":1})") << QStringList{"touched 0"};
    QTest::newRow("touched, no value") << "touchedChanged" << QByteArray("{}") << QStringList{"touched 0"};
    QTest::newRow("touched, no object") << "touchedChanged" << QByteArray() << QStringList{};
    QTest::newRow("create 12") << "createButtonResource" << QByteArray(R"({"buttonID":12})") << QStringList{"add 12"};
    QTest::newRow("create text 12") << "createButtonResource" << QByteArray(R"({"buttonID":"12"})")
                                    << QStringList{"add 12"};
    QTest::newRow("create 12.9") << "createButtonResource" << QByteArray(R"({"buttonID":12.9})")
                                 << QStringList{"add 12"};
    QTest::newRow("create 0") << "createButtonResource" << QByteArray(R"({"buttonID":0})") << QStringList{};
    QTest::newRow("create -3") << "createButtonResource" << QByteArray(R"({"buttonID":-3})") << QStringList{};
    QTest::newRow("create text without number")
        << "createButtonResource" << QByteArray(R"({"buttonID":"four"})") << QStringList{};
    QTest::newRow("create without member") << "createButtonResource" << QByteArray("{}") << QStringList{};
    QTest::newRow("create without object") << "createButtonResource" << QByteArray() << QStringList{};
    // The numbers a record has end at the list's eight digits: a button beyond them would be stored
    // under a file name the button list never shows.
    QTest::newRow("create the largest") << "createButtonResource" << QByteArray(R"({"buttonID":99999999})")
                                        << QStringList{"add 99999999"};
    QTest::newRow("create one past the largest")
        << "createButtonResource" << QByteArray(R"({"buttonID":100000000})")
        << QStringList{"page told: Button 100000000 was not made: button numbers run from 1 to 99999999."};
    QTest::newRow("delete one past the largest")
        << "deleteButtonResource" << QByteArray(R"({"buttonID":"100000000"})")
        << QStringList{"page told: Button 100000000 was not deleted: button numbers run from 1 to 99999999."};
    QTest::newRow("show a button far past the largest")
        << "showButton" << QByteArray(R"({"buttonID":"9223372036854775808"})")
        << QStringList{"page told: Button 9223372036854775808 was not shown: button numbers run from 1 to 99999999."};
    QTest::newRow("show a station past the largest")
        << "showStation" << QByteArray(R"({"stationID":100000003})")
        << QStringList{"page told: Station 100000003 was not shown: station numbers run from 1 to 99999999."};
    QTest::newRow("show a page past the largest")
        << "showPage" << QByteArray(R"({"pageID":100000002})")
        << QStringList{"page told: Page 100000002 was not shown: page numbers run from 1 to 99999999."};
    QTest::newRow("delete 4") << "deleteButtonResource" << QByteArray(R"({"buttonID":4})") << QStringList{"delete 4"};
    QTest::newRow("delete 0") << "deleteButtonResource" << QByteArray(R"({"buttonID":0})") << QStringList{};
    QTest::newRow("show button 5") << "showButton" << QByteArray(R"({"buttonID":5})") << QStringList{"link 5"};
    QTest::newRow("show button in a station member")
        << "showButton" << QByteArray(R"({"stationID":5})") << QStringList{};
    QTest::newRow("show station 3") << "showStation" << QByteArray(R"({"stationID":3})") << QStringList{"station 3"};
    QTest::newRow("show station 0") << "showStation" << QByteArray(R"({"stationID":0})") << QStringList{};
    QTest::newRow("show page 3") << "showPage" << QByteArray(R"({"pageID":3})") << QStringList{"page 3"};
    QTest::newRow("show page text 2") << "showPage" << QByteArray(R"({"pageID":"2"})") << QStringList{"page 2"};
    QTest::newRow("show page without number") << "showPage" << QByteArray(R"({"pageID":"next"})") << QStringList{};
    QTest::newRow("saved") << "layoutSaved" << QByteArray("{}") << QStringList{"saved"};
    QTest::newRow("saved without object") << "layoutSaved" << QByteArray() << QStringList{"saved"};
    QTest::newRow("not saved") << "layoutNotSaved" << QByteArray(R"({"code":"403"})") << QStringList{"not saved"};
    // A request's code is no record number: one past them is passed on, and the page told nothing.
    QTest::newRow("not saved, a code past the records' numbers")
        << "layoutNotSaved" << QByteArray(R"({"code":100000000})") << QStringList{"not saved"};
    QTest::newRow("not saved without code") << "layoutNotSaved" << QByteArray("{}") << QStringList{"not saved"};
    QTest::newRow("the host's own message") << "saveLayout" << QByteArray("{}") << QStringList{};
    QTest::newRow("unknown") << "deleteEverything" << QByteArray(R"({"buttonID":1})") << QStringList{};
  }
  // Each message of the page, as the viewer passes it on, raises its event or moves its menu (or
  // tells the page why it did not), and nothing else.
  void pageMessages() {
    QFETCH(QString, name);
    QFETCH(QByteArray, argument);
    QFETCH(QStringList, expected);
    RecordingLayoutOwner owner;
    LayoutEditorPanel panel;
    panel.mParentPanel = &owner;
    QStringList* seen = RecordLayoutEvents(panel, owner);
    // What the host says to the page, as the page's end of the channel hears it.
    auto* bridge = panel.StationView()->findChild<WebLibBridge*>();
    QVERIFY(bridge);
    bridge->ready();
    connect(bridge, &WebLibBridge::message, &panel, [seen](const QString& told, const QJsonArray& arguments) {
      *seen << QStringLiteral("page told: ") + (told == u"error" ? arguments.first().toString() : told);
    });
    emit panel.StationView()->WebLibMessage(name, LayoutArgument(argument));
    QCOMPARE(*seen, expected);
    QCOMPARE(owner.loads, 0);
  }

  // "layoutSaved" makes the controller read the saved layout again, then LayoutSaved follows. A
  // station without pages has its one layout read again with the stations; no "Load Page 7.-1".
  void reloadAfterSaving_data() {
    QTest::addColumn<qint64>("page");
    QTest::addColumn<QString>("command");
    QTest::newRow("page 2") << qint64(2) << "Load Page 7.2";
    QTest::newRow("no pages, -1") << qint64(-1) << "LOAD STATIONS";
    QTest::newRow("no pages, 0") << qint64(0) << "LOAD STATIONS";
  }
  void reloadAfterSaving() {
    QFETCH(qint64, page);
    QFETCH(QString, command);
    ControllerPeer peer;
    QVERIFY(peer.Start());
    auto vestro = LayoutPeerController(peer);
    RecordingLayoutOwner owner;
    LayoutEditorPanel panel;
    panel.mParentPanel = &owner;
    panel.setVestro(vestro.get());
    const QStringList* seen = RecordLayoutEvents(panel, owner);
    panel.ShowPage(7, page);
    emit panel.StationView()->WebLibMessage(QStringLiteral("layoutSaved"), QJsonObject());
    QCOMPARE(*seen, QStringList{"saved"});
    QVERIFY2(peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + command), qPrintable(peer.Pending().join('\n')));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, peer, toldSoFar));
    const QStringList later = toldSoFar;
    for (const QString& line : later) QVERIFY2(!line.startsWith(QLatin1String("EXE ")), qPrintable(line));
  }

  // Without a controller nothing goes out and the page still hears that the layout was saved.
  void savedWithoutController() {
    LayoutEditorPanel panel;
    QSignalSpy saved(&panel, &LayoutEditorPanel::LayoutSaved);
    panel.ShowPage(3, 1);
    emit panel.StationView()->WebLibMessage(QStringLiteral("layoutSaved"), QJsonObject());
    QCOMPARE(saved.size(), 1);
  }

  // Each save asked of the page is a store of the editor window, answered in order by the page's
  // answers: "layoutSaved" as stored, "layoutNotSaved" with the failed request's number (none: one
  // that could not start) and the changes kept on the page.
  void savesAreStoresOfTheWindow() {
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    LayoutEditorPanel panel;
    panel.StationView()->setEditorWindowLookup([&window]() -> EditorWindow* { return &window; });
    panel.ShowPage(3, 2);
    QVERIFY(!panel.saving());
    panel.DoApply();
    panel.DoApply();
    panel.DoApply();
    QVERIFY(panel.saving());
    const auto answer = [&panel](const char* name, const QByteArray& argument) {
      emit panel.StationView()->WebLibMessage(QLatin1String(name), LayoutArgument(argument));
    };
    answer("layoutNotSaved", R"({"code":"403"})");
    QCOMPARE(window.log, QStringList{"refused The layout of page 2 of station 3 could not be stored. (403, kept)"});
    answer("layoutSaved", "{}");
    QVERIFY(panel.saving());
    answer("layoutNotSaved", "{}");
    QVERIFY(!panel.saving());
    QCOMPARE(window.log, QStringList({"refused The layout of page 2 of station 3 could not be stored. (403, kept)",
                                      QStringLiteral("refused The layout of page 2 of station 3 could not be stored. "
                                                     "(%1, kept)")
                                          .arg(ListenerErrors::kRequestNotAccepted)}));
    // An answer nobody asked for answers nothing.
    answer("layoutSaved", "{}");
    QCOMPARE(window.log.size(), 2);
  }

  // Before the page has loaded the numbers are only kept; the completed load asks for the layout
  // once, and from then on only a change of station or page asks again.
  void showPageAsksForTheLayout() {
    RecordingLayoutOwner owner;
    LayoutEditorPanel panel;
    panel.mParentPanel = &owner;
    panel.ShowPage(3, 2);
    panel.ShowPage(4, 1);
    QCOMPARE(owner.loads, 0);
    QCOMPARE(panel.station(), qint64(4));
    QCOMPARE(panel.page(), qint64(1));
    panel.StationView()->setHtml(QStringLiteral("<html><head><title>WebLib</title></head><body></body></html>"));
    QVERIFY(EventLoopWait::Until([&] { return panel.documentIsComplete(); }, 20000));
    QCOMPARE(owner.loads, 1);
    panel.ShowPage(4, 1);
    QCOMPARE(owner.loads, 1);
    panel.ShowPage(4, 2);
    QCOMPARE(owner.loads, 2);
    panel.ShowPage(5, 2);
    QCOMPARE(owner.loads, 3);
  }

  // The viewer stays hidden while the page's title is "WebLib" and shows once the page changes
  // it; it is not hidden again.
  void viewerShowsOnceThePageHasDrawn() {
    LayoutEditorPanel panel;
    QVERIFY(panel.isHidden());
    panel.setVisible(true);
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    WebLibViewer* viewer = panel.StationView();
    QVERIFY(viewer->isHidden());
    panel.layout()->activate();
    QCOMPARE(viewer->geometry(), panel.rect());
    QCOMPARE(panel.size(), QSize(LayoutEditorPanel::kDesignWidth, LayoutEditorPanel::kDesignHeight));
    viewer->setHtml(QStringLiteral("<html><head><title>WebLib</title></head><body></body></html>"));
    QVERIFY(EventLoopWait::Until([&] { return panel.documentIsComplete(); }, 20000));
    QVERIFY(viewer->isHidden());
    viewer->page()->runJavaScript(QStringLiteral("document.title = 'Layout'"));
    QVERIFY(EventLoopWait::Until([&] { return !viewer->isHidden(); }, 20000));
    viewer->page()->runJavaScript(QStringLiteral("document.title = 'WebLib'"));
    QVERIFY(EventLoopWait::Until([&] { return viewer->title() == QLatin1String("WebLib"); }, 20000));
    QVERIFY(!viewer->isHidden());
    // The viewer follows the panel wherever the owner places it.
    panel.resize(376, 416);
    panel.layout()->activate();
    QCOMPARE(viewer->geometry(), QRect(0, 0, 376, 416));
  }

  // The Edit menu's items act on the page while the viewer has the focus.
  void editMenuReachesThePage() {
    LayoutEditorPanel panel;
    panel.setVisible(true);
    WebLibViewer* viewer = panel.StationView();
    viewer->setHtml(QStringLiteral("<html><head><title>Edit</title></head><body><p>Some text</p></body></html>"));
    QVERIFY(EventLoopWait::Until([&] { return !viewer->isHidden(); }, 20000));
    panel.activateWindow();
    QVERIFY(EventLoopWait::WindowActive(&panel));
    viewer->setFocus();
    QVERIFY(EventLoopWait::Until([&] { return viewer->isAncestorOf(QApplication::focusWidget()); }, 20000));
    QVERIFY(!WebPageScript::Evaluate(*viewer->page(), "window.getSelection().toString()").toString().contains("Some"));
    QVERIFY(MenuDispatcher::Dispatch(QStringLiteral("EditSelectAll")));
    QVERIFY(WebPageScript::WaitFor(*viewer->page(), "window.getSelection().toString().includes('Some text')"));
  }

  // Revert clears the touched state at once, whether or not anything changed; Apply raises nothing
  // itself.
  void applyAndRevert() {
    LayoutEditorPanel panel;
    QSignalSpy touched(&panel, &LayoutEditorPanel::Touched);
    panel.DoApply();
    QCOMPARE(touched.size(), 0);
    panel.DoRevert();
    QCOMPARE(touched.size(), 1);
    QCOMPARE(touched.at(0).at(1).toBool(), false);
  }

  // The real layout page in a show on the controller: the owner's "editLayout" shows station 3's
  // page 2; Apply stores the layout and the controller is told to read it again; a change made on
  // the page is reported touched, and Revert puts it back.
  void roundTripWithThePage() {
    StationTest::ControllerShow show;
    STATION_SHOW_START(show);
    // Station 3 is paged; its page 2 has no layout yet.
    QVERIFY(show.apache.MakeFolder(show.File("stations/3/p2")));
    RecordingLayoutOwner owner;
    auto* panel = new LayoutEditorPanel(show.window);
    panel->setVestro(show.vestro.get());
    panel->mParentPanel = &owner;
    owner.answer = [panel] {
      const QJsonObject edit = LayoutMessages::EditLayout(3, panel->page(), 640, 400, 4);
      panel->StationView()->SendMessage(QStringLiteral("editLayout"),
                                        {QString::fromUtf8(QJsonDocument(edit).toJson(QJsonDocument::Compact))});
    };
    const QStringList* seen = RecordLayoutEvents(*panel, owner);
    panel->setVisible(true);
    panel->StationView()->Launch(show.vestro->ipAddress(), QStringLiteral("station"));
    panel->ShowPage(3, 2);
    QVERIFY(EventLoopWait::Until([&] { return owner.loads == 1 && !panel->StationView()->isHidden(); }, 20000));
    QPointer<WebLibViewer> viewer = panel->StationView();
    QVERIFY(WebPageScript::WaitFor(*viewer->page(),
                                   "document.querySelector('.selection-info') && "
                                   "document.querySelector('.selection-info').textContent"
                                   ".startsWith('Station 3')"));

    // A control added on the page makes the owner touched; Revert drops it.
    WebPageScript::Evaluate(*viewer->page(), kLayoutAddLabel);
    QVERIFY(EventLoopWait::Until([&] { return seen->contains("touched 1"); }, 20000));
    panel->DoRevert();
    QVERIFY(WebPageScript::WaitFor(*viewer->page(), "document.querySelectorAll('.control').length === 0"));

    WebPageScript::Evaluate(*viewer->page(), kLayoutAddLabel);
    QVERIFY(WebPageScript::WaitFor(*viewer->page(), "document.querySelectorAll('.control').length === 1"));
    panel->DoApply();
    QVERIFY2(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=Load Page 3.2"), 20000),
             qPrintable(show.controller.Pending().join('\n') + " / " + seen->join(", ") + " / " +
                        WebPageScript::Evaluate(*viewer->page(), "document.body.innerText").toString()));
    QVERIFY(EventLoopWait::Until([&] { return seen->contains("saved"); }, 20000));
    QVERIFY(!show.apache.ReadFile(show.File("stations/3/html/2.layout")).isEmpty());
    QCOMPARE(seen->last(), QStringLiteral("saved"));
    QCOMPARE(seen->filter("touched").last(), QStringLiteral("touched 0"));
  }
};

VS_TEST(LayoutEditorPanelTest)
#include "LayoutEditorPanel_test.moc"
