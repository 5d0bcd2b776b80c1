#include <QTest>

#include "TestRegistry.h"
#include "TimerResource.h"
#include "popovers/DatePattern.h"

class DatePatternTest : public QObject {
  Q_OBJECT
 private slots:
  void texts_data() {
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("every weekday") << qint64(0) << qint64(254) << "";
    QTest::newRow("weekdays") << qint64(0) << qint64(124) << "Weekdays";
    QTest::newRow("weekends") << qint64(0) << qint64(130) << "Weekends";
    QTest::newRow("1st weekdays") << qint64(0) << qint64(380) << "1st Monday-Friday of the Month";
    QTest::newRow("last tuesday") << qint64(0) << qint64(65312) << "Last Tuesday of the Month";
    QTest::newRow("undefined frequency") << qint64(0) << qint64(1568) << "? Tuesday of the Month";
    QTest::newRow("3rd from last") << qint64(0) << qint64(0xFD00 | 0x82) << "3rd from Last Sunday, Saturday of the Month";
    QTest::newRow("all days, 1st") << qint64(0) << qint64(510) << "1st Sunday-Saturday of the Month";
    QTest::newRow("frequency only") << qint64(0) << qint64(256) << "1st Unknown (256) of the Month";
    QTest::newRow("negative frequency from a record") << qint64(0) << qint64(-256 + 124)
                                                     << "Last Monday-Friday of the Month";
    QTest::newRow("negative frequency, all days") << qint64(0) << qint64(-512 + 254)
                                                  << "2nd from Last Sunday-Saturday of the Month";
    QTest::newRow("no weekday") << qint64(0) << qint64(0) << "Unknown (0)";
    QTest::newRow("every month") << qint64(1) << qint64(65520) << "";
    QTest::newRow("odd months") << qint64(1) << qint64(43680) << "Odd Months";
    QTest::newRow("2nd quarter") << qint64(1) << qint64(7168) << "2nd Quarter";
    QTest::newRow("month runs") << qint64(1) << qint64(0xE800) << "January-March, May";
    QTest::newRow("december") << qint64(1) << qint64(0x10) << "December";
    QTest::newRow("no month") << qint64(1) << qint64(0) << "Unknown (0)";
    QTest::newRow("every day") << qint64(2) << qint64(4294967294) << "";
    QTest::newRow("odd days") << qint64(2) << qint64(2863311530) << "Odd Days";
    QTest::newRow("31st") << qint64(2) << qint64(2) << "31st";
    QTest::newRow("ordinals") << qint64(2) << qint64(0xE0000000u | 0x00800000u | 0x2) << "1st-3rd, 9th, 31st";
    QTest::newRow("teens") << qint64(2) << qint64(0x00070000u) << "14th-16th";
    QTest::newRow("21st-23rd") << qint64(2) << qint64(0x00000E00u) << "21st-23rd";
    QTest::newRow("every year") << qint64(3) << qint64(4294967295) << "";
    QTest::newRow("leap years") << qint64(3) << qint64(572662306) << "Leap Years";
    QTest::newRow("non-leap years") << qint64(3) << qint64(3722304989) << "Non-Leap Years";
    QTest::newRow("first and last year") << qint64(3) << qint64(0x80000001u) << "2014, 2045";
    QTest::newRow("unknown kind") << qint64(7) << qint64(5) << "Unknown Type (7)";
  }
  void texts() {
    QFETCH(qint64, kind);
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(DatePattern::Text(kind, value), text);
  }

  void anyTexts() {
    QCOMPARE(DatePattern::AnyText(0), QStringLiteral("Any Day of the Week"));
    QCOMPARE(DatePattern::AnyText(1), QStringLiteral("Any Month"));
    QCOMPARE(DatePattern::AnyText(2), QStringLiteral("Any Day"));
    QCOMPARE(DatePattern::AnyText(3), QStringLiteral("Any Year"));
    QCOMPARE(DatePattern::AnyText(9), QStringLiteral("Any (9)"));
  }

  // Every item of every kind sits on its own bit, from the most significant end.
  void itemBits_data() {
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<int>("item");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QString>("caption");
    QTest::newRow("sunday") << qint64(0) << 0 << 0x80u << "Sunday";
    QTest::newRow("saturday") << qint64(0) << 6 << 0x02u << "Saturday";
    QTest::newRow("january") << qint64(1) << 0 << 0x8000u << "January";
    QTest::newRow("december") << qint64(1) << 11 << 0x0010u << "December";
    QTest::newRow("day 1") << qint64(2) << 0 << 0x80000000u << "1";
    QTest::newRow("day 31") << qint64(2) << 30 << 0x00000002u << "31";
    QTest::newRow("2014") << qint64(3) << 0 << 0x80000000u << "2014";
    QTest::newRow("2045") << qint64(3) << 31 << 0x00000001u << "2045";
  }
  void itemBits() {
    QFETCH(qint64, kind);
    QFETCH(int, item);
    QFETCH(quint32, mask);
    QFETCH(QString, caption);
    quint32 value = 0;
    DatePattern::BitSet(value, DatePattern::FirstBit(kind) + item, true);
    QCOMPARE(value, mask);
    QVERIFY(DatePattern::BitTest(mask, DatePattern::FirstBit(kind) + item));
    QCOMPARE(DatePattern::ItemCaption(kind, item), caption);
    DatePattern::BitSet(value, DatePattern::FirstBit(kind) + item, false);
    QCOMPARE(value, 0u);
  }

