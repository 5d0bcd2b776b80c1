// The sACN monitor: its discovery cycle and packet rate on their own, the window fed packets
// directly, and on a venue network of its own hearing OLA's daemons.
#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <algorithm>

#include "EventLoopWait.h"
#include "MulticastSocket.h"
#include "OLASource.h"
#include "SACNMonitorWindow.h"
#include "SACNTracking.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "ToolsTestSupport.h"
#include "VenueNamespace.h"
#include "base/ElidingLabel.h"
#include "base/UniverseVisualizer.h"

using SACNTracking::Discovery;

class SACNTrackingTest : public QObject {
  Q_OBJECT
 private slots:
  // Without traffic: 1-8 time out at tick 3, 9-16 at 5, 17-24 at 7, 25-32 at 9, 1-8 again at 12.
  void silentCycle() {
    QList<QPair<int, bool>> calls;
    Discovery discovery([&calls](int universe, bool join) { calls.append({universe, join}); });
    discovery.Start();
    QCOMPARE(calls.size(), 8);
    QCOMPARE(calls.first(), qMakePair(1, true));
    QCOMPARE(calls.last(), qMakePair(8, true));
    QList<int> leftAt(33, 0);
    for (int tick = 1; tick <= 12; ++tick) {
      calls.clear();
      discovery.Tick();
      for (const auto& [universe, join] : calls)
        if (!join && leftAt[universe] == 0) leftAt[universe] = tick;
      if (tick == 12) QVERIFY(calls.contains(qMakePair(1, false)));
    }
    QCOMPARE(leftAt[1], 3);
    QCOMPARE(leftAt[9], 5);
    QCOMPARE(leftAt[17], 7);
    QCOMPARE(leftAt[25], 9);
    QVERIFY(discovery.universes().isEmpty());
  }

  void found() {
    QList<QPair<int, bool>> calls;
    Discovery discovery([&calls](int universe, bool join) { calls.append({universe, join}); });
    discovery.Start();
    calls.clear();
    discovery.Found(5);
    QCOMPARE(calls, (QList<QPair<int, bool>>{{5, false}, {9, true}}));
    QCOMPARE(discovery.universes().value(5), true);
    // Not under probe: only listed.
    calls.clear();
    discovery.Found(20);
    QVERIFY(calls.isEmpty());
    QVERIFY(discovery.universes().contains(20));
    // Outside the probed range: ignored.
    discovery.Found(40);
    discovery.Found(0);
    QCOMPARE(discovery.universes().size(), 2);
    // A listed universe whose probe times out turns inactive and keeps its row.
    for (int tick = 0; tick < 12; ++tick) discovery.Tick();
    QCOMPARE(discovery.universes().value(5), false);
  }

  void startCodes() {
    std::array<bool, 256> flags{};
    QCOMPARE(SACNTracking::StartCodesString(flags), QString());
    flags[0] = flags[221] = true;
    QCOMPARE(SACNTracking::StartCodesString(flags), QStringLiteral("0, 221"));
  }

  void rate_data() {
    QTest::addColumn<double>("perSecond");
    QTest::addColumn<int>("packets");
    QTest::addColumn<int>("texts");
    QTest::addColumn<QString>("last");
    QTest::newRow("44 Hz, every 16th") << 44.0 << 1 + 32 << 2 << "44.0 Hz";
    QTest::newRow("3 Hz, every packet") << 3.0 << 1 + 5 << 5 << "3.0 Hz";
    QTest::newRow("half a hertz") << 0.5 << 1 + 2 << 2 << ".5 Hz";
  }
  void rate() {
    QFETCH(double, perSecond);
    QFETCH(int, packets);
    QFETCH(int, texts);
    QFETCH(QString, last);
    SACNTracking::PacketRate rate;
    rate.Reset();
    int seen = 0;
    QString text;
    for (int packet = 0; packet < packets; ++packet) {
      if (const auto shown = rate.Update(quint8(packet), packet * 1000000.0 / perSecond)) {
        ++seen;
        text = *shown;
      }
    }
    QCOMPARE(seen, texts);
    QCOMPARE(text, last);
  }

