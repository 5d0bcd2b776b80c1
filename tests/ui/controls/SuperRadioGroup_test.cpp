#include <QSignalSpy>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperRadioButton.h"
#include "base/SuperRadioGroup.h"

using namespace DrawnControlTest;

namespace {
// The AM and PM buttons of a time panel: values 0 and 1 on a group inside a window.
struct TimePanel {
  TimePanel() {
    window.resize(200, 60);
    group.setGeometry(10, 10, 180, 40);
    am.setGeometry(0, 0, 80, 24);
    am.selectedValue = 0;
    pm.setGeometry(90, 0, 80, 24);
    pm.selectedValue = 1;
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("window not exposed");
  }
  static void Click(SuperRadioButton& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(8, 12)); }
  QWidget window;
  SuperRadioGroup group{&window};
  SuperRadioButton am{"AM", &group};
  SuperRadioButton pm{"PM", &group};
};
}  // namespace

class SuperRadioGroupTest : public QObject {
  Q_OBJECT
 private slots:
  void userSelectionsReachButtonAndGroup() {
    TimePanel p;
    QSignalSpy amSelected(&p.am, &SuperRadioButton::UserSelected);
    QSignalSpy pmSelected(&p.pm, &SuperRadioButton::UserSelected);
    QSignalSpy groupChanged(&p.group, &SuperRadioGroup::UserChanged);
    QCOMPARE(p.group.value(), -1);
    TimePanel::Click(p.am);
    QCOMPARE(p.group.value(), 0);
    QCOMPARE(amSelected.size(), 1);
    QCOMPARE(groupChanged.size(), 1);
    TimePanel::Click(p.am);  // already selected
    QCOMPARE(amSelected.size(), 1);
    QCOMPARE(groupChanged.size(), 1);
    TimePanel::Click(p.pm);
    QCOMPARE(p.group.value(), 1);
    QVERIFY(!p.am.selected());
    QCOMPARE(pmSelected.size(), 1);
    QCOMPARE(amSelected.size(), 1);  // losing the selection raises nothing
    QCOMPARE(groupChanged.size(), 2);
  }

  void programWritesRaiseNothing_data() {
    QTest::addColumn<qint64>("written");
    QTest::addColumn<bool>("amSelected");
    QTest::addColumn<bool>("pmSelected");
    QTest::addColumn<qint64>("value");
    QTest::newRow("PM") << qint64(1) << false << true << qint64(1);
    QTest::newRow("AM") << qint64(0) << true << false << qint64(0);
    QTest::newRow("no such value") << qint64(5) << false << false << qint64(-1);
    QTest::newRow("-1 clears") << qint64(-1) << false << false << qint64(-1);
  }
  void programWritesRaiseNothing() {
    QFETCH(qint64, written);
    QFETCH(bool, amSelected);
    QFETCH(bool, pmSelected);
    QFETCH(qint64, value);
    for (const qint64 before : {qint64(-1), qint64(0), qint64(1)}) {
      TimePanel p;
      p.group.setValue(before);
      QSignalSpy amSpy(&p.am, &SuperRadioButton::UserSelected);
      QSignalSpy pmSpy(&p.pm, &SuperRadioButton::UserSelected);
      QSignalSpy groupChanged(&p.group, &SuperRadioGroup::UserChanged);
      p.group.setValue(written);
      QCOMPARE(p.am.selected(), amSelected);
      QCOMPARE(p.pm.selected(), pmSelected);
      QCOMPARE(p.group.value(), value);
      QCOMPARE(amSpy.size() + pmSpy.size() + groupChanged.size(), 0);
    }
  }

  void firstButtonCarryingTheValueWins() {
    TimePanel p;
    SuperRadioButton late("Also PM", &p.group);
    late.selectedValue = 1;
    late.setSelected(true);
    p.group.setValue(1);
    QVERIFY(p.pm.selected());
    QVERIFY(!late.selected());
    QCOMPARE(p.group.value(), 1);
  }

  void buttonsOutsideTheGroupAreIgnored() {
    TimePanel p;
    SuperRadioButton outside("Other", &p.window);
    outside.selectedValue = 7;
    outside.setSelected(true);
    QCOMPARE(p.group.value(), -1);
    p.group.setValue(7);
    QVERIFY(outside.selected());
    QCOMPARE(p.group.value(), -1);
  }

  void programDeselectsTheSelectedButton() {
    TimePanel p;
    TimePanel::Click(p.pm);
    p.pm.setSelected(false);
    QVERIFY(!p.pm.selected());
    QVERIFY(!p.am.selected());
    QVERIFY(p.pm.autoExclusive());
    TimePanel::Click(p.am);  // still exclusive afterwards
    TimePanel::Click(p.pm);
    QVERIFY(!p.am.selected());
  }

  // A keyboard selection is a user selection even when the button was selected at its last
  // mouse-down and the program moved the selection away since.
  void keyboardSelectionAfterAProgramWrite() {
    TimePanel p;
    TimePanel::Click(p.am);
    TimePanel::Click(p.am);
    p.group.setValue(1);
    QSignalSpy amSelected(&p.am, &SuperRadioButton::UserSelected);
    QSignalSpy groupChanged(&p.group, &SuperRadioGroup::UserChanged);
    p.am.setFocus();
    QTest::keyClick(&p.am, Qt::Key_Space);
    QVERIFY(p.am.selected());
    QCOMPARE(amSelected.size(), 1);
    QCOMPARE(groupChanged.size(), 1);
    QCOMPARE(p.group.value(), 0);
  }

  void renderStates() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      TimePanel p;
      Keep(Grab(p.window), QString("SuperRadioGroup-none") + (dark ? "-dark" : "-light"));
      p.group.setValue(1);
      Keep(Grab(p.window), QString("SuperRadioGroup-pm") + (dark ? "-dark" : "-light"));
      p.group.setEnabled(false);
      Keep(Grab(p.window), QString("SuperRadioGroup-disabled") + (dark ? "-dark" : "-light"));
    }
  }
};

VS_TEST(SuperRadioGroupTest)
#include "SuperRadioGroup_test.moc"
