#include <QTest>

#include "NaturalOrder.h"
#include "TestRegistry.h"

class NaturalOrderTest : public QObject {
  Q_OBJECT
 private slots:
  void compare_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("digits as numbers") << "item2"
                                       << "item10" << qint64(-1);
    QTest::newRow("digits as numbers reversed") << "item10"
                                                << "item2" << qint64(1);
    QTest::newRow("space removed, case ignored") << "Item 2"
                                                 << "item2" << qint64(0);
    QTest::newRow("leading zeros") << "a01"
                                   << "a1" << qint64(0);
    QTest::newRow("dot separates runs") << "ver1.10"
                                        << "ver1.9" << qint64(1);
    QTest::newRow("fewer runs first") << "abc"
                                      << "abc1" << qint64(-1);
    QTest::newRow("more runs after") << "abc1"
                                     << "abc" << qint64(1);
    QTest::newRow("digit run before letter run") << "2b"
                                                 << "b" << qint64(-1);
    QTest::newRow("space joins runs") << "ab cd"
                                      << "abc" << qint64(1);
    QTest::newRow("hyphen splits runs") << "ab-cd"
                                        << "abc" << qint64(-1);
    QTest::newRow("underscore separates") << "Zone_1"
                                          << "Zone 1" << qint64(0);
    QTest::newRow("non-ASCII letter separates") << QString::fromUtf8("Z\u00fcrich") << "Zurich" << qint64(-1);
    QTest::newRow("Kelvin sign is no letter") << QString::fromUtf8("\u212a") << "k" << qint64(-1);
    QTest::newRow("non-ASCII digit is no digit") << QString::fromUtf8("a\u0663") << "a3" << qint64(-1);
    QTest::newRow("tab is kept as separator") << "ab\tcd"
                                              << "abcd" << qint64(-1);
    QTest::newRow("empty against itself") << ""
                                          << "" << qint64(0);
    QTest::newRow("empty before x") << ""
                                    << "x" << qint64(-1);
    QTest::newRow("no runs either side") << "--"
                                         << "++" << qint64(0);
    QTest::newRow("letters case-insensitive order") << "apple"
                                                    << "Banana" << qint64(-1);
    QTest::newRow("prefix run first") << "Cue"
                                      << "Cues" << qint64(-1);
    QTest::newRow("through double precision") << "9007199254740992"
                                              << "9007199254740993" << qint64(0);
    QTest::newRow("long run beyond 64 bits is largest") << "x99999999999999999999999"
                                                        << "x9223372036854775000" << qint64(1);
    QTest::newRow("two runs beyond 64 bits equal")
        << QString(400, QLatin1Char('9')) << QString(30, QLatin1Char('8')) << qint64(0);
    QTest::newRow("Cue 2 before Cue 10") << "Cue 10"
                                         << "Cue 2" << qint64(1);
  }

  void compare() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(qint64, expected);
    QCOMPARE(NaturalOrder::NaturalSort(a, b), expected);
    // The comparison is antisymmetric for every pair of the table.
    QCOMPARE(NaturalOrder::NaturalSort(b, a), -expected);
  }
};

VS_TEST(NaturalOrderTest)
#include "NaturalOrder_test.moc"
