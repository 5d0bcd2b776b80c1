// Throughput of the offline file path end to end: 10,000 small stores through the controller object
// of an offline project, each started from the acknowledgement of the one before, as a queue of
// file operations does. Every outcome comes back through the event loop, so the figure includes
// the round trip through it as well as the file writes.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "TestDeviceFiles.h"
#include "TestRegistry.h"
#include "controller/Vestro.h"
#include "transport/VSWebDAVListener.h"

namespace {
constexpr int kStores = 10000;
constexpr int kFolders = 100;
constexpr qint64 kGiveUpMs = 300000;

QString StorePath(int index) { return QStringLiteral("stores/%1/%2.bin").arg(index % kFolders).arg(index); }

QByteArray StoreData(int index) { return QByteArray::number(index).leftJustified(64, '.'); }

// Runs the chain: the first store goes out from Run, every later one from the acknowledgement of
// the previous one; the loop ends with the last acknowledgement, the first error or a refusal.
class ChainedStores : public VSWebDAVListener {
 public:
  ChainedStores(Vestro& vestro, const QString& prefix) : mVestro(vestro), mPrefix(prefix) {}
  ~ChainedStores() override { mVestro.DequeueRequestsForListener(this); }

  void Run() {
    acknowledged = 0;
    errors = 0;
    refused = false;
    QTimer::singleShot(kGiveUpMs, &mLoop, &QEventLoop::quit);  // never wait forever
    Start(0);
    if (!refused) mLoop.exec();
  }

  void FILE_ReceiveACK(const QString&, qint64, const QVariant& userData) override {
    ++acknowledged;
    const int next = userData.toInt() + 1;
    if (next < kStores) {
      Start(next);
    } else {
      mLoop.quit();
    }
  }
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64, const QString&, const QVariant&) override {
    ++errors;
    mLoop.quit();
  }
  void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override {}

  int acknowledged = 0;
  int errors = 0;
  bool refused = false;

 private:
  void Start(int index) {
    if (!TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, StorePath(index), StoreData(index), this, index)) {
      refused = true;
      mLoop.quit();
    }
  }

  Vestro& mVestro;
  QString mPrefix;
  QEventLoop mLoop;
};

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

class OfflineStoreBench : public QObject {
  Q_OBJECT

  // One whole chain into a fresh project folder; checks that every store landed.
  static void RunChain(Vestro& vestro, qint64* nanoseconds) {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString prefix = dir.path() + u'/';
    ChainedStores chain(vestro, prefix);
    QElapsedTimer timer;
    timer.start();
    chain.Run();
    *nanoseconds = timer.nsecsElapsed();
    QVERIFY(!chain.refused);
    QCOMPARE(chain.errors, 0);
    QCOMPARE(chain.acknowledged, kStores);
    QCOMPARE(Read(prefix + StorePath(0)), StoreData(0));
    QCOMPARE(Read(prefix + StorePath(kStores - 1)), StoreData(kStores - 1));
  }

 private slots:
  // The test runner may call this more than once (a warm-up first); each call prints its own run.
  void chainedStores() {
    Vestro vestro;
    QVERIFY(vestro.IsOffline());
    qint64 nanoseconds = 0;
    QBENCHMARK { RunChain(vestro, &nanoseconds); }
    if (QTest::currentTestFailed()) return;
    std::printf("%d chained offline stores of %lld bytes: %.1f ms in all, %.1f us per store\n", kStores,
                static_cast<long long>(StoreData(0).size()), nanoseconds / 1e6, nanoseconds / 1e3 / kStores);
  }
};
VS_TEST(OfflineStoreBench)

#include "OfflineStore_bench.moc"
