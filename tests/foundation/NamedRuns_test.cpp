#include <QTest>
#include <limits>

#include "NamedRuns.h"
#include "TestRegistry.h"

namespace {
const QString kWeekdays = QStringLiteral("Sunday\nMonday\nTuesday\nWednesday\nThursday\nFriday\nSaturday");
}  // namespace

class RangeStringTest : public QObject {
  Q_OBJECT
 private slots:
  void makeRangeString_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("names");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("firstBit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("weekdays 0x74") << qint64(0x74) << kWeekdays << qint64(7) << qint64(24)
                                   << "Monday-Wednesday, Friday";
    QTest::newRow("no weekday") << qint64(0) << kWeekdays << qint64(7) << qint64(24) << "Unknown (0)";
    QTest::newRow("all weekdays") << qint64(0xFE) << kWeekdays << qint64(7) << qint64(24) << "Sunday-Saturday";
    QTest::newRow("two weekdays") << qint64(0x82) << kWeekdays << qint64(7) << qint64(24) << "Sunday, Saturday";
    QTest::newRow("pair is a run") << qint64(0xC0) << kWeekdays << qint64(7) << qint64(24) << "Sunday-Monday";
    QTest::newRow("bit outside the items") << qint64(0x01) << kWeekdays << qint64(7) << qint64(24) << "Unknown (1)";
    QTest::newRow("high bits ignored") << (qint64(1) << 32) << kWeekdays << qint64(7) << qint64(24)
                                       << "Unknown (4294967296)";
    QTest::newRow("negative value") << qint64(-1) << kWeekdays << qint64(2) << qint64(0) << "Sunday-Monday";
    QTest::newRow("missing line") << qint64(0x20000000) << "a\nb" << qint64(4) << qint64(0) << "";
    QTest::newRow("missing lines in a run") << qint64(0x30000000) << "a\nb" << qint64(4) << qint64(0) << "-";
    QTest::newRow("empty name first") << qint64(0xA0000000) << "\nb\nc" << qint64(3) << qint64(0) << ", c";
    QTest::newRow("missing lines, mixed") << qint64(0xA0000000) << "a\nb" << qint64(4) << qint64(0) << "a, ";
    QTest::newRow("days 1 and 31") << qint64(0x80000002)
                                   << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n"
                                      "17\n18\n19\n20\n21\n22\n23\n24\n25\n26\n27\n28\n29\n30\n31"
                                   << qint64(31) << qint64(0) << "1, 31";
    QTest::newRow("items past bit 31") << qint64(0x3) << "a\nb\nc\nd" << qint64(4) << qint64(30) << "a-b";
    QTest::newRow("negative first bit") << qint64(0x80000000) << "a\nb\nc" << qint64(3) << qint64(-1) << "b";
    QTest::newRow("no items") << qint64(-1) << kWeekdays << qint64(0) << qint64(0) << "Unknown (-1)";
    QTest::newRow("negative count") << qint64(5) << kWeekdays << qint64(-3) << qint64(0) << "Unknown (5)";
    QTest::newRow("huge count") << qint64(1) << kWeekdays << std::numeric_limits<qint64>::max() << qint64(31)
                                << "Sunday";
    QTest::newRow("lowest first bit") << qint64(-1) << kWeekdays << std::numeric_limits<qint64>::max()
                                      << std::numeric_limits<qint64>::min() << "Unknown (-1)";
    QTest::newRow("highest first bit") << qint64(-1) << kWeekdays << qint64(7) << std::numeric_limits<qint64>::max()
                                       << "Unknown (-1)";
  }
  void makeRangeString() {
    QFETCH(qint64, value);
    QFETCH(QString, names);
    QFETCH(qint64, count);
    QFETCH(qint64, firstBit);
    QFETCH(QString, expected);
    QCOMPARE(StringConversions::MakeRangeString(value, names, count, firstBit), expected);
  }
};
VS_TEST(RangeStringTest)

#include "NamedRuns_test.moc"