  // Sequence numbers wrap: 250 then 4 are ten packets.
  void sequenceWraps() {
    SACNTracking::PacketRate rate;
    rate.Reset();
    QVERIFY(!rate.Update(250, 0));
    QCOMPARE(rate.Update(4, 10 * 1000000.0).value_or(QString()), QStringLiteral("1.0 Hz"));
  }
};
VS_TEST(SACNTrackingTest)

class SACNMonitorWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void sources() {
    SACNMonitorWindow window(false);
    window.show();
    QCOMPARE(window.SourceLabel()->text(), QStringLiteral("No sACN Universe Selected"));
    QCOMPARE(window.UniverseHeading()->text(), QStringLiteral("sACN Universes"));
    // Not listening, no network is named after "Network:", and it says so.
    QCOMPARE(window.NetworkField()->fullText(), QStringLiteral("None found"));
    QVERIFY(window.NetworkField()->isVisible());
    // Busy, and saying for what, until a universe is heard; a silent probe changes nothing.
    QVERIFY(window.WaitingIndicator()->isVisible());
    QCOMPARE(window.WaitingLabel()->text(), QStringLiteral("Looking for sACN universes\u2026"));
    QVERIFY(window.WaitingLabel()->isVisible());
    QVERIFY(window.ChannelsField()->text().isEmpty());
    QCOMPARE(window.ViewPopupMenu()->currentText(), QStringLiteral("Bar Graph"));
    for (int tick = 0; tick < 4; ++tick) window.DiscoveryTimerAction();
    window.DiscoveryPacketReceived(QByteArray("not a packet"));
    QVERIFY(window.WaitingIndicator()->isVisible());
    window.DiscoveryPacketReceived(ToolsTest::E131Datagram(3, 100, 0, "A", 0, QByteArray(4, '\x01')));
    QVERIFY(!window.WaitingIndicator()->isVisible());
    QVERIFY(!window.WaitingLabel()->isVisible());
    QCOMPARE(window.UniverseList()->count(), 1);
    QCOMPARE(window.UniverseList()->item(0)->text(), QStringLiteral("3"));
    window.UniverseList()->item(0)->setSelected(true);
    QCOMPARE(window.displayedUniverse(), 3);
    QCOMPARE(window.SourceLabel()->text(), QStringLiteral("sACN Universe 3:"));

