#include <QTest>

#include "HexBytes.h"
#include "RunLengthEncoding.h"
#include "RuntimeException.h"
#include "TestRegistry.h"

class RunLengthEncodingTest : public QObject {
  Q_OBJECT
 private slots:
  void decode_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("destination");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("repeated run") << Hex("03AA") << QByteArray(5, '\0') << Hex("AAAAAAAAAA");
    QTest::newRow("literal run") << Hex("811020") << QByteArray(2, '\0') << Hex("1020");
    QTest::newRow("repeat then literal") << Hex("00078005") << QByteArray(3, '\0') << Hex("070705");
    QTest::newRow("empty source") << QByteArray() << Hex("5566") << Hex("5566");
    QTest::newRow("tail kept") << Hex("8001") << Hex("EEEEEE") << Hex("01EEEE");
    QTest::newRow("longest repeat") << Hex("7F00") << QByteArray(129, '\x11') << QByteArray(129, '\0');
    QTest::newRow("longest literal") << (Hex("FF") + QByteArray(128, 'x')) << QByteArray(128, '\0')
                                     << QByteArray(128, 'x');
    QTest::newRow("control byte as data") << Hex("81800000FF") << QByteArray(4, '\x11') << Hex("8000FFFF");
    QTest::newRow("exact fit") << Hex("00418042") << QByteArray(3, '\0') << QByteArray("AAB");
  }
  void decode() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, destination);
    QFETCH(QByteArray, expected);
    RunLengthEncoding::RLEDecode(destination, source);
    QCOMPARE(destination, expected);
  }

  // Malformed input is an error that leaves what was decoded before it, never an overrun.
  void malformed_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("destination");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("value byte missing") << Hex("05") << Hex("1111") << Hex("1111");
    QTest::newRow("value byte missing after a run") << Hex("8042"
                                                           "01")
                                                    << Hex("1111") << Hex("4211");
    QTest::newRow("literal run cut short") << Hex("8341") << Hex("11111111") << Hex("41111111");
    QTest::newRow("repeat past the end") << Hex("03AA") << Hex("1111") << Hex("AAAA");
    QTest::newRow("literal past the end") << Hex("82414243") << Hex("1111") << Hex("4142");
    QTest::newRow("empty destination") << Hex("8041") << QByteArray() << QByteArray();
    QTest::newRow("second run past the end") << Hex("00418042") << Hex("1111") << Hex("4141");
  }
  void malformed() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, destination);
    QFETCH(QByteArray, expected);
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, RunLengthEncoding::RLEDecode(destination, source));
    QCOMPARE(destination, expected);
  }

  void sourceIsNotChanged() {
    const QByteArray source = Hex("01FF");
    QByteArray sourceCopy = source;
    QByteArray destination(3, '\0');
    RunLengthEncoding::RLEDecode(destination, sourceCopy);
    QCOMPARE(sourceCopy, source);
    QCOMPARE(destination, Hex("FFFFFF"));
  }
};
VS_TEST(RunLengthEncodingTest)

#include "RunLengthEncoding_test.moc"
