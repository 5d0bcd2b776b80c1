// The relay the walks pace replies with (delay_proxy.py): a let for a client's port that found no
// connection waits for one only until the walk asks which lets were never used. A connection
// that later comes from that port (ports are reused) is held as any other, its reply not let go.
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "TestRegistry.h"

class RelayLetsTest : public QObject {
  Q_OBJECT

 private slots:
  void letNeverUsedIsForgotten() {
    // The server behind the relay answers every request at once.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    connect(&server, &QTcpServer::newConnection, &server, [&server] {
      while (QTcpSocket* each = server.nextPendingConnection())
        connect(each, &QTcpSocket::readyRead, each, [each] {
          each->readAll();
          each->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        });
    });
    PeerProcess relay;
    QVERIFY(relay.Start(QStringLiteral("delay_proxy.py"), {QString::number(server.serverPort()), QStringLiteral("0")}));
    QVERIFY(relay.CommandAtOnce(QStringLiteral("hold"), QStringLiteral("HOLDING")));

    // A port the system chooses and the client keeps (no other socket may take it meanwhile), let
    // go while nothing connects from it.
    QTcpSocket client;
    QVERIFY(client.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
    const quint16 port = client.localPort();
    QVERIFY(port != 0);
    QVERIFY(relay.CommandAtOnce(QStringLiteral("let %1").arg(port), QStringLiteral("LET")));
    QCOMPARE(relay.AskAtOnce(QStringLiteral("lets"), QStringLiteral("LETS")), QStringLiteral("LETS %1").arg(port));
    QCOMPARE(relay.AskAtOnce(QStringLiteral("lets"), QStringLiteral("LETS")), QStringLiteral("LETS"));

    // A connection from that port now: its reply comes to the relay and stays there.
    client.connectToHost(QHostAddress::LocalHost, relay.port());
    QVERIFY(client.waitForConnected(5000));
    client.write("GET /show HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QString held;
    QVERIFY(EventLoopWait::Until([&] {
      held = relay.AskAtOnce(QStringLiteral("held"), QStringLiteral("HELD")).value_or(QString());
      return held == QLatin1String("HELD 1 1") || client.bytesAvailable() > 0;
    }));
    QCOMPARE(client.bytesAvailable(), qint64(0));
    QCOMPARE(held, QStringLiteral("HELD 1 1"));

    // Let go by its port now, it goes on.
    QVERIFY(relay.CommandAtOnce(QStringLiteral("let %1").arg(port), QStringLiteral("LET")));
    QVERIFY(EventLoopWait::Until([&] { return client.bytesAvailable() > 0; }));
    QVERIFY(client.readAll().startsWith("HTTP/1.1 200 OK"));
  }
};

VS_TEST(RelayLetsTest)
#include "RelayLets_test.moc"
