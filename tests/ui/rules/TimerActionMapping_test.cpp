#include <QTest>

#include "RuleTestSupport.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "TimerResource.h"
#include "model/TimerActionMapping.h"

namespace {
// One action slot as the timer keeps it.
struct Slot {
  quint8 fn = 255;
  quint8 target = 0;
  QString param1;
  qint32 value = 0;
  quint8 playbackIndex = 0;
  float fadeUp = 0;
  float fadeDown = 0;
  quint8 options = 0;
  friend bool operator==(const Slot&, const Slot&) = default;
};
}  // namespace
Q_DECLARE_METATYPE(Slot)

namespace {
void Put(TimerResource& timer, int i, const Slot& slot) {
  timer.fn[i] = slot.fn;
  timer.target[i] = slot.target;
  timer.param1[i] = slot.param1;
  timer.value[i] = slot.value;
  timer.playbackIndex[i] = slot.playbackIndex;
  timer.fadeUpTime[i] = slot.fadeUp;
  timer.fadeDownTime[i] = slot.fadeDown;
  timer.optionFlags[i] = slot.options;
}

Slot Get(const TimerResource& timer, int i) {
  return {timer.fn[i],         timer.target[i],       timer.param1[i],     timer.value[i], timer.playbackIndex[i],
          timer.fadeUpTime[i], timer.fadeDownTime[i], timer.optionFlags[i]};
}

QString Show(const Slot& s) {
  return QStringLiteral("fn %1 target %2 param1 '%3' value %4 playback %5 fade %6/%7 options %8")
      .arg(s.fn)
      .arg(s.target)
      .arg(s.param1)
      .arg(s.value)
      .arg(s.playbackIndex)
      .arg(s.fadeUp)
      .arg(s.fadeDown)
      .arg(s.options, 2, 16, QLatin1Char('0'));
}

// Both slots hold something, so that a write to the wrong slot shows.
void Fill(TimerResource& timer) {
  const Slot other{3, 1, QStringLiteral("9"), 77, 4, 2.5f, 1.5f, 0x43};
  Put(timer, 0, other);
  Put(timer, 1, other);
}
}  // namespace

class TimerActionMappingTest : public QObject {
  Q_OBJECT
 private slots:
  // Slot fields to the phrase.
  void toPhrase_data() {
    QTest::addColumn<Slot>("slot");
    QTest::addColumn<QStringList>("params");
    QTest::newRow("none") << Slot{255, 0, "", 0, 0, 0, 0, 0} << QStringList{"255", "0", "", "0", "1", "0"};
    QTest::newRow("cue by number") << Slot{1, 3, "150", 0, 0, 0, 0, 0} << QStringList{"1", "3", "1.5", "0", "1", "0"};
    QTest::newRow("cue that is no number")
        << Slot{1, 3, "Main", 0, 0, 0, 0, 0} << QStringList{"1", "3", "Main", "0", "1", "0"};
    QTest::newRow("channel text unchanged")
        << Slot{1, 0, "150", 0, 0, 0, 0, 0} << QStringList{"1", "0", "150", "0", "1", "0"};
    QTest::newRow("percent full reads 100")
        << Slot{1, 0, "1", 255, 2, 0, 0, 0x00} << QStringList{"1", "0", "1", "100", "3", "0"};
    QTest::newRow("percent half") << Slot{1, 0, "1", 127, 0, 0, 0, 0x00} << QStringList{"1", "0", "1", "50", "1", "0"};
    QTest::newRow("hexadecimal low byte")
        << Slot{1, 0, "1", 511, 0, 0, 0, 0x40} << QStringList{"1", "0", "1", "$FF", "1", "0"};
    QTest::newRow("decimal whole value") << Slot{8, 5, "v", -300, 0, 0, 0, 0x80}
                                         << QStringList{"8", "5", "v", "#-300", "1", "0"};
    QTest::newRow("full keeps FL") << Slot{1, 0, "1", 255, 0, 0, 0, 0xC0} << QStringList{"1", "0", "1", "FL", "1", "0"};
    QTest::newRow("playback 255 shows 256")
        << Slot{1, 0, "1", 0, 255, 0, 0, 0} << QStringList{"1", "0", "1", "0", "256", "0"};
    QTest::newRow("fade times whatever the options")
        << Slot{1, 0, "1", 0, 0, 2, 3, 0} << QStringList{"1", "0", "1", "0", "1", "2/3"};
    QTest::newRow("script") << Slot{51, 0, "Cue 1 Go\nCue 2 Go", 0, 0, 0, 0, 0}
                            << QStringList{"51", "0", "Cue 1 Go\nCue 2 Go", "0", "1", "0"};
  }

