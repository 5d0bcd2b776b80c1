// The navigator's device list under load, shown in a window:
// - 200 controllers answering one discovery pass, each reply arriving as its own event, until the
//   list is painted with all of them; the longest time the UI thread went without running its
//   event loop (the stall probe measures the gaps);
// - replies from 4,000 and 6,000 hosts of a network until the list holds its bound, and the
//   list's steps over all its rows then;
// - one controller with 1,000 shows on its card (Apache as its file channel): from opening its
//   row to the painted show rows, with the longest stall.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "ApachePeer.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "discovery/DeviceManager.h"

namespace {
constexpr int kControllers = 200;
constexpr int kShows = 1000;

QStringList Reply(int index) {
  QStringList fields(21);
  fields[0] = QStringLiteral("VS2-%1").arg(10000 + index);
  fields[1] = QStringLiteral("10.%1.%2.1").arg(index / 250).arg(index % 250);
  // Firmware below the live channel's minimum: the bench opens no connections.
  fields[2] = QStringLiteral("4.9.0");
  fields[3] = QStringLiteral("Stage %1").arg((index * 7919) % kControllers);
  fields[7] = QStringLiteral("224");
  fields[13] = QStringLiteral("1");
  fields[17] = QStringLiteral("00:1a:2b:00:%1:%2")
                   .arg(index / 256, 2, 16, QLatin1Char('0'))
                   .arg(index % 256, 2, 16, QLatin1Char('0'));
  return fields;
}

}  // namespace

class DeviceListBench : public QObject {
  Q_OBJECT