    const QHostAddress desk(QStringLiteral("10.0.0.7"));
    window.UniversePacketReceived(ToolsTest::E131Datagram(3, 100, 1, "Desk", 0, QByteArray::fromHex("FF8000")), desk);
    window.UniversePacketReceived(ToolsTest::E131Datagram(3, 150, 1, "Desk", 0, QByteArray(512, '\x10')), desk);
    // Another universe's packet, or no data packet, on this socket is not counted.
    window.UniversePacketReceived(ToolsTest::E131Datagram(4, 100, 1, "Other", 0, QByteArray(8, '\x10')), desk);
    window.UniversePacketReceived(QByteArray(700, '\x00'), desk);
    QCOMPARE(window.packetsCounted(), 2);
    QCOMPARE(window.SourceList()->rowCount(), 2);
    QCOMPARE(window.SourceList()->item(0, 0)->text(), QStringLiteral("10.0.0.7"));
    QCOMPARE(window.SourceList()->item(1, 1)->text(), QStringLiteral("150"));
    QCOMPARE(window.SourceList()->item(1, 3)->text(), QStringLiteral("Desk"));
    // The first source was chosen for display.
    QCOMPARE(window.ChannelsField()->text(), QStringLiteral("3"));
    QCOMPARE(window.Visualizer()->data(), QByteArray::fromHex("FF8000"));
    QCOMPARE(window.StartCodesField()->text(), QStringLiteral("0"));
    // The flags start afresh once the source is shown: its next packets set them again.
    window.UniversePacketReceived(ToolsTest::E131Datagram(3, 100, 2, "Desk", 0, QByteArray::fromHex("FF8000")), desk);
    window.UniversePacketReceived(ToolsTest::E131Datagram(3, 100, 3, "Desk", 221, QByteArray(2, '\x55')), desk);
    QCOMPARE(window.StartCodesField()->text(), QStringLiteral("0, 221"));
    QCOMPARE(window.Visualizer()->data(), QByteArray::fromHex("FF8000"));
    QCOMPARE(window.ChannelsField()->text(), QStringLiteral("2"));
    window.SourceList()->selectRow(1);
    QCOMPARE(window.ChannelsField()->text(), QStringLiteral("512"));
    // Another universe empties the sources.
    window.DisplayUniverse(0);
    QCOMPARE(window.SourceList()->rowCount(), 0);
    QVERIFY(window.ChannelsField()->text().isEmpty());
  }

  // Senders beyond the bound: the least recently heard goes, the shown source stays, and the
  // window says that the list is cut.
  void sourcesAreBounded() {
    SACNMonitorWindow window(false);
    window.DisplayUniverse(5);
    const auto send = [&window](int host) {
      window.UniversePacketReceived(ToolsTest::E131Datagram(5, 100, 0, "S", 0, QByteArray(4, '\x01')),
                                    QHostAddress(QStringLiteral("10.1.%1.%2").arg(host / 250).arg(host % 250 + 1)));
    };
    for (int host = 0; host < SACNTracking::kMaximumSources; ++host) send(host);
    QCOMPARE(window.SourceList()->rowCount(), SACNTracking::kMaximumSources);
    QVERIFY(window.SourceLimitLabel()->isHidden());
    window.SourceList()->selectRow(3);
    // Two senders keep sending while 4,000 others are heard once each.
    for (int host = SACNTracking::kMaximumSources; host < 4000; ++host) {
      if (host % 16 == 0) {
        send(3);
        send(0);
      }
      send(host);
    }
    QCOMPARE(window.SourceList()->rowCount(), SACNTracking::kMaximumSources);
    QVERIFY(!window.SourceLimitLabel()->isHidden());
    QStringList listed;
    for (int row = 0; row < window.SourceList()->rowCount(); ++row) listed << window.SourceList()->item(row, 0)->text();
    // The two heard again were kept; of the rest, the latest.
    QCOMPARE(listed.mid(0, 2), QStringList({QStringLiteral("10.1.0.1"), QStringLiteral("10.1.0.4")}));
    QCOMPARE(listed.last(), QStringLiteral("10.1.15.250"));
    QVERIFY(!listed.contains(QStringLiteral("10.1.0.2")));
    // The source being shown is still the selected row and still shown.
    QCOMPARE(window.SourceList()->selectedRanges().value(0).topRow(), 1);
    send(3);
    QCOMPARE(window.ChannelsField()->text(), QStringLiteral("4"));
    window.DisplayUniverse(6);
    QVERIFY(window.SourceLimitLabel()->isHidden());
  }
};
VS_TEST(SACNMonitorWindowTest)

