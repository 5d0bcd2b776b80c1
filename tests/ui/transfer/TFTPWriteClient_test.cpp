#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QHostAddress>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "TransferTestSupport.h"
#include "firmware/TFTPWriteClient.h"

namespace {
// What a client reported, in order, one word per signal.
struct Recorder {
  explicit Recorder(TFTPWriteClient& client) {
    QObject::connect(&client, &TFTPWriteClient::BlockSent, [this](quint16 block, qint64 sent, qint64 size) {
      lastBlock = block;
      percents << int(sent * 100 / size);
    });
    QObject::connect(&client, &TFTPWriteClient::Resent, [this](quint16 block, int attempt) {
      events << QStringLiteral("resent %1/%2").arg(block).arg(attempt);
    });
    QObject::connect(&client, &TFTPWriteClient::UnexpectedAck, [this](quint16 received, quint16 expected) {
      events << QStringLiteral("ack %1 instead of %2").arg(received).arg(expected);
    });
    QObject::connect(&client, &TFTPWriteClient::UnexpectedOpcode,
                     [this](quint16 opcode) { events << QStringLiteral("opcode %1").arg(opcode); });
    QObject::connect(&client, &TFTPWriteClient::Finished, [this] { end = QStringLiteral("finished"); });
    QObject::connect(&client, &TFTPWriteClient::PeerError, [this](quint16 code, const QString& message) {
      end = QStringLiteral("error %1 %2").arg(code).arg(message);
    });
    QObject::connect(&client, &TFTPWriteClient::TimedOut, [this] { end = QStringLiteral("timed out"); });
    QObject::connect(&client, &TFTPWriteClient::FileFailed, [this](const QString& message) { end = message; });
  }
  bool WaitForEnd(int ms = 15000) {
    return EventLoopWait::Until([this] { return !end.isEmpty(); }, ms);
  }
  QList<int> percents;
  QStringList events;
  QString end;
  quint16 lastBlock = 0;
};

}  // namespace

class TFTPWriteClientTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(mDir.isValid()); }

  // The real server: the file arrives whole, block by block, at the sizes where the last block
  // is short, empty or full.
  void toTftpdHpa_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<int>>("percents");
    QTest::newRow("1,500 bytes") << qint64(1500) << QList<int>{34, 68, 100};
    QTest::newRow("1,024 bytes: an empty last block") << qint64(1024) << QList<int>{50, 100, 100};
    QTest::newRow("one byte") << qint64(1) << QList<int>{100};
    QTest::newRow("200 KB") << qint64(200 * 1024 + 3) << QList<int>();
  }
  void toTftpdHpa() {
    QFETCH(qint64, size);
    QFETCH(QList<int>, percents);
    TransferTest::TftpServer server;
    QVERIFY2(server.Start(), qPrintable(server.Output()));
    const QString file = mDir.filePath(QStringLiteral("node.bin"));
    const QByteArray content = TransferTest::Pattern(size);
    QVERIFY(TransferTest::WriteFile(file, content));
    TFTPWriteClient client;
    Recorder recorder(client);
    QVERIFY2(client.Start(file, QHostAddress::LocalHost, server.port(), "firmware.bin"),
             qPrintable(client.errorText()));
    QVERIFY(client.localPort() != 0);
    QVERIFY(recorder.WaitForEnd());
    QCOMPARE(recorder.end, QStringLiteral("finished"));
    if (!percents.isEmpty()) QCOMPARE(recorder.percents, percents);
    QCOMPARE(recorder.percents.size(), size / 512 + 1);
    QCOMPARE(recorder.percents.last(), 100);
    QVERIFY(recorder.events.isEmpty());
    QVERIFY(!client.isRunning());
    QCOMPARE(server.Received(QStringLiteral("firmware.bin")), content);
  }

  // Lost and repeated packets: a lost block or acknowledgement is sent again after the time-out;
  // an echoed acknowledgement asks for nothing; the file still arrives exactly.
  void faultyNetwork_data() {
    QTest::addColumn<QStringList>("faults");
    QTest::addColumn<QStringList>("events");
    // The client timed out on a silent node before: its count of resends starts afresh.
    QTest::addColumn<bool>("reused");
    QTest::newRow("lost acknowledgement") << QStringList{"drop-ack=2"} << QStringList{"resent 2/1"} << false;
    QTest::newRow("lost block") << QStringList{"drop-data=3"} << QStringList{"resent 3/1"} << false;
    QTest::newRow("lost write request answer") << QStringList{"drop-ack=0"} << QStringList{"resent 0/1"} << false;
    QTest::newRow("lost write request answer, client reused after a time-out")
        << QStringList{"drop-ack=0"} << QStringList{"resent 0/1"} << true;
    QTest::newRow("every acknowledgement twice") << QStringList{"duplicate"} << QStringList() << false;
    QTest::newRow("stray and short datagrams") << QStringList{"stray"} << QStringList() << false;
    QTest::newRow("acknowledgement of another block")
        << QStringList{"wrong-ack=2"} << QStringList{"ack 7 instead of 2", "resent 2/1"} << false;
  }
  void faultyNetwork() {
    QFETCH(QStringList, faults);
    QFETCH(QStringList, events);
    QFETCH(bool, reused);
    TransferTest::TftpPeer peer;
    QVERIFY(peer.Start(faults));
    const QString file = mDir.filePath(QStringLiteral("faulty.bin"));
    const QByteArray content = TransferTest::Pattern(5 * 512 + 100);
    QVERIFY(TransferTest::WriteFile(file, content));
    TFTPWriteClient client;
    if (reused) {
      TransferTest::TftpPeer silent;
      QVERIFY(silent.Start({QStringLiteral("silent")}));
      client.setTimeout(100);
      Recorder first(client);
      QVERIFY(client.Start(file, QHostAddress::LocalHost, quint16(silent.port()), "firmware.bin"));
      QVERIFY(first.WaitForEnd(5000));
      QCOMPARE(first.end, QStringLiteral("timed out"));
      client.disconnect();
    }
    // Long enough that a slow peer is not taken for a lost packet, short enough for the lost ones.
    client.setTimeout(700);
    Recorder recorder(client);
    QVERIFY(client.Start(file, QHostAddress::LocalHost, quint16(peer.port()), "firmware.bin"));
    QVERIFY(recorder.WaitForEnd());
    QCOMPARE(recorder.end, QStringLiteral("finished"));
    QCOMPARE(recorder.events, events);
    QVERIFY(!peer.WaitFor(QStringLiteral("RECEIVED firmware.bin 2660")).isEmpty());
    QCOMPARE(peer.Received(QStringLiteral("firmware.bin")), content);
    if (faults.contains(QStringLiteral("stray")))
      QVERIFY2(peer.Lines().contains(QStringLiteral("REFUSED 5")), qPrintable(peer.Lines().join(u'\n')));
    // Every block went out once, and only the lost one twice.
    const QStringList data = peer.Lines().filter(QStringLiteral("DATA "));
    QCOMPARE(data.size(),
             6 + int(events.contains(QStringLiteral("resent 2/1")) || events.contains(QStringLiteral("resent 3/1"))));
  }

  void nodeRefuses() {
    TransferTest::TftpPeer peer;
    QVERIFY(peer.Start({QStringLiteral("error=2")}));
    const QString file = mDir.filePath(QStringLiteral("refused.bin"));
    QVERIFY(TransferTest::WriteFile(file, TransferTest::Pattern(2000)));
    TFTPWriteClient client;
    Recorder recorder(client);
    QVERIFY(client.Start(file, QHostAddress::LocalHost, quint16(peer.port()), "firmware.bin"));
    QVERIFY(recorder.WaitForEnd());
    QCOMPARE(recorder.end, QStringLiteral("error 2 Access violation"));
    QVERIFY(!client.isRunning());
  }

  // A node that never answers: the write request goes out again a few times, then the transfer
  // fails; nothing waits for ever.
  void silentNode() {
    TransferTest::TftpPeer peer;
    QVERIFY(peer.Start({QStringLiteral("silent")}));
    const QString file = mDir.filePath(QStringLiteral("silent.bin"));
    QVERIFY(TransferTest::WriteFile(file, "firmware"));
    TFTPWriteClient client;
    client.setTimeout(100);
    Recorder recorder(client);
    QVERIFY(client.Start(file, QHostAddress::LocalHost, quint16(peer.port()), "firmware.bin"));
    QVERIFY(recorder.WaitForEnd(5000));
    QCOMPARE(recorder.end, QStringLiteral("timed out"));
    QCOMPARE(recorder.events, QStringList({"resent 0/1", "resent 0/2", "resent 0/3", "resent 0/4"}));
    QStringList told;
    QVERIFY(peer.LinesSoFar(told));
    QCOMPARE(told.filter(QStringLiteral("WRQ firmware.bin octet")).size(), 1 + TFTPWriteClient::kResends);
    QVERIFY(!client.isRunning());
  }

  // Files the block numbers cannot carry, and empty ones, are refused before anything is sent.
  void refusedFiles_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("sent");
    QTest::newRow("empty") << qint64(0) << false;
    QTest::newRow("65,536 blocks") << qint64(65535) * 512 << false;
    QTest::newRow("far too large") << qint64(40) * 1024 * 1024 << false;
  }
  void refusedFiles() {
    QFETCH(qint64, size);
    QFETCH(bool, sent);
    TransferTest::TftpPeer peer;
    QVERIFY(peer.Start());
    const QString file = mDir.filePath(QStringLiteral("sized.bin"));
    QFile sized(file);
    QVERIFY(sized.open(QIODevice::WriteOnly) && sized.resize(size));
    sized.close();
    TFTPWriteClient client;
    QCOMPARE(client.Start(file, QHostAddress::LocalHost, quint16(peer.port()), "firmware.bin"), sent);
    QVERIFY(!client.errorText().isEmpty());
    QVERIFY(!client.isRunning());
    QStringList before;
    QVERIFY(peer.LinesSoFar(before));
    QVERIFY2(before.isEmpty(), qPrintable(before.join(u'\n')));
    QVERIFY(!client.Start(mDir.filePath(QStringLiteral("missing.bin")), QHostAddress::LocalHost, quint16(peer.port()),
                          "firmware.bin"));
  }

  // A file that shrinks while it is sent ends the transfer instead of sending a short block that
  // the node would take for the end of its firmware.
  void fileShrinks() {
    TransferTest::TftpPeer peer;
    QVERIFY(peer.Start({QStringLiteral("drop-ack=1")}));
    const QString file = mDir.filePath(QStringLiteral("shrinking.bin"));
    QVERIFY(TransferTest::WriteFile(file, TransferTest::Pattern(3000)));
    TFTPWriteClient client;
    client.setTimeout(300);
    Recorder recorder(client);
    QVERIFY(client.Start(file, QHostAddress::LocalHost, quint16(peer.port()), "firmware.bin"));
    QVERIFY(EventLoopWait::Until([&] { return recorder.lastBlock == 1; }, 5000));
    QVERIFY(QFile::resize(file, 600));
    QVERIFY(recorder.WaitForEnd());
    QVERIFY2(recorder.end.contains(QStringLiteral("could not be read to its end")), qPrintable(recorder.end));
    QStringList told;
    QVERIFY(peer.LinesSoFar(told));
    QVERIFY2(told.filter(QStringLiteral("DATA 2 ")).isEmpty() && told.filter(QStringLiteral("RECEIVED")).isEmpty(),
             qPrintable(told.join(u'\n')));
  }

 private:
  QTemporaryDir mDir;
};
VS_TEST(TFTPWriteClientTest)

#include "TFTPWriteClient_test.moc"
