#include <QTest>
#include <QTimer>

#include "EventLoopWait.h"
#include "TestRegistry.h"

// The wait every test's verdict rests on.
class EventLoopWaitTest : public QObject {
  Q_OBJECT
 private slots:
  // A condition may consume what it saw (a peer's answer line read off its output): the first true
  // answer is the verdict, even when it comes while the loop runs, between the wait's own checks.
  void firstTrueAnswerIsTheVerdict() {
    bool arrived = false;
    bool taken = false;
    QTimer::singleShot(5, [&arrived] { arrived = true; });
    const auto takeOnce = [&] {
      if (!arrived || taken) return false;
      taken = true;
      return true;
    };
    QVERIFY(EventLoopWait::Until(takeOnce, 5000));
    QVERIFY(taken);
  }
};
VS_TEST(EventLoopWaitTest)
#include "EventLoopWait_test.moc"
