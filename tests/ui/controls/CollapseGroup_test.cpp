#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "TestRegistry.h"
#include "panels/CollapseGroup.h"

using namespace DrawnControlTest;

namespace {
// A form with a 96-pixel band from top 100 and controls placed around it.
struct Form {
  Form() {
    window.resize(400, 500);
    auto add = [this](const char* name, int top, int height, QWidget* parent = nullptr) {
      auto* label = new QLabel(QString::fromLatin1(name), parent ? parent : &window);
      label->setObjectName(QString::fromLatin1(name));
      label->setGeometry(20, top, 200, height);
      label->setAutoFillBackground(true);
      controls[QString::fromLatin1(name)] = label;
    };
    add("above", 50, 20);
    add("startsAbove", 90, 40);
    group = new CollapseGroup(&window);
    group->setGeometry(0, 100, 8, 96);
    add("inside", 110, 30);
    add("ignored", 120, 20);
    add("endsOnBandBottom", 150, 46);
    add("reachesBelow", 180, 40);
    add("below", 300, 20);
    auto* box = new QWidget(&window);
    box->setGeometry(0, 0, 400, 500);
    box->lower();
    add("otherParent", 310, 20, box);
    group->ShouldIgnore = [](QWidget* w) { return w->objectName() == "ignored"; };
  }
  QWidget window;
  CollapseGroup* group;
  QMap<QString, QLabel*> controls;
};
}  // namespace

