// Storing a station with 64 button definitions on Apache behind a relay that holds every reply
// back 10 ms, as a slow network would: the creation and then the conversion of the station to
// pages (its buttons and layout moved into page 1), each with its time and its round trips. Every
// wait runs the event loop freely.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <memory>
#include <optional>
#include <utility>

#include "../../../tests/app_editor/EditorTestSupport.h"
#include "EventLoopWait.h"
#include "StationChange.h"
#include "StationResource.h"
#include "StationStore.h"
#include "StationStyles.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TriggerResource.h"

namespace {
constexpr int kButtons = 64;

// tests/support/delay_proxy.py in front of the server's port.
class DelayProxy {
 public:
  bool Start(quint16 upstream, int delay) {
    mProcess.start(QStringLiteral("/usr/bin/python3"),
                   {TestSupport::SupportDir() + QStringLiteral("/delay_proxy.py"), QString::number(upstream),
                    QString::number(delay)});
    if (!mProcess.waitForStarted() || !mProcess.waitForReadyRead(10000)) return false;
    mPort = mProcess.readLine().trimmed().toInt();
    return mPort > 0;
  }
  ~DelayProxy() {
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(2000)) mProcess.kill();
    mProcess.waitForFinished();
  }
  QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
  // The replies relayed since the last asking.
  int Replies() {
    mProcess.write("count\n");
    QByteArray line;
    const bool answered = EventLoopWait::Until(
        [&] {
          if (mProcess.canReadLine()) line = mProcess.readLine();
          return !line.isEmpty();
        },
        5000);
    if (!answered) return -1;
    return line.startsWith("REPLIES ") ? line.mid(8).trimmed().toInt() : -1;
  }

 private:
  QProcess mProcess;
  int mPort = 0;
};
}  // namespace

class StationStoreBench : public QObject {
  Q_OBJECT

 private slots:
  void createAndConvert_data() {
    QTest::addColumn<int>("delay");
    QTest::newRow("10 ms a reply") << 10;
  }
  void createAndConvert() {
    QFETCH(int, delay);
    ApachePeer apache;
    if (!apache.Start()) QSKIP(qPrintable("Apache could not start: " + apache.errorText()));
    QVERIFY(apache.WriteFile("shows/Demo/show.cfg", EditorTest::kShowConfig));
    QVERIFY(apache.MakeFolder("shows/Demo/stations"));
    DelayProxy proxy;
    QVERIFY(proxy.Start(apache.port(), delay));
    std::unique_ptr<Vestro> vestro = EditorTest::Controller(apache);
    vestro->setIPAddress(proxy.Address());
    ShowEditorWindow* window = EditorTest::Open(vestro.get(), QStringLiteral("shows/Demo/"));
    QVERIFY(window);
    std::shared_ptr<StationChange> change = StationChange::Make(window);

    auto station = std::make_shared<StationResource>();
    station->resID = 1;
    station->setStation(1);
    bool askCustom = false;
    StationStyles::ApplyTypeChoice(*station, qint64(StationStyles::TypeTag::Selvane), askCustom);
    station->setButtons(kButtons);
    const auto run = [&](const QString& what) {
      proxy.Replies();
      QElapsedTimer clock;
      clock.start();
      const std::shared_ptr<StationChange> running = std::exchange(change, StationChange::Make(window));
      std::optional<bool> stored;
      running->ended = [&stored](bool succeeded) { stored = succeeded; };
      running->Start(*window);
      QVERIFY(EventLoopWait::Until([&] { return stored.has_value(); }, 120000));
      running->ended = nullptr;
      QVERIFY(*stored);
      const qint64 elapsed = clock.elapsed();
      const int trips = proxy.Replies();
      qInfo().noquote() << QStringLiteral("%1: %2 ms, %3 round trips, %4 ms each (%5 ms held back each)")
                               .arg(what)
                               .arg(elapsed)
                               .arg(trips)
                               .arg(trips > 0 ? double(elapsed) / trips : 0.0, 0, 'f', 1)
                               .arg(delay);
    };
    StationStore::QueueNewStation(*change, station);
    run(QStringLiteral("creating a station with %1 buttons").arg(kButtons));
    QVERIFY(apache.Exists(QStringLiteral("shows/Demo/stations/1/%1.button").arg(kButtons)));

    QList<std::shared_ptr<TriggerResource>> buttons;
    for (int i = 1; i <= kButtons; ++i) {
      auto button = std::make_shared<TriggerResource>(i);
      button->resType = TriggerResource::kButton;
      button->directory = station->directory;
      buttons << button;
    }
    StationStore::QueueAddPages(*change, station, buttons);
    run(QStringLiteral("converting it to pages"));
    QVERIFY(apache.Exists(QStringLiteral("shows/Demo/stations/1/p1/%1.button").arg(kButtons)));
    QVERIFY(EditorTest::CloseAndWait(window));
  }
};

VS_TEST(StationStoreBench)
#include "StationStore_bench.moc"
