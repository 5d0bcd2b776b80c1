#include <QTest>

#include "TestRegistry.h"
#include "model/ParameterDefaults.h"

namespace {
// 7 March 2026, 13:45:09 local time.
const QDateTime kAfternoon(QDate(2026, 3, 7), QTime(13, 45, 9));
}  // namespace

class ParameterDefaultsTest : public QObject {
  Q_OBJECT
 private slots:
  // Every item of the phrase rows, chosen on a row that held another item with more parameters:
  // nothing of the old item survives.
  void phraseItems_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("parameters");
    const QList<QPair<QString, QStringList>> items = {
        {"101", {"1"}},
        {"102", {"1"}},
        {"111", {"1"}},
        {"112", {"1"}},
        {"113", {"0"}},
        {"114", {"0"}},
        {"115", {"0"}},
        {"116", {"1"}},
        {"121", {"1", "1"}},
        {"122", {"1", "1"}},
        {"123", {"1", "1"}},
        {"161", {"1", "1"}},
        {"162", {"1", "1"}},
        {"171", {"1"}},
        {"501", {"0", "1", "45", "9", "1"}},
        {"502", {"1"}},
        {"503", {"0", "3", "7", "2026"}},
        {"504", {"0", "3"}},
        {"505", {"0", "7"}},
        {"506", {"0", "2026"}},
        {"507", {"0", "1", "1"}},
        {"508", {"0", "45"}},
        {"509", {"0", "9"}},
        {"521", {"1", "1"}},
        {"522", {"1", "1"}},
        {"523", {"1", "1"}},
        {"524", {"1", "1"}},
        {"531", {"0"}},
        {"532", {"0"}},
        {"533", {"0"}},
        {"541", {"x", "0", "y"}},
        {"801", {"1"}},
        {"802", {"1"}},
        {"803", {"1"}},
        {"804", {"1"}},
        {"901", {""}},
        {"902", {"1"}},
        {"910", {"1", "*"}},
        {"911", {"*"}},
        {"912", {"*"}},
        {"913", {"*"}},
        {"914", {"100", "*", "*"}},
        {"915", {"1"}},
        {"916", {"1", "*"}},
        {"920", {"1", "100", "*", "*"}},
        {"921", {"1", "*"}},
        {"922", {"1", "100", "*", "*"}},
        {"923", {"1", "*"}},
        {"930", {"1", "*"}},
        {"931", {"1", "*"}},
        {"932", {"1", "*"}},
        {"933", {"1", "*"}},
        {"940", {"1", "ON", "*"}},
        {"941", {"1", "ON", "*"}},
        {"942", {"<string>", "10.0.1.99"}},
        {"943", {"<variable>", "<value>"}},
    };
    for (const auto& [id, parameters] : items) QTest::newRow(qPrintable(id)) << id << parameters;
  }

  void phraseItems() {
    QFETCH(QString, id);
    QFETCH(QStringList, parameters);
    QStringList params = {id, "7", "8", "9", "10", "11", "12"};
    ParameterDefaults::Apply(params, QStringLiteral("3"), kAfternoon);
    QCOMPARE(params, QStringList{id} + parameters);
  }

  // The hour of the clock on a 12-hour dial with its own AM/PM flag.
  void clockHours_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QStringList>("parameters");
    QTest::newRow("midnight") << QTime(0, 5, 9) << QStringList{"501", "0", "12", "5", "9", "0"};
    QTest::newRow("morning") << QTime(11, 59, 59) << QStringList{"501", "0", "11", "59", "59", "0"};
    QTest::newRow("noon") << QTime(12, 0, 0) << QStringList{"501", "0", "12", "0", "0", "1"};
    QTest::newRow("afternoon") << QTime(13, 45, 0) << QStringList{"501", "0", "1", "45", "0", "1"};
  }

  void clockHours() {
    QFETCH(QTime, time);
    QFETCH(QStringList, parameters);
    QStringList params = {"501"};
    ParameterDefaults::Apply(params, QString(), QDateTime(QDate(2026, 1, 1), time));
    QCOMPARE(params, parameters);
  }

  // Timer and trigger functions keep the full action phrase and touch parameters 1 and 2 only.
  void functions_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("lastParam1");
    QTest::addColumn<QStringList>("after");
    const QStringList tail = {"50", "1", "2", "0", "3"};
    QTest::newRow("level function keeps a target number")
        << QStringList{"1", "0", "16384"} + tail << "" << QStringList{"1", "0", "16384"} + tail;
    QTest::newRow("target kind last chosen in the view")
        << QStringList{"3", "0", "12"} + tail << "4" << QStringList{"3", "4", "12"} + tail;
    for (const char* bad : {"0", "16385", "-3", "2.5", "", "Cue 1 Go"}) {
      QTest::addRow("target number '%s' becomes 1", bad)
          << QStringList{"11", "1", bad} + tail << "" << QStringList{"11", "1", "1"} + tail;
    }
    QTest::newRow("script keeps its text")
        << QStringList{"51", "0", "Cue 1 Go"} + tail << "2" << QStringList{"51", "0", "Cue 1 Go"} + tail;
    QTest::newRow("script empties a number")
        << QStringList{"51", "0", "1200"} + tail << "" << QStringList{"51", "0", ""} + tail;
    QTest::newRow("macro keeps 1200") << QStringList{"52", "0", "1200"} + tail << ""
                                      << QStringList{"52", "0", "1200"} + tail;
    QTest::newRow("macro above 99999") << QStringList{"52", "0", "100000"} + tail << ""
                                       << QStringList{"52", "0", "1"} + tail;
    QTest::newRow("page above 999") << QStringList{"53", "0", "1200"} + tail << ""
                                    << QStringList{"53", "0", "1"} + tail;
    QTest::newRow("page 999 stays") << QStringList{"53", "0", "999"} + tail << ""
                                    << QStringList{"53", "0", "999"} + tail;
    for (const char* code : {"91", "92", "93", "255", "0", "600"}) {
      QTest::addRow("%s changes nothing", code)
          << QStringList{code, "2", "x"} + tail << "3" << QStringList{code, "2", "x"} + tail;
    }
    QTest::newRow("short phrase is not read beyond its end") << QStringList{"1"} << "3" << QStringList{"1"};
    QTest::newRow("short script phrase") << QStringList{"51", "0"} << "" << QStringList{"51", "0"};
  }

  void functions() {
    QFETCH(QStringList, before);
    QFETCH(QString, lastParam1);
    QFETCH(QStringList, after);
    ParameterDefaults::Apply(before, lastParam1, kAfternoon);
    QCOMPARE(before, after);
  }

  void staticObjectNames_data() {
    QTest::addColumn<qint64>("code");
    QTest::addColumn<bool>("cueIdiom");
    QTest::addColumn<QString>("name");
    QTest::newRow("111") << qint64(111) << false << "This Button";
    QTest::newRow("112") << qint64(112) << false << "This Contact";
    QTest::newRow("113 cue") << qint64(113) << true << "This Cue";
    QTest::newRow("113 preset") << qint64(113) << false << "This Preset";
    QTest::newRow("114") << qint64(114) << true << "This DMX Trigger";
    QTest::newRow("115") << qint64(115) << false << "This Page";
    QTest::newRow("116") << qint64(116) << false << "This Control";
    QTest::newRow("117") << qint64(117) << true << "";
    QTest::newRow("121") << qint64(121) << true << "";
  }

  void staticObjectNames() {
    QFETCH(qint64, code);
    QFETCH(bool, cueIdiom);
    QFETCH(QString, name);
    QCOMPARE(ParameterDefaults::StaticObjectName(code, cueIdiom), name);
  }
};

VS_TEST(ParameterDefaultsTest)
#include "ParameterDefaults_test.moc"
