#include <QTest>

#include "RuleTestSupport.h"
#include "TestRegistry.h"
#include "TriggerResource.h"
#include "model/TriggerFunctionMapping.h"

namespace {
// The fields of a trigger that its function phrase stands for.
struct Function {
  quint8 fn = 255;
  quint8 target = 0;
  QString param1 = QStringLiteral("0");
  qint64 value = 0;
  quint8 playbackIndex = 0;
  float fadeUp = 0;
  float fadeDown = 0;
  quint8 indicatorMode = 0;
  quint8 holdTime = 0;
  qint64 options = 0;
  friend bool operator==(const Function&, const Function&) = default;
};
}  // namespace
Q_DECLARE_METATYPE(Function)

namespace {
void Put(TriggerResource& t, const Function& f) {
  t.fn = f.fn;
  t.target = f.target;
  t.param1 = f.param1;
  t.value = f.value;
  t.playbackIndex = f.playbackIndex;
  t.fadeUpTime = f.fadeUp;
  t.fadeDownTime = f.fadeDown;
  t.indicatorMode = f.indicatorMode;
  t.recordHoldTime = f.holdTime;
  t.optionFlags = f.options;
}

Function Get(const TriggerResource& t) {
  return {t.fn,         t.target,       t.param1,        t.value,          t.playbackIndex,
          t.fadeUpTime, t.fadeDownTime, t.indicatorMode, t.recordHoldTime, t.optionFlags};
}

QString Show(const Function& f) {
  return QStringLiteral("fn %1 target %2 param1 '%3' value %4 playback %5 fade %6/%7 indicator %8 hold %9 options %10")
      .arg(f.fn)
      .arg(f.target)
      .arg(f.param1)
      .arg(f.value)
      .arg(f.playbackIndex)
      .arg(f.fadeUp)
      .arg(f.fadeDown)
      .arg(f.indicatorMode)
      .arg(f.holdTime)
      .arg(f.options, 2, 16, QLatin1Char('0'));
}

// What the record keeps apart from the function; the mapping must leave it alone.
void FillTheRest(TriggerResource& t) {
  t.name = QStringLiteral("Go button");
  t.note = QStringLiteral("note");
  t.keycapStr = QStringLiteral("GO");
  t.zone = QStringLiteral("Stage");
  t.rules = {QStringLiteral("rule")};
}
}  // namespace

class TriggerFunctionMappingTest : public QObject {
  Q_OBJECT
 private slots:
  void toPhrase_data() {
    QTest::addColumn<Function>("function");
    QTest::addColumn<QStringList>("params");
    QTest::newRow("new record") << Function{} << QStringList{"255", "0", "0", "0", "1", "0", "0", "0"};
    QTest::newRow("channel at full") << Function{1, 0, "12", 255, 0, 0, 0, 0, 0, 0xC4}
                                     << QStringList{"1", "0", "12", "FL", "1", "0", "0", "0"};
    QTest::newRow("percent full reads 100")
        << Function{1, 0, "12", 255, 0, 0, 0, 0, 0, 0x05} << QStringList{"1", "0", "12", "100", "1", "0", "0", "0"};
    QTest::newRow("hexadecimal low byte")
        << Function{1, 1, "2", 511, 3, 1, 1, 128, 5, 0x4D} << QStringList{"1", "1", "2", "$FF", "4", "1", "128", "5"};
    QTest::newRow("decimal") << Function{8, 5, "v", 300, 0, 0, 0, 0, 0, 0x81}
                             << QStringList{"8", "5", "v", "#300", "1", "0", "0", "0"};
    QTest::newRow("cue") << Function{3, 3, "150", 0, 0, 2, 3, 2, 3, 0x0E}
                         << QStringList{"3", "3", "1.5", "0", "1", "2/3", "2", "3"};
  }

  void toPhrase() {
    QFETCH(Function, function);
    QFETCH(QStringList, params);
    TriggerResource trigger(1);
    Put(trigger, function);
    const auto phrase = TriggerFunctionMapping::ConvertTriggerToPhrase(trigger);
    QCOMPARE(phrase->type, VSRulePhrase::Action);
    QCOMPARE(phrase->param, params);
    QCOMPARE(Get(trigger), function);
  }

