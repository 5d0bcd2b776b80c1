#include <QTest>

#include "CueListTexts.h"
#include "CueResource.h"
#include "TestRegistry.h"

using namespace CueListTexts;

namespace {
CueResource LoadedListCue(qint64 id, qint64 type = CueResource::kCue) {
  CueResource cue(id);
  cue.type = type;
  cue.SetStringValue(cue.StringValue());
  return cue;
}
}  // namespace

class CueListTextsTest : public QObject {
  Q_OBJECT
 private slots:
  void sortKeys_data() {
    QTest::addColumn<qint64>("resID");
    QTest::addColumn<qint64>("newResID");
    QTest::addColumn<QString>("key");
    QTest::newRow("cue 12.5") << qint64(1250) << qint64(-1) << "00001250/-1";
    QTest::newRow("renumbered to 13") << qint64(1250) << qint64(1300) << "00001250/1300";
    QTest::newRow("preset 7") << qint64(7) << qint64(-1) << "00000007/-1";
    QTest::newRow("cue 0.5") << qint64(50) << qint64(-1) << "00000050/-1";
    QTest::newRow("cue 1000") << qint64(100000) << qint64(-1) << "00100000/-1";
  }
  void sortKeys() {
    QFETCH(qint64, resID);
    QFETCH(qint64, newResID);
    QFETCH(QString, key);
    QCOMPARE(SortKey(resID, newResID), key);
  }

  void keysSortInNumberOrder() { QVERIFY(SortKey(99950, -1) < SortKey(100000, -1)); }

  void timing_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<float>("upDelay");
    QTest::addColumn<float>("upTime");
    QTest::addColumn<float>("downTime");
    QTest::addColumn<float>("follow");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("fade 3") << qint64(0) << 0.0f << 3.0f << 3.0f << 0.0f << qint64(0) << "3";
    QTest::newRow("delay and split") << qint64(0) << 2.0f << 3.0f << 5.0f << 0.0f << qint64(0) << "2-3/5";
    QTest::newRow("fade and follow") << qint64(0) << 0.0f << 3.0f << 3.0f << 10.0f << qint64(0) << "3 (10)";
    QTest::newRow("follow only") << qint64(0) << 0.0f << 0.0f << 0.0f << 10.0f << qint64(0) << "(10)";
    QTest::newRow("nothing") << qint64(0) << 0.0f << 0.0f << 0.0f << 0.0f << qint64(0) << "";
    QTest::newRow("preset fade") << qint64(2) << 0.0f << 2.5f << 2.5f << 0.0f << qint64(0) << "2.5";
    QTest::newRow("stream 100 s") << qint64(1) << 0.0f << 0.0f << 0.0f << 0.0f << qint64(4000) << "01:40.00";
    QTest::newRow("stream keeps hours") << qint64(1) << 0.0f << 0.0f << 0.0f << 0.0f << qint64(180000)
                                        << "01:15:00.00";
    QTest::newRow("stream and follow") << qint64(1) << 0.0f << 0.0f << 0.0f << 2.5f << qint64(40) << "00:01.00 (2.5)";
  }
  void timing() {
    QFETCH(qint64, type);
    QFETCH(float, upDelay);
    QFETCH(float, upTime);
    QFETCH(float, downTime);
    QFETCH(float, follow);
    QFETCH(qint64, duration);
    QFETCH(QString, text);
    CueResource cue = LoadedListCue(100, type);
    cue.setFadeTimes({upTime, upDelay, downTime, 0});
    cue.followTime = follow;
    cue.streamDuration = duration;
    QCOMPARE(TimingText(cue), text);
    QCOMPARE(CellText(cue, kTiming), std::optional<QString>(text));
  }

  void cells() {
    CueResource cue = LoadedListCue(1250);
    cue.name = QStringLiteral("Intro");
    QCOMPARE(CellText(cue, kLive), std::nullopt);
    QCOMPARE(CellText(cue, kNumber), QStringLiteral("00001250/-1"));
    QCOMPARE(CellText(cue, kName), QStringLiteral("Intro"));
    QCOMPARE(CellText(cue, kLink), QString());
    cue.linkCue = 250;
    QCOMPARE(CellText(cue, kLink), QStringLiteral("2.5"));
    QCOMPARE(CellText(cue, kExtras), QString());

    // Not loaded: only the number, and the live column is emptied.
    CueResource unloaded(300);
    unloaded.name = QStringLiteral("Hidden");
    QCOMPARE(CellText(unloaded, kNumber), QStringLiteral("00000300/-1"));
    QCOMPARE(CellText(unloaded, kName), QString());
    QCOMPARE(CellText(unloaded, kLive), QString());
  }

  void numbers_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("cueStack");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << "00001250/-1" << true << "12.5";
    QTest::newRow("12") << "00001200/-1" << true << "12";
    QTest::newRow("pending 13") << "00001250/1300" << true << "(13)";
    QTest::newRow("12.05") << "00001205/-1" << true << "12.05";
    QTest::newRow("preset 7") << "00000007/-1" << false << "7";
    QTest::newRow("preset pending 8") << "00000007/8" << false << "(8)";
    QTest::newRow("no slash") << "00000300" << true << "3";
    QTest::newRow("beyond a double's integers") << "9007199254740993/-1" << false << "9007199254740993";
    QTest::newRow("20 digits") << "99999999999999999999/-1" << true << "92233720368547758.07";
    QTest::newRow("20 digits pending") << "00000100/99999999999999999999" << false << "(9223372036854775807)";
    QTest::newRow("20 digits below") << "-99999999999999999999/-1" << false << "-9223372036854775808";
  }
  void numbers() {
    QFETCH(QString, key);
    QFETCH(bool, cueStack);
    QFETCH(QString, text);
    QCOMPARE(NumberText(key, cueStack), text);
  }

  void cueNumberTexts() {
    QCOMPARE(CueNumberText(150), QStringLiteral("1.5"));
    QCOMPARE(CueNumberText(200), QStringLiteral("2"));
    QCOMPARE(CueNumberText(1025), QStringLiteral("10.25"));
    QCOMPARE(CueNumberText(5), QStringLiteral("0.05"));
    QCOMPARE(CueNumberText(123456789012), QStringLiteral("1234567890.12"));
  }

  void extras_data() {
    QTest::addColumn<int>("rules");
    QTest::addColumn<QString>("effects");
    QTest::addColumn<QString>("text");
    QTest::newRow("two rules, one effect") << 2 << "type = 3;" << "2 rules, 1 effect";
    QTest::newRow("one rule") << 1 << "" << "1 rule";
    QTest::newRow("three effects") << 0 << "type = 3; type = 4; type = 12" << "3 effects";
    QTest::newRow("effects of type 0 only") << 0 << "type =  0; type =  0" << "";
    QTest::newRow("mixed") << 0 << "type =  0; type = 2" << "1 effect";
  }
  void extras() {
    QFETCH(int, rules);
    QFETCH(QString, effects);
    QFETCH(QString, text);
    CueResource cue = LoadedListCue(100);
    for (int i = 0; i < rules; ++i) cue.rules << QStringLiteral("W:113\x1F" "0\x1D\x1DT:");
    cue.effectStr = effects;
    QCOMPARE(ExtrasText(ExtrasOf(cue)), text);
  }
};
VS_TEST(CueListTextsTest)
#include "CueListTexts_test.moc"