  void toPhrase() {
    QFETCH(Slot, slot);
    QFETCH(QStringList, params);
    for (int i : {0, 1}) {
      TimerResource timer;
      Fill(timer);
      Put(timer, i, slot);
      const auto phrase = TimerActionMapping::ConvertTimerToPhrase(timer, i);
      QCOMPARE(phrase->type, VSRulePhrase::Action);
      QCOMPARE(phrase->param, params);
      QCOMPARE(Get(timer, i), slot);
    }
  }

  // The phrase written into a slot that held something else; the other slot stays as it was.
  void merge_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<quint8>("optionsBefore");
    QTest::addColumn<Slot>("slot");
    QTest::newRow("none") << QStringList{"255", "0", "", "0", "1", "0"} << quint8(0x43)
                          << Slot{255, 0, "0", 0, 0, 0, 0, 0};
    QTest::newRow("cue number to id") << QStringList{"1", "3", "1.5", "50", "2", "0"} << quint8(0x00)
                                      << Slot{1, 3, "150", 0, 1, 0, 0, 0};
    QTest::newRow("whole cue number") << QStringList{"1", "3", "2", "50", "1", "0"} << quint8(0x00)
                                      << Slot{1, 3, "200", 0, 0, 0, 0, 0};
    QTest::newRow("cue that is no number")
        << QStringList{"1", "3", "Main", "50", "1", "0"} << quint8(0x00) << Slot{1, 3, "Main", 0, 0, 0, 0, 0};
    QTest::newRow("variable takes no playback")
        << QStringList{"1", "5", "v", "50", "3", "0"} << quint8(0x00) << Slot{1, 5, "v", 127, 0, 0, 0, 0};
    QTest::newRow("preset takes no playback")
        << QStringList{"1", "4", "7", "100", "3", "0"} << quint8(0x00) << Slot{1, 4, "7", 255, 0, 0, 0, 0};
    QTest::newRow("decimal") << QStringList{"1", "0", "1", "#12", "1", "0"} << quint8(0x01)
                             << Slot{1, 0, "1", 12, 0, 0, 0, 0x81};
    QTest::newRow("hexadecimal") << QStringList{"1", "0", "1", "$1F", "1", "0"} << quint8(0x00)
                                 << Slot{1, 0, "1", 31, 0, 0, 0, 0x40};
    QTest::newRow("fl") << QStringList{"1", "0", "1", "fl", "1", "0"} << quint8(0x00)
                        << Slot{1, 0, "1", 255, 0, 0, 0, 0xC0};
    QTest::newRow("ON") << QStringList{"1", "0", "1", "ON", "1", "0"} << quint8(0x00)
                        << Slot{1, 0, "1", 255, 0, 0, 0, 0xC0};
    QTest::newRow("OFF") << QStringList{"1", "0", "1", "OFF", "1", "0"} << quint8(0xC0)
                         << Slot{1, 0, "1", 0, 0, 0, 0, 0x00};
    QTest::newRow("percent 1") << QStringList{"1", "0", "1", "1", "1", "0"} << quint8(0x00)
                               << Slot{1, 0, "1", 2, 0, 0, 0, 0};
    QTest::newRow("percent without a number")
        << QStringList{"1", "0", "1", "abc", "1", "0"} << quint8(0x00) << Slot{1, 0, "1", 0, 0, 0, 0, 0};
    QTest::newRow("turn off takes no value")
        << QStringList{"2", "0", "1", "#12", "1", "0"} << quint8(0x80) << Slot{2, 0, "1", 0, 0, 0, 0, 0x00};
    QTest::newRow("playback 0 is 255") << QStringList{"1", "0", "1", "0", "0", "0"} << quint8(0x00)
                                       << Slot{1, 0, "1", 0, 255, 0, 0, 0};
    QTest::newRow("empty playback is 255")
        << QStringList{"1", "1", "1", "0", "", "0"} << quint8(0x00) << Slot{1, 1, "1", 0, 255, 0, 0, 0};
    QTest::newRow("fade times with the option")
        << QStringList{"1", "0", "1", "0", "1", "2/3"} << quint8(0x02) << Slot{1, 0, "1", 0, 0, 2, 3, 0x02};
    QTest::newRow("fade delays are dropped")
        << QStringList{"1", "0", "1", "0", "1", "1-2/3-4"} << quint8(0x02) << Slot{1, 0, "1", 0, 0, 2, 4, 0x02};
    QTest::newRow("fade times without the option")
        << QStringList{"1", "0", "1", "0", "1", "2/3"} << quint8(0x01) << Slot{1, 0, "1", 0, 0, 0, 0, 0x01};
    QTest::newRow("script clears every option")
        << QStringList{"51", "3", "Cue 1 Go", "FL", "4", "2"} << quint8(0xC3) << Slot{51, 0, "Cue 1 Go", 0, 0, 0, 0, 0};
    for (const char* code : {"52", "91", "92", "93"}) {
      QTest::addRow("%s keeps the text as typed", code)
          << QStringList{code, "1", "1.5", "FL", "4", "2"} << quint8(0x02)
          << Slot{quint8(QByteArray(code).toInt()), 0, "1.5", 0, 0, 0, 0, 0};
    }
    QTest::newRow("function code keeps its low byte")
        << QStringList{"257", "0", "1", "0", "1", "0"} << quint8(0x00) << Slot{1, 0, "1", 0, 0, 0, 0, 0};
    QTest::newRow("short phrase reads empty texts")
        << QStringList{"1", "0"} << quint8(0x00) << Slot{1, 0, "", 0, 255, 0, 0, 0};
  }

  void merge() {
    QFETCH(QStringList, params);
    QFETCH(quint8, optionsBefore);
    QFETCH(Slot, slot);
    for (int i : {0, 1}) {
      TimerResource timer;
      Fill(timer);
      const Slot other = Get(timer, 1 - i);
      timer.optionFlags[i] = optionsBefore;
      TimerActionMapping::MergePhraseIntoTimer(timer, i, RuleTest::Phrase(VSRulePhrase::Action, params));
      QVERIFY2(Get(timer, i) == slot, qPrintable(Show(Get(timer, i))));
      QVERIFY(Get(timer, 1 - i) == other);
      // Merging again changes nothing more.
      TimerActionMapping::MergePhraseIntoTimer(timer, i, RuleTest::Phrase(VSRulePhrase::Action, params));
      QVERIFY(Get(timer, i) == slot);
    }
  }

  // Levels that would not read back as they were typed are refused: the stored level stays.
  void refusedLevels_data() {
    QTest::addColumn<QString>("level");
    QTest::newRow("percent above 100") << "150";
    QTest::newRow("negative percent") << "-5";
    QTest::newRow("hexadecimal above FF") << "$1FF";
    QTest::newRow("decimal beyond 32 bits") << "#4294967296";
  }

  void refusedLevels() {
    QFETCH(QString, level);
    TimerResource timer;
    Put(timer, 0, Slot{1, 0, "1", 200, 0, 0, 0, 0x41});
    TimerActionMapping::MergePhraseIntoTimer(timer, 0,
                                             RuleTest::Phrase(VSRulePhrase::Action, {"1", "0", "1", level, "1", "0"}));
    QCOMPARE(timer.value[0], 200);
    QCOMPARE(timer.optionFlags[0], quint8(0x41));
    QCOMPARE(TimerActionMapping::ConvertTimerToPhrase(timer, 0)->param[3], QStringLiteral("$C8"));
  }

  // Every level text of each notation comes back as it was typed.
  void levelsReadBackAsTyped() {
    TimerResource timer;
    Put(timer, 0, Slot{1, 0, "1", 0, 0, 0, 0, 0x01});
    QStringList texts = {"FL", "OFF", "#300", "#-7", "$00", "$1F", "$FF"};
    for (int percent = 0; percent <= 100; ++percent) texts << QString::number(percent);
    for (const QString& text : texts) {
      TimerActionMapping::MergePhraseIntoTimer(timer, 0,
                                               RuleTest::Phrase(VSRulePhrase::Action, {"1", "0", "1", text, "1", "0"}));
      const QString shown = TimerActionMapping::ConvertTimerToPhrase(timer, 0)->param[3];
      QCOMPARE(shown, text == QLatin1String("OFF") ? QStringLiteral("0") : text);
    }
  }

  void slotOutsideTheTimer() {
    TimerResource timer;
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, TimerActionMapping::ConvertTimerToPhrase(timer, 2));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, TimerActionMapping::MergePhraseIntoTimer(
                                                       timer, -1, RuleTest::Phrase(VSRulePhrase::Action, {"1"})));
  }
};

VS_TEST(TimerActionMappingTest)
#include "TimerActionMapping_test.moc"
