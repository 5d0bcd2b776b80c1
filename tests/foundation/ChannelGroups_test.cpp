#include <QTest>

#include "ChannelGroups.h"
#include "TestRegistry.h"

namespace {
// The channel mask that holds exactly these members, sized as the group text reader sizes it.
QByteArray MaskOf(const QList<int>& members, int size) {
  QByteArray mask(size, '\0');
  for (int m : members)
    mask[(m - 1) / 8] = static_cast<char>(static_cast<quint8>(mask[(m - 1) / 8]) | (0x80 >> ((m - 1) % 8)));
  return mask;
}

QList<int> Range(int from, int through) {
  QList<int> members;
  for (int m = from; m <= through; ++m) members << m;
  return members;
}
}  // namespace

class ChannelGroupTextTest : public QObject {
  Q_OBJECT
 private slots:
  void groupFromString_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("members");
    QTest::addColumn<int>("size");
    QTest::newRow("1-10, 12") << "1-10, 12" << Range(1, 10) + QList<int>{12} << 2;
    QTest::newRow("5") << "5" << QList<int>{5} << 1;
    QTest::newRow("1+3>5") << "1+3>5" << QList<int>{1, 3, 4, 5} << 1;
    QTest::newRow("1-3 5") << "1-3 5" << Range(1, 5) << 1;
    QTest::newRow("1-3-5") << "1-3-5" << Range(1, 5) << 1;
    QTest::newRow("1-3, 5") << "1-3, 5" << QList<int>{1, 2, 3, 5} << 1;
    QTest::newRow("10-5") << "10-5" << QList<int>{10} << 2;
    QTest::newRow("-4") << "-4" << Range(1, 4) << 1;
    QTest::newRow("3, -6") << "3, -6" << Range(3, 6) << 1;
    QTest::newRow("0, 20000, 7") << "0, 20000, 7" << QList<int>{7} << 1;
    QTest::newRow("1, 2; 9") << "1, 2; 9" << QList<int>{1, 2} << 1;
    QTest::newRow("16384") << "16384" << QList<int>{16384} << 2048;
    QTest::newRow("empty") << "" << QList<int>{} << 1;
    QTest::newRow("1,2,3") << "1,2,3" << Range(1, 3) << 1;
    QTest::newRow("007") << "007" << QList<int>{7} << 1;
    QTest::newRow("1 0") << "1 0" << QList<int>{1} << 1;
    QTest::newRow("9") << "9" << QList<int>{9} << 2;
    QTest::newRow("16385 skipped") << "16385" << QList<int>{} << 1;
    QTest::newRow("long digit string skipped") << "99999999999999999999999, 4" << QList<int>{4} << 1;
    QTest::newRow("skipped number keeps the range") << "2-0-4" << Range(2, 4) << 1;
    QTest::newRow("whole range") << "1-16384" << Range(1, 16384) << 2048;
    QTest::newRow("range from the start") << "-" << QList<int>{} << 1;
    QTest::newRow("tabs and line breaks") << "\t1\r\n-\n3 " << Range(1, 3) << 1;
    QTest::newRow("highest not last") << "17, 2" << QList<int>{2, 17} << 3;
    QTest::newRow("letter stops") << "4, x5" << QList<int>{4} << 1;
    QTest::newRow("non-ASCII digit stops") << QStringLiteral("4, \u0665") << QList<int>{4} << 1;
  }
  void groupFromString() {
    QFETCH(QString, text);
    QFETCH(QList<int>, members);
    QFETCH(int, size);
    QCOMPARE(StringConversions::GroupFromString(text), MaskOf(members, size));
  }

  void groupString_data() {
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runs") << MaskOf(Range(1, 10) + QList<int>{12} + Range(15, 20), 3) << "1-10, 12, 15-20";
    QTest::newRow("two adjacent") << MaskOf({5, 6}, 1) << "5-6";
    QTest::newRow("FF") << QByteArray::fromHex("FF") << "1-8";
    QTest::newRow("81") << QByteArray::fromHex("81") << "1, 8";
    QTest::newRow("run across bytes") << QByteArray::fromHex("0180") << "8-9";
    QTest::newRow("last member alone") << MaskOf({16384}, 2048) << "16384";
    QTest::newRow("run to the last bit") << QByteArray::fromHex("0003") << "15-16";
    QTest::newRow("no set bit") << QByteArray(4, '\0') << "";
    QTest::newRow("empty mask") << QByteArray() << "";
    QTest::newRow("no mask") << QByteArray() << "";
    QTest::newRow("all 8192 bytes") << QByteArray(8192, '\xFF') << "1-65536";
    QTest::newRow("bytes past 8192 not read") << QByteArray(8192, '\0') + QByteArray::fromHex("FF") << "";
    QTest::newRow("run stops at 8192 bytes") << QByteArray(8193, '\xFF') << "1-65536";
  }
  void groupString() {
    QFETCH(QByteArray, mask);
    QFETCH(QString, expected);
    QCOMPARE(StringConversions::GroupString(mask, 1), expected);
  }

  void groupStringFromAnotherFirst() {
    QCOMPARE(StringConversions::GroupString(QByteArray::fromHex("C1"), 0), QStringLiteral("0-1, 7"));
    QCOMPARE(StringConversions::GroupString(QByteArray::fromHex("C1"), 101), QStringLiteral("101-102, 108"));
  }

  void writtenBackAs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("1,2,3") << "1,2,3"
                           << "1-3";
    QTest::newRow("1, 3") << "1, 3"
                          << "1, 3";
    QTest::newRow("mixed separators") << " 20>22 + 1 , 2 "
                                      << "1-2, 20-22";
    QTest::newRow("highest member") << "16380-16384"
                                    << "16380-16384";
  }
  void writtenBackAs() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    const QByteArray mask = StringConversions::GroupFromString(text);
    QCOMPARE(StringConversions::GroupString(mask, 1), written);
    QCOMPARE(StringConversions::GroupFromString(written), mask);
  }

  // A typed group text is taken whole or refused at the place it stops being one.
  void groupTextFault_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fault");
    QTest::newRow("members") << "1, 4, 7, 21-26" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("separators and blanks") << " 1+3>5,\t9 " << -1;
    QTest::newRow("highest member") << "16384" << -1;
    QTest::newRow("asterisk") << "*" << 0;
    QTest::newRow("letter") << "1, 2, x5" << 6;
    QTest::newRow("semicolon") << "1, 2; 9" << 4;
    QTest::newRow("zero") << "3, 0" << 3;
    QTest::newRow("above the highest") << "1-16385" << 2;
    QTest::newRow("long digit string") << "4, 99999999999999999999999" << 3;
    QTest::newRow("non-ASCII digit") << QStringLiteral("4, \u0665") << 3;
  }
  void groupTextFault() {
    QFETCH(QString, text);
    QFETCH(int, fault);
    QCOMPARE(StringConversions::GroupTextFault(text), qsizetype(fault));
  }
};
VS_TEST(ChannelGroupTextTest)

#include "ChannelGroups_test.moc"