// A flood on a multicast socket is read a slice at a time: the event loop keeps turning.
class MulticastSocketTest : public QObject {
  Q_OBJECT
 private slots:
  void floodIsReadInSlices() {
    bool canMulticast = false;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
      canMulticast |= interface.flags().testFlags(QNetworkInterface::IsUp | QNetworkInterface::CanMulticast);
    if (!canMulticast) QSKIP("No interface here can multicast, so the socket binds none.");
    QUdpSocket probe;
    QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
    const quint16 port = probe.localPort();
    probe.close();
    MulticastSocket socket;
    QVERIFY(socket.Open(port));
    int received = 0;
    // Each datagram takes the receiver 2 ms: 100 of them read at once would hold the loop 200 ms.
    QObject::connect(&socket, &MulticastSocket::DatagramReceived, [&received] {
      QElapsedTimer busy;
      busy.start();
      while (busy.nsecsElapsed() < 2000000) {
      }
      ++received;
    });
    QUdpSocket sender;
    constexpr int kDatagrams = 100;
    for (int i = 0; i < kDatagrams; ++i)
      QCOMPARE(sender.writeDatagram(QByteArray(16, char(i)), QHostAddress::LocalHost, port), qint64(16));
    // Counted between two turns of the loop rather than timed: a busy machine may pause the thread
    // at any moment, but it cannot make the socket read more datagrams in one turn.
    int mostInOneTurn = 0;
    int atLastTurn = 0;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
      mostInOneTurn = std::max(mostInOneTurn, received - atLastTurn);
      atLastTurn = received;
    });
    turns.start();
    QVERIFY(EventLoopWait::Until([&] { return received == kDatagrams; }, 10000));
    turns.stop();
    mostInOneTurn = std::max(mostInOneTurn, received - atLastTurn);
    // A slice is a few datagrams of 2 ms; read whole, the flood would be all 100 in one turn.
    QVERIFY2(mostInOneTurn <= kDatagrams / 4, qPrintable(QString::number(mostInOneTurn)));
  }
};
VS_TEST(MulticastSocketTest)

// On a venue network of its own: two OLA consoles, each in a namespace of its own, send universe 2,
// one at priority 100 and the other at 150, and the first also universe 1; the monitor discovers
// both universes and lists the two sources of the second with their priorities and names.
class SACNMonitorNetworkTest : public QObject {
  Q_OBJECT

  VenueNamespace::VenueNetwork mVenue;

 private slots:
  void initTestCase() {
    VS_ENTER_VENUE(mVenue);
  }

