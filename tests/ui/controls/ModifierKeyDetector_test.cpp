#include <QSignalSpy>
#include <QTest>

#include "EventLoopWait.h"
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

// Waits for `count` more ticks of the detector; each has been handled by the detector when the
// spy, connected after it, sees it.
bool Ticks(QSignalSpy& ticks, qsizetype count) {
  const qsizetype target = ticks.size() + count;
  while (ticks.size() < target) {
    if (!EventLoopWait::Signalled(ticks, 10000)) return false;
  }
  return true;
}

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
    QSignalSpy ticks(&detector, &QTimer::timeout);
    bool stateSeenByHandler = false;
    connect(&detector, &ModifierKeyDetector::OptionDown, [&] { stateSeenByHandler = detector.optionPressed(); });
    detector.held = Qt::AltModifier | Qt::ShiftModifier;
    QTRY_COMPARE_WITH_TIMEOUT(down.size(), 1, 10000);
    QVERIFY(stateSeenByHandler);
    QVERIFY(Ticks(ticks, 3));
    QCOMPARE(down.size(), 1);
    QCOMPARE(up.size(), 0);
    detector.held = Qt::NoModifier;
    QTRY_COMPARE_WITH_TIMEOUT(up.size(), 1, 10000);
    QVERIFY(!detector.optionPressed());
    QVERIFY(Ticks(ticks, 2));
    QCOMPARE(up.size(), 1);
    QCOMPARE(down.size(), 1);
  }

  void keyHeldBeforeStartReportsAtTheFirstTick() {
    ScriptedDetector detector;
    detector.held = Qt::AltModifier;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    QSignalSpy ticks(&detector, &QTimer::timeout);
    QCOMPARE(down.size(), 0);
    QVERIFY(Ticks(ticks, 1));
    QCOMPARE(down.size(), 1);
  }

  void otherModifiersAndShortTapsRaiseNothing() {
    ScriptedDetector detector;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    QSignalSpy up(&detector, &ModifierKeyDetector::OptionUp);
    QSignalSpy ticks(&detector, &QTimer::timeout);
    detector.held = Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier;
    QVERIFY(Ticks(ticks, 3));
    // Down and up again between two ticks: no event loop turn sees it.
    detector.held = Qt::AltModifier;
    detector.held = Qt::NoModifier;
    QVERIFY(Ticks(ticks, 2));
    QCOMPARE(down.size(), 0);
    QCOMPARE(up.size(), 0);
  }

  void realKeyboardWithNoKeyHeldRaisesNothing() {
    ModifierKeyDetector detector;
    QSignalSpy down(&detector, &ModifierKeyDetector::OptionDown);
    QSignalSpy ticks(&detector, &QTimer::timeout);
    QVERIFY(Ticks(ticks, 2));
    QCOMPARE(down.size(), 0);
  }
};

VS_TEST(ModifierKeyDetectorTest)
#include "ModifierKeyDetector_test.moc"
