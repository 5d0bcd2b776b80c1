// Cost of handing live records to their observers: a message of 200 records (status, front panel,
// change notices, playback and module data) is cut into records and each is delivered to the
// observers of its code, with 100 observers subscribed over a mix of codes and data ids.
#include <QElapsedTimer>
#include <QTest>

#include "live/LiveRecords.h"
#include "TestRegistry.h"
#include "controller/Vestro.h"
#include "controller/WebSocketObserver.h"

using namespace LiveRecords;

namespace {
class CountingObserver : public WebSocketObserver {
 public:
  void WebSocketMessage(quint32, const QByteArray& data) override { bytes += data.size(); }
  qint64 bytes = 0;
};

QByteArray MakeRecord(quint32 code, qsizetype size) {
  QByteArray bytes(size, '\0');
  qToBigEndian<quint32>(code, bytes.data());
  qToBigEndian<quint32>(quint32(size), bytes.data() + 4);
  return bytes;
}

QByteArray Message(int records) {
  const QByteArray kinds[] = {MakeRecord(kSTAT, 52), MakeRecord(kFPIN, 140), MakeRecord(kCULC, 8),
                              MakeRecord(kPLAD, 192), MakeRecord(kMODD, 16 + 16 + 72 * 4)};
  QByteArray message;
  for (int i = 0; i < records; ++i) message += kinds[i % 5];
  return message;
}
}  // namespace

class LiveRecordsBench : public QObject {
  Q_OBJECT
 private slots:
  void dispatchWithHundredObservers() {
    Vestro vestro;
    std::vector<CountingObserver> observers(100);
    const quint32 ids[] = {
        kSTAT, kFPIN, kCULC, kTMLC, Vestro::GetPlaybackDataMessageID(1), Vestro::GetModuleDataMessageID(2)};
    static char window;
    for (size_t i = 0; i < observers.size(); ++i) vestro.WebSocketObserverAdd(&observers[i], &window, {ids[i % 6]});
    const QByteArray message = Message(200);
    auto dispatch = [&] {
      qint64 delivered = 0;
      for (const Record& record : SplitMessage(message)) {
        vestro.WebSocketObserversNotify(record.code, record.bytes);
        ++delivered;
      }
      return delivered;
    };
    static bool reported = false;
    if (!reported) {
      reported = true;
      QElapsedTimer timer;
      timer.start();
      qint64 delivered = 0;
      while (timer.elapsed() < 1000) delivered += dispatch();
      const double seconds = timer.nsecsElapsed() / 1e9;
      qInfo("%.0f records dispatched per second with 100 observers", delivered / seconds);
    }
    QBENCHMARK { dispatch(); }
    QVERIFY(observers[0].bytes > 0);
  }

  void splitOnly() {
    const QByteArray message = Message(200);
    qint64 records = 0;
    QBENCHMARK { records += SplitMessage(message).size(); }
    QVERIFY(records > 0);
  }
};
VS_TEST(LiveRecordsBench)

#include "LiveRecords_bench.moc"