  void merge_data() {
    QTest::addColumn<qint64>("optionsBefore");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<Function>("function");
    QTest::newRow("channel at full") << qint64(0) << QStringList{"1", "0", "12", "FL", "1", "0", "0", "0"}
                                     << Function{1, 0, "12", 255, 0, 0, 0, 0, 0, 0xC4};
    QTest::newRow("ON is full") << qint64(0) << QStringList{"1", "0", "12", "ON", "1", "0", "0", "0"}
                                << Function{1, 0, "12", 255, 0, 0, 0, 0, 0, 0xC4};
    QTest::newRow("100 percent") << qint64(0xC0) << QStringList{"1", "0", "12", "100", "1", "0", "0", "0"}
                                 << Function{1, 0, "12", 255, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("50 percent truncates") << qint64(0) << QStringList{"1", "0", "12", "50", "1", "0", "0", "0"}
                                          << Function{1, 0, "12", 127, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("decimal 300") << qint64(0) << QStringList{"1", "0", "12", "#300", "1", "0", "0", "0"}
                                 << Function{1, 0, "12", 300, 0, 0, 0, 0, 0, 0x84};
    QTest::newRow("decimal letters") << qint64(0) << QStringList{"1", "0", "12", "#ab", "1", "0", "0", "0"}
                                     << Function{1, 0, "12", 0, 0, 0, 0, 0, 0, 0x84};
    QTest::newRow("hexadecimal without digits") << qint64(0) << QStringList{"1", "0", "12", "$x", "1", "0", "0", "0"}
                                                << Function{1, 0, "12", 0, 0, 0, 0, 0, 0, 0x44};
    QTest::newRow("OFF") << qint64(0xC0) << QStringList{"1", "0", "12", "OFF", "1", "0", "0", "0"}
                         << Function{1, 0, "12", 0, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("turn off takes no value") << qint64(0x80) << QStringList{"2", "0", "12", "#9", "1", "0", "0", "0"}
                                             << Function{2, 0, "12", 0, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("cue number") << qint64(0) << QStringList{"1", "3", "1.5", "FL", "2", "0", "1", "0"}
                                << Function{1, 3, "150", 0, 1, 0, 0, 1, 0, 0x04};
    QTest::newRow("cue that is no number") << qint64(0) << QStringList{"1", "3", "Main", "0", "1", "0", "0", "0"}
                                           << Function{1, 3, "Main", 0, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("submaster takes no playback") << qint64(0) << QStringList{"1", "2", "4", "0", "5", "0", "0", "0"}
                                                 << Function{1, 2, "4", 0, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("empty playback is 255") << qint64(0) << QStringList{"1", "0", "4", "0", "", "0", "0", "0"}
                                           << Function{1, 0, "4", 0, 255, 0, 0, 0, 0, 0x04};
    QTest::newRow("fade times with the option")
        << qint64(0x02) << QStringList{"1", "0", "1", "0", "1", "1-2/3", "0", "0"}
        << Function{1, 0, "1", 0, 0, 2, 3, 0, 0, 0x06};
    QTest::newRow("fade times without the option") << qint64(0) << QStringList{"1", "0", "1", "0", "1", "2/3", "0", "0"}
                                                   << Function{1, 0, "1", 0, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("hold to record") << qint64(0x08) << QStringList{"3", "0", "1", "0", "1", "0", "0", "5"}
                                    << Function{3, 0, "1", 0, 0, 0, 0, 0, 5, 0x0C};
    QTest::newRow("hold dropped with turn off") << qint64(0x08) << QStringList{"2", "0", "1", "0", "1", "0", "0", "5"}
                                                << Function{2, 0, "1", 0, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("hold to adjust dropped for a cue")
        << qint64(0x10) << QStringList{"1", "3", "1", "0", "1", "0", "0", "5"}
        << Function{1, 3, "100", 0, 0, 0, 0, 0, 0, 0x04};
    QTest::newRow("script clears every option")
        << qint64(0xDF) << QStringList{"51", "3", "Go", "FL", "4", "2", "3", "9"}
        << Function{51, 0, "Go", 0, 0, 0, 0, 3, 0, 0x00};
    QTest::newRow("none writes param1 0") << qint64(0) << QStringList{"255", "1", "Go", "FL", "4", "2", "1", "9"}
                                          << Function{255, 0, "0", 0, 0, 0, 0, 1, 0, 0x00};
    QTest::newRow("page keeps its text") << qint64(0) << QStringList{"53", "1", "12", "FL", "4", "2", "0", "0"}
                                         << Function{53, 0, "12", 0, 0, 0, 0, 0, 0, 0x00};
    QTest::newRow("short phrase reads empty texts")
        << qint64(0x08) << QStringList{"1", "0", "7"} << Function{1, 0, "7", 0, 255, 0, 0, 0, 0, 0x0C};
  }

  void merge() {
    QFETCH(qint64, optionsBefore);
    QFETCH(QStringList, params);
    QFETCH(Function, function);
    TriggerResource trigger(4);
    Put(trigger, Function{9, 1, "x", 77, 7, 4, 4, 2, 6, optionsBefore});
    FillTheRest(trigger);
    TriggerFunctionMapping::ConvertPhraseToTrigger(trigger, RuleTest::Phrase(VSRulePhrase::Action, params));
    QVERIFY2(Get(trigger) == function, qPrintable(Show(Get(trigger))));
    QCOMPARE(trigger.name, QStringLiteral("Go button"));
    QCOMPARE(trigger.note, QStringLiteral("note"));
    QCOMPARE(trigger.keycapStr, QStringLiteral("GO"));
    QCOMPARE(trigger.zone, QStringLiteral("Stage"));
    QCOMPARE(trigger.rules, QStringList{QStringLiteral("rule")});
  }

  void refusedLevelKeepsTheStoredOne() {
    TriggerResource trigger(1);
    Put(trigger, Function{1, 0, "1", 127, 0, 0, 0, 0, 0, 0x05});
    TriggerFunctionMapping::ConvertPhraseToTrigger(
        trigger, RuleTest::Phrase(VSRulePhrase::Action, {"1", "0", "1", "150", "1", "0", "0", "0"}));
    QCOMPARE(trigger.value, qint64(127));
    QCOMPARE(trigger.optionFlags, qint64(0x05));
  }

  void indicatorVisibility_data() {
    QTest::addColumn<int>("fn");
    QTest::addColumn<bool>("visible");
    for (int fn : {0, 12, 51, 53, 91, 255}) QTest::addRow("%d", fn) << fn << false;
    for (int fn : {1, 6, 11}) QTest::addRow("%d", fn) << fn << true;
  }

  void indicatorVisibility() {
    QFETCH(int, fn);
    QFETCH(bool, visible);
    TriggerResource trigger(1);
    trigger.fn = quint8(fn);
    QCOMPARE(TriggerFunctionMapping::IsIndicatorVisibleForTrigger(trigger), visible);
  }
};

VS_TEST(TriggerFunctionMappingTest)
#include "TriggerFunctionMapping_test.moc"
