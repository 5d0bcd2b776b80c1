// Cost of one discovery tick's worth of replies from 1,000 devices: each reply is matched to its
// device by its key, then the tick's count-down pass walks the whole list.
// Unchanged replies (the usual case) and replies that all change a value are measured apart.
#include <QTest>

#include "catalogue/Device.h"
#include "discovery/DeviceManager.h"
#include "TestRegistry.h"

namespace {
constexpr int kDevices = 1000;

QStringList Reply(int index, const QString& name) {
  QStringList fields(21);
  fields[0] = QStringLiteral("S%1").arg(index);
  fields[1] = QStringLiteral("10.%1.%2.1").arg(index / 250).arg(index % 250);
  fields[2] = QStringLiteral("5.2.0");
  fields[3] = name;
  fields[7] = QStringLiteral("2050");
  fields[13] = QStringLiteral("1");
  fields[17] = QStringLiteral("00:1a:2b:00:%1:%2")
                   .arg(index / 256, 2, 16, QLatin1Char('0'))
                   .arg(index % 256, 2, 16, QLatin1Char('0'));
  return fields;
}
}  // namespace

class DiscoveryBench : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Plain devices: a controller would open its live channel to each of the 1,000 addresses.
    Device::InstallControllerCreator([] { return new Device; });
  }

  void thousandRepliesPerTick_data() {
    QTest::addColumn<bool>("changing");
    QTest::newRow("unchanged replies") << false;
    QTest::newRow("every reply changes a value") << true;
  }
  void thousandRepliesPerTick() {
    QFETCH(bool, changing);
    DeviceManager manager;
    QList<QStringList> replies[2];
    for (int i = 0; i < kDevices; ++i) {
      replies[0].append(Reply(i, QStringLiteral("Stage")));
      replies[1].append(Reply(i, QStringLiteral("Renamed")));
    }
    for (const QStringList& reply : std::as_const(replies[0])) manager.ProcessPingReply(reply, 0, QString());
    QCOMPARE(manager.devices.size(), kDevices);
    int round = 0;
    QBENCHMARK {
      const QList<QStringList>& batch = replies[changing ? ++round % 2 : 0];
      for (const QStringList& reply : batch) manager.ProcessPingReply(reply, 0, QString());
      manager.AutodiscoveryTimer();
    }
    QCOMPARE(manager.devices.size(), kDevices);
  }
};
VS_TEST(DiscoveryBench)

#include "Discovery_bench.moc"
