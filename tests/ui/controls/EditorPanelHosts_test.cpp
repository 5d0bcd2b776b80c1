#include <QCloseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <memory>

#include "../../show/ShowTestDoubles.h"
#include "ColorExtensions.h"
#include "DesktopAppearance.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "ResourcePictures.h"
#include "RuntimeException.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "panels/EditorPanelScrollContainer.h"
#include "panels/EditorPanelView.h"
#include "panels/VSEditorPanel.h"

using namespace DrawnControlTest;

namespace {
// Writes every notification it receives, with its name in front, to one log shared by the
// panels of a test, so that the order across panels shows too.
class RecordingPanel : public VSEditorPanel {
 public:
  RecordingPanel(const QString& name, QStringList* log) : mName(name), mLog(log) {
    // Owners create their panels hidden; the host shows them.
    setVisible(false);
    resize(200, 150);
  }
  bool agreesToSuspend = false;
  // Throws from PanelDidBecomeActive while set.
  bool failActivation = false;

  void CopyToFields(const QVariant& d, bool flag) override {
    Record(QStringLiteral("CopyToFields(%1,%2)").arg(d.toString()).arg(flag));
  }
  void CopyFromFields(const QVariant& d) override { Record(QStringLiteral("CopyFromFields(%1)").arg(d.toString())); }

 protected:
  void Opening() override { Record("Opening"); }
  void PanelDidBecomeActive() override {
    Record("PanelDidBecomeActive");
    if (failActivation) throw RuntimeException(QStringLiteral("activation failed"), 7);
  }
  void PanelDidResume() override { Record("PanelDidResume"); }
  void PanelWillBecomeInactive() override { Record("PanelWillBecomeInactive"); }
  bool PanelWillBeSuspended() override {
    Record("PanelWillBeSuspended");
    return agreesToSuspend;
  }
  void VisibilityChanged(bool v) override { Record(QStringLiteral("VisibilityChanged(%1)").arg(v)); }
  void closeEvent(QCloseEvent* event) override {
    Record("Close");
    VSEditorPanel::closeEvent(event);
  }