class CollapseGroupTest : public QObject {
  Q_OBJECT
 private slots:
  void sortsAndMovesControls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("collapsedTop");
    QTest::addColumn<bool>("collapsedHidden");
    QTest::newRow("above the band") << "above" << 50 << false;
    QTest::newRow("starts above, overlaps the band") << "startsAbove" << 90 << false;
    QTest::newRow("inside") << "inside" << 110 << true;
    QTest::newRow("kept out by the owner") << "ignored" << 120 << false;
    QTest::newRow("bottom on the band's bottom") << "endsOnBandBottom" << 150 << true;
    QTest::newRow("starts inside, reaches below") << "reachesBelow" << 84 << false;
    QTest::newRow("below") << "below" << 204 << false;
    QTest::newRow("other parent") << "otherParent" << 310 << false;
  }
  void sortsAndMovesControls() {
    QFETCH(QString, control);
    QFETCH(int, collapsedTop);
    QFETCH(bool, collapsedHidden);
    Form f;
    f.window.show();
    QLabel* c = f.controls[control];
    const int top = c->y();
    f.group->setVisible(false);
    QCOMPARE(c->y(), collapsedTop);
    QCOMPARE(c->isHidden(), collapsedHidden);
    f.group->setVisible(true);
    QCOMPARE(c->y(), top);
    QVERIFY(!c->isHidden());
  }

  void listsKeepTheWindowsOrder() {
    Form f;
    f.window.show();
    QList<QWidget*> contained, below;
    for (const auto& w : f.group->mContained) contained << w;
    for (const auto& w : f.group->mBelow) below << w;
    QCOMPARE(contained, (QList<QWidget*>{f.group, f.controls["inside"], f.controls["endsOnBandBottom"]}));
    QCOMPARE(below, (QList<QWidget*>{f.controls["reachesBelow"], f.controls["below"]}));
  }

  void collapseAndExpandReportHeight() {
    Form f;
    f.window.show();
    QSignalSpy spy(f.group, &CollapseGroup::HeightChanged);
    f.group->setVisible(false);
    QVERIFY(!f.group->Visible());
    QVERIFY(f.group->isHidden());
    f.group->setVisible(false);
    f.group->Collapse(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toLongLong(), -96);
    f.group->setVisible(true);
    f.group->Collapse(false);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toLongLong(), 96);
    QVERIFY(f.group->Visible());
    QVERIFY(!f.group->isHidden());
  }

  void setHeight_data() {
    QTest::addColumn<bool>("collapseFirst");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<qint64>>("events");
    QTest::addColumn<int>("belowTopAfter");
    // From 96: expanded, the controls below follow at once.
    QTest::newRow("expanded, grows") << false << 114 << QList<qint64>{18} << 318;
    QTest::newRow("expanded, shrinks") << false << 32 << QList<qint64>{-64} << 236;
    QTest::newRow("same height") << false << 96 << QList<qint64>{} << 300;
    // Collapsed, nothing moves until the expansion, which moves by the new height.
    QTest::newRow("collapsed, grows, expanded") << true << 114 << QList<qint64>{-96, 114} << 318;
    QTest::newRow("collapsed, shrinks, expanded") << true << 32 << QList<qint64>{-96, 32} << 236;
  }
  void setHeight() {
    QFETCH(bool, collapseFirst);
    QFETCH(int, height);
    QFETCH(QList<qint64>, events);
    QFETCH(int, belowTopAfter);
    Form f;
    f.window.show();
    QSignalSpy spy(f.group, &CollapseGroup::HeightChanged);
    QLabel* below = f.controls["below"];
    if (collapseFirst) {
      f.group->Collapse(true);
      f.group->SetHeight(height);
      QCOMPARE(below->y(), 204);
      f.group->Collapse(false);
    } else {
      f.group->SetHeight(height);
    }
    QList<qint64> seen;
    for (const auto& args : spy) seen << args.at(0).toLongLong();
    QCOMPARE(seen, events);
    QCOMPARE(f.group->height(), height);
    QCOMPARE(below->y(), belowTopAfter);
    // The events add up to the change of the band.
    qint64 sum = 0;
    for (qint64 e : seen) sum += e;
    QCOMPARE(sum, qint64(height - 96));
    QCOMPARE(f.controls["above"]->y(), 50);
  }

  void expandingShowsControlsHiddenBefore() {
    Form f;
    f.window.show();
    f.controls["inside"]->hide();
    f.group->Collapse(true);
    f.group->Collapse(false);
    QVERIFY(!f.controls["inside"]->isHidden());
    // The owner's ignored control keeps its own visibility.
    f.controls["ignored"]->hide();
    f.group->Collapse(true);
    f.group->Collapse(false);
    QVERIFY(f.controls["ignored"]->isHidden());
  }

  void sortsBeforeFirstShowWhenCollapsed() {
    Form f;
    f.group->Collapse(true);
    QCOMPARE(f.controls["below"]->y(), 204);
    QVERIFY(f.controls["inside"]->isHidden());
    f.window.show();
    // Showing the window does not expand the group or sort again.
    QVERIFY(!f.group->Visible());
    QVERIFY(f.group->isHidden());
    QCOMPARE(f.group->mBelow.size(), 2);
  }

  void tabPanelPagesCountAsOnePlace() {
    QWidget window;
    window.resize(400, 500);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(0, 0, 400, 500);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    tabs->addTab(page1, "one");
    tabs->addTab(page2, "two");
    auto* group = new CollapseGroup(page1);
    group->setGeometry(0, 40, 8, 50);
    auto* inside = new QLabel("in", page2);
    inside->setGeometry(10, 50, 100, 20);
    auto* below = new QLabel("below", page1);
    below->setGeometry(10, 200, 100, 20);
    auto* outside = new QLabel("outside", &window);
    outside->setGeometry(10, 300, 100, 20);
    window.show();
    group->Collapse(true);
    QVERIFY(inside->isHidden());
    QCOMPARE(below->y(), 150);
    QCOMPARE(outside->y(), 300);
  }

  void misplacedGroupMovesNothing() {
    CollapseGroup group;
    group.resize(8, 40);
    QSignalSpy spy(&group, &CollapseGroup::HeightChanged);
    group.Collapse(true);
    QVERIFY(group.mContained.isEmpty());
    QVERIFY(group.mBelow.isEmpty());
    QCOMPARE(spy.count(), 1);
  }

  void destroyedControlIsSkipped() {
    Form f;
    f.window.show();
    delete f.controls.take("below");
    f.group->Collapse(true);
    QCOMPARE(f.controls["reachesBelow"]->y(), 84);
  }

  void rendered() {
    for (bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      // A small settings form: a heading, an optional band of two fields, and a footer.
      QWidget window;
      window.resize(240, 150);
      auto add = [&window](const QString& text, int top, QColor colour) {
        auto* label = new QLabel(text, &window);
        label->setGeometry(16, top, 200, 22);
        label->setAutoFillBackground(true);
        // Pale tiles with dark text, readable in either appearance.
        QPalette p = label->palette();
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::WindowText, QColor(20, 20, 20));
        label->setPalette(p);
        return label;
      };
      add("Heading", 8, QColor(180, 200, 240));
      auto* group = new CollapseGroup(&window);
      group->setGeometry(0, 40, 8, 60);
      add("Optional field one", 44, QColor(240, 200, 160));
      add("Optional field two", 72, QColor(240, 200, 160));
      QLabel* footer = add("Footer", 110, QColor(170, 220, 170));
      window.show();
      const QString look = dark ? "dark" : "light";
      Keep(Grab(window), "CollapseGroup-expanded-" + look);
      group->Collapse(true);
      const QImage collapsed = Grab(window);
      Keep(collapsed, "CollapseGroup-collapsed-" + look);
      // The footer took the band's place.
      QCOMPARE(footer->y(), 50);
      QCOMPARE(Pixel(collapsed, 200, 52), QColor(170, 220, 170).rgb());
    }
  }
};

VS_TEST(CollapseGroupTest)
#include "CollapseGroup_test.moc"
