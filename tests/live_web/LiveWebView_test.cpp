// The live web view driving the real web library page: launched once per panel, routes changed in
// place, Apply and Revert relayed, the page's unsaved state mirrored, the playbacks' live records
// and command lines relayed to the fake controller, and the stage plan stored in the show.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "../live/LiveViewTestSupport.h"
#include "../ui/weblib/WebLibTestSupport.h"
#include "AppearanceListeners.h"
#include "DesktopAppearance.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "VSShowConfig.h"
#include "WebEngineTest.h"
#include "ZoneResource.h"
#include "web/LiveWebViewPanel.h"
#include "web/WebLibPaletteWindow.h"

using namespace WebLibTest;

namespace {
const QByteArray kLiveShowConfig =
    "version = 5;\n"
    "dmx = {\n"
    "  playbackCount = 3;\n"
    "  playbacks = (\n"
    "    { name = \"Wash\"; mode = 1; stack = \"Main\"; },\n"
    "    { name = \"Spots \\\"A\\\"\"; mode = 4; },\n"
    "    { mode = 0; }\n"
    "  );\n"
    "};\n";

const QByteArray kLivePatch =
    "patch = (\n"
    "  { fixture = 1; channel = 1; uuid = \"0000ABCD\"; },\n"
    "  { fixture = 2; channel = 17; name = \"Left Spot\"; uuid = \"0000ABCD\"; },\n"
    "  { fixture = 3; channel = 33; uuid = \"00001234\"; }\n"
    ");\n";

// Keeps what the page receives from now on in window.seen, emptied on every call.
void LiveSeenFromNow(WebLibViewer& viewer) {
  if (Evaluate(viewer, QStringLiteral("Array.isArray(window.seen)")).toBool())
    Evaluate(viewer, QStringLiteral("window.seen = []"));
  else
    Record(viewer);
}

QString LiveHex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

// The panel in a show window whose show is the controller's running show.
struct LiveHost {
  explicit LiveHost(Vestro* device, const QString& route, bool active = true) {
    window.resize(900, 600);
    window.controller.files.insert("show.cfg", kLiveShowConfig);
    window.controller.files.insert("fixtures/patch.cfg", kLivePatch);
    window.controller.files.insert("fixtures/0000ABCD/profile.json",
                                   R"({"manufacturer":"Acme","name":"Spot 300","mode":"16 bit"})");
    ZoneResource front(0);
    front.playbackIndex = 1;
    window.controller.files.insert("presets/Front/0.zone", front.StringValue());
    window.controller.files.insert("presets/Front/3.preset", "P");
    window.controller.files.insert("presets/Front/5.preset", "P");
    window.controller.files.insert("presets/Back/0.zone", ZoneResource(0).StringValue());
    window.directories = {"presets/", "presets/Front/", "presets/Back/"};
    device->activeEditorWindow = active ? &window : nullptr;
    panel = new LiveWebViewPanel;
    panel->Constructor(route);
    panel->setVestro(device);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    panel->EmbedWithin(&window);
    panel->setApplyRevertVisible(route == QLatin1String("layouts"));
    panel->setVisible(true);
    window.show();
    mDevice = device;
  }
  ~LiveHost() {
    if (mDevice && mDevice->activeEditorWindow == &window) mDevice->activeEditorWindow = nullptr;
  }
  WebLibViewer& viewer() { return *panel->WebLibView(); }
  // Waits until the page shows the route's view and records what it receives from then on.
  bool Ready(const QString& route) {
    if (!EventLoopWait::Until([&] { return !viewer().isHidden(); }, kTimeout)) return false;
    if (!WaitFor(viewer(),
                 QStringLiteral("document.body.dataset.route === '%1' && !document.querySelector('.live-loading')")
                     .arg(route)))
      return false;
    LiveSeenFromNow(viewer());
    return true;
  }
  QString Text(const QString& selector) {
    return Evaluate(viewer(),
                    QStringLiteral("[...document.querySelectorAll(%1)].map(e => e.textContent.trim()).join('|')")
                        .arg(Quoted(selector)))
        .toString();
  }
  void Click(const QString& selector) {
    Evaluate(viewer(), QStringLiteral("document.querySelector(%1).click()").arg(Quoted(selector)));
  }

  ShowWindow window;
  LiveWebViewPanel* panel;
  QPointer<Vestro> mDevice;
};

// Counts the times a button is enabled or disabled.
class LiveEnabledCounter : public QObject {
 public:
  explicit LiveEnabledCounter(QWidget* widget) { widget->installEventFilter(this); }
  int changes = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) ++changes;
    return false;
  }
};
}  // namespace

class LiveWebViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(WebEngineTest::kSandboxOff);
    QVERIFY(mController.Start());
  }
  void cleanupTestCase() {
    mLayouts.reset();
    mController.vestro.reset();
  }

  void registeredForTheEditorWindow() {
    LiveWebViewPanel::Register();
    std::unique_ptr<VSEditorPanel> panel(
        EditorPanelRegistry::Make(QLatin1String(EditorPanelRegistry::kLiveWebView), QStringLiteral("zones")));
    auto* live = dynamic_cast<LiveWebViewPanel*>(panel.get());
    QVERIFY(live);
    QCOMPARE(live->initialResource(), QStringLiteral("zones"));
    // Created hidden; the window shows it.
    QVERIFY(live->isHidden());
  }

  // One page for all routes: launched with the controller's address and the show, then only
  // "loadPath" moves it, and each route shows what the show holds.
  void launchedOnceThenMovedByLoadPath() {
    LiveHost host(device(), QStringLiteral("layouts"));
    QVERIFY(host.Ready(QStringLiteral("layouts")));
    // Marks this document: a page loaded again would not have it.
    Evaluate(host.viewer(), QStringLiteral("window.launchMark = 'first'"));
    QSignalSpy loads(host.panel->WebLibView(), &QWebEngineView::loadStarted);
    QVERIFY(host.viewer()
                .url()
                .toString(QUrl::FullyEncoded)
                .endsWith(QStringLiteral("#/layouts?ip=") + mController.vestro->ipAddress() +
                          QStringLiteral("&path=%2Fshows%2Fmain%2F")));
    QCOMPARE(host.Text(".live-title"), QStringLiteral("Stage Layouts"));
    for (const char* route : {"stage", "playbacks", "zones", "layouts"}) {
      host.panel->LoadPath(QLatin1String(route));
      QVERIFY2(WaitFor(host.viewer(),
                       QStringLiteral("window.seen.some(m => m.length === 2 && m[0] === 'loadPath' && m[1] === '%1')")
                           .arg(QLatin1String(route))),
               route);
      QVERIFY2(host.Ready(QLatin1String(route)), route);
    }
    QCOMPARE(loads.size(), 0);
    QCOMPARE(Evaluate(host.viewer(), QStringLiteral("window.launchMark")).toString(), QStringLiteral("first"));
    QVERIFY(host.viewer().url().toString(QUrl::FullyEncoded).contains(QStringLiteral("#/layouts?ip=")));
  }

  void withoutTheRunningShowThereIsNoShowToShow_data() {
    QTest::addColumn<QString>("route");
    for (const char* route : {"stage", "playbacks", "zones", "layouts"}) QTest::newRow(route) << route;
  }
  void withoutTheRunningShowThereIsNoShowToShow() {
    QFETCH(QString, route);
    LiveHost host(device(), route, false);
    QVERIFY(EventLoopWait::Until([&] { return !host.viewer().isHidden(); }, kTimeout));
    QVERIFY(host.viewer().url().toString().contains(QStringLiteral("?ip=0&path=%2F")));
    QVERIFY(WaitFor(
        host.viewer(),
        "document.querySelector('h1') && document.querySelector('h1').textContent === 'There is no show to show'"));
    // Nothing of the show was asked for.
    QVERIFY(!host.window.log.join(' ').contains(QStringLiteral("load ")));
  }

  // An offline project's window has no controller: the page says so and how the show gets to one,
  // not that the running show is not open.
  void anOfflineProjectRunsOnNoController() {
    Vestro project;
    project.setIsRealDevice(false);
    LiveHost host(&project, QStringLiteral("layouts"));
    QVERIFY(EventLoopWait::Until([&] { return !host.viewer().isHidden(); }, kTimeout));
    QVERIFY(host.viewer().url().toString().contains(QStringLiteral("?ip=0&path=%2F&offline=1")));
    QVERIFY(WaitFor(host.viewer(), "document.querySelector('h1') && document.querySelector('h1').textContent === "
                                   "'No controller runs this project'"));
    const QString text = host.Text(QStringLiteral(".live-empty p"));
    QVERIFY2(text.startsWith(QStringLiteral("Stage Layouts works on the show a controller is running")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"Upload Show…\"")), qPrintable(text));
    QVERIFY(!host.window.log.join(' ').contains(QStringLiteral("load ")));
    SavePicture(&host.window, host.viewer(), QStringLiteral("layouts-offline"), false);
  }

  // The viewer is shown once the page names itself, and stays shown.
  void revealedWhenTheTitleIsNoLongerWebLib() {
    LiveHost host(device(), QStringLiteral("stage"));
    WebLibViewer& view = host.viewer();
    QVERIFY(view.isHidden());
    // A page of our own stands in, so that only the titles below reach the panel.
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    view.setHtml(QStringLiteral("<title>WebLib</title>"));
    QVERIFY(EventLoopWait::Until([&] { return !finished.isEmpty(); }, kTimeout));
    for (const char* title : {"WebLib", "weblib", "vestro-weblib://page/index.html"}) {
      emit view.titleChanged(QLatin1String(title));
      QVERIFY2(view.isHidden(), title);
    }
    emit view.titleChanged(QStringLiteral("Stage"));
    QVERIFY(!view.isHidden());
    emit view.titleChanged(QStringLiteral("WebLib"));
    QVERIFY(!view.isHidden());
  }

  // The buttons' row takes its room only while shown.
  void applyRevertVisibleLaysOutTheButtons() {
    LiveHost host(device(), QStringLiteral("stage"));
    LiveWebViewPanel& panel = *host.panel;
    QWidget* view = panel.WebLibView();
    // The hidden viewer keeps its room: the buttons never jump while the page loads.
    QVERIFY(view->isHidden());
    const auto settle = [&] {
      QCoreApplication::processEvents();
      panel.layout()->activate();
      panel.ApplyButton()->parentWidget()->layout()->activate();
    };
    settle();
    QVERIFY(panel.ApplyButton()->isHidden() && panel.RevertButton()->isHidden());
    QCOMPARE(view->geometry().bottom() + 1, panel.height() - LiveWebViewPanel::kMargin);
    QCOMPARE(view->geometry().top(), LiveWebViewPanel::kMargin);
    panel.setApplyRevertVisible(false);
    settle();
    QCOMPARE(view->geometry().bottom() + 1, panel.height() - LiveWebViewPanel::kMargin);
    panel.setApplyRevertVisible(true);
    settle();
    QVERIFY(panel.ApplyButton()->isVisible() && panel.RevertButton()->isVisible());
    QCOMPARE(view->geometry().bottom() + 1,
             panel.ApplyButton()->mapTo(&panel, QPoint()).y() - LiveWebViewPanel::kMargin);
    QCOMPARE(panel.ApplyButton()->mapTo(&panel, QPoint()).y() + panel.ApplyButton()->height(),
             panel.height() - LiveWebViewPanel::kMargin);
    QVERIFY(panel.RevertButton()->geometry().right() < panel.ApplyButton()->geometry().left());
    QVERIFY(panel.ApplyButton()->isDefault());
    QCOMPARE(view->geometry().top(), LiveWebViewPanel::kMargin);
  }

  // "touchedChanged" as the page sends it: only "true" in any letter case, or the boolean true,
  // sets the flag; a message without its object changes nothing.
  void touchedFollowsThePage_data() {
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("touched");
    QTest::newRow("boolean true") << R"({"value":true})" << true;
    QTest::newRow("text") << R"({"value":"true"})" << true;
    QTest::newRow("mixed case") << R"({"value":"TrUe"})" << true;
    QTest::newRow("boolean false") << R"({"value":false})" << false;
    QTest::newRow("number") << R"({"value":1})" << false;
    QTest::newRow("other text") << R"({"value":"yes"})" << false;
    QTest::newRow("missing") << R"({})" << false;
  }
  void touchedFollowsThePage() {
    QFETCH(QString, payload);
    QFETCH(bool, touched);
    LiveHost& host = Layouts();
    Request(host.viewer(), QStringLiteral("touchedChanged"), QStringLiteral(R"({"value":true})"));
    QVERIFY(host.panel->touched());
    const QJsonObject reply = Request(host.viewer(), QStringLiteral("touchedChanged"), payload);
    QVERIFY(reply.value("ok").toBool());
    QCOMPARE(host.panel->touched(), touched);
    QCOMPARE(host.panel->ApplyButton()->isEnabled(), touched);
    QCOMPARE(host.panel->RevertButton()->isEnabled(), touched);
    // Without its object the message changes nothing.
    Request(host.viewer(), QStringLiteral("touchedChanged"));
    QCOMPARE(host.panel->touched(), touched);
  }

  void touchedTwiceChangesTheButtonsOnce() {
    LiveHost& host = Layouts();
    Request(host.viewer(), QStringLiteral("touchedChanged"), QStringLiteral(R"({"value":false})"));
    LiveEnabledCounter counter(host.panel->ApplyButton());
    Request(host.viewer(), QStringLiteral("touchedChanged"), QStringLiteral(R"({"value":true})"));
    Request(host.viewer(), QStringLiteral("touchedChanged"), QStringLiteral(R"({"value":"true"})"));
    QCOMPARE(counter.changes, 1);
    Request(host.viewer(), QStringLiteral("touchedChanged"), QStringLiteral(R"({"value":false})"));
  }

  // Apply and Revert reach the page without arguments and leave the flag to the page.
  void applyAndRevertGoToThePage() {
    LiveHost& host = Layouts();
    // The page has nothing pending: both leave the flag false, as the page says.
    LiveSeenFromNow(host.viewer());
    Request(host.viewer(), QStringLiteral("touchedChanged"), QStringLiteral(R"({"value":true})"));
    host.panel->ApplyButton()->click();
    QVERIFY(WaitFor(host.viewer(), "window.seen.some(m => m[0] === 'saveLayout')"));
    QCOMPARE(SeenNamed(host.viewer(), QStringLiteral("saveLayout")), QList<QJsonArray>({QJsonArray()}));
    host.panel->RevertButton()->click();
    QVERIFY(WaitFor(host.viewer(), "window.seen.some(m => m[0] === 'revertLayout')"));
    QCOMPARE(SeenNamed(host.viewer(), QStringLiteral("revertLayout")), QList<QJsonArray>({QJsonArray()}));
    // Each pressed once: the messages themselves changed nothing.
    QCOMPARE(SeenNamed(host.viewer(), QStringLiteral("saveLayout")).size(), 1);
  }

  // Fixtures placed on "layouts" are stored in the show on Apply, seen on "stage", and dropped on
  // Revert.
  void stagePlanPlacedSavedShownAndReverted() {
    LiveHost host(device(), QStringLiteral("layouts"));
    QVERIFY(host.Ready(QStringLiteral("layouts")));
    QCOMPARE(host.Text(".unplaced-text b"), QStringLiteral("1|2|3"));
    QVERIFY(host.Text(".unplaced li").contains(QStringLiteral("Left Spot")));
    QVERIFY(host.Text(".unplaced li").contains(QStringLiteral("Acme Spot 300 (16 bit)")));
    host.Click("button[aria-label='Place fixture 2']");
    QVERIFY(EventLoopWait::Until([&] { return host.panel->touched(); }, kTimeout));
    QVERIFY(host.panel->ApplyButton()->isEnabled());
    // Moved with the keyboard: 10 to the right, 50 down.
    Evaluate(host.viewer(),
             "{ const m = document.querySelector(\".fixture-marker[data-fixture='2']\"); m.focus();"
             "m.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', bubbles: true})); }");
    Evaluate(host.viewer(),
             "document.querySelector(\".fixture-marker[data-fixture='2']\")"
             ".dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', shiftKey: true, bubbles: true}))");
    host.panel->ApplyButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !host.panel->touched(); }, kTimeout));
    QVERIFY(!host.panel->ApplyButton()->isEnabled());
    const QByteArray stored = host.window.controller.files.value("stageplan.json");
    const QJsonObject plan = QJsonDocument::fromJson(stored).object();
    QCOMPARE(plan.value("fixtures").toArray(), QJsonArray({QJsonObject{{"fixture", 2}, {"x", 70}, {"y", 110}}}));
    QCOMPARE(plan.value("width").toInt(), 1000);
    QVERIFY(stored.endsWith("}\n"));

    // Stage shows the plan read only, the others beside it.
    host.panel->setApplyRevertVisible(false);
    host.panel->LoadPath(QStringLiteral("stage"));
    QVERIFY(host.Ready(QStringLiteral("stage")));
    QCOMPARE(host.Text(".fixture-marker .fixture-number"), QStringLiteral("2"));
    QCOMPARE(host.Text(".unplaced-text b"), QStringLiteral("1|3"));
    QCOMPARE(Evaluate(host.viewer(), "document.querySelectorAll('.unplaced button').length").toInt(), 0);

    // A pending placement survives a switch of route and goes with Revert.
    host.panel->setApplyRevertVisible(true);
    host.panel->LoadPath(QStringLiteral("layouts"));
    QVERIFY(host.Ready(QStringLiteral("layouts")));
    host.Click("button[aria-label='Place fixture 3']");
    QVERIFY(EventLoopWait::Until([&] { return host.panel->touched(); }, kTimeout));
    host.panel->LoadPath(QStringLiteral("stage"));
    QVERIFY(host.Ready(QStringLiteral("stage")));
    QVERIFY(host.panel->touched());
    QCOMPARE(host.Text(".fixture-marker .fixture-number"), QStringLiteral("2"));
    host.panel->LoadPath(QStringLiteral("layouts"));
    QVERIFY(host.Ready(QStringLiteral("layouts")));
    QCOMPARE(host.Text(".fixture-marker .fixture-number"), QStringLiteral("2|3"));
    host.panel->RevertButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !host.panel->touched(); }, kTimeout));
    QVERIFY(WaitFor(host.viewer(), "document.querySelectorAll('.fixture-marker').length === 1"));
    QCOMPARE(host.window.controller.files.value("stageplan.json"), stored);
  }

  // The show's playbacks with their live records, and their buttons' command lines at the
  // controller.
  void playbacksShowTheShowAndTheController() {
    LiveHost host(device(), QStringLiteral("playbacks"));
    QVERIFY(host.Ready(QStringLiteral("playbacks")));
    QCOMPARE(host.Text("td.name"), QStringLiteral("Wash|Spots \"A\"|—"));
    QCOMPARE(host.Text("td.mode"), QStringLiteral("Override|Crossfade|Merge"));
    QCOMPARE(host.Text("td.stack"), QStringLiteral("Main|—|—"));
    QVERIFY(EventLoopWait::Until([&] { return host.panel->watchedPlaybacks() == QList<qint64>({1, 2, 3}); }, kTimeout));
    QVERIFY(mController.peer.Command(QStringLiteral("push PLAY 2 1 4 %1 %2").arg(LiveHex("Chase"), LiveHex("Spots"))));
    QVERIFY(WaitFor(host.viewer(),
                    "document.querySelector(\"tr[data-playback='2'] .live-state\").textContent === 'Stopped · stack "
                    "Chase · Crossfade'"));
    // A playback the page does not watch is not passed on.
    QVERIFY(mController.peer.Command(QStringLiteral("push PLAY 9 0 0 - -")));
    QVERIFY(mController.peer.Command(QStringLiteral("push PLAY 1 0 1 %1 %2").arg(LiveHex("Main"), LiveHex("Wash"))));
    QVERIFY(WaitFor(host.viewer(),
                    "document.querySelector(\"tr[data-playback='1'] .live-state\").textContent.startsWith('Running')"));
    for (const QJsonArray& state : SeenNamed(host.viewer(), QStringLiteral("playbackState")))
      QVERIFY(state.at(0).toObject().value("playback").toInt() != 9);

    mController.peer.Clear();
    host.Click("tr[data-playback='1'] button.primary");
    QVERIFY(mController.peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=Playback 1 Cue 1 Go")));
    host.Click("tr[data-playback='2'] button:not(.primary)");
    QVERIFY(mController.peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=Playback 2 Clear")));
    QVERIFY(
        WaitFor(host.viewer(), "window.seen.filter(m => m[0] === 'commandResult' && m[1].sent === true).length === 2"));
  }

  // Each zone with its playback and presets; a preset plays with the rules' line.
  void zonesShowTheirPresets() {
    LiveHost host(device(), QStringLiteral("zones"));
    QVERIFY(host.Ready(QStringLiteral("zones")));
    QCOMPARE(host.Text(".zone-name"), QStringLiteral("Back|Front"));
    QCOMPARE(host.Text(".zone-playback"), QStringLiteral("Playback 1|Playback 2"));
    QCOMPARE(host.Text(".zone[data-zone='Front'] .preset"), QStringLiteral("Preset 3|Preset 5"));
    QCOMPARE(host.Text(".zone[data-zone='Back'] .live-none"), QStringLiteral("No presets"));
    mController.peer.Clear();
    host.Click(".zone[data-zone='Front'] .preset:last-child");
    QVERIFY(mController.peer.WaitFor(QStringLiteral("EXE usr=-1 cmd=Zone \"Front\" Preset 5 On")));
  }

  // The page counts the show's playbacks as the program's own views do (the zone list and the
  // zone's settings read VSShowConfig): no playback without a count, none past it, at most the
  // most a show has. Zone Back names playback 1, zone Front playback 2.
  void playbacksCountedAsTheShowReadsThem_data() {
    QTest::addColumn<QByteArray>("dmx");
    QTest::addColumn<int>("playbacks");
    QTest::addColumn<QString>("zones");
    const QByteArray listed = "playbacks = ( { name = \"A\"; }, { name = \"B\"; }, { name = \"C\"; } );";
    QTest::newRow("no count, listed") << listed << 0 << "No playback|No playback";
    QTest::newRow("count 1, none listed") << QByteArray("playbackCount = 1;") << 1 << "Playback 1|No playback";
    QTest::newRow("count 2, more listed") << "playbackCount = 2; " + listed << 2 << "Playback 1|Playback 2";
    QTest::newRow("count below 0") << "playbackCount = -4; " + listed << 0 << "No playback|No playback";
    QTest::newRow("count past the most") << QByteArray("playbackCount = 300;") << int(ShowConfig::kMostPlaybacks)
                                         << "Playback 1|Playback 2";
  }
  void playbacksCountedAsTheShowReadsThem() {
    QFETCH(QByteArray, dmx);
    QFETCH(int, playbacks);
    QFETCH(QString, zones);
    const QByteArray config = "dmx = { " + dmx + " };\n";
    VSShowConfig program(nullptr, QStringLiteral("/shows/main/"), QString());
    QVERIFY(program.UpdateConfigData(config));
    QCOMPARE(qMax<qint64>(program.Playbacks(), 0), playbacks);
    QCOMPARE(QStringList({program.ZonePlayback(0) ? QStringLiteral("Playback 1") : QStringLiteral("No playback"),
                          program.ZonePlayback(1) ? QStringLiteral("Playback 2") : QStringLiteral("No playback")})
                 .join(u'|'),
             zones);

    LiveHost host(device(), QStringLiteral("playbacks"));
    host.window.controller.files.insert("show.cfg", config);
    QVERIFY(host.Ready(QStringLiteral("playbacks")));
    QCOMPARE(Evaluate(host.viewer(), QStringLiteral("document.querySelectorAll('tr[data-playback]').length")).toInt(),
             playbacks);
    QCOMPARE(host.Text(".live-none"), playbacks ? QString() : QStringLiteral("The show has no playbacks."));
    QVERIFY(EventLoopWait::Until([&] { return host.panel->watchedPlaybacks().size() == playbacks; }, kTimeout));
    host.panel->LoadPath(QStringLiteral("zones"));
    QVERIFY(host.Ready(QStringLiteral("zones")));
    QCOMPARE(host.Text(".zone-playback"), zones);
  }

  // A command request that is not one command read as written goes nowhere; the page is told.
  void refusedCommandsReachNoController_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("open quote") << "Playback 1 Cue 1 Go \"";
    QTest::newRow("two lines") << "Playback 1 Clear\nPlayback 2 Clear";
    QTest::newRow("empty") << "";
    QTest::newRow("unknown words") << "Format Card Now";
  }
  void refusedCommandsReachNoController() {
    QFETCH(QString, line);
    LiveHost& host = Layouts();
    LiveSeenFromNow(host.viewer());
    mController.peer.Clear();
    const QJsonObject reply =
        Request(host.viewer(), QStringLiteral("sendCommand"), Text(QJsonObject{{"line", line}, {"uuid", "u7"}}));
    QVERIFY(reply.value("ok").toBool());
    QVERIFY(WaitFor(host.viewer(), "window.seen.some(m => m[0] === 'commandResult')"));
    const QJsonObject result = SeenNamed(host.viewer(), QStringLiteral("commandResult")).first().at(0).toObject();
    QCOMPARE(result.value("sent").toBool(), false);
    QCOMPARE(result.value("uuid").toString(), QStringLiteral("u7"));
    QVERIFY(!result.value("error").toString().isEmpty());
    // The page shows the refusal.
    QVERIFY(WaitFor(host.viewer(),
                    "[...document.querySelectorAll('.notice-error')].some(n => n.textContent.startsWith('Not sent'))"));
    QVERIFY(mController.Told(QStringLiteral("EXE")).isEmpty());
  }

  // Files of the show that do not read are reported on the page, never half shown.
  void unreadableFilesAreReported_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    QTest::newRow("group not closed") << "playbacks"
                                      << "show.cfg" << QByteArray("dmx = { playbacks = ( { name = \"x\"; }")
                                      << "The show could not be read: A list is not closed";
    QTest::newRow("nested too deeply") << "playbacks"
                                       << "show.cfg"
                                       << QByteArray("a = ") + QByteArray(200, '(') + QByteArray(200, ')') + ";"
                                       << "The show could not be read: The settings are nested too deeply";
    QTest::newRow("string not closed") << "stage"
                                       << "fixtures/patch.cfg" << QByteArray("patch = ( { name = \"x }")
                                       << "The show could not be read: A string is not closed";
    QTest::newRow("plan not JSON") << "stage"
                                   << "stageplan.json" << QByteArray("{\"fixtures\": [")
                                   << "The stage plan could not be read; it starts empty.";
  }
  void unreadableFilesAreReported() {
    QFETCH(QString, route);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    LiveHost host(device(), route);
    host.window.controller.files.insert(file, content);
    QVERIFY(EventLoopWait::Until([&] { return !host.viewer().isHidden(); }, kTimeout));
    QVERIFY2(WaitFor(host.viewer(), QStringLiteral("[...document.querySelectorAll('.live-error, .notice-error')]"
                                                   ".some(e => e.textContent.startsWith(%1))")
                                        .arg(Quoted(shown))),
             qPrintable(host.Text(".live-body")));
  }

  // The controller's palettes: one panel each on its route, launched with the window for the
  // controller's running show, painted in the window colour of the appearance.
  void palettesOpenTheirRoutes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("object");
    QTest::newRow("stage") << int(LiveWindowKind::Stage) << "stage"
                           << "StageWindow";
    QTest::newRow("playbacks") << int(LiveWindowKind::Playbacks) << "playbacks"
                               << "PlaybacksWindow";
    QTest::newRow("zones") << int(LiveWindowKind::Zones) << "zones"
                           << "ZonesWindow";
  }
  void palettesOpenTheirRoutes() {
    QFETCH(int, kind);
    QFETCH(QString, route);
    QFETCH(QString, object);
    ShowWindow show;
    show.controller.files.insert("show.cfg", kLiveShowConfig);
    device()->activeEditorWindow = &show;
    std::unique_ptr<LivePaletteWindow> window(LivePaletteWindow::Make(LiveWindowKind(kind), device()));
    QVERIFY(window);
    LivePalette* palette = window->palette();
    QCOMPARE(palette->objectName(), object);
    QCOMPARE(palette->panel()->initialResource(), route);
    QVERIFY(!palette->panel()->applyRevertVisible());
    QCOMPARE(palette->size(), QSize(WebLibPaletteWindow::kDesignWidth, WebLibPaletteWindow::kDesignHeight));
    QSignalSpy closed(window.get(), &LiveWindow::Close);
    {
      DesktopAppearance::ScopedAppearance dark(true);
      window->SetTitle(QStringLiteral("%1 (Main Stage)").arg(route));
      window->Show();
      window->ShowPanel();
      QCOMPARE(palette->palette().color(QPalette::Window), DesktopAppearance::Palette(true).color(QPalette::Window));
      WebLibViewer& viewer = *palette->panel()->WebLibView();
      QVERIFY(EventLoopWait::Until([&] { return !viewer.isHidden(); }, kTimeout));
      QVERIFY(viewer.url().toString().contains(QStringLiteral("#/") + route + QStringLiteral("?ip=") +
                                               device()->ipAddress()));
      QVERIFY(WaitFor(
          viewer,
          QStringLiteral("document.body.dataset.route === '%1' && document.querySelector('.live-title')").arg(route)));
      if (route == QLatin1String("playbacks"))
        QVERIFY(WaitFor(viewer, "document.querySelectorAll('td.name').length === 3"));
      SavePicture(palette, viewer, route, true);
    }
    AppearanceListeners::NotifyAll();
    QCOMPARE(palette->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    palette->close();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!AppearanceListeners::All().contains(palette));
    device()->activeEditorWindow = nullptr;
  }

  // The controller opens, titles, keeps and forgets its palettes.
  void theControllerOpensItsPalettes() {
    struct PaletteFactory : LiveWindowFactory {
      LiveWindow* MakeLiveWindow(LiveWindowKind kind, Vestro* vestro) override {
        return LivePaletteWindow::Make(kind, vestro);
      }
    } factory;
    ScopedInstall<LiveWindowFactory> installed(&factory);
    Vestro controller;
    controller.deviceName = QStringLiteral("Main Stage");
    controller.ShowZonesWindow();
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("ZonesWindow") && w->isVisible()) shown = w;
    QVERIFY(shown);
    QCOMPARE(shown->windowTitle(), QStringLiteral("Zones (Main Stage)"));
    auto* palette = static_cast<LivePalette*>(shown);
    QCOMPARE(palette->panel()->vestro(), &controller);
    // No editor window on its running show: nothing to show.
    QVERIFY(WaitFor(
        *palette->panel()->WebLibView(),
        "document.querySelector('h1') && document.querySelector('h1').textContent === 'There is no show to show'"));
    QVERIFY(palette->panel()->WebLibView()->url().toString().contains(QStringLiteral("?ip=0&")));
    controller.ShowZonesWindow();
    int zones = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) zones += w->objectName() == QLatin1String("ZonesWindow") ? 1 : 0;
    QCOMPARE(zones, 1);
    QPointer<QWidget> gone(shown);
    shown->close();
    QVERIFY(EventLoopWait::Until([&] { return gone.isNull(); }, kTimeout));
  }

  // The stage plan takes the whole area beside its list of unplaced fixtures, in a small, a large,
  // a tall and a narrow window (where the list goes below the plan), on the stage and on layouts.
  void stagePlanGrowsWithItsWindow_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QSize>("size");
    for (const char* route : {"stage", "layouts"}) {
      for (const QSize& size : {QSize(800, 600), QSize(1600, 1000), QSize(900, 1200), QSize(520, 700)})
        QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(route).arg(size.width()).arg(size.height())))
            << QString::fromLatin1(route) << size;
    }
  }
  void stagePlanGrowsWithItsWindow() {
    QFETCH(QString, route);
    QFETCH(QSize, size);
    LiveHost host(device(), route);
    QVERIFY(host.Ready(route));
    host.window.resize(size);
    const QString box = QStringLiteral("JSON.stringify(document.querySelector('%1').getBoundingClientRect())");
    const auto rect = [&](const char* selector) {
      const QJsonObject r =
          QJsonDocument::fromJson(Evaluate(host.viewer(), box.arg(QLatin1String(selector))).toString().toUtf8())
              .object();
      return QRectF(r.value("x").toDouble(), r.value("y").toDouble(), r.value("width").toDouble(),
                    r.value("height").toDouble());
    };
    // The page lays itself out again once the viewer has its new size.
    QVERIFY(EventLoopWait::Until(
        [&] {
          return Evaluate(host.viewer(), "window.innerWidth").toInt() == host.viewer().width() &&
                 Evaluate(host.viewer(), "window.innerHeight").toInt() == host.viewer().height();
        },
        kTimeout));
    // Its resize handlers have run once frames were drawn at that size.
    QVERIFY(WaitPainted(host.viewer()));
    const QRectF plan = rect(".stage-plan");
    const QRectF area = rect(".stage-area");
    const QRectF side = rect(".stage-side");
    const QString seen = QStringLiteral("plan %1,%2 %3x%4 in area %5,%6 %7x%8")
                             .arg(plan.x())
                             .arg(plan.y())
                             .arg(plan.width())
                             .arg(plan.height())
                             .arg(area.x())
                             .arg(area.y())
                             .arg(area.width())
                             .arg(area.height());
    const bool below = side.top() >= plan.bottom();
    // Beside the list the plan runs from the area's top to its bottom and up to the list; above
    // it, across the area's width down to the list.
    QVERIFY2(qAbs(plan.top() - area.top()) <= 1, qPrintable(seen));
    QVERIFY2(qAbs(plan.left() - area.left()) <= 1, qPrintable(seen));
    if (below) {
      QVERIFY2(qAbs(plan.width() - area.width()) <= 1, qPrintable(seen));
      QVERIFY2(side.top() - plan.bottom() <= 12, qPrintable(seen));
    } else {
      QVERIFY2(qAbs(plan.bottom() - area.bottom()) <= 1, qPrintable(seen));
      QVERIFY2(side.left() - plan.right() <= 12, qPrintable(seen));
    }
    // The area itself spans the page below its title.
    QVERIFY2(area.bottom() >= host.viewer().height() - 40, qPrintable(seen));
  }

  // The routes as a user sees them, light and dark.
  void picturesOfTheRoutes_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("dark");
    for (const char* route : {"playbacks", "zones", "stage", "layouts"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1 light").arg(route))) << route << false;
      QTest::newRow(qPrintable(QStringLiteral("%1 dark").arg(route))) << route << true;
    }
  }
  void picturesOfTheRoutes() {
    QFETCH(QString, route);
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    LiveHost host(device(), route);
    host.window.controller.files.insert(
        "stageplan.json", R"({"version":1,"width":1000,"height":600,"fixtures":[{"fixture":2,"x":300,"y":200}]})");
    QVERIFY(host.Ready(route));
    QVERIFY(WaitFor(host.viewer(),
                    QStringLiteral("document.documentElement.dataset.scheme === '%1'").arg(dark ? "dark" : "light")));
    if (route == QLatin1String("playbacks"))
      QVERIFY(mController.peer.Command(QStringLiteral("push PLAY 1 0 1 %1 %2").arg(LiveHex("Main"), LiveHex("Wash"))));
    SavePicture(&host.window, host.viewer(), route, dark);
    for (const QSize& size : {QSize(800, 600), QSize(1600, 1000)}) {
      host.window.resize(size);
      SavePicture(&host.window, host.viewer(), route, dark);
    }
  }

 private:
  Vestro* device() { return mController.vestro.get(); }
  LiveHost& Layouts() {
    if (!mLayouts) {
      mLayouts = std::make_unique<LiveHost>(device(), QStringLiteral("layouts"));
      if (!mLayouts->Ready(QStringLiteral("layouts"))) qWarning("The layouts page did not start");
    }
    return *mLayouts;
  }
  void SavePicture(QWidget* window, WebLibViewer& viewer, const QString& route, bool dark) {
    // The page paints after it has laid itself out at the viewer's size.
    QVERIFY(EventLoopWait::Until(
        [&] {
          return Evaluate(viewer, "window.innerWidth").toInt() == viewer.width() &&
                 Evaluate(viewer, "window.innerHeight").toInt() == viewer.height();
        },
        kTimeout));
    QVERIFY(WaitPainted(viewer));
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(window->grab().save(TestSupport::OutputDir() + QStringLiteral("/LiveWebView-%1-%2-%3x%4.png")
                                                               .arg(route, DesktopAppearance::Name(dark))
                                                               .arg(window->width())
                                                               .arg(window->height())));
  }

  LiveController mController;
  std::unique_ptr<LiveHost> mLayouts;
};

VS_TEST(LiveWebViewTest)
#include "LiveWebView_test.moc"