 private:
  void Record(const QString& event) { mLog->append(mName + ':' + event); }
  QString mName;
  QStringList* mLog;
};

// One interface over both hosts, so the same table runs against each.
struct PanelHost {
  std::unique_ptr<QWidget> widget;
  std::function<void(VSEditorPanel*, const QVariant&)> show;
  std::function<VSEditorPanel*()> current;
  std::function<void(Vestro*, EditorWindow*, VSEditorPanel*)> bind;
  std::function<void()> didBecomeActive, willBecomeInactive;
  std::function<void(const QVariant&)> copyFrom;
  std::function<void(const QVariant&, bool)> copyTo;
};

PanelHost MakeHost(const QString& kind) {
  PanelHost h;
  if (kind == "view") {
    auto* view = new EditorPanelView;
    h.widget.reset(view);
    h.show = [view](VSEditorPanel* p, const QVariant& d) { view->ShowPanel(p, d); };
    h.current = [view] { return view->currentPanel(); };
    h.bind = [view](Vestro* v, EditorWindow* w, VSEditorPanel* p) {
      view->vestro = v;
      view->editorWindow = w;
      view->parentPanel = p;
    };
    h.didBecomeActive = [view] { view->NotifyPanelDidBecomeActive(); };
    h.willBecomeInactive = [view] { view->NotifyPanelWillBecomeInactive(); };
    h.copyFrom = [view](const QVariant& d) { view->NotifyCopyFromFields(d); };
    h.copyTo = [view](const QVariant& d, bool f) { view->NotifyCopyToFields(d, f); };
  } else {
    auto* scroll = new EditorPanelScrollContainer;
    h.widget.reset(scroll);
    h.show = [scroll](VSEditorPanel* p, const QVariant& d) { scroll->ShowPanel(p, d, 0, 0); };
    h.current = [scroll] { return scroll->currentPanel(); };
    h.bind = [scroll](Vestro* v, EditorWindow* w, VSEditorPanel* p) {
      scroll->vestro = v;
      scroll->editorWindow = w;
      scroll->parentPanel = p;
    };
    h.didBecomeActive = [scroll] { scroll->NotifyPanelDidBecomeActive(); };
    h.willBecomeInactive = [scroll] { scroll->NotifyPanelWillBecomeInactive(); };
    h.copyFrom = [scroll](const QVariant& d) { scroll->NotifyCopyFromFields(d); };
    h.copyTo = [scroll](const QVariant& d, bool f) { scroll->NotifyCopyToFields(d, f); };
  }
  h.widget->resize(640, 418);
  h.widget->show();
  return h;
}

const QStringList kHosts = {"view", "scroll"};

// The notifications of a panel's first showing with data d.
QStringList FirstShowing(const QString& name, const QString& d) {
  return {name + ":Opening", name + ":VisibilityChanged(1)", name + ":PanelDidBecomeActive",
          name + QStringLiteral(":CopyToFields(%1,0)").arg(d)};
}
QStringList Suspending(const QString& name) { return {name + ":PanelWillBeSuspended", name + ":VisibilityChanged(0)"}; }
QStringList Closing(const QString& name) {
  return {name + ":PanelWillBeSuspended", name + ":PanelWillBecomeInactive", name + ":Close",
          name + ":VisibilityChanged(0)"};
}
QStringList Resuming(const QString& name) { return {name + ":VisibilityChanged(1)", name + ":PanelDidResume"}; }

// Panels A and B (C when a script names it), shown by `steps` ("A:1" shows A with data "1",
// "-" shows no panel) on a host of the given kind.
struct Scenario {
  explicit Scenario(const QString& kind, const QString& agreeing = QString()) : host(MakeHost(kind)) {
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
      panels[name] = new RecordingPanel(name, &log);
      panels[name]->agreesToSuspend = agreeing.contains(name);
    }
  }
  ~Scenario() {
    // Embedded panels go with the host's widget; the owner deletes the others.
    host.widget.reset();
    for (const QPointer<RecordingPanel>& p : panels) delete p.data();
  }
  void Run(const QStringList& steps) {
    for (const QString& step : steps) {
      if (step == "-") {
        host.show(nullptr, QVariant());
      } else {
        const QStringList parts = step.split(':');
        host.show(panels[parts[0]], parts.value(1));
      }
    }
  }
  QString CurrentName() const {
    for (auto it = panels.cbegin(); it != panels.cend(); ++it)
      if (it.value() == host.current()) return it.key();
    return host.current() ? QStringLiteral("?") : QString();
  }
  QStringList log;
  PanelHost host;
  QMap<QString, QPointer<RecordingPanel>> panels;
};
}  // namespace

