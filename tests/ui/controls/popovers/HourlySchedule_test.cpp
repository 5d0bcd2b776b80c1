#include <QTest>

#include "TestRegistry.h"
#include "TimeTexts.h"
#include "popovers/HourlySchedule.h"

class HourlyScheduleTest : public QObject {
  Q_OBJECT
 private slots:
  void entries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<bool>("refused");
    QTest::newRow("minutes") << "7" << "07:00" << false << false;
    QTest::newRow("carry") << "1:75" << "02:15" << false << false;
    QTest::newRow("fraction of minutes") << "1.5" << "01:30" << false << false;
    QTest::newRow("fraction of seconds") << "0:30.9" << "00:30" << false << false;
    QTest::newRow("no minutes") << ":30" << "00:30" << false << false;
    QTest::newRow("no seconds") << "5:" << "05:00" << false << false;
    QTest::newRow("not a number") << "abc" << "00:00" << false << false;
    QTest::newRow("trailing text") << "5min" << "05:00" << false << false;
    QTest::newRow("empty") << "" << "00:00" << false << false;
    QTest::newRow("last second") << "59:59" << "59:59" << false << false;
    QTest::newRow("two colons") << "1:2:3" << "00:00" << true << false;
    QTest::newRow("an hour") << "60" << "59:59" << true << false;
    QTest::newRow("seconds past the hour") << "59:60" << "59:59" << true << false;
    QTest::newRow("seconds alone") << "0:3600" << "59:59" << true << false;
    QTest::newRow("far too many digits") << "99999999999999999999999999" << "59:59" << true << false;
    QTest::newRow("negative minutes") << "-5" << "" << true << true;
    QTest::newRow("negative seconds") << "0:-1" << "" << true << true;
    QTest::newRow("negative total") << "1:-90" << "" << true << true;
    QTest::newRow("negative fraction truncates to zero") << "0:-0.5" << "00:00" << false << false;
  }
  void entries() {
    QFETCH(QString, entry);
    QFETCH(QString, cell);
    QFETCH(bool, beep);
    QFETCH(bool, refused);
    const HourlySchedule::Entry result = HourlySchedule::ReadEntry(entry);
    QCOMPARE(result.beep, beep);
    QCOMPARE(result.refused, refused);
    if (!refused) QCOMPARE(StringConversions::SecondsToMMSS(result.seconds), cell);
  }

  // Every second of the hour survives its cell text, as an entry and as a row.
  void everySecondRoundTrips() {
    for (qint16 seconds = 0; seconds <= HourlySchedule::kLastSecond; ++seconds) {
      const QString text = StringConversions::SecondsToMMSS(seconds);
      const HourlySchedule::Entry entry = HourlySchedule::ReadEntry(text);
      QCOMPARE(entry.seconds, qint64(seconds));
      QVERIFY(!entry.beep);
      qint16 row = -1;
      QVERIFY(HourlySchedule::ReadRow(text, row));
      QCOMPARE(row, seconds);
    }
  }

  void rows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("seconds");
    QTest::newRow("time") << "02:15" << true << 135;
    QTest::newRow("a caller's large value") << "546:07" << true << 32767;
    QTest::newRow("no colon") << "0215" << false << 0;
    QTest::newRow("two colons") << "1:2:3" << false << 0;
    QTest::newRow("past 16 bits") << "600:00" << false << 0;
  }
  void rows() {
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(int, seconds);
    qint16 value = 0;
    QCOMPARE(HourlySchedule::ReadRow(text, value), read);
    if (read) QCOMPARE(int(value), seconds);
  }

  void summaries_data() {
    QTest::addColumn<QList<qint16>>("schedule");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QList<qint16>{} << "";
    QTest::newRow("top of the hour") << QList<qint16>{0} << "0m";
    QTest::newRow("seconds") << QList<qint16>{30} << "30s";
    QTest::newRow("unsorted") << QList<qint16>{90, 1800} << "1m30s, 30m";
    QTest::newRow("kept in order") << QList<qint16>{900, 0} << "15m, 0m";
    QTest::newRow("negative first adds no separator") << QList<qint16>{-5, 30} << "30s";
  }
  void summaries() {
    QFETCH(QList<qint16>, schedule);
    QFETCH(QString, text);
    QCOMPARE(HourlySchedule::Summary(schedule), text);
  }
};

VS_TEST(HourlyScheduleTest)
#include "HourlySchedule_test.moc"
