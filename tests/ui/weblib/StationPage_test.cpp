#include <QAction>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <utility>

#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "../controls/DrawnControlTestSupport.h"
#include "ScopedInstall.h"
#include "TestRegistry.h"
#include "WebLibPresenter.h"
#include "WebLibTestSupport.h"

using namespace WebLibTest;

namespace {
const QByteArray kLayout =
    "{\"background\":\"#69c\",\"version\":3,\"controls\":["
    "{\"x\":16,\"y\":16,\"type\":\"vsButton\",\"width\":120,\"height\":64,\"buttonID\":4,\"label\":\"House\",\"custom\":\"kept\"},"
    "{\"x\":200,\"y\":40,\"type\":\"vsLabel\",\"width\":160,\"height\":40,\"text\":\"Lobby\"}]}\n";

const char* const kEdit = "{\"stationID\":3,\"pageID\":2,\"layoutWidth\":640,\"layoutHeight\":400,\"layoutScaleMode\":4}";

// Picks the menu entry of the given text.
class MenuPicker : public WebLibPresenter {
 public:
  explicit MenuPicker(QString pick) : pick(std::move(pick)) {}
  QAction* PopUp(QMenu& menu, const std::optional<QPoint>&) override {
    for (QAction* action : menu.actions())
      if (action->text() == pick) return action;
    return nullptr;
  }
  std::optional<QString> ChooseFile(const QString&, const QStringList&, const QString&) override { return {}; }
  bool ChooseFixture(const std::function<void(const DMXMode&)>&) override { return false; }
  QString pick;

 private:
  ScopedInstall<WebLibPresenter> mInstalled{this};
};
}  // namespace

class StationPageTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    mHarness = std::make_unique<Harness>();
    QVERIFY(Launch(viewer(), QStringLiteral("station")));
  }
  void cleanupTestCase() { mHarness.reset(); }

  // Every test starts from the stored layout of station 3, page 2, whose folder holds buttons 4 and
  // 9; the host numbers the next new button 10.
  void init() {
    window().controller.files.insert("stations/3/html/2.layout", kLayout);
    window().controller.files.insert("stations/3/p2/4.button", "B");
    window().controller.files.insert("stations/3/p2/9.button", "B");
    window().directories = {"stations/", "stations/3/", "stations/3/p2/", "stations/3/html/"};
    viewer().SendMessage("revertLayout");
    viewer().SendMessage("editLayout", {QStringLiteral("{\"stationID\":0,\"pageID\":0,\"layoutWidth\":64,\"layoutHeight\":64,\"layoutScaleMode\":0}")});
    viewer().SendMessage("nextButtonID", {QStringLiteral("{\"buttonID\":10}")});
    viewer().SendMessage("editLayout", {QString::fromLatin1(kEdit)});
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.control').length === 2 && "
                              "document.querySelector('.selection-info').textContent.startsWith('Station 3')"));
    mSpy = std::make_unique<QSignalSpy>(&viewer(), &WebLibViewer::WebLibMessage);
  }

  void showsTheStoredLayout() {
    QCOMPARE(Evaluate(viewer(), "document.querySelector('.selection-info').textContent").toString(),
             QStringLiteral("Station 3 · Page 2 · 640 × 400 · Fit from Top Left of Screen"));
    QCOMPARE(Evaluate(viewer(), "[...document.querySelectorAll('.control-text')].map(e => e.textContent).join('|')").toString(),
             QStringLiteral("House|Lobby"));
  }

  void addedButtonGetsTheNextDefinition() {
    Click(".tool[title^='Add a touch button']");
    QVERIFY(WaitForMessage("createButtonResource"));
    QCOMPARE(Payload("createButtonResource").value("buttonID"), QJsonValue(10));
    QCOMPARE(Payload("touchedChanged").value("value"), QJsonValue(true));
    // Deleting it gives its definition back.
    Key("Delete");
    QVERIFY(WaitForMessage("deleteButtonResource"));
    QCOMPARE(Payload("deleteButtonResource").value("buttonID"), QJsonValue(10));
  }

  // The host's number, not the page's folder: a button whose file is not stored yet (pasted, its
  // store out) is in the host's rows only. The page's own buttons stay taken whatever it is given.
  void addedButtonsTakeTheHostsNumber_data() {
    QTest::addColumn<int>("given");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("past a button not in the folder") << 13 << QList<int>{13, 14};
    QTest::newRow("below the page's own button") << 3 << QList<int>{5, 6};
  }
  void addedButtonsTakeTheHostsNumber() {
    QFETCH(int, given);
    QFETCH(QList<int>, expected);
    viewer().SendMessage("nextButtonID", {QStringLiteral("{\"buttonID\":%1}").arg(given)});
    QList<int> made;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      Click(".tool[title^='Add a touch button']");
      QVERIFY(EventLoopWait::Until([&] { return Payloads("createButtonResource").size() == i + 1; }, kTimeout));
      made << Payloads("createButtonResource").back().value("buttonID").toInt();
    }
    QCOMPARE(made, expected);
  }

  void movedResizedAndSaved() {
    Key("Tab");                             // selects the first control
    Key("ArrowRight", "shiftKey: true");    // 8 to the right
    Key("ArrowDown");                       // 1 down
    // Drag the lower right handle 40 wider and 16 higher, in layout units.
    Evaluate(viewer(), "{ const h = document.querySelector('.handle-se'); const r = h.getBoundingClientRect();"
                       "const s = document.querySelector('.stage').getBoundingClientRect().width / 640;"
                       "h.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, button: 0, clientX: r.x, clientY: r.y}));"
                       "window.dispatchEvent(new PointerEvent('pointermove', {clientX: r.x + 40 * s, clientY: r.y + 16 * s}));"
                       "window.dispatchEvent(new PointerEvent('pointerup', {})); }");
    viewer().SendMessage("saveLayout");
    QVERIFY(WaitForMessage("layoutSaved"));
    const QJsonObject saved = QJsonDocument::fromJson(window().controller.files.value("stations/3/html/2.layout")).object();
    QVERIFY(window().controller.files.value("stations/3/html/2.layout").endsWith("}\n"));
    const QJsonObject button = saved.value("controls").toArray().at(0).toObject();
    QCOMPARE(button.value("x"), QJsonValue(24));
    QCOMPARE(button.value("y"), QJsonValue(17));
    QCOMPARE(button.value("width"), QJsonValue(160));
    QCOMPARE(button.value("height"), QJsonValue(80));
    // What the editor does not know is kept.
    QCOMPARE(button.value("custom"), QJsonValue("kept"));
    QCOMPARE(saved.value("version"), QJsonValue(3));
    QCOMPARE(saved.value("background"), QJsonValue("#69c"));
    QCOMPARE(mSpy->last()[0].toString(), QStringLiteral("layoutSaved"));
    QCOMPARE(Payload("touchedChanged").value("value"), QJsonValue(false));
  }

  // A control dragged past the page's edge, or grown past it, stays on the page.
  void draggedControlStaysOnThePage() {
    Key("Tab");
    Evaluate(viewer(), "{ const c = document.querySelector('.control'); const r = c.getBoundingClientRect();"
                       "const s = document.querySelector('.stage').getBoundingClientRect().width / 640;"
                       "c.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, button: 0, clientX: r.x + 4, clientY: r.y + 4}));"
                       "window.dispatchEvent(new PointerEvent('pointermove', {clientX: r.x + 4 + 900 * s, clientY: r.y + 4 - 300 * s}));"
                       "window.dispatchEvent(new PointerEvent('pointerup', {})); }");
    Evaluate(viewer(), "{ const h = document.querySelector('.handle-sw'); const r = h.getBoundingClientRect();"
                       "const s = document.querySelector('.stage').getBoundingClientRect().width / 640;"
                       "h.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, button: 0, clientX: r.x, clientY: r.y}));"
                       "window.dispatchEvent(new PointerEvent('pointermove', {clientX: r.x, clientY: r.y + 900 * s}));"
                       "window.dispatchEvent(new PointerEvent('pointerup', {})); }");
    viewer().SendMessage("saveLayout");
    QVERIFY(WaitForMessage("layoutSaved"));
    const QJsonObject button = QJsonDocument::fromJson(window().controller.files.value("stations/3/html/2.layout"))
                                   .object().value("controls").toArray().at(0).toObject();
    QCOMPARE(button.value("x"), QJsonValue(640 - 120));
    QCOMPARE(button.value("y"), QJsonValue(0));
    QCOMPARE(button.value("width"), QJsonValue(120));
    QCOMPARE(button.value("height"), QJsonValue(400));
  }

  // On a page smaller than a new control, the control takes the page's size at its corner.
  void newControlFitsASmallPage() {
    viewer().SendMessage("editLayout", {QStringLiteral("{\"stationID\":3,\"pageID\":2,\"layoutWidth\":100,"
                                                       "\"layoutHeight\":50,\"layoutScaleMode\":0}")});
    QVERIFY(WaitFor(viewer(), "document.querySelector('.selection-info').textContent.includes('100 × 50')"));
    Click(".tool[title^='Add a coloured panel']");
    QVERIFY(WaitForMessage("touchedChanged"));
    viewer().SendMessage("saveLayout");
    QVERIFY(WaitForMessage("layoutSaved"));
    const QJsonObject panel = QJsonDocument::fromJson(window().controller.files.value("stations/3/html/2.layout"))
                                  .object().value("controls").toArray().at(0).toObject();
    QCOMPARE(panel.value("type"), QJsonValue("vsRectangle"));
    QCOMPARE(panel.value("x"), QJsonValue(0));
    QCOMPARE(panel.value("y"), QJsonValue(0));
    QCOMPARE(panel.value("width"), QJsonValue(100));
    QCOMPARE(panel.value("height"), QJsonValue(50));
  }

  void revertDropsTheChanges() {
    Key("Tab");
    Key("Delete");
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.control').length === 1"));
    viewer().SendMessage("revertLayout");
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.control').length === 2"));
    QVERIFY(WaitForMessage("touchedChanged"));
    QCOMPARE(Payload("touchedChanged").value("value"), QJsonValue(false));
    QCOMPARE(window().controller.files.value("stations/3/html/2.layout"), kLayout);
  }

  void contextMenuActsOnTheControl() {
    MenuPicker picker(QStringLiteral("Delete"));
    Evaluate(viewer(), "document.querySelector('.control-vsLabel').dispatchEvent(new MouseEvent('contextmenu', {bubbles: true}))");
    QVERIFY(WaitFor(viewer(), "document.querySelectorAll('.control').length === 1"));
    QCOMPARE(Evaluate(viewer(), "document.querySelector('.control-text').textContent").toString(), QStringLiteral("House"));
  }

  void doubleClickShowsTheButtonDefinition() {
    Evaluate(viewer(), "document.querySelector('.control-vsButton').dispatchEvent(new MouseEvent('dblclick', {bubbles: true}))");
    QVERIFY(WaitForMessage("showButton"));
    QCOMPARE(Payload("showButton").value("buttonID"), QJsonValue(4));
  }

  void pageWithoutLayoutStartsBlank() {
    viewer().SendMessage("editLayout", {QStringLiteral("{\"stationID\":3,\"pageID\":5,\"layoutWidth\":1024,\"layoutHeight\":768,\"layoutScaleMode\":2}")});
    QVERIFY(WaitFor(viewer(), "document.querySelector('.selection-info').textContent.includes('Page 5') && "
                              "document.querySelectorAll('.control').length === 0"));
    Click(".tool[title^='Add a text label']");
    viewer().SendMessage("saveLayout");
    QVERIFY(WaitForMessage("layoutSaved"));
    const QJsonObject saved = QJsonDocument::fromJson(window().controller.files.value("stations/3/html/5.layout")).object();
    QCOMPARE(saved.value("background"), QJsonValue("#69c"));
    QCOMPARE(saved.value("controls").toArray().at(0).toObject().value("type"), QJsonValue("vsLabel"));
  }

  // A store the show refuses is answered "layoutNotSaved" with the request's code, in place of
  // "layoutSaved": the host tells the user, so the page shows no error of its own, and it keeps
  // the change.
  void refusedSaveIsAnsweredWithItsCode() {
    const auto accepting = qScopeGuard([this] { window().storeErrors.clear(); });
    Click(".tool[title^='Add a text label']");
    QVERIFY(WaitForMessage("touchedChanged"));
    window().storeErrors.insert("stations/3/html/2.layout", 403);
    viewer().SendMessage("saveLayout");
    QVERIFY(WaitForMessage("layoutNotSaved"));
    QCOMPARE(Payload("layoutNotSaved").value("code"), QJsonValue("403"));
    QCOMPARE(Evaluate(viewer(), "document.querySelectorAll('.control').length").toInt(), 3);
    QCOMPARE(Evaluate(viewer(), "document.querySelectorAll('.notice-error').length").toInt(), 0);
    QCOMPARE(window().controller.files.value("stations/3/html/2.layout"), kLayout);
    // Saves are answered in order: once a later save is answered, the refused one has had every
    // answer it gets. (The later save's store and its answer may come in one turn.)
    window().storeErrors.clear();
    viewer().SendMessage("saveLayout");
    QVERIFY(EventLoopWait::Until([&] { return LayoutAnswers().contains(QStringLiteral("layoutSaved")); }, kTimeout));
    QVERIFY(window().controller.files.value("stations/3/html/2.layout") != kLayout);
    QCOMPARE(LayoutAnswers(), (QStringList{"layoutNotSaved", "layoutSaved"}));
    window().controller.files.insert("stations/3/html/2.layout", kLayout);
  }

  void unreadableLayoutIsLeftAlone() {
    window().controller.files.insert("stations/3/html/2.layout", "{broken");
    viewer().SendMessage("editLayout", {QStringLiteral("{\"stationID\":3,\"pageID\":1,\"layoutWidth\":640,\"layoutHeight\":400,\"layoutScaleMode\":4}")});
    viewer().SendMessage("editLayout", {QString::fromLatin1(kEdit)});
    QVERIFY(WaitFor(viewer(), "document.querySelector('.notice-error') && document.querySelector('.notice-error').textContent.includes('cannot be read')"));
    const qsizetype answered = LayoutAnswers().size();
    viewer().SendMessage("saveLayout");
    // Answered once its requests are done: whatever it would write has been written by then.
    QVERIFY(EventLoopWait::Until([&] { return LayoutAnswers().size() > answered; }, kTimeout));
    QCOMPARE(window().controller.files.value("stations/3/html/2.layout"), QByteArray("{broken"));
    Evaluate(viewer(), "document.getElementById('notices').replaceChildren()");
  }

  // A label added to a page reads on what lies beneath it: the page's colour, or the station
  // picture it is placed on, light or dark, in either appearance of the desktop.
  void newLabelReadsOnItsPage_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("layout");
    const QList<std::pair<const char*, QByteArray>> pages = {
        {"blue page", kLayout},
        {"white page", "{\"background\":\"#fff\",\"controls\":[]}\n"},
        {"light station picture",
         "{\"background\":\"#fff\",\"controls\":[{\"x\":0,\"y\":0,\"type\":\"vsSelvane\",\"width\":196,"
         "\"height\":324,\"numButtons\":8,\"stationColor\":0}]}\n"},
        {"dark station picture",
         "{\"background\":\"#fff\",\"controls\":[{\"x\":0,\"y\":0,\"type\":\"vsTovra\",\"width\":196,"
         "\"height\":324,\"numButtons\":6,\"stationColor\":1}]}\n"}};
    for (const bool dark : {false, true})
      for (const auto& [name, layout] : pages)
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), dark ? "dark" : "light")))
            << dark << layout;
  }
  void newLabelReadsOnItsPage() {
    QFETCH(bool, dark);
    QFETCH(QByteArray, layout);
    DrawnControlTest::ScopedAppearance appearance(dark);
    QVERIFY(WaitFor(viewer(), QStringLiteral("document.documentElement.dataset.scheme === '%1'").arg(dark ? "dark" : "light")));
    window().controller.files.insert("stations/3/html/2.layout", layout);
    viewer().SendMessage("editLayout", {QStringLiteral("{\"stationID\":0,\"pageID\":0,\"layoutWidth\":64,\"layoutHeight\":64,\"layoutScaleMode\":0}")});
    viewer().SendMessage("editLayout", {QString::fromLatin1(kEdit)});
    QVERIFY(WaitFor(viewer(), QStringLiteral("document.querySelectorAll('.control').length === %1 && "
                                             "document.querySelector('.selection-info').textContent.startsWith('Station 3')")
                                  .arg(layout.count("\"type\""))));
    const QImage before = DrawnControlTest::Grab(mHarness->window);
    Click(".tool[title^='Add a text label']");
    QVERIFY(WaitFor(viewer(), "document.querySelector('.control-vsLabel:last-of-type .control-text') !== null"));
    QVERIFY(WaitPainted(viewer()));
    // The page's frame reaches the window some turns after the page drew it (a grab may still show
    // the page without the label): the picture is the one the window settles on after the change.
    QImage picture;
    QVERIFY(EventLoopWait::Until(
        [&] {
          const QImage last = std::exchange(picture, DrawnControlTest::Grab(mHarness->window));
          return picture != before && picture == last;
        },
        20000));
    const QJsonObject box =
        QJsonDocument::fromJson(Evaluate(viewer(), "JSON.stringify([...document.querySelectorAll('.control-vsLabel')]"
                                                   ".pop().querySelector('.control-text').getBoundingClientRect())")
                                    .toString()
                                    .toUtf8())
            .object();
    const QRect text(viewer().mapTo(&window(), QPoint(int(box["left"].toDouble()), int(box["top"].toDouble()))),
                     QSize(int(box["width"].toDouble()), int(box["height"].toDouble())));
    QVERIFY(text.width() > 0);
    DrawnControlTest::Keep(picture, QStringLiteral("weblib-station-label-") +
                                        QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("-")).replace(u' ', u'-'));
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(picture, text);
    QVERIFY2(seen.inkPixels > 0, qPrintable(seen.Describe()));
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    viewer().SendMessage("revertLayout");
  }

  void screenshots_data() { DrawnControlTest::AppearanceRows(); }
  void screenshots() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    QVERIFY(WaitFor(viewer(), QStringLiteral("document.documentElement.dataset.scheme === '%1'").arg(dark ? "dark" : "light")));
    Click(".tool[title^='Add a coloured panel']");
    Key("Tab");
    QVERIFY(WaitPainted(viewer()));
    DrawnControlTest::Keep(DrawnControlTest::Grab(mHarness->window), QStringLiteral("weblib-station-") + (dark ? "dark" : "light"));
  }

 private:
  WebLibViewer& viewer() { return *mHarness->viewer; }
  ShowWindow& window() { return mHarness->window; }

  void Click(const char* selector) {
    Evaluate(viewer(), QStringLiteral("document.querySelector(\"%1\").click()").arg(QLatin1String(selector)));
  }
  void Key(const char* key, const char* extra = "") {
    Evaluate(viewer(), QStringLiteral("document.querySelector('.stage').dispatchEvent(new KeyboardEvent('keydown', "
                                      "{key: '%1', bubbles: true, cancelable: true, %2}))")
                           .arg(QLatin1String(key), QLatin1String(extra)));
  }
  // The answers to saves so far, in order.
  QStringList LayoutAnswers() const {
    QStringList answers;
    for (const QList<QVariant>& m : *mSpy)
      if (m[0].toString().startsWith(QLatin1String("layout"))) answers << m[0].toString();
    return answers;
  }
  bool WaitForMessage(const char* name) {
    return EventLoopWait::Until([&] {
      for (const QList<QVariant>& m : *mSpy)
        if (m[0].toString() == QLatin1String(name)) return true;
      return false;
    }, kTimeout);
  }
  // The objects of the messages of that name, in order.
  QList<QJsonObject> Payloads(const char* name) {
    QList<QJsonObject> found;
    for (const QList<QVariant>& m : *mSpy)
      if (m[0].toString() == QLatin1String(name)) found << m[1].value<QJsonValue>().toObject();
    return found;
  }
  // The object of the last message of that name.
  QJsonObject Payload(const char* name) {
    const QList<QJsonObject> found = Payloads(name);
    return found.isEmpty() ? QJsonObject() : found.back();
  }

  std::unique_ptr<Harness> mHarness;
  std::unique_ptr<QSignalSpy> mSpy;
};

VS_TEST(StationPageTest)
#include "StationPage_test.moc"
