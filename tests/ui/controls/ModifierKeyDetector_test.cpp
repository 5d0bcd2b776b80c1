#include <QSignalSpy>
#include <QTest>

#include "ModifierKeyDetector.h"
#include "TestRegistry.h"

namespace {
// A detector reading a keyboard the test controls.
class ScriptedDetector : public ModifierKeyDetector {
 public:
  Qt::KeyboardModifiers held;

 protected:
  Qt::KeyboardModifiers CurrentModifiers() const override { return held; }
};
}  // namespace

class ModifierKeyDetectorTest : public QObject {
  Q_OBJECT
 private slots:
  void timerSettings() {
    ModifierKeyDetector detector;
    QVERIFY(detector.isActive());
    QCOMPARE(detector.interval(), 100);
    QVERIFY(!detector.isSingleShot());
    QVERIFY(!detector.optionPressed());
  }

  void holdingRaisesOneDownAndOneUp() {
    ScriptedDetector detector;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    QSignalSpy up(&detector, &ModifierKeyDetector::OptionUp);
    bool stateSeenByHandler = false;
    connect(&detector, &ModifierKeyDetector::OptionDown, [&] { stateSeenByHandler = detector.optionPressed(); });
    detector.held = Qt::AltModifier | Qt::ShiftModifier;
    QTRY_COMPARE_WITH_TIMEOUT(down.size(), 1, 10000);
    QVERIFY(stateSeenByHandler);
    QTest::qWait(350);
    QCOMPARE(down.size(), 1);
    QCOMPARE(up.size(), 0);
    detector.held = Qt::NoModifier;
    QTRY_COMPARE_WITH_TIMEOUT(up.size(), 1, 10000);
    QVERIFY(!detector.optionPressed());
    QTest::qWait(250);
    QCOMPARE(up.size(), 1);
    QCOMPARE(down.size(), 1);
  }

  void keyHeldBeforeStartReportsAtTheFirstTick() {
    ScriptedDetector detector;
    detector.held = Qt::AltModifier;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    QCOMPARE(down.size(), 0);
    QVERIFY(down.wait(1000));
    QCOMPARE(down.size(), 1);
  }

  void otherModifiersAndShortTapsRaiseNothing() {
    ScriptedDetector detector;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    QSignalSpy up(&detector, &ModifierKeyDetector::OptionUp);
    detector.held = Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier;
    QTest::qWait(350);
    // Down and up again between two ticks: no event loop turn sees it.
    detector.held = Qt::AltModifier;
    detector.held = Qt::NoModifier;
    QTest::qWait(250);
    QCOMPARE(down.size(), 0);
    QCOMPARE(up.size(), 0);
  }

  void realKeyboardWithNoKeyHeldRaisesNothing() {
    ModifierKeyDetector detector;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    QTest::qWait(250);
    QCOMPARE(down.size(), 0);
  }
};

VS_TEST(ModifierKeyDetectorTest)
#include "ModifierKeyDetector_test.moc"
