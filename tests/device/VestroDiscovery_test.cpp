#include <QTest>

#include "ControllerPeer.h"
#include "TestRegistry.h"

namespace {
// A whole controller reply: the given fields over a base of 21 plausible ones.
QStringList Reply(const QHash<int, QString>& fields, int count = 21) {
  QStringList reply = {
      "S123",         "10.0.0.5", "4.0.0", "Stage",    "255.255.255.0", "10.0.0.1", "0",     "100",   "",  "12:00", "N",
      "shows/a.show", "2",        "2",     "10.1.0.5", "255.255.0.0",   "1",        "AA:BB", "CC:DD", "3", "17"};
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) reply[it.key()] = it.value();
  return reply.mid(0, count);
}

EditorWindow* Window(int index) {
  static char windows[4];
  return reinterpret_cast<EditorWindow*>(&windows[index]);
}
}  // namespace

class VestroDiscoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void controllerFields() {
    Vestro vestro;
    QVERIFY(vestro.UpdateFromPingString(Reply({}), QStringLiteral("key"), 1));
    QVERIFY(!vestro.hasPassword);
    QCOMPARE(vestro.activeShowPath(), QStringLiteral("shows/a.show"));
    QCOMPARE(vestro.phyCount, qint64(2));
    QCOMPARE(vestro.interfaceCount, qint64(2));
    QCOMPARE(vestro.ipAddressB, QStringLiteral("10.1.0.5"));
    QCOMPARE(vestro.subnetMaskB, QStringLiteral("255.255.0.0"));
    QVERIFY(vestro.dhcpB);
    QCOMPARE(vestro.macAddressA, QStringLiteral("AA:BB"));
    QCOMPARE(vestro.macAddressB, QStringLiteral("CC:DD"));
    QCOMPARE(vestro.netOptions, quint8(3));
    QCOMPARE(vestro.formatFlags, quint8(17));
    QCOMPARE(vestro.ipAddress(), QStringLiteral("10.0.0.5"));
    // The same reply again changes nothing.
    QVERIFY(!vestro.UpdateFromPingString(Reply({}), QStringLiteral("key"), 1));
  }

  void fieldValues_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("password y") << 10 << "y"
                                << "true";
    QTest::newRow("password Y") << 10 << "Y"
                                << "true";
    QTest::newRow("password N") << 10 << "N"
                                << "false";
    QTest::newRow("net options 300") << 19 << "300"
                                     << "44";
    QTest::newRow("format flags 256") << 20 << "256"
                                      << "0";
  }

  void fieldValues() {
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Vestro vestro;
    vestro.UpdateFromPingString(Reply({{field, value}}), QStringLiteral("k"), 1);
    const QString got = field == 10   ? QVariant(vestro.hasPassword).toString()
                        : field == 19 ? QString::number(vestro.netOptions)
                                      : QString::number(vestro.formatFlags);
    QCOMPARE(got, expected);
    // Taking the same reply again is no change, though only the low bits were kept.
    QVERIFY(!vestro.UpdateFromPingString(Reply({{field, value}}), QStringLiteral("k"), 1));
  }

  void shortReplyClearsMissingFields() {
    Vestro vestro;
    vestro.UpdateFromPingString(Reply({{10, "Y"}}), QStringLiteral("k"), 1);
    QVERIFY(vestro.hasPassword);
    QVERIFY(vestro.UpdateFromPingString(Reply({}, 10), QStringLiteral("k"), 1));
    QVERIFY(!vestro.hasPassword);
    QCOMPARE(vestro.netOptions, quint8(0));
    QCOMPARE(vestro.activeShowPath(), QString());
  }

  void addressByInterface_data() {
    QTest::addColumn<qint64>("interfaceNumber");
    QTest::addColumn<QString>("address");
    QTest::newRow("interface B") << qint64(2) << "10.1.0.5";
    QTest::newRow("interface A") << qint64(1) << "10.0.0.5";
    QTest::newRow("unknown") << qint64(0) << "10.0.0.5";
  }

  void addressByInterface() {
    QFETCH(qint64, interfaceNumber);
    QFETCH(QString, address);
    Vestro vestro;
    vestro.UpdateFromPingString(Reply({}), QStringLiteral("k"), interfaceNumber);
    QCOMPARE(vestro.ipAddress(), address);
  }

  void remoteKeepsItsAddress() {
    Vestro vestro;
    vestro.isRemote = true;
    vestro.setIPAddress(QStringLiteral("example.invalid:8080"));
    vestro.UpdateFromPingString(Reply({}), QStringLiteral("k"), 2);
    QCOMPARE(vestro.ipAddress(), QStringLiteral("example.invalid:8080"));
  }

  void repeatedReplyKeepsTheChannel() {
    ControllerPeer peer;
    QVERIFY(peer.Start());
    Vestro vestro;
    const QHash<int, QString> fields = {{1, peer.Address()}, {2, "5.2.4"}};
    vestro.UpdateFromPingString(Reply(fields), QStringLiteral("k"), 1);
    QVERIFY(peer.WaitFor(QStringLiteral("OPEN")));
    QVERIFY(!vestro.UpdateFromPingString(Reply(fields), QStringLiteral("k"), 1));
    QStringList toldSoFar;
    QVERIFY(LiveToldSoFar(vestro, peer, toldSoFar));
    QVERIFY(!toldSoFar.contains(QStringLiteral("CLOSED")));
    QVERIFY(vestro.hasWebSocket());
  }

  void onlineState_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<qint64>("state");
    QTest::newRow("old firmware") << "4.9.9" << false << qint64(3);
    QTest::newRow("no firmware") << "" << false << qint64(3);
    QTest::newRow("no channel") << "5.0.0d1" << false << qint64(2);
    QTest::newRow("connected") << "5.0.0d1" << true << qint64(1);
  }

  void onlineState() {
    QFETCH(QString, firmware);
    QFETCH(bool, connected);
    QFETCH(qint64, state);
    ControllerPeer peer;
    QVERIFY(peer.Start());
    Vestro vestro;
    vestro.stateUnknown = false;
    vestro.refreshTimeout = 3;
    vestro.model = 100;
    vestro.firmware = firmware;
    if (connected) {
      vestro.setIPAddress(peer.Address());
      QVERIFY(peer.WaitFor(QStringLiteral("SUBL")));
      QVERIFY(peer.Command(QStringLiteral("push STAT 1 0")));
      QTRY_VERIFY(vestro.isWebSocketConnected());
    }
    QCOMPARE(vestro.UpdateOnlineState(), state);
    QCOMPARE(vestro.onlineState, state);
  }

  void baseStatesComeFirst() {
    Vestro vestro;
    vestro.firmware = QStringLiteral("5.2.4");
    QCOMPARE(vestro.UpdateOnlineState(), qint64(7));
    vestro.stateUnknown = false;
    vestro.refreshTimeout = 0;
    QCOMPARE(vestro.UpdateOnlineState(), qint64(5));
  }

  void activeShowMarksItsWindows() {
    ScopedHooks hooks;
    int refreshed = 0;
    QHash<EditorWindow*, QString> paths = {{Window(0), "shows/A.show"}, {Window(1), "shows/B.show"}};
    QHash<EditorWindow*, bool> active;
    Vestro::Hooks().refreshDeviceList = [&] { ++refreshed; };
    Vestro::Hooks().editorWindowShowPath = [&](EditorWindow* w) { return paths.value(w); };
    Vestro::Hooks().setEditorWindowActive = [&](EditorWindow* w, bool a) { active[w] = a; };
    Vestro vestro;
    vestro.editorWindows = {Window(0), Window(1)};
    vestro.setActiveShowPath(QStringLiteral("shows/b.show"));
    QCOMPARE(refreshed, 1);
    QCOMPARE(active.value(Window(0), true), false);
    QCOMPARE(active.value(Window(1), false), true);
    active.clear();
    vestro.setActiveShowPath(QStringLiteral("SHOWS/B.SHOW"));
    QCOMPARE(refreshed, 1);
    QVERIFY(active.isEmpty());
    QCOMPARE(vestro.activeShowPath(), QStringLiteral("shows/b.show"));
    vestro.editorWindows.clear();
  }
};
VS_TEST(VestroDiscoveryTest)

#include "VestroDiscovery_test.moc"