 private slots:
  void twoHundredControllers() {
    // Discovery ticks stay quiet: the replies are fed as the sockets would hand them over.
    DeviceManager manager([] { return qint64(1); });
    VSDeviceListBox list(&manager);
    list.resize(900, 600);
    list.SetColumnWidths(QStringLiteral("8%,23%,25%,15%,15%,14%"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QElapsedTimer clock;
    StallProbe watch;
    watch.Start();
    clock.start();
    for (int i = 0; i < kControllers; ++i) {
      QTimer::singleShot(0, &manager, [&manager, i] { manager.ProcessPingReply(Reply(i), 0, QString()); });
    }
    QVERIFY(watch.RunUntil([&] { return list.RowCount() == kControllers; }, 60000));
    list.viewport()->repaint();
    const qint64 total = clock.elapsed();
    watch.Stop();
    const qint64 stall = watch.LongestGapMs();
    QCOMPARE(list.CellText(0, VSDeviceListBox::kName), QStringLiteral("Stage 0"));
    std::printf("device list: %d controllers discovered and painted in %lld ms; longest UI-thread stall %lld ms\n",
                kControllers, static_cast<long long>(total), static_cast<long long>(stall));
    // The same replies to a device manager alone, for comparison: what discovery costs by itself.
    {
      DeviceManager alone([] { return qint64(1); });
      QElapsedTimer bare;
      bare.start();
      for (int i = 0; i < kControllers; ++i) alone.ProcessPingReply(Reply(i), 0, QString());
      std::printf("device list: the same %d replies without a list take %lld ms\n", kControllers,
                  static_cast<long long>(bare.elapsed()));
    }
    // The same pass again finds every row (a look-up table per pass, not a search per device).
    QElapsedTimer pass;
    pass.start();
    list.DeviceListUpdated();
    std::printf("device list: one update pass over %d rows in %lld ms\n", kControllers,
                static_cast<long long>(pass.elapsed()));
  }

  // Replies from thousands of hosts of a network, 100 every 10 ms, until the list holds its bound:
  // the longest stall while they come, then the list's steps over all its rows (a sort by
  // another heading, the tick at which every device times out, a repaint).
  void repliesFromManyHosts_data() {
    QTest::addColumn<int>("hosts");
    QTest::newRow("4,000 hosts") << 4000;
    QTest::newRow("6,000 hosts") << 6000;
  }
  void repliesFromManyHosts() {
    QFETCH(int, hosts);
    constexpr int kPerTurn = 100;
    qint64 prompts = 1;
    DeviceManager manager([&prompts] { return prompts; });
    VSDeviceListBox list(&manager);
    list.resize(900, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    int sent = 0;
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
      for (const int end = std::min(hosts, sent + kPerTurn); sent < end; ++sent) {
        const QStringList fields = Reply(sent);
        manager.ProcessPingReply(fields, 0, QString(), fields.at(1));
      }
      if (sent == hosts) feed.stop();
    });
    const qsizetype rows = std::min<qsizetype>(hosts, DeviceManager::kMaximumDevices);
    QElapsedTimer clock;
    StallProbe watch;
    watch.Start();
    clock.start();
    feed.start(10);
    QVERIFY(watch.RunUntil([&] { return sent == hosts && list.RowCount() == rows; }, 120000));
    list.viewport()->repaint();
    watch.Stop();
    std::printf("device list: replies from %d hosts, %d every 10 ms: %lld rows in %lld ms, longest stall %lld ms\n",
                hosts, kPerTurn, static_cast<long long>(rows), static_cast<long long>(clock.elapsed()),
                static_cast<long long>(watch.LongestGapMs()));
    QElapsedTimer step;
    step.start();
    list.SetSort(VSDeviceListBox::kAddress, true);
    const qint64 sort = step.elapsed();
    // The ticks run: the third without replies times every device out.
    prompts = 0;
    qint64 tick = 0;
    for (int t = 0; t < int(DeviceManager::kRefreshTicks); ++t) {
      step.start();
      manager.AutodiscoveryTimer();
      tick = std::max(tick, step.elapsed());
    }
    step.start();
    list.viewport()->repaint();
    std::printf(
        "device list: %lld rows sorted by address in %lld ms, all timed out in a tick of %lld ms, "
        "repainted in %lld ms\n",
        static_cast<long long>(list.RowCount()), static_cast<long long>(sort), static_cast<long long>(tick),
        static_cast<long long>(step.elapsed()));
  }

  void thousandShows() {
    ApachePeer apache;
    QVERIFY2(apache.Start(), qPrintable(apache.errorText()));
    QVERIFY(apache.WriteFile(QStringLiteral("shows/.activeshow"), "Show 0001"));
    for (int i = 0; i < kShows; ++i)
      QVERIFY(apache.WriteFile(QStringLiteral("shows/Show %1/show.cfg").arg(i, 4, 10, QLatin1Char('0')), "x"));
    DeviceManager manager([] { return qint64(1); });
    auto* vestro = new Vestro();
    vestro->setIPAddress(apache.address());
    vestro->deviceName = QStringLiteral("Stage");
    vestro->model = 224;
    vestro->firmware = QStringLiteral("5.2.4");
    vestro->onlineState = Device::kStateAnswering;
    vestro->httpAuthCache = QString::fromLatin1((apache.userName() + u':' + apache.password()).toUtf8().toBase64());
    manager.AddDevice(vestro);
    VSDeviceListBox list(&manager);
    list.resize(900, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.RowCount(), 1);
    QElapsedTimer clock;
    StallProbe watch;
    watch.Start();
    clock.start();
    list.SetRowExpanded(0, true);
    QVERIFY(watch.RunUntil([&] { return list.RowCount() == kShows + 1; }, 60000));
    list.viewport()->repaint();
    const qint64 total = clock.elapsed();
    watch.Stop();
    const qint64 stall = watch.LongestGapMs();
    QCOMPARE(list.CellText(1, VSDeviceListBox::kName), QStringLiteral("Show 0000"));
    std::printf("device list: %d shows listed and painted in %lld ms; longest UI-thread stall %lld ms\n", kShows,
                static_cast<long long>(total), static_cast<long long>(stall));
  }
};

VS_TEST(DeviceListBench)
#include "DeviceList_bench.moc"
