#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>

#include "ControllerPeer.h"
#include "DebugExtensions.h"
#include "EventLoopWait.h"
#include "NumberNotations.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "transport/VSHTTPListener.h"

namespace {
constexpr quint32 IP(quint8 a, quint8 b, quint8 c, quint8 d) {
  return quint32(a) << 24 | quint32(b) << 16 | quint32(c) << 8 | d;
}

// Runs the request named in the test table with user data 7.
bool StartSettingsRequest(Vestro& vestro, const QString& which, VSHTTPListener* listener) {
  const qint64 data = 7;
  if (which == "volume") return vestro.RequestSetAudioVolume(-3, listener, data);
  if (which == "keep-alive") return vestro.RequestSetKeepAlive(30, listener, data);
  if (which == "backlight") return vestro.RequestSetLCDBacklight(255, listener, data);
  if (which == "field") return vestro.RequestSetLCDField(2, 5, listener, data);
  if (which == "net") {
    return vestro.RequestSetNet(QStringLiteral("Stage Left"), 1, IP(192, 168, 1, 1), IP(192, 168, 1, 10),
                                IP(255, 255, 255, 0), false, IP(10, 0, 0, 5), IP(255, 0, 0, 0), true, 3, listener,
                                data);
  }
  if (which == "net, name with &") {
    return vestro.RequestSetNet(QStringLiteral("Rig&Co"), 2, 0, 0, 0, true, 0xFFFFFFFF, 0, false, 255, listener, data);
  }
  if (which == "password") return vestro.RequestSetPassword("secret", QString(), listener, data);
  if (which == "password, base64 signs") return vestro.RequestSetPassword("?>?", "~~~~", listener, data);
  if (which == "password, long") return vestro.RequestSetPassword(QString(60, u'a'), "b", listener, data);
  if (which == "sdcard") return vestro.RequestSetSDCard(2, listener, data);
  if (which == "station 0, button 0") {
    return vestro.RequestSetStationColor(0, 0, "on", Color{0x12, 0xAB, 0x00, 0}, listener, data);
  }
  if (which == "button only") {
    return vestro.RequestSetStationColor(-1, 3, "on", Color{0x12, 0xAB, 0x00, 0}, listener, data);
  }
  if (which == "defaults, alpha") {
    return vestro.RequestSetStationColor(-1, -1, "locked", Color{1, 2, 3, 0x80}, listener, data);
  }
  if (which == "station and button") {
    return vestro.RequestSetStationColor(4, 1, "user1", Color{0xFF, 0xFF, 0xFF, 0}, listener, data);
  }
  if (which == "time") return vestro.RequestSetTimeManual(2025, 3, 7, 8, 5, 9, "Europe/Berlin", 1, listener, data);
  if (which == "ntp") {
    return vestro.RequestSetTimeNTP("pool.ntp.org, time.example.com", "UTC+1", 255, listener, data);
  }
  if (which == "variables") return vestro.RequestSetVariableScope("a b,c&d", "x,y", listener, data);
  if (which == "no variables") return vestro.RequestSetVariableScope(QString(), QString(), listener, data);
  return false;
}
}  // namespace

class VestroSettingsTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }
  void init() { mPeer.Clear(); }

  void requests_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<qint64>("type");
    const auto row = [](const char* which, const char* query, qint64 type) {
      QTest::newRow(which) << QString::fromLatin1(query) << type;
    };
    row("volume", "dst=audio&volume=-3", 21);
    row("keep-alive", "dst=keep-alive&time=30", 16);
    row("backlight", "dst=lcd&backlight=255", 22);
    row("field", "dst=lcd&field=2&id=5", 23);
    row("net",
        "dst=net&name=Stage+Left&interfaces=1&gateway=192.168.1.1&ipA=192.168.1.10&subA=255.255.255.0&dhcpA=0"
        "&ipB=10.0.0.5&subB=255.0.0.0&dhcpB=1&netOpt=3",
        26);
    row("net, name with &",
        "dst=net&name=Rig%26Co&interfaces=2&gateway=0.0.0.0&ipA=0.0.0.0&subA=0.0.0.0&dhcpA=1"
        "&ipB=255.255.255.255&subB=0.0.0.0&dhcpB=0&netOpt=255",
        26);
    row("password", "dst=passwd&old=c2VjcmV0&new=", 30);
    row("password, base64 signs", "dst=passwd&old=Pz4%2F&new=fn5%2Bfg%3D%3D", 30);
    // 60 bytes give 80 Base64 characters, sent as one unbroken value.
    row("password, long",
        "dst=passwd&old=YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"
        "YWFh&new=Yg%3D%3D",
        30);
    row("sdcard", "dst=sdcard&mode=2", 29);
    row("station 0, button 0", "dst=stcol&station=0&on=12AB00", 20);
    row("button only", "dst=stcol&button=3&on=12AB00", 20);
    row("defaults, alpha", "dst=stcol&locked=01020380", 20);
    row("station and button", "dst=stcol&station=4&button=1&user1=FFFFFF", 20);
    row("time", "dst=time&year=2025&month=3&day=7&hour=8&minute=5&second=9&timezone=Europe%2FBerlin&format=1", 25);
    row("ntp", "dst=time&ntpList=pool.ntp.org%2C+time.example.com&timezone=UTC%2B1&format=255", 25);
    row("variables", "dst=var&volatile=a%20b%2Cc%26d&nonvolatile=x%2Cy", 27);
    row("no variables", "dst=var&volatile=&nonvolatile=", 27);
  }

  void requests() {
    QFETCH(QString, query);
    QFETCH(qint64, type);
    const QString which = QString::fromLatin1(QTest::currentDataTag());
    Vestro vestro;
    vestro.model = 100;
    vestro.firmware = QStringLiteral("4.0.0");  // no live channel
    vestro.firmwareNumeric = StringConversions::VersionStringToNumber(vestro.firmware);
    vestro.setIPAddress(mPeer.Address());
    RecordingListener listener;
    QVERIFY(StartSettingsRequest(vestro, which, &listener));
    QVERIFY2(mPeer.WaitFor(QStringLiteral("SET ") + query), qPrintable(mPeer.Pending().join('\n')));
    QTRY_COMPARE(listener.calls.size(), 1);
    QCOMPARE(listener.calls[0].text, "SET " + query.toLatin1());
    QCOMPARE(listener.calls[0].requestType, type);
    QCOMPARE(listener.calls[0].userData, QVariant(qint64(7)));
    QCOMPARE(listener.calls[0].errorCode, qint64(0));

    // Without a listener the request still goes out.
    QVERIFY(StartSettingsRequest(vestro, which, nullptr));
    QVERIFY(mPeer.WaitFor(QStringLiteral("SET ") + query));

    // Unreachable: the listener hears 110 before the return; without one nothing is called.
    Vestro far;
    far.setIPAddress(QStringLiteral("198.51.100.7"));
    RecordingListener farListener;
    QVERIFY(!StartSettingsRequest(far, which, &farListener));
    QCOMPARE(farListener.calls.size(), 1);
    QCOMPARE(farListener.calls[0].requestType, type);
    QCOMPARE(farListener.calls[0].userData, QVariant(qint64(7)));
    QCOMPARE(farListener.calls[0].errorCode, ListenerErrors::kNoAnswer);
    QVERIFY(farListener.calls[0].text.isEmpty());
    QVERIFY(!StartSettingsRequest(far, which, nullptr));

    // No address: nothing.
    Vestro offline;
    RecordingListener offlineListener;
    QVERIFY(!StartSettingsRequest(offline, which, &offlineListener));
    QVERIFY(offlineListener.calls.isEmpty());
  }

  // A busy pool logs every connection's URL; the passwords in a password change must not show.
  void passwordsStayOutOfTheLog() {
    QTcpServer silent;  // takes connections and never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
      while (QTcpSocket* socket = silent.nextPendingConnection()) held << socket;
    });
    Vestro vestro;
    vestro.model = 100;
    vestro.firmware = QStringLiteral("4.0.0");
    vestro.firmwareNumeric = StringConversions::VersionStringToNumber(vestro.firmware);
    vestro.setIPAddress(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    ScopedLog log;
    RecordingListener listener;
    for (int i = 0; i < Vestro::kPoolSize; ++i)
      QVERIFY(vestro.RequestSetPassword("hunter2", "swordfish", &listener, i));
    QVERIFY(!vestro.RequestSetPassword("hunter2", "swordfish", &listener, 99));
    QVERIFY(log.lines.contains(QStringLiteral("No HTTP Sockets Available")));
    QVERIFY(log.lines.size() > 2);  // the pool's connections were listed
    const QString oldText = QString::fromLatin1(QByteArray("hunter2").toBase64());
    const QString newText = QString::fromLatin1(QByteArray("swordfish").toBase64());
    for (const QString& line : log.lines) {
      QVERIFY2(!line.contains(oldText) && !line.contains(newText) && !line.contains(QStringLiteral("old=")),
               qPrintable(line));
    }
    QVERIFY(listener.calls.isEmpty());
    QVERIFY(EventLoopWait::Until([&] { return held.size() == Vestro::kPoolSize; }, 10000));
    vestro.DequeueRequestsForListener(&listener);
    // The peer sees every dequeued connection end: nothing of theirs can answer after that.
    QVERIFY(EventLoopWait::Until(
        [&] {
          return std::ranges::all_of(held, [](QTcpSocket* s) { return s->state() == QAbstractSocket::UnconnectedState; });
        },
        10000));
    QVERIFY(EventLoopWait::Turn());
    QVERIFY(listener.calls.isEmpty());
    qDeleteAll(held);
  }
};
VS_TEST(VestroSettingsTest)

#include "VestroSettings_test.moc"
