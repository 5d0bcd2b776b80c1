// The live web view in a real show editor window over the controller's file channel (Apache)
// and the fake controller: the web items share one page, fixtures placed on "Stage Layouts" and
// applied are stored on the card and seen on "Stage", the playbacks come from the running show and
// the controller's live records, and the controller's palettes open from the section list.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "../app_editor/EditorTestSupport.h"
#include "../ui/weblib/WebLibTestSupport.h"
#include "ControllerPeer.h"
#include "LiveWindows.h"
#include "TestRegistry.h"
#include "web/LiveWebViewPanel.h"
#include "web/WebLibPaletteWindow.h"

namespace {
const QByteArray kEditorLiveShow =
    "name = \"Demo\";\npreferredModel = 0;\n"
    "dmx = {\n  universeCount = 1;\n  channelCount = 512;\n  playbackCount = 2;\n"
    "  playbacks = ( { name = \"House\"; mode = 2; stack = \"Walk-in\"; }, { name = \"Stage\"; } );\n};\n";
const QByteArray kEditorLivePatch =
    "patch = (\n  { fixture = 1; channel = 1; name = \"Key\"; uuid = \"0000ABCD\"; },\n"
    "  { fixture = 4; channel = 9; name = \"Fill\"; uuid = \"0000ABCD\"; }\n);\n";

// Waits until the page shows the route.
bool EditorLiveShows(WebLibViewer& viewer, const QString& route) {
  return EventLoopWait::Until([&] { return !viewer.isHidden(); }, WebLibTest::kTimeout) &&
         WebLibTest::WaitFor(
             viewer, QStringLiteral("document.body.dataset.route === '%1' && document.querySelector('.live-title')"
                                    " && !document.querySelector('.live-loading')")
                         .arg(route));
}

QString EditorLiveTexts(WebLibViewer& viewer, const char* selector) {
  return WebLibTest::Evaluate(
             viewer, QStringLiteral("[...document.querySelectorAll(%1)].map(e => e.textContent.trim()).join('|')")
                         .arg(WebLibTest::Quoted(QLatin1String(selector))))
      .toString();
}
}  // namespace

class LiveWebViewEditorTest : public QObject {
  Q_OBJECT

  const QString kShow = QStringLiteral("shows/Demo/");
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  QPointer<ShowEditorWindow> window;

 private slots:
  void initTestCase() {
    LiveWebViewPanel::Register();
    LiveWindows::Register(*app);
    QVERIFY(controller.Start());
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile(kShow + QStringLiteral("show.cfg"), kEditorLiveShow));
    QVERIFY(apache.WriteFile(kShow + QStringLiteral("fixtures/patch.cfg"), kEditorLivePatch));
    vestro = EditorTest::Controller(apache, kShow);
    vestro->model = 100;
    vestro->setIPAddress(QString());
    vestro->setIPAddress(apache.address());
    QVERIFY(controller.WaitFor(QStringLiteral("OPEN"), 10000));
    window = EditorTest::Open(vestro.get(), kShow);
    QVERIFY(window && window->isActive());
    window->resize(1000, 700);
    window->show();
  }
  void cleanupTestCase() {
    if (window) EditorTest::Dismiss(window);
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kLiveWebView), nullptr);
  }

  void layoutsAppliedAreSeenOnStage() {
    window->NavigateTo("Layouts");
    auto* live = dynamic_cast<LiveWebViewPanel*>(window->currentPanel());
    QVERIFY(live);
    WebLibViewer& viewer = *live->WebLibView();
    QVERIFY(EditorLiveShows(viewer, QStringLiteral("layouts")));
    QVERIFY(viewer.url().toString().contains(QStringLiteral("?ip=") + vestro->ipAddress() + QStringLiteral("&path=")));
    QVERIFY(live->ApplyButton()->isVisible());
    QCOMPARE(EditorLiveTexts(viewer, ".unplaced-text b"), QStringLiteral("1|4"));
    WebLibTest::Evaluate(viewer, "document.querySelector(\"button[aria-label='Place fixture 4']\").click()");
    QVERIFY(EventLoopWait::Until([&] { return live->touched(); }, WebLibTest::kTimeout));
    QTest::mouseClick(live->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return !live->touched(); }, WebLibTest::kTimeout));
    const QJsonObject plan =
        QJsonDocument::fromJson(apache.ReadFile(kShow + QStringLiteral("stageplan.json"))).object();
    QCOMPARE(plan.value("fixtures").toArray().size(), 1);
    QCOMPARE(plan.value("fixtures").toArray().at(0).toObject().value("fixture").toInt(), 4);

    // The same panel and page show the stage, without the buttons, once the page has said how the
    // save ended: until then the window counts it pending.
    window->NavigateTo("Live/Stage");
    QTRY_VERIFY(!window->leavingSection());
    QCOMPARE(window->currentPanel(), static_cast<VSEditorPanel*>(live));
    QVERIFY(!live->applyRevertVisible());
    QVERIFY(live->ApplyButton()->isHidden());
    QVERIFY(EditorLiveShows(viewer, QStringLiteral("stage")));
    QCOMPARE(EditorLiveTexts(viewer, ".fixture-marker .fixture-label"), QStringLiteral("Fill"));
    QCOMPARE(EditorLiveTexts(viewer, ".unplaced-text b"), QStringLiteral("1"));
  }

  void playbacksOfTheRunningShow() {
    window->NavigateTo("Live/Playbacks");
    auto* live = dynamic_cast<LiveWebViewPanel*>(window->currentPanel());
    QVERIFY(live);
    WebLibViewer& viewer = *live->WebLibView();
    QVERIFY(EditorLiveShows(viewer, QStringLiteral("playbacks")));
    QCOMPARE(EditorLiveTexts(viewer, "td.name"), QStringLiteral("House|Stage"));
    QCOMPARE(EditorLiveTexts(viewer, "td.mode"), QStringLiteral("Scale|Merge"));
    QVERIFY(controller.Command(QStringLiteral("push PLAD 2 Stage")));
    QVERIFY(WebLibTest::WaitFor(
        viewer, "document.querySelector(\"tr[data-playback='2'] .live-state\").textContent.startsWith('Stopped')"));
  }

  // The section list's button opens the controller's palette, which reads the running show
  // through the window that has it open.
  void paletteFromTheSectionList() {
    const SourceListItemPtr item =
        window->SourceListControl()->ChildWithParent(QStringLiteral("Playbacks"), QStringLiteral("LIVE"));
    QVERIFY(item);
    emit window->SourceListControl()->ClickedButton(item);
    PlaybacksWindow* palette = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<PlaybacksWindow*>(w); p && p->isVisible()) palette = p;
    QVERIFY(palette);
    QCOMPARE(palette->windowTitle(), QStringLiteral("Playbacks (Stage)"));
    WebLibViewer& viewer = *palette->PlaybacksPanel()->WebLibView();
    QVERIFY(EditorLiveShows(viewer, QStringLiteral("playbacks")));
    QCOMPARE(EditorLiveTexts(viewer, "td.name"), QStringLiteral("House|Stage"));
    QPointer<QWidget> gone(palette);
    palette->close();
    QVERIFY(EventLoopWait::Until([&] { return gone.isNull(); }, WebLibTest::kTimeout));
  }
};

VS_TEST(LiveWebViewEditorTest)
#include "LiveWebViewEditor_test.moc"
