#include <QTest>

#include "TestRegistry.h"
#include "transport/URLComponents.h"

using WebSockets::URLComponents;
using Pairs = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Pairs)

namespace {
Pairs ParametersOf(const URLComponents& url) {
  Pairs pairs;
  for (const auto& [name, value] : url.Parameters()) pairs << qMakePair(name, value);
  return pairs;
}
}  // namespace

class URLComponentsTest : public QObject {
  Q_OBJECT
 private slots:
  void parse_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<Pairs>("parameters");
    QTest::addColumn<QString>("rebuilt");
    QTest::newRow("live channel") << "ws://10.0.0.5/vsws/studio"
                                  << "ws"
                                  << "10.0.0.5" << qint64(-1) << "vsws/studio" << Pairs{}
                                  << "ws://10.0.0.5/vsws/studio";
    QTest::newRow("default protocol, query")
        << "10.0.0.5:8080/x?y=1&z=%20a"
        << "http"
        << "10.0.0.5" << qint64(8080) << "x" << Pairs{{"y", "1"}, {"z", " a"}} << "http://10.0.0.5:8080/x?y=1&z=+a";
    QTest::newRow("case kept, no resource") << "WSS://host:8443"
                                            << "WSS"
                                            << "host" << qint64(8443) << "" << Pairs{} << "WSS://host:8443/";
    QTest::newRow("blank ends resource") << "host/a b?c=1"
                                         << "http"
                                         << "host" << qint64(-1) << "a" << Pairs{} << "http://host/a";
    QTest::newRow("star ends resource") << "ws://h/a*b?q=1"
                                        << "ws"
                                        << "h" << qint64(-1) << "a" << Pairs{} << "ws://h/a";
    QTest::newRow("query without slash") << "ws://host?x=1"
                                         << "ws"
                                         << "host?x=1" << qint64(-1) << "" << Pairs{} << "ws://host?x=1/";
    QTest::newRow("one-letter scheme") << "a://x"
                                       << "http"
                                       << "a" << qint64(-1) << "://x" << Pairs{} << "http://a/://x";
    QTest::newRow("port not a number") << "ws://host:abc/"
                                       << "ws"
                                       << "host" << qint64(-1) << ":abc/" << Pairs{} << "ws://host/:abc/";
    QTest::newRow("empty") << ""
                           << "http"
                           << "" << qint64(-1) << "" << Pairs{} << "http:///";
    QTest::newRow("parameter pieces") << "h/r?a=1&&b=c=d &flag"
                                      << "http"
                                      << "h" << qint64(-1) << "r" << Pairs{{"a", "1"}, {"b", "c=d"}, {"flag", ""}}
                                      << "http://h/r?a=1&b=c%3Dd&flag=";
    QTest::newRow("name repeated in other case")
        << "h/r?Key=1&key=2"
        << "http"
        << "h" << qint64(-1) << "r" << Pairs{{"Key", "2"}} << "http://h/r?Key=2";
    QTest::newRow("names not decoded") << "h/?a%20b=%41"
                                       << "http"
                                       << "h" << qint64(-1) << "" << Pairs{{"a%20b", "A"}} << "http://h/?a%20b=A";
    QTest::newRow("query ends at line break") << "h/r?a=1\nb=2"
                                              << "http"
                                              << "h" << qint64(-1) << "r" << Pairs{{"a", "1"}} << "http://h/r?a=1";
    QTest::newRow("port zero left out") << "h:0/r"
                                        << "http"
                                        << "h" << qint64(0) << "r" << Pairs{} << "http://h/r";
    QTest::newRow("port beyond range kept") << "h:70000/"
                                            << "http"
                                            << "h" << qint64(70000) << "" << Pairs{} << "http://h:70000/";
  }

  void parse() {
    QFETCH(QString, url);
    QFETCH(QString, protocol);
    QFETCH(QString, host);
    QFETCH(qint64, port);
    QFETCH(QString, resource);
    QFETCH(Pairs, parameters);
    QFETCH(QString, rebuilt);
    const URLComponents parsed(url);
    QCOMPARE(parsed.Protocol, protocol);
    QCOMPARE(parsed.Host, host);
    QCOMPARE(parsed.Port, port);
    QCOMPARE(parsed.Resource, resource);
    QCOMPARE(ParametersOf(parsed), parameters);
    QCOMPARE(parsed.ToString(), rebuilt);
  }

  void defaults() {
    const URLComponents url;
    QCOMPARE(url.Protocol, QStringLiteral("http"));
    QCOMPARE(url.Port, qint64(-1));
    QVERIFY(url.Parameters().empty());
    QCOMPARE(url.ToString(), QStringLiteral("http:///"));
  }

  void buildFromParts() {
    URLComponents url;
    url.Protocol = QStringLiteral("  ");
    url.Host = QStringLiteral(" 10.0.0.5 ");
    url.Port = 80;
    url.Resource = QStringLiteral(" vsws/studio ");
    url.Parameters()[QStringLiteral("name")] = QStringLiteral("a&b c");
    QCOMPARE(url.ToString(), QStringLiteral("http://10.0.0.5:80/vsws/studio?name=a%26b+c"));
    // A value survives the trip through the text.
    QCOMPARE(URLComponents(url.ToString()).Parameters().at(QStringLiteral("NAME")), QStringLiteral("a&b c"));
    url.SetParameters({});
    QCOMPARE(url.ParametersToString(), QString());
  }
};
VS_TEST(URLComponentsTest)

#include "URLComponents_test.moc"
