#include <QTest>

#include "ControllerPeer.h"
#include "live/LiveRecords.h"
#include "NumberNotations.h"
#include "TestRegistry.h"
#include "transport/VSHTTPListener.h"

namespace {
// Runs the request named in the test table.
bool Request(Vestro& vestro, const QString& which, VSHTTPListener* listener) {
  const QVariant data = QStringLiteral("ctx");
  if (which == "bv") return vestro.RequestButtonValues(listener, 4);
  if (which == "cpu") return vestro.RequestCPUInfo(listener, 4);
  if (which == "pzi") return vestro.RequestCueStackInfo(listener, QString(), false, data);
  if (which == "csi") return vestro.RequestCueStackInfo(listener, QString::fromUtf8("A&B \xE2\x82\xAC"), true, data);
  if (which == "in") return vestro.RequestDMXInput(listener, 4);
  if (which == "fed") return vestro.RequestFadeEngineData(listener, data);
  if (which == "net") return vestro.RequestNetworkInfo(listener, 4);
  if (which == "epi") return vestro.RequestPlaybackInfo(listener, 12);
  if (which == "po") return vestro.RequestPlaybackOutput(listener, 4);
  if (which == "p") return vestro.RequestPlaybackValues(listener, 12);
  if (which == "p-1") return vestro.RequestPlaybackValues(listener, -1);
  if (which == "rs") return vestro.RequestRecordStreamInfo(listener);
  if (which == "smpte") return vestro.RequestSMPTEInfo(listener, data);
  if (which == "log") return vestro.RequestSystemLog(listener, data, QByteArrayLiteral("cursor"));
  if (which == "ti") return vestro.RequestTimeInfo(listener, data);
  if (which == "ts") return vestro.RequestTimeStatus(listener, data);
  if (which == "var") return vestro.RequestVariables(listener, data);
  if (which == "zones") return vestro.RequestZoneData(listener, data);
  return false;
}
}  // namespace

class VestroInformationTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }
  void init() { mPeer.Clear(); }

  void requests_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("query");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QVariant>("userData");
    const QVariant ctx = QStringLiteral("ctx");
    QTest::newRow("button values") << "bv"
                                   << "req=bv" << qint64(2) << QVariant(qint64(4));
    QTest::newRow("cpu") << "cpu"
                         << "req=cpu" << qint64(14) << QVariant(qint64(4));
    QTest::newRow("zone presets, no name") << "pzi"
                                           << "req=pzi" << qint64(19) << ctx;
    QTest::newRow("cue stack, name") << "csi"
                                     << "req=csi&name=A%26B%20%E2%82%AC" << qint64(19) << ctx;
    QTest::newRow("dmx input") << "in"
                               << "req=in" << qint64(6) << QVariant(qint64(4));
    QTest::newRow("fade engine") << "fed"
                                 << "req=fed" << qint64(18) << ctx;
    QTest::newRow("network") << "net"
                             << "req=net" << qint64(15) << QVariant(qint64(4));
    QTest::newRow("playback info") << "epi"
                                   << "req=epi&id=12" << qint64(3) << QVariant(qint64(12));
    QTest::newRow("playback output") << "po"
                                     << "req=po" << qint64(5) << QVariant(qint64(4));
    QTest::newRow("playback values") << "p"
                                     << "req=p12" << qint64(3) << QVariant(qint64(12));
    QTest::newRow("negative playback") << "p-1"
                                       << "req=p-1" << qint64(3) << QVariant(qint64(-1));
    QTest::newRow("record stream") << "rs"
                                   << "req=rs" << qint64(8) << QVariant(qint64(0));
    QTest::newRow("smpte") << "smpte"
                           << "req=smpte" << qint64(28) << ctx;
    QTest::newRow("log over HTTP") << "log"
                                   << "req=log" << qint64(12) << ctx;
    QTest::newRow("time info") << "ti"
                               << "req=ti" << qint64(11) << ctx;
    QTest::newRow("time status") << "ts"
                                 << "req=ts" << qint64(17) << ctx;
    QTest::newRow("variables") << "var"
                               << "req=var&id=*" << qint64(13) << ctx;
    QTest::newRow("zones") << "zones"
                           << "req=zones" << qint64(24) << ctx;
  }

  void requests() {
    QFETCH(QString, which);
    QFETCH(QString, query);
    QFETCH(qint64, type);
    QFETCH(QVariant, userData);
    Vestro vestro;
    vestro.model = 100;
    vestro.firmware = QStringLiteral("4.0.0");  // no live channel, no live log
    vestro.firmwareNumeric = StringConversions::VersionStringToNumber(vestro.firmware);
    vestro.setIPAddress(mPeer.Address());
    RecordingListener listener;
    QVERIFY(Request(vestro, which, &listener));
    QVERIFY(mPeer.WaitFor(QStringLiteral("GET ") + query));
    QTRY_COMPARE(listener.calls.size(), 1);
    QCOMPARE(listener.calls[0].requestType, type);
    QCOMPARE(listener.calls[0].userData, userData);
    QCOMPARE(listener.calls[0].errorCode, qint64(0));
    QVERIFY(!listener.calls[0].text.isEmpty());

    // Unreachable: the listener hears 110 with the same type and user data, before the return.
    Vestro far;
    far.setIPAddress(QStringLiteral("198.51.100.7"));
    RecordingListener farListener;
    QVERIFY(!Request(far, which, &farListener));
    QCOMPARE(farListener.calls.size(), 1);
    QCOMPARE(farListener.calls[0].requestType, type);
    QCOMPARE(farListener.calls[0].userData, userData);
    QCOMPARE(farListener.calls[0].errorCode, ListenerErrors::kNoAnswer);
    QVERIFY(!Request(far, which, nullptr));

    // No address: nothing.
    Vestro offline;
    RecordingListener offlineListener;
    QVERIFY(!Request(offline, which, &offlineListener));
    QVERIFY(offlineListener.calls.isEmpty());
  }

  void liveLogGoesOverTheChannel() {
    Vestro vestro;
    vestro.model = 100;
    vestro.firmware = QStringLiteral("5.2.4");
    vestro.firmwareNumeric = StringConversions::VersionStringToNumber(vestro.firmware);
    RecordingListener listener;
    vestro.setIPAddress(mPeer.Address());
    QVERIFY(mPeer.WaitFor(QStringLiteral("SUBL")));
    QVERIFY(vestro.RequestSystemLog(&listener, 1, QByteArrayLiteral("1234")));
    QVERIFY(vestro.RequestSystemLog(&listener, 1, QByteArray()));
    QVERIFY(mPeer.WaitFor(QStringLiteral("RLOG text=1234")));
    QVERIFY(mPeer.WaitFor(QStringLiteral("RLOG text=")));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(!toldSoFar.join('\n').contains(QStringLiteral("GET")));
    QVERIFY(listener.calls.isEmpty());
    vestro.CloseWebSocket();
    QVERIFY(!vestro.RequestSystemLog(&listener, 1, QByteArrayLiteral("1234")));
  }
};
VS_TEST(VestroInformationTest)

#include "VestroInformation_test.moc"
