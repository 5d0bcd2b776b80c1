// The one road to the outside web services (the version check, crash reports and fixture
// downloads go it) against the HTTP peer: a server that drips its reply ends the request too.
#include <QTest>

#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "TestRegistry.h"
#include "WebRequests.h"

class WebRequestsTest : public QObject {
  Q_OBJECT

  PeerProcess mPeer;

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start(QStringLiteral("http_peer.py"))); }

  void outcomes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("error");
    QTest::newRow("answered") << "/text" << 200 << QByteArray("hello controller") << int(QNetworkReply::NoError);
    // A byte every 50 ms: the connection never rests for the time-out of 500 ms, but the reply
    // falls behind the pace after it (whole, it would take 50 seconds, past the wait).
    QTest::newRow("dripping") << "/drip/1000/50" << 0 << QByteArray() << int(QNetworkReply::TimeoutError);
  }
  void outcomes() {
    QFETCH(QString, path);
    QObject context;
    std::optional<WebRequests::Result> result;
    WebRequests::Get(QUrl(QStringLiteral("http://") + mPeer.Address() + path), 500, 1 << 20, &context,
                     [&](const WebRequests::Result& outcome) { result = outcome; });
    QVERIFY(EventLoopWait::Until([&] { return result.has_value(); }, 10000));
    QTEST(result->status, "status");
    QTEST(result->body, "body");
    QTEST(int(result->error), "error");
  }
};
VS_TEST(WebRequestsTest)

#include "WebRequests_test.moc"
