#include <QTest>
#include <limits>

#include "DebugExtensions.h"
#include "RecordingWindows.h"
#include "TestRegistry.h"
#include "catalogue/Device.h"
#include "catalogue/Touchscreen.h"

namespace {
// A controller reply in the order of its fields.
QStringList ControllerFields() {
  return {QStringLiteral("SN123"),
          QStringLiteral("10.0.0.9"),
          QStringLiteral("5.2.1b3"),
          QStringLiteral("Stage"),
          QStringLiteral("255.255.255.0"),
          QStringLiteral("10.0.0.1"),
          QStringLiteral("1"),
          QStringLiteral("8256"),
          QStringLiteral("x"),
          QStringLiteral("12:00"),
          QStringLiteral("Y"),
          QStringLiteral("/shows/a")};
}

}  // namespace

class DeviceTest : public QObject {
  Q_OBJECT
 private slots:
  void dottedIPv4_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QStringLiteral("10.0.0.5") << true;
    QTest::newRow("limits") << QStringLiteral("255.255.255.0") << true;
    QTest::newRow("too large") << QStringLiteral("10.0.0.256") << false;
    QTest::newRow("three parts") << QStringLiteral("10.0.5") << false;
    QTest::newRow("five parts") << QStringLiteral("10.0.0.5.1") << false;
    QTest::newRow("empty part") << QStringLiteral("10..0.5") << false;
    QTest::newRow("path") << QStringLiteral("10.0.0.5/evil") << false;
    QTest::newRow("host") << QStringLiteral("evil.example.com") << false;
    QTest::newRow("port") << QStringLiteral("10.0.0.5:81") << false;
    QTest::newRow("sign") << QStringLiteral("+1.0.0.5") << false;
    QTest::newRow("spaces") << QStringLiteral(" 10.0.0.5") << false;
    QTest::newRow("long digits") << QStringLiteral("0010.0.0.5") << false;
    QTest::newRow("arabic digits") << QString::fromUtf8("\xd9\xa1.0.0.5") << false;
    QTest::newRow("empty") << QString() << false;
  }

  void dottedIPv4() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(Device::IsDottedIPv4(text), valid);
  }

  void replyFillsCommonFields() {
    Device device;
    QVERIFY(device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 1));
    QCOMPARE(device.serialNumber, QStringLiteral("SN123"));
    QCOMPARE(device.ipAddressA, QStringLiteral("10.0.0.9"));
    QCOMPARE(device.firmware, QStringLiteral("5.2.1b3"));
    QCOMPARE(device.firmwareNumeric, quint64(5020120003));
    QCOMPARE(device.deviceName, QStringLiteral("Stage"));
    QCOMPARE(device.subnetMaskA, QStringLiteral("255.255.255.0"));
    QCOMPARE(device.gateway, QStringLiteral("10.0.0.1"));
    QVERIFY(device.dhcpA);
    QCOMPARE(device.model, qint64(8256));
    QCOMPARE(device.time, QStringLiteral("12:00"));
    QCOMPARE(device.pingInterface, qint64(1));
    QCOMPARE(device.macAddress, QStringLiteral("00:11"));
    // The base class leaves the address to the subclasses and the controller fields alone.
    QVERIFY(device.ipAddress().isEmpty());
    QVERIFY(!device.hasPassword);
  }

  void identicalReplyIsNoChange() {
    Device device;
    QVERIFY(device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 0));
    QVERIFY(!device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 0));
  }

  void letterCaseAloneIsNoChange() {
    Device device;
    device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 0);
    QStringList fields = ControllerFields();
    fields[0] = QStringLiteral("sn123");
    QVERIFY(!device.UpdateFromPingString(fields, QStringLiteral("00:11"), 0));
    QCOMPARE(device.serialNumber, QStringLiteral("sn123"));
  }

  void changedInterfaceIsAChange() {
    Device device;
    device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 1);
    QVERIFY(device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 2));
    QCOMPARE(device.pingInterface, qint64(2));
  }

  void changedKeyIsAChange() {
    Device device;
    device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 0);
    QVERIFY(device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:22"), 0));
    QCOMPARE(device.macAddress, QStringLiteral("00:22"));
  }

  void shortReplyClearsAbsentFields() {
    Device device;
    device.UpdateFromPingString(ControllerFields(), QStringLiteral("00:11"), 0);
    QVERIFY(device.UpdateFromPingString(ControllerFields().mid(0, 8), QStringLiteral("00:11"), 0));
    QVERIFY(device.time.isEmpty());
    QCOMPARE(device.model, qint64(8256));
    QVERIFY(device.UpdateFromPingString({}, QStringLiteral("00:11"), 0));
    QVERIFY(device.serialNumber.isEmpty());
    QCOMPARE(device.model, qint64(0));
    QVERIFY(!device.dhcpA);
  }

  void dhcpField_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("dhcp");
    const QStringList base = ControllerFields();
    auto with = [&](const QString& value) {
      QStringList f = base;
      f[6] = value;
      return f;
    };
    QTest::newRow("1") << with(QStringLiteral("1")) << true;
    QTest::newRow("0") << with(QStringLiteral("0")) << false;
    QTest::newRow("empty") << with(QString()) << false;
    QTest::newRow("yes") << with(QStringLiteral("yes")) << false;
    QTest::newRow("11") << with(QStringLiteral("11")) << false;
    QTest::newRow("absent") << base.mid(0, 6) << false;
  }

  void dhcpField() {
    QFETCH(QStringList, fields);
    QFETCH(bool, dhcp);
    Device device;
    device.dhcpA = !dhcp;
    QVERIFY(device.UpdateFromPingString(fields, QString(), 0));
    QCOMPARE(device.dhcpA, dhcp);
  }

  void modelField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("model");
    QTest::newRow("plain") << QStringLiteral("8256") << qint64(8256);
    QTest::newRow("fraction") << QStringLiteral("8256.9") << qint64(8256);
    QTest::newRow("negative fraction") << QStringLiteral("-3.7") << qint64(-3);
    QTest::newRow("trailing text") << QStringLiteral("160abc") << qint64(160);
    QTest::newRow("no number") << QStringLiteral("abc") << qint64(0);
    QTest::newRow("empty") << QString() << qint64(0);
    // Held at the 64-bit limit, the number discovery recognises the reply by.
    QTest::newRow("huge") << QStringLiteral("99999999999999999999999999") << std::numeric_limits<qint64>::max();
  }

  void modelField() {
    QFETCH(QString, text);
    QFETCH(qint64, model);
    QStringList fields = ControllerFields();
    fields[7] = text;
    Device device;
    device.UpdateFromPingString(fields, QString(), 0);
    QCOMPARE(device.model, model);
  }

  void onlineState_data() {
    QTest::addColumn<bool>("stateUnknown");
    QTest::addColumn<bool>("pingDisabled");
    QTest::addColumn<qint64>("refreshTimeout");
    QTest::addColumn<qint64>("state");
    QTest::newRow("unknown wins") << true << true << qint64(3) << qint64(7);
    QTest::newRow("disabled") << false << true << qint64(3) << qint64(4);
    QTest::newRow("answering") << false << false << qint64(1) << qint64(1);
    QTest::newRow("silent") << false << false << qint64(0) << qint64(5);
    QTest::newRow("below zero") << false << false << qint64(-1) << qint64(5);
  }

  void onlineState() {
    QFETCH(bool, stateUnknown);
    QFETCH(bool, pingDisabled);
    QFETCH(qint64, refreshTimeout);
    QFETCH(qint64, state);
    Device device;
    device.stateUnknown = stateUnknown;
    device.pingDisabled = pingDisabled;
    device.refreshTimeout = refreshTimeout;
    QCOMPARE(device.UpdateOnlineState(), state);
    QCOMPARE(device.onlineState, state);
  }

  void newDeviceStateIsUnknown() {
    Device device;
    QCOMPARE(device.UpdateOnlineState(), qint64(Device::kStateUnknown));
  }

  void emptyAddressIsIgnored() {
    Device device;
    device.setIPAddress(QStringLiteral("10.0.0.3"));
    device.setIPAddress(QString());
    QCOMPARE(device.ipAddress(), QStringLiteral("10.0.0.3"));
  }

  void touchscreenReply() {
    Touchscreen station;
    QStringList fields = ControllerFields().mid(0, 10);
    fields << QStringLiteral("AA:BB") << QStringLiteral("10.0.0.5") << QStringLiteral("3");
    QVERIFY(station.UpdateFromPingString(fields, QStringLiteral("AA:BB"), 0));
    QCOMPARE(station.macAddressA, QStringLiteral("AA:BB"));
    QCOMPARE(station.targetIP, QStringLiteral("10.0.0.5"));
    QCOMPARE(station.stationID, qint64(3));
    QCOMPARE(station.ipAddress(), QStringLiteral("10.0.0.9"));
    QVERIFY(!station.UpdateFromPingString(fields, QStringLiteral("AA:BB"), 0));
    // A station field alone is a change.
    fields[12] = QStringLiteral("4");
    QVERIFY(station.UpdateFromPingString(fields, QStringLiteral("AA:BB"), 0));
  }

  void touchscreenKeepsAddressWhenReplyHasNone() {
    Touchscreen station;
    QStringList fields = ControllerFields();
    station.UpdateFromPingString(fields, QString(), 0);
    fields[1].clear();
    QVERIFY(station.UpdateFromPingString(fields, QString(), 0));  // ipAddressA was cleared
    QCOMPARE(station.ipAddress(), QStringLiteral("10.0.0.9"));
    QVERIFY(!station.UpdateFromPingString(fields, QString(), 0));
  }

  void touchscreenMenu() {
    Touchscreen station;
    station.onlineState = 1;
    QVERIFY(station.MenuEnableUpdateFirmware());
    station.onlineState = 5;
    QVERIFY(!station.MenuEnableUpdateFirmware());
    QVERIFY(!station.MenuEnableTimeSettings());
  }

  void touchscreenOpensItsPage() {
    RecordingWindows presenter;
    Touchscreen station;
    station.targetIP = QStringLiteral("10.0.0.5");
    station.stationID = 3;
    station.OpenEditorWindow();
    QCOMPARE(presenter.urls, QList<QUrl>{QUrl(QStringLiteral("http://10.0.0.5/station/3"))});
  }

  void touchscreenRefusesForeignAddress_data() {
    QTest::addColumn<QString>("targetIP");
    QTest::newRow("host name") << QStringLiteral("evil.example.com");
    QTest::newRow("path") << QStringLiteral("10.0.0.5/x?");
    QTest::newRow("scheme") << QStringLiteral("javascript:alert(1)//");
    QTest::newRow("empty") << QString();
    // Dotted, but a web address takes no leading zero: no page rather than an invalid address.
    QTest::newRow("leading zero") << QStringLiteral("05.0.0.5");
  }

  void touchscreenRefusesForeignAddress() {
    QFETCH(QString, targetIP);
    RecordingWindows presenter;
    QStringList lines;
    const auto previous = DebugExtensions::SetLogSink([&](const QString& line) { lines << line; });
    Touchscreen station;
    station.deviceName = QStringLiteral("Lobby");
    station.targetIP = targetIP;
    station.OpenEditorWindow();
    DebugExtensions::SetLogSink(previous);
    QVERIFY(presenter.urls.isEmpty());
    QCOMPARE(lines.size(), 1);
    // Open Show did something the user can see: it said why nothing opens.
    QCOMPARE(presenter.calls,
             QStringList{QStringLiteral("told:Lobby|The page of this touchscreen station can not be opened.")});
  }

  void touchscreenNetworkSettings() {
    RecordingWindows presenter;
    Touchscreen station;
    station.OpenNetworkSettingsWindow();
    QCOMPARE(presenter.settingsFor, QList<Device*>{&station});
  }
};
VS_TEST(DeviceTest)

#include "Device_test.moc"
