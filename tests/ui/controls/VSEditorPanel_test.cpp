#include <QScopeGuard>
#include <QTest>

#include "DebugExtensions.h"
#include "RecordingPresenter.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "panels/VSController.h"
#include "panels/VSEditorPanel.h"

// Stands in for the device resource list; the panel recognises it by class name.
class VSResourceListBox : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
};

namespace {
// Records the events a subclass receives, in order.
class RecordingEditorPanel : public VSEditorPanel {
 public:
  ~RecordingEditorPanel() override { lastClosed = events; }
  static inline QStringList lastClosed;
  QStringList events;
  bool stayAlive = false;

 protected:
  void Opening() override { events << "Opening"; }
  void PanelDidBecomeActive() override { events << "PanelDidBecomeActive"; }
  void PanelDidResume() override { events << "PanelDidResume"; }
  void PanelWillBecomeInactive() override { events << "PanelWillBecomeInactive"; }
  bool PanelWillBeSuspended() override {
    events << "PanelWillBeSuspended";
    return stayAlive;
  }
  void TouchedChanged(bool t) override { events << QStringLiteral("TouchedChanged(%1)").arg(t); }
  void VisibilityChanged(bool v) override {
    events << QStringLiteral("VisibilityChanged(%1)").arg(v) + ((!resourceList || resourceList->isHidden() == v) ? "" : "*");
  }

 public:
  void CopyToFields(const QVariant& d, bool flag) override {
    events << QStringLiteral("CopyToFields(%1,%2)").arg(d.toString()).arg(flag);
  }
  VSResourceListBox* resourceList = nullptr;
};

class RecordingController : public QWidget, public VSController {
 public:
  using QWidget::QWidget;
  Vestro* vestro() const override { return mVestro; }
  void setVestro(Vestro* v) override {
    mVestro = v;
    ++vestroSets;
  }
  EditorWindow* editorWindow() const override { return mWindow; }
  void setEditorWindow(EditorWindow* w) override {
    mWindow = w;
    ++windowSets;
  }
  int vestroSets = 0, windowSets = 0;
  Vestro* mVestro = nullptr;
  EditorWindow* mWindow = nullptr;
};

// What a panel host does to show panel p with data d after panel `current` (see
// EditorPanelView); kept here so the lifecycle can be checked before the hosts exist.
VSEditorPanel* HostShow(QWidget& host, VSEditorPanel* current, VSEditorPanel* p, const QVariant& d) {
  if (current == p && p && p->data == d) return current;
  if (current) {
    if (current->NotifyPanelWillBeSuspended()) {
      current->setVisible(false);
      current->suspended = true;
    } else {
      current->NotifyPanelWillBecomeInactive();
      delete current;
    }
  }
  if (!p) return nullptr;
  p->setVisible(false);
  if (!p->initialized) {
    p->EmbedWithin(&host);
    p->initialized = true;
  }
  p->setVisible(true);
  if (p->suspended) {
    p->suspended = false;
    p->NotifyPanelDidResume();
  } else {
    p->data = d;
    p->NotifyPanelDidBecomeActive();
    p->CopyToFields(d, false);
  }
  return p;
}
}  // namespace

class VSEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void touchedRaisesOnlyOnChange() {
    RecordingEditorPanel p;
    p.setTouched(true);
    p.setTouched(true);
    p.setTouched(false);
    p.setTouched(false);
    QCOMPARE(p.events, (QStringList{"TouchedChanged(1)", "TouchedChanged(0)"}));
    QVERIFY(!p.touched());
  }

  void hidingHidesResourceListsAfterTheEvent() {
    RecordingEditorPanel p;
    p.resourceList = new VSResourceListBox(&p);
    auto* other = new QWidget(&p);
    other->setVisible(false);
    p.setVisible(true);
    p.events.clear();
    p.setVisible(false);
    QCOMPARE(p.events, QStringList{"VisibilityChanged(0)"});
    QVERIFY(p.resourceList->isHidden());
    QVERIFY(other->isHidden());
    p.setVisible(true);
    QVERIFY(!p.resourceList->isHidden());
    QVERIFY(other->isHidden());  // other controls keep their own setting
  }

  void settingTheSameVisibilityDoesNothing() {
    RecordingEditorPanel p;
    p.setVisible(false);
    p.resourceList = new VSResourceListBox(&p);
    p.resourceList->setVisible(true);
    p.events.clear();
    p.setVisible(false);
    QVERIFY(p.events.isEmpty());
    QVERIFY(!p.resourceList->isHidden());
  }

  void bindingsReachControllersButNotSubpanels() {
    RecordingEditorPanel p;
    auto* direct = new RecordingController(&p);
    auto* nested = new RecordingController(new QWidget(&p));
    auto* sub = new RecordingEditorPanel;
    sub->setParent(&p);
    auto* insideSub = new RecordingController(sub);
    auto* window = reinterpret_cast<EditorWindow*>(direct);  // identity only, never used
    p.setEditorWindow(window);
    p.setEditorWindow(window);
    QCOMPARE(direct->windowSets, 2);  // the same window is passed on again
    QCOMPARE(nested->windowSets, 2);
    QCOMPARE(direct->mWindow, window);
    QCOMPARE(insideSub->windowSets, 0);
    p.setVestro(nullptr);
    QCOMPARE(direct->vestroSets, 1);
    QCOMPARE(direct->mVestro, nullptr);
    QCOMPARE(p.vestro(), nullptr);
  }

  void invisiblePanelOpensQuietly() {
    QWidget host;
    RecordingEditorPanel p;
    p.setVisible(false);
    QCOMPARE(p.events, QStringList{"VisibilityChanged(0)"});  // a new panel counts as visible
    p.events.clear();
    p.EmbedWithin(&host);
    QCOMPARE(p.events, QStringList{"Opening"});
    p.setParent(nullptr);
  }

  void visiblePanelAsserts() {
    RecordingPresenter yes(DialogPresenter::Button::Action);
    QWidget host;
    RecordingEditorPanel p;
    p.EmbedWithin(&host);
    QCOMPARE(yes.shown.size(), 1);
    QVERIFY(yes.explanations()[0].startsWith("A subclass of VSEditorPanel was visible when instantiated.  You probably"));
    QCOMPARE(p.events, (QStringList{"VisibilityChanged(1)", "Opening"}));
    p.setParent(nullptr);

    // "No" raises in a debugging build, so the fault stops where it happened; a released
    // program goes on as after "Yes". Both are set here, whichever build runs the test.
    RecordingPresenter no(DialogPresenter::Button::Cancel);
    const bool raisedBefore = DebugExtensions::SetRaisesOnNo(true);
    const auto restore = qScopeGuard([raisedBefore] { DebugExtensions::SetRaisesOnNo(raisedBefore); });
    RecordingEditorPanel q;
    QVERIFY_THROWS_EXCEPTION(RuntimeException, q.EmbedWithin(&host));
    QVERIFY(q.events.isEmpty());
    q.setParent(nullptr);

    DebugExtensions::SetRaisesOnNo(false);
    RecordingEditorPanel released;
    released.EmbedWithin(&host);
    QCOMPARE(no.shown.size(), 2);
    QCOMPARE(released.events, (QStringList{"VisibilityChanged(1)", "Opening"}));
    released.setParent(nullptr);
  }

  void hostLifecycle() {
    QWidget host;
    // Panels are made hidden, as the editor window makes them.
    auto* first = new RecordingEditorPanel;
    auto* second = new RecordingEditorPanel;
    first->setVisible(false);
    second->setVisible(false);
    first->events.clear();
    QPointer<RecordingEditorPanel> firstAlive(first);
    VSEditorPanel* current = HostShow(host, nullptr, first, "a");
    QCOMPARE(first->events, (QStringList{"Opening", "VisibilityChanged(1)", "PanelDidBecomeActive", "CopyToFields(a,0)"}));
    // An unhandled suspension closes the panel.
    current = HostShow(host, current, second, "b");
    QVERIFY(firstAlive.isNull());
    QCOMPARE(RecordingEditorPanel::lastClosed.mid(4), (QStringList{"PanelWillBeSuspended", "PanelWillBecomeInactive"}));
    // One that asks to stay alive is hidden and later resumed without reactivation.
    second->stayAlive = true;
    auto* third = new RecordingEditorPanel;
    third->setVisible(false);
    current = HostShow(host, current, third, "c");
    QVERIFY(second->suspended);
    QVERIFY(!second->Visible());
    second->events.clear();
    current = HostShow(host, current, second, "other");
    QCOMPARE(second->events, (QStringList{"VisibilityChanged(1)", "PanelDidResume"}));
    QCOMPARE(second->data, QVariant("b"));
    QVERIFY(!second->suspended);
  }

  void unhandledSuspensionAnswersFalse() {
    VSEditorPanel p;
    QVERIFY(!p.NotifyPanelWillBeSuspended());
  }
};

VS_TEST(VSEditorPanelTest)
#include "VSEditorPanel_test.moc"
