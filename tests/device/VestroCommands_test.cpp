#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "ControllerPeer.h"
#include "DebugExtensions.h"
#include "EventLoopWait.h"
#include "live/LiveRecords.h"
#include "NumberNotations.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "transport/VSHTTPListener.h"

namespace {
// A controller on the peer whose live channel stays shut (its firmware predates it), so that
// only HTTP goes to the peer.
void AimAt(Vestro& vestro, const QString& address) {
  vestro.model = 100;
  vestro.firmware = QStringLiteral("4.0.0");
  vestro.setIPAddress(address);
}

// Stands for an editor window; only its address is used.
EditorWindow* FakeWindow() {
  static char window;
  return reinterpret_cast<EditorWindow*>(&window);
}
}  // namespace

class VestroCommandsTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }
  void init() { mPeer.Clear(); }

  void sendTalvic_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<QString>("peerLine");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("errorCode");
    QTest::newRow("load stations") << "LOAD STATIONS" << qint64(-1) << "EXE usr=-1 cmd=LOAD STATIONS"
                                   << QByteArray("OK LOAD STATIONS") << qint64(0);
    QTest::newRow("empty line, user 0") << "" << qint64(0) << "EXE usr=0 cmd=" << QByteArray("OK ") << qint64(0);
    QTest::newRow("reserved characters") << "a+b&c=%d ~/?#" << qint64(7) << "EXE usr=7 cmd=a+b&c=%d ~/?#"
                                         << QByteArray("OK a+b&c=%d ~/?#") << qint64(0);
    QTest::newRow("empty reply still answers")
        << "EMPTY" << qint64(-1) << "EXE usr=-1 cmd=EMPTY" << QByteArray() << qint64(0);
    QTest::newRow("error status") << "FAIL" << qint64(-1) << "EXE usr=-1 cmd=FAIL" << QByteArray() << qint64(500);
  }

  void sendTalvic() {
    QFETCH(QString, text);
    QFETCH(qint64, user);
    QFETCH(QString, peerLine);
    QFETCH(QByteArray, reply);
    QFETCH(qint64, errorCode);
    Vestro vestro;
    AimAt(vestro, mPeer.Address());
    RecordingListener listener;
    QVERIFY(vestro.SendTalvic(text, &listener, QStringLiteral("mine"), user));
    QVERIFY(listener.calls.isEmpty());
    QVERIFY(mPeer.WaitFor(peerLine));
    QTRY_COMPARE(listener.calls.size(), 1);
    QCOMPARE(listener.calls[0].text, reply);
    QCOMPARE(listener.calls[0].requestType, qint64(1));
    QCOMPARE(listener.calls[0].userData, QVariant(QStringLiteral("mine")));
    QCOMPARE(listener.calls[0].errorCode, errorCode);
  }

  void sendTalvicWithoutListener() {
    Vestro vestro;
    AimAt(vestro, mPeer.Address());
    QVERIFY(vestro.SendTalvic(QStringLiteral("GO"), nullptr, QVariant(), -1));
    QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=GO")));
  }

  void noAddressSendsNothing() {
    Vestro vestro;
    RecordingListener listener;
    QVERIFY(!vestro.SendTalvic(QStringLiteral("GO"), &listener, 1, -1));
    QVERIFY(EventLoopWait::Turn());
    QVERIFY(listener.calls.isEmpty());
  }

  void unreachableAnswersAtOnce() {
    Vestro vestro;
    AimAt(vestro, QStringLiteral("198.51.100.7"));
    QVERIFY(!vestro.IsReachable());
    RecordingListener listener;
    QVERIFY(!vestro.SendTalvic(QStringLiteral("GO"), &listener, 9, -1));
    QCOMPARE(listener.calls.size(), 1);
    QCOMPARE(listener.calls[0].text, QByteArray());
    QCOMPARE(listener.calls[0].requestType, qint64(1));
    QCOMPARE(listener.calls[0].userData, QVariant(9));
    QCOMPARE(listener.calls[0].errorCode, ListenerErrors::kNoAnswer);
    QVERIFY(!vestro.SendTalvic(QStringLiteral("GO"), nullptr, 9, -1));
  }

  void ninthLineIsRefused() {
    QTcpServer silent;  // accepts and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    Vestro vestro;
    AimAt(vestro, QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    RecordingListener listener;
    for (int i = 0; i < Vestro::kPoolSize; ++i) QVERIFY(vestro.SendTalvic(QStringLiteral("GO"), &listener, i, -1));
    ScopedLog log;
    QVERIFY(!vestro.SendTalvic(QStringLiteral("GO"), &listener, 8, -1));
    QVERIFY(log.lines.contains(QStringLiteral("No HTTP Sockets Available")));
    QVERIFY(EventLoopWait::Turn());
    QVERIFY(listener.calls.isEmpty());
    vestro.DequeueRequestsForListener(&listener);
  }

  void testTalvic_data() {
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("beeps");
    QTest::newRow("running show, empty") << true << "" << true << false << 0;
    QTest::newRow("running show, line") << true << "GO 2" << true << true << 0;
    QTest::newRow("other show, empty") << false << "" << false << false << 0;
    QTest::newRow("other show, line") << false << "GO 2" << false << false << 1;
  }

  void testTalvic() {
    QFETCH(bool, window);
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(bool, sent);
    QFETCH(int, beeps);
    ScopedHooks hooks;
    int beeped = 0;
    Vestro::Hooks().beep = [&] { ++beeped; };
    Vestro vestro;
    AimAt(vestro, mPeer.Address());
    if (window) vestro.activeEditorWindow = FakeWindow();
    QCOMPARE(vestro.TestTalvic(text), result);
    QCOMPARE(beeped, beeps);
    if (sent) QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + text));
    QStringList told;
    QVERIFY(ToldSoFar(vestro, mPeer, told));
    QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
    vestro.activeEditorWindow = nullptr;
  }

  void supports_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<quint32>("feature");
    QTest::addColumn<bool>("supported");
    QTest::newRow("RLOG 5.2.4d0") << "5.2.4d0" << LiveRecords::kRLOG << false;
    QTest::newRow("RLOG 5.2.4d1") << "5.2.4d1" << LiveRecords::kRLOG << true;
    QTest::newRow("LOGR 5.2.4") << "5.2.4" << LiveRecords::kLOGR << true;
    QTest::newRow("LOGR 5.1.9") << "5.1.9" << LiveRecords::kLOGR << false;
    QTest::newRow("STAT 9.0.0") << "9.0.0" << LiveRecords::kSTAT << false;
  }

  void supports() {
    QFETCH(QString, firmware);
    QFETCH(quint32, feature);
    QFETCH(bool, supported);
    Vestro vestro;
    vestro.firmwareNumeric = StringConversions::VersionStringToNumber(firmware);
    QCOMPARE(vestro.Supports(feature), supported);
  }

  void firmwareUpload() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vestro-fw_1.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray data(70000, '\0');
    for (int i = 0; i < data.size(); ++i) data[i] = char(i % 253);
    file.write(data);
    file.close();
    Vestro vestro;
    AimAt(vestro, mPeer.Address());
    RecordingListener listener;
    vestro.UpdateFirmware(path, &listener);
    QVERIFY(mPeer.WaitFor(QStringLiteral("UPLOAD field=vsfile name=vestro-fw_1.bin size=70000")));
    QTRY_COMPARE(listener.OfType(0).size(), 1);
    const Call outcome = listener.OfType(0)[0];
    QCOMPARE(outcome.text, QByteArray("[10]Receiving\n[45]Writing flash\nDone\n"));
    QCOMPARE(outcome.errorCode, qint64(0));
    QVERIFY(!outcome.userData.isValid());
    QStringList progress;
    for (const Call& c : listener.OfType(10)) progress << QString::fromUtf8(c.text) + "@" + c.userData.toString();
    QVERIFY2(progress.contains(QStringLiteral("Writing flash@45")), qPrintable(progress.join('|')));
    QVERIFY(progress.contains(QStringLiteral("Done@-1")));
  }

  void firmwareUploadRefusedByTheController() {
    QVERIFY(mPeer.Command(QStringLiteral("upload status")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("firmware");
    file.close();
    Vestro vestro;
    AimAt(vestro, mPeer.Address());
    RecordingListener listener;
    vestro.UpdateFirmware(path, &listener);
    QTRY_COMPARE(listener.OfType(0).size(), 1);
    QVERIFY(mPeer.Command(QStringLiteral("upload ok")));
    QCOMPARE(listener.OfType(0)[0].errorCode, qint64(500));
    QCOMPARE(listener.OfType(0)[0].text, QByteArray());
  }

  void firmwareUploadThatCannotStart() {
    Vestro vestro;
    RecordingListener listener;
    // No address: nothing at all.
    vestro.UpdateFirmware(QStringLiteral("/nonexistent/fw.bin"), &listener);
    QVERIFY(listener.calls.isEmpty());

    AimAt(vestro, mPeer.Address());
    vestro.UpdateFirmware(QStringLiteral("/nonexistent/fw.bin"), &listener);
    QCOMPARE(listener.calls.size(), 1);
    QCOMPARE(listener.calls[0].requestType, qint64(0));
    QCOMPARE(listener.calls[0].errorCode, qint64(5));

    QTemporaryDir dir;
    vestro.UpdateFirmware(dir.path(), &listener);  // a folder reads as nothing
    QCOMPARE(listener.calls.size(), 2);
    QCOMPARE(listener.calls[1].errorCode, qint64(5));
  }

  void firmwareUploadWithFullPool() {
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("firmware");
    file.close();
    Vestro vestro;
    AimAt(vestro, QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    RecordingListener busy;
    for (int i = 0; i < Vestro::kPoolSize; ++i) QVERIFY(vestro.SendTalvic(QStringLiteral("GO"), &busy, i, -1));
    RecordingListener listener;
    vestro.UpdateFirmware(path, &listener);
    QCOMPARE(listener.calls.size(), 1);
    QCOMPARE(listener.calls[0].requestType, qint64(0));
    QCOMPARE(listener.calls[0].errorCode, ListenerErrors::kRequestNotAccepted);
    vestro.DequeueRequestsForListener(&busy);
  }
};
VS_TEST(VestroCommandsTest)

#include "VestroCommands_test.moc"
