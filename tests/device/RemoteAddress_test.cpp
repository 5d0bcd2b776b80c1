// The address and port a user types for a remote controller.
#include <QTest>

#include "TestRegistry.h"
#include "discovery/RemoteAddress.h"

class RemoteAddressTest : public QObject {
  Q_OBJECT
 private slots:
  void acceptable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("host");
    QTest::addColumn<bool>("ipv4");
    QTest::newRow("dotted address") << "10.0.0.5" << false << true;
    QTest::newRow("edges of the range") << "0.255.250.199" << false << true;
    QTest::newRow("number past 255") << "10.0.0.256" << false << false;
    QTest::newRow("three numbers") << "10.0.0" << false << false;
    QTest::newRow("leading zero") << "010.0.0.5" << false << false;
    QTest::newRow("port in the address field") << "10.0.0.5:8080" << false << false;
    QTest::newRow("two-part name") << "vestro.com" << true << false;
    QTest::newRow("name under a country domain") << "stage.korvel.co.uk" << true << false;
    QTest::newRow("name with a country part") << "stage.korvel.co" << true << false;
    QTest::newRow("one letter first part") << "a.de" << true << false;
    QTest::newRow("single word") << "stage" << false << false;
    QTest::newRow("last part of one letter") << "stage.x" << false << false;
    QTest::newRow("first part ends in a hyphen") << "stage-.com" << false << false;
    QTest::newRow("blank") << "stage .com" << false << false;
    QTest::newRow("empty") << "" << false << false;
  }
  void acceptable() {
    QFETCH(QString, text);
    QFETCH(bool, host);
    QFETCH(bool, ipv4);
    QCOMPARE(RemoteAddress::IsHostName(text), host);
    QCOMPARE(RemoteAddress::IsIPv4(text), ipv4);
    QCOMPARE(RemoteAddress::IsAcceptable(text), host || ipv4);
  }

  void port_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");  // -2: no port
    QTest::addColumn<QString>("composed");
    QTest::newRow("empty") << "" << -2 << "10.0.0.5";
    QTest::newRow("blanks only") << "  " << -2 << "10.0.0.5";
    QTest::newRow("http port") << "80" << 80 << "10.0.0.5";
    QTest::newRow("leading zeros") << "0080" << 80 << "10.0.0.5";
    QTest::newRow("other port") << "8080" << 8080 << "10.0.0.5:8080";
    QTest::newRow("lowest") << "1" << 1 << "10.0.0.5:1";
    QTest::newRow("highest") << "65535" << 65535 << "10.0.0.5:65535";
    QTest::newRow("zero") << "0" << -1 << "";
    QTest::newRow("past the highest") << "65536" << -1 << "";
    QTest::newRow("far past, many zeros") << "000099999999" << -1 << "";
    QTest::newRow("negative") << "-80" << -1 << "";
    QTest::newRow("not a number") << "http" << -1 << "";
    QTest::newRow("number and text") << "80a" << -1 << "";
  }
  void port() {
    QFETCH(QString, text);
    QFETCH(int, port);
    const std::optional<int> read = RemoteAddress::Port(text);
    QCOMPARE(read.value_or(-2), port);
    if (port != -1) QTEST(RemoteAddress::Compose(QStringLiteral("10.0.0.5"), read), "composed");
  }
};
VS_TEST(RemoteAddressTest)

#include "RemoteAddress_test.moc"
