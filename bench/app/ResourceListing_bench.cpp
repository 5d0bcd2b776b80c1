// The resource list against Apache with mod_dav: listings of 1,000 to 80,000 cue files to a list
// holding every row (time, the program's processor time, time per file, and the longest time the
// event loop did not turn, measured by the stall probe), the records of 1,000 of them loaded one at a
// time, and 1,000 stores run through the editor window's queue. Every wait runs the event loop
// freely.
#include <QElapsedTimer>
#include <QTest>
#include <ctime>

#include "../../tests/app_lists/ListTestSupport.h"
#include "AsyncItem.h"
#include "EventLoopWait.h"
#include "StallProbe.h"
#include "TestRegistry.h"

class ResourceListingBench : public QObject {
  Q_OBJECT

 private slots:
  void listing_data() {
    QTest::addColumn<int>("cues");
    for (int cues : {1000, 2500, 5000, 10000, 80000}) QTest::newRow(qPrintable(QString::number(cues))) << cues;
  }
  void listing() {
    QFETCH(int, cues);
    ListTest::ApacheCueShow show;
    QVERIFY2(show.Start("Listing", cues, false), qPrintable(show.apache.errorText()));
    show.owner.loadRows = false;
    Measure(show, QStringLiteral("listing of %1 cue files").arg(cues), cues,
            [&] { return show.owner.directoryUpdates == 1; });
    QCOMPARE(show.list.RowCount(), qint64(cues));
  }

  void loading() {
    constexpr int kCues = 1000;
    ListTest::ApacheCueShow show;
    QVERIFY2(show.Start("Loading", kCues, true), qPrintable(show.apache.errorText()));
    Measure(show, QStringLiteral("listing and loading %1 cues one at a time").arg(kCues), kCues,
            [&] { return show.owner.loaded.size() == kCues && show.owner.Settled(); });
    QVERIFY(show.owner.failed.isEmpty());
  }

  void queuedStores() {
    constexpr int kStores = 1000;
    ListTest::ApacheCueShow show;
    QVERIFY2(show.Start("Stores", 0, false), qPrintable(show.apache.errorText()));
    int finished = 0;
    int failed = 0;
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    for (int n = 0; n < kStores; ++n) {
      show.window->AsyncAdd(AsyncItem::StoreFile(QStringLiteral("web/%1.txt").arg(n), QByteArray(2048, 'x'), QVariant(),
                                                 [&](const QString&, qint64 result, const QVariant&) {
                                                   ++finished;
                                                   if (result != AsyncItem::kResultSuccess) ++failed;
                                                 }));
    }
    QVERIFY(EventLoopWait::Until([&] { return finished == kStores; }, 300000));
    Report(QStringLiteral("%1 queued stores of 2 KB (%2 failed)").arg(kStores).arg(failed), kStores,
           clock.elapsed(), probe);
  }

 private:
  // Lists the show's cue folder until `done`, then prints the time, the time per item and the
  // longest stall.
  static void Measure(ListTest::ApacheCueShow& show, const QString& what, int items, const std::function<bool()>& done) {
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    const std::clock_t processor = std::clock();
    clock.start();
    show.list.RefreshListing(-1);
    QVERIFY(EventLoopWait::Until(done, 3600000));
    Report(what, items, clock.elapsed(), probe, std::clock() - processor);
  }
  // The processor time is this program's, all its threads (the server's is not counted).
  static void Report(const QString& what, int items, qint64 elapsed, StallProbe& probe, std::clock_t processor = -1) {
    probe.Stop();
    const QString used =
        processor < 0 ? QString() : QStringLiteral(" (%1 s of processor time)").arg(double(processor) / CLOCKS_PER_SEC, 0, 'f', 2);
    qInfo().noquote() << QStringLiteral("%1: %2 ms%3, %4 us each, longest stall %5 ms")
                             .arg(what)
                             .arg(elapsed)
                             .arg(used)
                             .arg(elapsed * 1000.0 / items, 0, 'f', 1)
                             .arg(probe.LongestGapMs());
  }
};

VS_TEST(ResourceListingBench)
#include "ResourceListing_bench.moc"
