// The Details line of the timers and rules lists, as pieces in their styles.
#include <QTest>

#include "RecordSummaries.h"
#include "ScopedLocale.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimerResource.h"
#include "model/VSRulePhrase.h"

class RecordSummariesTest : public QObject {
  Q_OBJECT
 private slots:
  void timerLine_data();
  void timerLine();
  void actionText_data();
  void actionText();
  void ruleLine();
};

using TimerPtr = std::shared_ptr<TimerResource>;
Q_DECLARE_METATYPE(TimerPtr)

namespace {
TimerPtr Make(qint64 offType, qint16 repeat, quint8 fn0, quint8 target0, const QString& param0) {
  auto t = std::make_shared<TimerResource>();
  t->time = 8 * 3600;
  t->offType = offType;
  t->repeatSeconds = repeat;
  t->fn = {fn0, 255};
  t->target = {target0, 0};
  t->param1 = {param0, QString()};
  return t;
}
}  // namespace

void RecordSummariesTest::timerLine_data() {
  QTest::addColumn<TimerPtr>("timer");
  QTest::addColumn<QString>("expected");
  QTest::newRow("single at 8:00") << Make(0, 0, 1, 0, "1") << QString::fromUtf8("At: ‹08:00:00›, Function: ‹Turn On Channel 1›");
  {
    TimerPtr t = Make(1, 0, 1, 1, "2");
    t->offTime = 17 * 3600;
    t->fn = {1, 2};
    t->target = {1, 1};
    t->param1 = {"2", "2"};
    QTest::newRow("on and off") << t << QString::fromUtf8("From: ‹08:00:00› to ‹17:00:00›, On: ‹Turn On Group 2›, Off: ‹Turn Off Group 2›");
  }
  {
    TimerPtr t = Make(2, 15, 52, 0, "3");
    t->timerType = 1;
    t->time = 1800;
    t->offTime = 7200;
    QTest::newRow("every 15 s after sunset") << t << QString::fromUtf8("Every ‹15› seconds from ‹Sunset+30› for ‹2h›, Function: ‹Macro 3›");
  }
  {
    TimerPtr t = Make(1, -1, 255, 0, "");
    t->offTime = 17 * 3600;
    t->hourlySchedule = {0, 1800};
    QTest::newRow("hourly, no action") << t << QString::fromUtf8("At ‹0m, 30m› hourly from ‹08:00:00› to ‹17:00:00›, Function: _<none>_");
  }
  {
    TimerPtr t = Make(1, -1, 255, 0, "");
    t->offTime = 17 * 3600;
    QTest::newRow("hourly without moments") << t << QString::fromUtf8("At _<none>_ hourly from ‹08:00:00› to ‹17:00:00›, Function: _<none>_");
  }
  {
    TimerPtr t = Make(2, 1, 51, 0, "GO");
    t->offTime = 60;
    QTest::newRow("one second, script") << t << QString::fromUtf8("Every ‹1› second from ‹08:00:00› for ‹1m›, Function: ‹\"GO\"›");
  }
  {
    TimerPtr t = Make(1, 0, 255, 0, "");
    t->offTime = 9 * 3600;
    QTest::newRow("on and off without actions") << t << QString::fromUtf8("From: ‹08:00:00› to ‹09:00:00›, On: _<none>_, Off: _<none>_");
  }
}

void RecordSummariesTest::timerLine() {
  const ScopedLocale twentyFourHours(QLocale(QLocale::German, QLocale::Germany));
  QFETCH(TimerPtr, timer);
  QFETCH(QString, expected);
  QCOMPARE(SummaryTexts::Marked(RecordSummaries::Timer(*timer)), expected);
}

void RecordSummariesTest::actionText_data() {
  QTest::addColumn<int>("fn");
  QTest::addColumn<int>("target");
  QTest::addColumn<QString>("param");
  QTest::addColumn<QString>("expected");
  QTest::newRow("cue whole") << 1 << 3 << "1000" << "Turn On Cue 10";
  QTest::newRow("cue tenths") << 2 << 3 << "150" << "Turn Off Cue 1.5";
  QTest::newRow("cue hundredths") << 3 << 3 << "1205" << "Toggle Cue 12.05";
  QTest::newRow("cue below one") << 8 << 3 << "50" << "Increment Cue .5";
  QTest::newRow("cue not a number") << 9 << 3 << "x" << "Decrement Cue 0";
  QTest::newRow("submaster") << 1 << 2 << "4" << "Turn On Submaster 4";
  QTest::newRow("preset") << 1 << 4 << "7" << "Turn On Preset 7";
  QTest::newRow("variable") << 1 << 5 << "v" << "Turn On Variable v";
  QTest::newRow("unknown target") << 1 << 9 << "1" << "Turn On Unknown";
  QTest::newRow("control definition") << 91 << 0 << "a" << "Point To Control Definition a";
  QTest::newRow("button definition") << 92 << 0 << "b" << "Point To Button Definition b";
  QTest::newRow("contact definition") << 93 << 0 << "c" << "Point To Contact Definition c";
  QTest::newRow("code without a text") << 4 << 0 << "1" << "Unknown";
  QTest::newRow("no action") << 255 << 0 << "1" << "";
}

void RecordSummariesTest::actionText() {
  QFETCH(int, fn);
  QFETCH(int, target);
  QFETCH(QString, param);
  QFETCH(QString, expected);
  TimerResource t;
  t.fn = {quint8(fn), 255};
  t.target = {quint8(target), 0};
  t.param1 = {param, QString()};
  QCOMPARE(RecordSummaries::ActionText(t, 0), expected);
  QCOMPARE(RecordSummaries::ActionText(t, 1), QString());
}

void RecordSummariesTest::ruleLine() {
  using RuleText::kGS;
  using RuleText::kRS;
  using RuleText::kUS;
  const QString rule = QStringLiteral("W:102") + kUS + u'1' + kGS + QStringLiteral("A:102") + kUS + u'1' + kRS +
                       QStringLiteral("A:102") + kUS + u'0' + kGS + QStringLiteral("T:901") + kUS + QStringLiteral("GO");
  const QString marked = SummaryTexts::Marked(RecordSummaries::Rule(rule));
  QVERIFY2(marked.startsWith(QStringLiteral("Whenever")), qPrintable(marked));
  QVERIFY2(marked.endsWith(QString::fromUtf8(", Conditions: ‹2›, Actions: ‹1›")), qPrintable(marked));
  QVERIFY(RecordSummaries::Rule(QString()).isEmpty());
  // A new rule: no event and an action row with nothing chosen yet counts no action.
  QCOMPARE(SummaryTexts::Marked(RecordSummaries::Rule(RuleResource().ruleStr)), QStringLiteral("Whenever ?"));
  QCOMPARE(SummaryTexts::Marked(RecordSummaries::Rule(QStringLiteral("W:102") + kUS + u'1' + kGS + QStringLiteral("A:") +
                                                      kGS + QStringLiteral("T:") + kRS + QStringLiteral("T:902") + kUS +
                                                      u'4')),
           QStringLiteral("Whenever The Show Was Loaded, Actions: ‹1›"));
  QCOMPARE(SummaryTexts::Marked(RecordSummaries::Rule(QStringLiteral("no sections"))), QStringLiteral("_unreadable rule_"));
}

VS_TEST(RecordSummariesTest)
#include "RecordSummaries_test.moc"
