#include <QTest>
#include <memory>

#include "Resource.h"
#include "SentUnanswered.h"
#include "TestRegistry.h"
#include "TimerResource.h"

namespace {
// A timer of that number, firing every `seconds`.
std::shared_ptr<TimerResource> Timer(qint64 number, int seconds) {
  auto timer = std::make_shared<TimerResource>();
  timer->resID = number;
  timer->repeatSeconds = qint16(seconds);
  return timer;
}

// A copy the timer's file cannot hold: its hourly list carries a value out of range, which its
// image refuses to write (RecordLimitException).
std::shared_ptr<TimerResource> OverItsBound(qint64 number) {
  auto timer = Timer(number, -1);
  timer->hourlySchedule = {10, -1, 20};
  return timer;
}
}  // namespace

class SentUnansweredTest : public QObject {
  Q_OBJECT
 private slots:
  // A copy among those sent that cannot be encoded is none the file holds: it is passed over,
  // never thrown into the caller (a listing's or an answer's, in the event loop), and a copy after
  // it that the file does hold is still found.
  void copyOverItsBoundHoldsNothing_data() {
    QTest::addColumn<bool>("heldAfter");
    QTest::newRow("alone") << false;
    QTest::newRow("before what the file holds") << true;
  }
  void copyOverItsBoundHoldsNothing() {
    QFETCH(bool, heldAfter);
    const std::shared_ptr<TimerResource> sent = Timer(4, 30);
    TimerResource read;
    read.resID = 4;
    read.SetStringValue(sent->StringValue());
    QList<std::shared_ptr<Resource>> copies{OverItsBound(4)};
    if (heldAfter) copies << sent;
    bool holds = !heldAfter;
    try {
      holds = SentUnanswered::Holds(read, copies);
    } catch (const RecordLimitException& error) {
      QFAIL(qPrintable(QStringLiteral("the bound's refusal escaped: ") + error.Message()));
    }
    QCOMPARE(holds, heldAfter);
  }
};

VS_TEST(SentUnansweredTest)
#include "SentUnanswered_test.moc"
