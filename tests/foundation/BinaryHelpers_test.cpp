#include <QFile>
#include <QTest>
#include <bit>
#include <cmath>

#include "BinaryHelpers.h"
#include "HexBytes.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "TestSupport.h"

class MemoryBlockExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void bitTest_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("expected");
    QTest::newRow("0x80 bit 0") << Hex("80") << 0 << true;
    QTest::newRow("0x80 bit 7") << Hex("80") << 7 << false;
    QTest::newRow("0x01 bit 7") << Hex("01") << 7 << true;
    QTest::newRow("0x01 bit 0") << Hex("01") << 0 << false;
    QTest::newRow("second byte msb") << Hex("0080") << 8 << true;
    QTest::newRow("second byte, bit of first") << Hex("FF7F") << 8 << false;
    QTest::newRow("0x20 bit 2") << Hex("20") << 2 << true;
    QTest::newRow("past the end") << Hex("FF") << 8 << false;
    QTest::newRow("empty block") << QByteArray() << 0 << false;
    QTest::newRow("bit 65535 of 512 bytes") << QByteArray(512, '\xFF') << 65535 << false;
    QTest::newRow("bit 65535 of 8192 bytes") << (QByteArray(8191, '\0') + Hex("01")) << 65535 << true;
  }
  void bitTest() {
    QFETCH(QByteArray, block);
    QFETCH(int, bit);
    QFETCH(bool, expected);
    QCOMPARE(MemoryBlockExtensions::BitTest(block, static_cast<quint16>(bit)), expected);
  }

  void bitSet_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<qint64>("bit");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("set bit 0") << Hex("0000") << qint64(0) << true << Hex("8000");
    QTest::newRow("set bit 7") << Hex("0000") << qint64(7) << true << Hex("0100");
    QTest::newRow("set bit 9") << Hex("0000") << qint64(9) << true << Hex("0040");
    QTest::newRow("set a set bit") << Hex("8000") << qint64(0) << true << Hex("8000");
    QTest::newRow("clear bit 15") << Hex("FFFF") << qint64(15) << false << Hex("FFFE");
    QTest::newRow("clear bit 3") << Hex("FFFF") << qint64(3) << false << Hex("EFFF");
    QTest::newRow("clear a clear bit") << Hex("7F00") << qint64(0) << false << Hex("7F00");
    QTest::newRow("bit 16 of two bytes") << Hex("1234") << qint64(16) << true << Hex("1234");
    QTest::newRow("far past the end") << Hex("1234") << qint64(100000) << false << Hex("1234");
    QTest::newRow("huge bit") << Hex("00") << std::numeric_limits<qint64>::max() << true << Hex("00");
    QTest::newRow("negative bit") << Hex("00") << qint64(-1) << true << Hex("00");
    QTest::newRow("empty block") << QByteArray() << qint64(0) << true << QByteArray();
  }
  void bitSet() {
    QFETCH(QByteArray, block);
    QFETCH(qint64, bit);
    QFETCH(bool, value);
    QFETCH(QByteArray, expected);
    MemoryBlockExtensions::BitSet(block, bit, value);
    QCOMPARE(block, expected);
  }

  void bitSetLeavesOtherCopiesAlone() {
    const QByteArray original = Hex("00");
    QByteArray copy = original;
    MemoryBlockExtensions::BitSet(copy, 0, true);
    QCOMPARE(copy, Hex("80"));
    QCOMPARE(original, Hex("00"));
  }

  void bitCount_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("empty") << QByteArray() << qint64(0);
    QTest::newRow("FF 0F") << Hex("FF0F") << qint64(12);
    QTest::newRow("zeros") << QByteArray(2048, '\0') << qint64(0);
    QTest::newRow("full channel mask") << QByteArray(2048, '\xFF') << qint64(16384);
    QTest::newRow("mixed") << Hex("0180AA5503") << qint64(1 + 1 + 4 + 4 + 2);
  }
  void bitCount() {
    QFETCH(QByteArray, block);
    QFETCH(qint64, expected);
    QCOMPARE(MemoryBlockExtensions::BitCount(block), expected);
  }

  void bitCountOfEveryByteValue() {
    for (int b = 0; b < 256; ++b) {
      const QByteArray block(1, static_cast<char>(b));
      QCOMPARE(MemoryBlockExtensions::BitCount(block), qint64(std::popcount(static_cast<unsigned>(b))));
    }
  }

  void shippedBitCountTable() {
    QFile file(TestSupport::ResourcesDir() + QStringLiteral("/BitCounts"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray table = file.readAll();
    QCOMPARE(table.size(), 256);
    for (int b = 0; b < 256; ++b) QCOMPARE(int(static_cast<quint8>(table[b])), std::popcount(static_cast<unsigned>(b)));
  }

  void stringValue_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("with NUL bytes") << Hex("00410042FF00");
  }
  void stringValue() {
    QFETCH(QByteArray, block);
    const QByteArray value = MemoryBlockExtensions::StringValue(block);
    QCOMPARE(value.size(), block.size());
    QCOMPARE(value, block);
  }
};
VS_TEST(MemoryBlockExtensionsTest)

class IntegerExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void bitTest_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("bit");
    QTest::addColumn<bool>("expected");
    QTest::newRow("0x80000000 bit 0") << qint64(0x80000000) << qint64(0) << true;
    QTest::newRow("1 bit 31") << qint64(1) << qint64(31) << true;
    QTest::newRow("1 bit 0") << qint64(1) << qint64(0) << false;
    QTest::newRow("0x80 bit 24") << qint64(0x80) << qint64(24) << true;
    QTest::newRow("0x80 bit 25") << qint64(0x80) << qint64(25) << false;
    QTest::newRow("0x00010000 bit 15") << qint64(0x10000) << qint64(15) << true;
    QTest::newRow("all bits, bit 32") << qint64(-1) << qint64(32) << false;
    QTest::newRow("all bits, bit 63") << qint64(-1) << qint64(63) << false;
    QTest::newRow("all bits, bit 1000") << qint64(-1) << qint64(1000) << false;
    QTest::newRow("all bits, bit -1") << qint64(-1) << qint64(-1) << false;
    QTest::newRow("bit 32 of the value is not bit 0") << (qint64(1) << 32) << qint64(0) << false;
  }
  void bitTest() {
    QFETCH(qint64, value);
    QFETCH(qint64, bit);
    QFETCH(bool, expected);
    QCOMPARE(IntegerExtensions::BitTest(value, bit), expected);
  }

  void fromHexSAFE_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("empty") << QString() << qint64(0);
    QTest::newRow("FF") << QStringLiteral("FF") << qint64(255);
    QTest::newRow("lower case") << QStringLiteral("ff") << qint64(255);
    QTest::newRow("leading zeros") << QStringLiteral("000A") << qint64(10);
    QTest::newRow("mixed") << QStringLiteral("1a2B") << qint64(0x1A2B);
    QTest::newRow("32 bits") << QStringLiteral("FFFFFFFF") << qint64(0xFFFFFFFF);
    QTest::newRow("64 bits") << QStringLiteral("7FFFFFFFFFFFFFFF") << std::numeric_limits<qint64>::max();
    QTest::newRow("64-bit pattern") << QStringLiteral("FFFFFFFFFFFFFFFF") << qint64(-1);
  }
  void fromHexSAFE() {
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(IntegerExtensions::FromHexSAFE(text), expected);
  }

  void fromHexSAFERejects_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("hash prefix") << QStringLiteral("#FF");
    QTest::newRow("not hex") << QStringLiteral("G1");
    QTest::newRow("trailing text") << QStringLiteral("1F;");
    QTest::newRow("space") << QStringLiteral(" ");
    QTest::newRow("sign") << QStringLiteral("-1");
    QTest::newRow("too long") << QStringLiteral("10000000000000000");
    QTest::newRow("full-width digit") << QString(QChar(0xFF11));
  }
  void fromHexSAFERejects() {
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ParseException, IntegerExtensions::FromHexSAFE(text));
  }

  void makeAscending_data() {
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::newRow("5 3") << qint64(5) << qint64(3) << qint64(3) << qint64(5);
    QTest::newRow("3 5") << qint64(3) << qint64(5) << qint64(3) << qint64(5);
    QTest::newRow("4 4") << qint64(4) << qint64(4) << qint64(4) << qint64(4);
    QTest::newRow("negative") << qint64(-1) << qint64(-7) << qint64(-7) << qint64(-1);
  }
  void makeAscending() {
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    IntegerExtensions::MakeAscending(a, b);
    QCOMPARE(a, low);
    QCOMPARE(b, high);
  }

  void bitmaskSet_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("mask");
    QTest::addColumn<bool>("set");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("set 0b0011 in 0b1010") << qint64(0b1010) << qint64(0b0011) << true << qint64(0b1011);
    QTest::newRow("clear 0b0011 in 0b1010") << qint64(0b1010) << qint64(0b0011) << false << qint64(0b1000);
    QTest::newRow("clear high bit") << qint64(-1) << std::numeric_limits<qint64>::min() << false
                                    << std::numeric_limits<qint64>::max();
    QTest::newRow("empty mask") << qint64(0x55) << qint64(0) << false << qint64(0x55);
  }
  void bitmaskSet() {
    QFETCH(qint64, value);
    QFETCH(qint64, mask);
    QFETCH(bool, set);
    QFETCH(qint64, expected);
    QCOMPARE(BinaryExtensions::BitmaskSet(value, mask, set), expected);
  }

  void average_data() {
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<double>("expected");
    QTest::newRow("1 2") << QList<float>{1, 2} << 1.5;
    QTest::newRow("one") << QList<float>{0.25f} << 0.25;
    QTest::newRow("widened before adding") << QList<float>{16777216.0f, 1.0f, 1.0f} << (16777218.0 / 3);
    QTest::newRow("negative") << QList<float>{-3, 1} << -1.0;
  }
  void average() {
    QFETCH(QList<float>, values);
    QFETCH(double, expected);
    QCOMPARE(ArrayExtensions::Average(values), expected);
  }

  void averageOfNothingIsNaN() { QVERIFY(std::isnan(ArrayExtensions::Average({}))); }
};
VS_TEST(IntegerExtensionsTest)

class ResourceExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void getNextCString_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QList<QByteArray>>("results");
    QTest::addColumn<QList<qint64>>("positions");
    QTest::newRow("string then no terminator")
        << Hex("41420043") << qint64(1) << QList<QByteArray>{"AB", ""} << QList<qint64>{4, 5};
    QTest::newRow("sequence") << QByteArray("one\0two\0\0x\0", 11) << qint64(1)
                              << QList<QByteArray>{"one", "two", "", "x", ""} << QList<qint64>{5, 9, 10, 12, 13};
    QTest::newRow("from the middle") << QByteArray("abc\0", 4) << qint64(2) << QList<QByteArray>{"bc"}
                                     << QList<qint64>{5};
    QTest::newRow("position 0 reads from the first byte")
        << QByteArray("ab\0", 3) << qint64(0) << QList<QByteArray>{"ab"} << QList<qint64>{4};
    QTest::newRow("negative position") << QByteArray("ab\0", 3) << qint64(-5) << QList<QByteArray>{"ab"}
                                       << QList<qint64>{4};
    QTest::newRow("past the end") << QByteArray("ab\0", 3) << qint64(9) << QList<QByteArray>{""} << QList<qint64>{10};
    QTest::newRow("empty data") << QByteArray() << qint64(1) << QList<QByteArray>{""} << QList<qint64>{2};
    QTest::newRow("UTF-8 bytes as they stand")
        << QByteArray("\xC3\xA9\0", 3) << qint64(1) << QList<QByteArray>{"\xC3\xA9"} << QList<qint64>{4};
  }
  void getNextCString() {
    QFETCH(QByteArray, data);
    QFETCH(qint64, start);
    QFETCH(QList<QByteArray>, results);
    QFETCH(QList<qint64>, positions);
    qint64 position = start;
    for (qsizetype i = 0; i < results.size(); ++i) {
      QCOMPARE(ResourceExtensions::GetNextCString(data, position), results[i]);
      QCOMPARE(position, positions[i]);
    }
  }

  void getNextInt16_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("defaultValue");
    QTest::addColumn<int>("expected");
    QTest::addColumn<qint64>("end");
    QTest::newRow("34 12") << Hex("3412") << qint64(1) << qint64(-1) << 0x1234 << qint64(3);
    QTest::newRow("second pair") << Hex("00003412") << qint64(3) << qint64(-1) << 0x1234 << qint64(5);
    QTest::newRow("odd position") << Hex("00341200") << qint64(2) << qint64(-1) << 0x1234 << qint64(4);
    QTest::newRow("negative number") << Hex("FEFF") << qint64(1) << qint64(0) << -2 << qint64(3);
    QTest::newRow("last byte") << Hex("3412") << qint64(2) << qint64(7) << 7 << qint64(2);
    QTest::newRow("past the end") << Hex("3412") << qint64(3) << qint64(7) << 7 << qint64(3);
    QTest::newRow("position 0") << Hex("3412") << qint64(0) << qint64(7) << 7 << qint64(0);
    QTest::newRow("empty data") << QByteArray() << qint64(1) << qint64(7) << 7 << qint64(1);
    QTest::newRow("default cut to 16 bits") << QByteArray() << qint64(1) << qint64(0x12345) << 0x2345 << qint64(1);
    QTest::newRow("default cut to a negative") << QByteArray() << qint64(1) << qint64(0xFFFF) << -1 << qint64(1);
  }
  void getNextInt16() {
    QFETCH(QByteArray, data);
    QFETCH(qint64, start);
    QFETCH(qint64, defaultValue);
    QFETCH(int, expected);
    QFETCH(qint64, end);
    qint64 position = start;
    QCOMPARE(int(ResourceExtensions::GetNextInt16(data, position, defaultValue)), expected);
    QCOMPARE(position, end);
  }
};
VS_TEST(ResourceExtensionsTest)

#include "BinaryHelpers_test.moc"