class EditorPanelHostsTest : public QObject {
  Q_OBJECT
 private slots:
  void notificationOrder_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("agreeing");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("current");
    struct Row {
      const char* name;
      QStringList steps;
      QString agreeing;
      QStringList expected;
      QString current;
    };
    const QList<Row> rows = {
        {"first showing", {"A:1"}, "", FirstShowing("A", "1"), "A"},
        {"same panel, equal data", {"A:1", "A:1"}, "", FirstShowing("A", "1"), "A"},
        {"no panel on an empty host", {"-"}, "", {}, ""},
        {"switch, leaving panel suspends",
         {"A:1", "B:2"},
         "A",
         FirstShowing("A", "1") + Suspending("A") + FirstShowing("B", "2"),
         "B"},
        {"switch, leaving panel refuses and closes",
         {"A:1", "B:2"},
         "",
         FirstShowing("A", "1") + Closing("A") + FirstShowing("B", "2"),
         "B"},
        {"suspended panel comes back resumed",
         {"A:1", "B:2", "A:3"},
         "A",
         FirstShowing("A", "1") + Suspending("A") + FirstShowing("B", "2") + Closing("B") + Resuming("A"),
         "A"},
        {"same panel, other data, suspends and resumes",
         {"A:1", "A:2"},
         "A",
         FirstShowing("A", "1") + Suspending("A") + Resuming("A"),
         "A"},
        {"same panel, other data, refuses: closed and not shown again",
         {"A:1", "A:2"},
         "",
         FirstShowing("A", "1") + Closing("A"),
         ""},
        {"closed panel is never shown or told anything again",
         {"A:1", "B:2", "A:3", "C:4"},
         "B",
         FirstShowing("A", "1") + Closing("A") + FirstShowing("B", "2") + Suspending("B") + FirstShowing("C", "4"),
         "C"},
        {"no panel empties the host", {"A:1", "-", "-"}, "A", FirstShowing("A", "1") + Suspending("A"), ""},
        {"resumed twice",
         {"A:1", "B:2", "A:3", "B:4"},
         "AB",
         FirstShowing("A", "1") + Suspending("A") + FirstShowing("B", "2") + Suspending("B") + Resuming("A") +
             Suspending("A") + Resuming("B"),
         "B"},
    };
    // Every host gives every panel the same sequence.
    for (const QString& host : kHosts)
      for (const Row& r : rows)
        QTest::addRow("%s: %s", qPrintable(host), r.name) << host << r.steps << r.agreeing << r.expected << r.current;
  }
  void notificationOrder() {
    QFETCH(QString, host);
    QFETCH(QStringList, steps);
    QFETCH(QString, agreeing);
    QFETCH(QStringList, expected);
    QFETCH(QString, current);
    Scenario s(host, agreeing);
    s.log.clear();
    s.Run(steps);
    QCOMPARE(s.log, expected);
    QCOMPARE(s.CurrentName(), current);
    const QStringList closed = expected.filter(":Close");
    for (auto it = s.panels.cbegin(); it != s.panels.cend(); ++it) {
      // Exactly the current panel is on screen.
      QCOMPARE(it.value()->isVisible(), it.key() == current);
    }
    // A closed panel is released once control returns to the event loop; the others stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto it = s.panels.cbegin(); it != s.panels.cend(); ++it)
      QCOMPARE(it.value().isNull(), closed.contains(it.key() + ":Close"));
  }

  void resumedPanelKeepsItsData_data() {
    QTest::addColumn<QString>("host");
    for (const QString& h : kHosts) QTest::newRow(qPrintable(h)) << h;
  }
  void resumedPanelKeepsItsData() {
    QFETCH(QString, host);
    Scenario s(host, "AB");
    s.Run({"A:first", "B:x", "A:second"});
    QCOMPARE(s.panels["A"]->data, QVariant("first"));
    QVERIFY(!s.panels["A"]->suspended);
    QVERIFY(s.panels["B"]->suspended);
    s.Run({"A:third"});
    QCOMPARE(s.panels["A"]->data, QVariant("first"));
    QVERIFY(!s.log.contains("A:CopyToFields(second,0)"));
  }

  void ownerNotificationsReachOnlyTheCurrentPanel_data() { resumedPanelKeepsItsData_data(); }
  void ownerNotificationsReachOnlyTheCurrentPanel() {
    QFETCH(QString, host);
    Scenario s(host, "A");
    s.log.clear();
    // An empty host passes nothing on.
    s.host.didBecomeActive();
    s.host.willBecomeInactive();
    s.host.copyFrom("x");
    s.host.copyTo("y", true);
    QVERIFY(s.log.isEmpty());
    s.Run({"A:1", "B:2"});
    s.log.clear();
    s.host.willBecomeInactive();
    s.host.didBecomeActive();
    s.host.copyFrom("x");
    s.host.copyTo("y", true);
    QCOMPARE(s.log, QStringList({"B:PanelWillBecomeInactive", "B:PanelDidBecomeActive", "B:CopyFromFields(x)",
                                 "B:CopyToFields(y,1)"}));
    // The owner's activation leaves the panel's state in the host alone.
    QCOMPARE(s.host.current(), static_cast<VSEditorPanel*>(s.panels["B"]));
    QVERIFY(!s.panels["B"]->suspended);
  }

  void bindsWhatThePanelLacks_data() { resumedPanelKeepsItsData_data(); }
  void bindsWhatThePanelLacks() {
    QFETCH(QString, host);
    Scenario s(host, "AB");
    FakeVestro device, own;
    QueueEditorWindow window(&device), ownWindow(&own);
    RecordingPanel parent("P", &s.log), ownParent("Q", &s.log);
    s.host.bind(&device, &window, &parent);
    s.panels["B"]->setEditorWindow(&ownWindow);
    s.panels["B"]->parentPanel = &ownParent;
    s.Run({"A:1", "B:2"});
    QCOMPARE(s.panels["A"]->vestro(), static_cast<Vestro*>(&device));
    QCOMPARE(s.panels["A"]->editorWindow(), static_cast<EditorWindow*>(&window));
    QCOMPARE(s.panels["A"]->parentPanel, static_cast<VSEditorPanel*>(&parent));
    QCOMPARE(s.panels["B"]->editorWindow(), static_cast<EditorWindow*>(&ownWindow));
    QCOMPARE(s.panels["B"]->parentPanel, static_cast<VSEditorPanel*>(&ownParent));
  }

  void firstShowingAlwaysGivesTheHostsDevice() {
    // The non-scrolling host hands its device over at the first showing even to a panel that
    // has one, and never again.
    Scenario s("view", "AB");
    FakeVestro hosts, panels, later;
    auto* view = static_cast<EditorPanelView*>(s.host.widget.get());
    view->vestro = &hosts;
    s.panels["A"]->setVestro(&panels);
    s.Run({"A:1"});
    QCOMPARE(s.panels["A"]->vestro(), static_cast<Vestro*>(&hosts));
    QVERIFY(s.panels["A"]->initialized);
    view->vestro = &later;
    s.Run({"B:2", "A:3"});
    QCOMPARE(s.panels["A"]->vestro(), static_cast<Vestro*>(&hosts));
    QCOMPARE(s.log.count("A:Opening"), 1);
    QCOMPARE(s.panels["A"]->parentWidget(), static_cast<QWidget*>(view));
  }

  void scrollingHostOnlyFillsMissingDevice() {
    Scenario s("scroll", "A");
    FakeVestro hosts, panels;
    static_cast<EditorPanelScrollContainer*>(s.host.widget.get())->vestro = &hosts;
    s.panels["A"]->setVestro(&panels);
    s.panels["B"]->setVestro(nullptr);
    s.Run({"A:1", "B:2"});
    QCOMPARE(s.panels["A"]->vestro(), static_cast<Vestro*>(&panels));
    QCOMPARE(s.panels["B"]->vestro(), static_cast<Vestro*>(&hosts));
  }

  void viewPlacesPanelOverItsArea_data() {
    QTest::addColumn<bool>("border");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("no border") << false << QRect(160, 0, 640, 418);
    QTest::newRow("border") << true << QRect(161, 1, 638, 416);
  }
  void viewPlacesPanelOverItsArea() {
    QFETCH(bool, border);
    QFETCH(QRect, expected);
    QWidget window;
    window.resize(800, 418);
    auto* view = new EditorPanelView(&window);
    view->setGeometry(160, 0, 640, 418);
    view->setShowBorder(border);
    QStringList log;
    RecordingPanel panel("A", &log);
    panel.resize(100, 50);
    window.show();
    view->ShowPanel(&panel, 1);
    QCOMPARE(QRect(panel.mapTo(&window, QPoint(0, 0)), panel.size()), expected);
    QCOMPARE(panel.property("LockBottom").toBool(), true);
    QCOMPARE(panel.property("LockRight").toBool(), true);
    // Locked to all four sides: it follows the host.
    view->resize(500, 300);
    QCOMPARE(panel.size(), expected.size() - QSize(140, 118));
  }

  void scrollingHostPlacesPanelInItsArea() {
    EditorPanelScrollContainer scroll;
    scroll.resize(400, 300);
    scroll.show();
    QStringList log;
    RecordingPanel a("A", &log), b("B", &log);
    a.resize(120, 700);
    scroll.setCurrentPanel(&a);
    QCOMPARE(scroll.currentPanel(), static_cast<VSEditorPanel*>(&a));
    QCOMPARE(a.data, QVariant());
    QCOMPARE(a.pos(), QPoint(0, 0));
    QCOMPARE(a.parentWidget(), scroll.ScrollCanvas);
    QCOMPARE(a.width(), scroll.ScrollCanvas->width());
    QVERIFY(scroll.scrollBarVisible());
    QCOMPARE(scroll.contentHeight(), 700);
    QCOMPARE(a.property("LockBottom").toBool(), false);
    QCOMPARE(a.property("LockTop").toBool(), true);
    scroll.resize(500, 300);
    QCOMPARE(a.width(), scroll.ScrollCanvas->width());
    b.resize(10, 50);
    scroll.ShowPanel(&b, "d", 0, 20);
    QCOMPARE(b.pos(), QPoint(0, 20));
    QCOMPARE(b.data, QVariant("d"));
  }

  void destroyedPanelLeavesHostEmpty_data() { resumedPanelKeepsItsData_data(); }
  void destroyedPanelLeavesHostEmpty() {
    QFETCH(QString, host);
    PanelHost h = MakeHost(host);
    QStringList log;
    auto* a = new RecordingPanel("A", &log);
    RecordingPanel b("B", &log);
    h.show(a, 1);
    QCOMPARE(h.current(), static_cast<VSEditorPanel*>(a));
    delete a;
    QCOMPARE(h.current(), static_cast<VSEditorPanel*>(nullptr));
    // Nothing reaches the destroyed panel, and the host goes on as an empty one.
    h.didBecomeActive();
    h.copyTo(2, false);
    log.clear();
    h.show(&b, 3);
    QCOMPARE(log, FirstShowing("B", "3"));
    QCOMPARE(h.current(), static_cast<VSEditorPanel*>(&b));
    h.show(nullptr, QVariant());
  }

  void destroyedPanelBringsBackThePlaceholder() {
    const QImage placeholder = ResourcePictures::Picture("No_Editor");
    QVERIFY(!placeholder.isNull());
    ScopedAppearance light(false);
    EditorPanelView view;
    view.resize(640, 418);
    view.show();
    QStringList log;
    auto* a = new RecordingPanel("A", &log);
    view.ShowPanel(a, 1);
    const QImage shown = Grab(view);
    delete a;
    const QImage empty = Grab(view);
    EditorPanelView fresh;
    fresh.resize(640, 418);
    fresh.show();
    QVERIFY(shown != empty);
    QCOMPARE(empty, Grab(fresh));
  }

  void failingActivationLeavesNoStaleCurrentPanel_data() { resumedPanelKeepsItsData_data(); }
  void failingActivationLeavesNoStaleCurrentPanel() {
    QFETCH(QString, host);
    Scenario s(host, "AB");
    s.Run({"A:1"});
    s.panels["B"]->failActivation = true;
    QVERIFY_THROWS_EXCEPTION(RuntimeException, s.Run({"B:2"}));
    // A left already; the host names the panel it has laid over its area, so the next switch
    // takes that one away and A is resumed once.
    QCOMPARE(s.CurrentName(), QString("B"));
    s.log.clear();
    s.Run({"A:3"});
    QCOMPARE(s.log, Suspending("B") + Resuming("A"));
    QCOMPARE(s.CurrentName(), QString("A"));
  }

  void refreshIsDeferred() {
    EditorPanelView view;
    view.resize(100, 100);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
      }
    } counter;
    view.installEventFilter(&counter);
    view.Refresh(true);
    QCOMPARE(counter.paints, 0);
    QVERIFY(EventLoopWait::Until([&] { return counter.paints > 0; }));
  }

  // The scrolling host says what to do while it holds no panel, in the empty lists' banner,
  // readable in both palettes; a panel hides it, and one that goes brings it back.
  void emptyScrollingHostSaysWhatToDo_data() { AppearanceRows(); }
  void emptyScrollingHostSaysWhatToDo() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    EditorPanelScrollContainer host;
    host.setNothingChosenText(QStringLiteral("No page chosen.\nChoose a page in the list at the left."));
    host.resize(400, 300);
    host.show();
    const QImage empty = Grab(host);
    Keep(empty, QStringLiteral("EditorPanelScrollContainer-empty-%1").arg(dark ? "dark" : "light"));
    const int line = host.fontMetrics().height();
    for (int row = 0; row < 2; ++row) {
      const DesktopAppearance::TextSample seen =
          DesktopAppearance::MeasureText(empty, QRect(40, 18 + row * line, host.width() - 80, line));
      QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
    QStringList log;
    auto* panel = new RecordingPanel("A", &log);
    host.ShowPanel(panel, 1, 0, 0);
    const QImage shown = Grab(host);
    QCOMPARE(DesktopAppearance::MeasureText(shown, QRect(40, 18, host.width() - 80, line)).inkPixels, 0);
    delete panel;
    QVERIFY(DesktopAppearance::MeasureText(Grab(host), QRect(40, 18, host.width() - 80, line)).inkPixels > 0);
  }

  // A plain scrolling area says it too while the panel it last embedded is hidden (its owner
  // closing it), and not while the panel shows.
  void plainScrollingAreaSaysWhatToDo() {
    ScrollContainer area;
    area.setNothingChosenText(QStringLiteral("Nothing chosen.\nWhat you choose in the list at the left is edited here."));
    area.resize(400, 300);
    area.show();
    const int line = area.fontMetrics().height();
    const QRect band(40, 18, area.width() - 80, line);
    QVERIFY(DesktopAppearance::MeasureText(Grab(area), band).inkPixels > 0);
    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    panel->resize(400, 300);
    area.EmbedPanel(panel, 0, 0, true);
    panel->show();
    QCOMPARE(DesktopAppearance::MeasureText(Grab(area), band).inkPixels, 0);
    panel->hide();
    QVERIFY(DesktopAppearance::MeasureText(Grab(area), band).inkPixels > 0);
  }

  void emptyHostDrawsPlaceholder_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("border");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << false;
    QTest::newRow("light, border") << false << true;
    QTest::newRow("dark, border") << true << true;
  }
  void emptyHostDrawsPlaceholder() {
    QFETCH(bool, dark);
    QFETCH(bool, border);
    ScopedAppearance appearance(dark);
    const QImage light = ResourcePictures::Picture("No_Editor");
    const QImage darkPicture = ResourcePictures::Picture("No_Editor_Dark");
    QVERIFY(!light.isNull() && !darkPicture.isNull());
    QCOMPARE(darkPicture.size(), light.size());
    EditorPanelView view;
    view.setShowBorder(border);
    view.resize(640, 418);
    view.show();
    const QImage image = Grab(view);
    Keep(image, QStringLiteral("EditorPanelView-empty-%1%2").arg(dark ? "dark" : "light", border ? "-border" : ""));
    const QColor window = QApplication::palette().color(QPalette::Window);
    // Background and frame.
    QCOMPARE(Pixel(image, 20, 200), window.rgb());
    QCOMPARE(Pixel(image, 0, 200), border ? ColorExtensions::UIColor(18).rgb() : window.rgb());
    QCOMPARE(Pixel(image, 639, 417), border ? ColorExtensions::UIColor(18).rgb() : window.rgb());
    // The picture of the appearance, centred at the light picture's size.
    const QImage& expected = dark ? darkPicture : light;
    const int left = int(640 / 2.0 - light.width() / 2.0), top = int(418 / 2.0 - light.height() / 2.0);
    int checked = 0;
    for (int y = 0; y < expected.height(); y += 7) {
      for (int x = 0; x < expected.width(); x += 7) {
        const QColor p = QColor::fromRgba(expected.pixel(x, y));
        if (p.alpha() != 255) continue;
        QCOMPARE(Pixel(image, left + x, top + y), p.rgb());
        ++checked;
      }
    }
    QVERIFY(checked > 10);
  }

  void shownPanelsRendered() {
    ScopedAppearance appearance(false);
    QStringList log;
    for (const QString& kind : kHosts) {
      PanelHost h = MakeHost(kind);
      RecordingPanel panel("A", &log);
      panel.setAutoFillBackground(true);
      QPalette p = panel.palette();
      p.setColor(QPalette::Window, QColor(200, 220, 255));
      panel.setPalette(p);
      panel.resize(300, 900);
      if (kind == "view") static_cast<EditorPanelView*>(h.widget.get())->setShowBorder(true);
      h.show(&panel, 1);
      const QImage image = Grab(*h.widget);
      Keep(image, "EditorPanelHost-" + kind + "-shown");
      // The panel covers the host (inside the frame); the scrolling host keeps its bar beside it.
      QCOMPARE(Pixel(image, 320, 200), QColor(200, 220, 255).rgb());
      QCOMPARE(Pixel(image, 1, 1), QColor(200, 220, 255).rgb());
      h.show(nullptr, QVariant());
    }
  }
};

VS_TEST(EditorPanelHostsTest)
#include "EditorPanelHosts_test.moc"