  void bitsPast31ChangeNothing() {
    quint32 value = 0x12345678;
    DatePattern::BitSet(value, 32, true);
    DatePattern::BitSet(value, -1, true);
    QCOMPARE(value, 0x12345678u);
    QVERIFY(!DatePattern::BitTest(0xFFFFFFFFu, 32));
  }

  // Every item bit of every kind, alone and all together, and the occurrences, survive the
  // timer record's fields; bits that carry nothing are dropped as the record drops them.
  void timerRecordRoundTrip_data() {
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("stored");
    for (qint64 kind = 0; kind <= 3; ++kind) {
      qint64 all = 0;
      for (int item = 0; item < DatePattern::ItemCount(kind); ++item) {
        const qint64 bit = qint64(0x80000000u >> (DatePattern::FirstBit(kind) + item));
        all |= bit;
        QTest::addRow("kind %lld item %d", kind, item) << kind << bit << bit;
      }
      QTest::addRow("kind %lld all", kind) << kind << all << all;
    }
    for (const int frequency : {1, 2, 3, 4, 5}) QTest::addRow("nth %d", frequency) << qint64(0) << qint64(frequency * 256 + 124) << qint64(frequency * 256 + 124);
    for (const int frequency : {-1, -2, -3, -4, -5})
      QTest::addRow("nth from last %d", -frequency) << qint64(0) << qint64(frequency * 256 + 124) << qint64(frequency * 256 + 124);
    QTest::newRow("weekday bit 0 dropped") << qint64(0) << qint64(0x7D) << qint64(0x7C);
    QTest::newRow("month bits 0-3 dropped") << qint64(1) << qint64(0x800F) << qint64(0x8000);
    QTest::newRow("day bit 0 dropped") << qint64(2) << qint64(0x80000001) << qint64(0x80000000);
  }
  void timerRecordRoundTrip() {
    QFETCH(qint64, kind);
    QFETCH(qint64, value);
    QFETCH(qint64, stored);
    TimerResource timer;
    DatePattern::Store(kind, value, timer);
    QCOMPARE(DatePattern::Load(kind, timer), stored);
    // The text reads the same before and after.
    if (value == stored) QCOMPARE(DatePattern::Text(kind, DatePattern::Load(kind, timer)), DatePattern::Text(kind, value));
  }

  void kindsDoNotTouchEachOther() {
    TimerResource timer;
    DatePattern::Store(0, 0x17C, timer);
    DatePattern::Store(1, 0xE000, timer);
    DatePattern::Store(2, 0xAAAAAAAA, timer);
    DatePattern::Store(3, 0x22222222, timer);
    QCOMPARE(timer.day1_dotw, quint8(0x7C));
    QCOMPARE(timer.day1_weeks, qint8(1));
    QCOMPARE(DatePattern::Load(0, timer), qint64(0x17C));
    QCOMPARE(DatePattern::Load(1, timer), qint64(0xE000));
    QCOMPARE(DatePattern::Load(2, timer), qint64(0xAAAAAAAA));
    QCOMPARE(DatePattern::Load(3, timer), qint64(0x22222222));
  }

  // Each frequency row stands for one byte and back; separators stand for none.
  void frequencyRows() {
    const QStringList rows = DatePattern::FrequencyRows();
    QCOMPARE(rows.size(), 13);
    const QList<quint8> bytes = {0, 0, 1, 2, 3, 4, 5, 0, 0xFF, 0xFE, 0xFD, 0xFC, 0xFB};
    for (int row = 0; row < rows.size(); ++row) {
      QCOMPARE(DatePattern::FrequencyOfRow(row), bytes[row]);
      if (rows[row] != QLatin1String("-") && bytes[row] != 0) {
        QCOMPARE(DatePattern::FrequencyRow(bytes[row]), row);
        // The row reads as the text's prefix does.
        QCOMPARE(DatePattern::FrequencyPrefix(bytes[row]), rows[row] + QLatin1Char(' '));
      }
    }
    QCOMPARE(DatePattern::FrequencyRow(0x06), 0);
    QCOMPARE(DatePattern::FrequencyRow(0x80), 0);
  }

  // The ready-made patterns carry the named values, and their names are those texts.
  void presetsAreTheNamedValues() {
    for (qint64 kind = 0; kind <= 3; ++kind)
      for (const DatePattern::Preset& preset : DatePattern::Presets(kind)) {
        if (preset.name == QLatin1String("-") || preset.name == QLatin1String("None") ||
            preset.name.startsWith(QLatin1String("Every")))
          continue;
        QCOMPARE(DatePattern::Text(kind, preset.value), preset.name);
      }
    for (qint64 kind = 0; kind <= 3; ++kind) {
      QCOMPARE(DatePattern::Text(kind, DatePattern::Presets(kind).first().value), QString());
      QCOMPARE(DatePattern::Presets(kind).last().value, 0u);
    }
    QVERIFY(DatePattern::Presets(4).isEmpty());
  }
};

VS_TEST(DatePatternTest)
#include "DatePattern_test.moc"