  // "Network:" is followed by the interfaces the monitor listens on, each with its address: the
  // loopback alone on the bare venue network, and those that come up later from the next
  // discovery turn that joins groups.
  void networkNamesItsInterfaces() {
    QStringList present;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) present << interface.name();
    QCOMPARE(present, QStringList{QStringLiteral("lo")});
    QStringList made;
    const auto remove = qScopeGuard([&] {
      for (const QString& name : made) VenueNamespace::RunIp({"link", "delete", name});
    });
    SACNMonitorWindow window;
    QCOMPARE(window.NetworkField()->fullText(), QStringLiteral("lo (127.0.0.1)"));
    QVERIFY(VenueNamespace::RunIp({"link", "add", "vsnet1", "type", "veth", "peer", "name", "vsnet1p"}));
    made << QStringLiteral("vsnet1");
    int side = 1;
    for (const char* end : {"vsnet1", "vsnet1p"}) {
      QVERIFY(VenueNamespace::RunIp({"addr", "add", QStringLiteral("10.79.1.%1/24").arg(side++), "dev", end}));
      QVERIFY(VenueNamespace::RunIp({"link", "set", end, "multicast", "on", "up"}));
    }
    // A new interface is listened on from the first turn that joins groups.
    const auto named = [&window] {
      QStringList names = window.NetworkField()->fullText().split(QStringLiteral(", "));
      names.sort();
      return names;
    };
    const QStringList all{QStringLiteral("lo (127.0.0.1)"), QStringLiteral("vsnet1 (10.79.1.1)"),
                          QStringLiteral("vsnet1p (10.79.1.2)")};
    for (int tick = 0; tick < 4 && named() != all; ++tick) window.DiscoveryTimerAction();
    QCOMPARE(named(), all);
    QVERIFY2(window.SocketLabel()->isHidden(), qPrintable(window.SocketLabel()->text()));
    // One taken down is no longer named; one given another address is named with it.
    QVERIFY(VenueNamespace::RunIp({"link", "set", "vsnet1", "down"}));
    QVERIFY(VenueNamespace::RunIp({"addr", "flush", "dev", "vsnet1p"}));
    QVERIFY(VenueNamespace::RunIp({"addr", "add", "10.79.2.2/24", "dev", "vsnet1p"}));
    window.DiscoveryTimerAction();
    QCOMPARE(named(), (QStringList{QStringLiteral("lo (127.0.0.1)"), QStringLiteral("vsnet1p (10.79.2.2)")}));
  }

  // Linux holds a socket to 20 group memberships: the eight groups of a discovery round on three
  // interfaces and more must still all be joined.
  void joinsOnManyInterfaces() {
    QStringList made;
    const auto remove = qScopeGuard([&] {
      for (const QString& name : made) VenueNamespace::RunIp({"link", "delete", name});
    });
    // Two veth pairs: four more interfaces beside the loopback.
    for (int pair = 1; pair <= 2; ++pair) {
      const QString name = QStringLiteral("vsmany%1").arg(pair);
      const QString peer = name + QLatin1Char('p');
      QVERIFY(VenueNamespace::RunIp({"link", "add", name, "type", "veth", "peer", "name", peer}));
      made << name;
      int side = 1;
      for (const QString& end : {name, peer}) {
        QVERIFY(
            VenueNamespace::RunIp({"addr", "add", QStringLiteral("10.78.%1.%2/24").arg(pair).arg(side++), "dev", end}));
        QVERIFY(VenueNamespace::RunIp({"link", "set", end, "multicast", "on", "up"}));
      }
    }
    SACNMonitorWindow window;
    QVERIFY2(window.SocketLabel()->isHidden(), qPrintable(window.SocketLabel()->text()));
  }

  void hearsUniverses() {
    OLASource first;
    OLASource second;
    QString why = first.Start(1, QStringLiteral("Console A"), 2);
    if (why.isEmpty()) why = second.Start(2, QStringLiteral("Console B"), 1);
    if (!why.isEmpty()) QSKIP(qPrintable(why));
    const QList<int> clients{first.Stream(0, 1, 100), first.Stream(1, 2, 100), second.Stream(0, 2, 150)};
    QVERIFY(!clients.contains(-1));
    QList<OLASource*> sources{&first, &first, &second};
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] {
      for (int stream = 0; stream < clients.size(); ++stream)
        sources[stream]->Send(clients[stream], QByteArray::fromHex("FF8000") + char(stream));
    });
    frames.start(25);

    SACNMonitorWindow window;
    QVERIFY2(window.SocketLabel()->isHidden(), qPrintable(window.SocketLabel()->text()));
    QVERIFY(EventLoopWait::Until([&] { return window.UniverseList()->count() == 2; }, 10000));
    QList<QListWidgetItem*> universeTwo = window.UniverseList()->findItems(QStringLiteral("2"), Qt::MatchExactly);
    QCOMPARE(universeTwo.size(), 1);
    universeTwo.first()->setSelected(true);
    QCOMPARE(window.displayedUniverse(), 2);
    QVERIFY(EventLoopWait::Until([&] { return window.SourceList()->rowCount() == 2; }, 5000));
    QMap<QString, QPair<QString, QString>> rows;
    for (int row = 0; row < 2; ++row)
      rows.insert(window.SourceList()->item(row, 0)->text(),
                  {window.SourceList()->item(row, 1)->text(), window.SourceList()->item(row, 3)->text()});
    QCOMPARE(rows.value(first.address()), qMakePair(QStringLiteral("100"), QStringLiteral("Console A")));
    QCOMPARE(rows.value(second.address()), qMakePair(QStringLiteral("150"), QStringLiteral("Console B")));
    QVERIFY(EventLoopWait::Until([&] { return window.UpdateRateField()->text().endsWith(QLatin1String("Hz")); }, 5000));
    QCOMPARE(window.Visualizer()->data().left(3), QByteArray::fromHex("FF8000"));
  }
};
VS_TEST(SACNMonitorNetworkTest)

#include "SACNMonitor_test.moc"
