// The live side of the port table and of the I/O module view, against Apache and the fake
// controller, the event loop running freely:
// - the port table's 16 port rows (a VM-3E with eight more configured ports) with every LED
//   flashing under the 125 ms timer: the time the list spends painting per tick (goal < 5 ms);
// - 4,640-byte MIDI module records at 40 Hz into the I/O module view's MIDI page: the processor
//   time the program uses (goal < 10 % of one core) and the longest stall of the event loop
//   (goal < 50 ms).
// VS_BENCH_SECONDS sets how long each runs (10 s for the table, 60 s for the flood by default).
#include <sys/resource.h>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include "../../tests/settings_pages/SettingsPagesTestSupport.h"
#include "../../tests/status_iomodules/ModuleRecordBuilder.h"
#include "EventLoopWait.h"
#include "HardwareEditorPanel.h"
#include "IOModuleSubpanels.h"
#include "IOModuleViewPanel.h"
#include "IndicatorCore.h"
#include "PortSettingsPanel.h"
#include "TestRegistry.h"
#include "live/PortStatusRecords.h"

namespace {
double PortBenchCPUSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int PortBenchSeconds(int fallback) {
  const int seconds = qEnvironmentVariableIntValue("VS_BENCH_SECONDS");
  return seconds > 0 ? seconds : fallback;
}

// Times every paint of a widget by painting it here.
class PaintTimer : public QObject {
 public:
  QList<double> milliseconds;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || mInside) return false;
    mInside = true;
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::sendEvent(watched, event);
    milliseconds.append(double(timer.nsecsElapsed()) / 1e6);
    mInside = false;
    return true;
  }

 private:
  bool mInside = false;
};

// An indicator byte whose LED flashes.
quint8 FlashingIndicator() {
  for (int value = 1; value < 256; ++value) {
    QColor on, off;
    quint8 flash = 0;
    IndicatorCore::GetLEDInfoFromPCBValue(quint8(value), on, off, flash);
    if (flash >= 1 && flash <= 4) return quint8(value);
  }
  return 1;
}

// A full ring of 64 messages; `latest` changes the message in the first slot, so that records
// of two latest values in turn each bring one message the one before did not hold.
QByteArray PortBenchMIDIRecord(quint32 latest) {
  using namespace ModuleRecordBuilder;
  QByteArray body = LogBody(1000 + latest, 20, 0, 10, 64);
  for (int slot = 0; slot < 64; ++slot)
    PutLogEntry(body, slot, quint32(slot * 40), 1, 3, QByteArray::fromHex(slot % 2 ? "904064" : "b00741"));
  PutLogEntry(body, 0, latest, 1, 3, QByteArray::fromHex("904064"));
  return ModuleRecord(LiveRecords::kPortMIDI, body);
}

struct PortBenchController {
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  QPointer<ShowEditorWindow> window;
  const QString show = QStringLiteral("shows/Demo/");

  bool Start(const QByteArray& file) {
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start() || !apache.WriteFile(show + QStringLiteral("show.cfg"), file)) return false;
    vestro = EditorTest::Controller(apache, show);
    vestro->model = 100;
    vestro->setIPAddress(QString());
    vestro->setIPAddress(apache.address());
    if (!controller.WaitFor(QStringLiteral("OPEN"), 10000)) return false;
    window = EditorTest::Open(vestro.get(), show);
    if (!window) return false;
    window->resize(1000, 800);
    window->show();
    window->setIsActive(true);
    return true;
  }
  ~PortBenchController() {
    if (window) EditorTest::CloseAndWait(window);
  }
};
}  // namespace

class PortTableBench : public QObject {
  Q_OBJECT
 private slots:
  void ledTicks() {
    HardwareEditorPanel::Register();
    HardwareEditorPanel::SetPortsMaker([](EditorWindow*) { return new PortSettingsPanel; });
    QByteArray file = "name = \"Demo\";\npreferredModel = 8368;\ndmx = {\n  universeCount = 4;\n  ports = ( ";
    const char* const kinds[] = {"{ type = 10; direction = 2; universe = 1; }", "{ type = 20; direction = 20; }",
                                 "{ type = 24; direction = 24; }", "{ type = 21; direction = 21; }"};
    for (int i = 0; i < 16; ++i) file += QByteArray(i ? ", " : "") + kinds[i % 4];
    file += " );\n};\n";
    PortBenchController peer;
    QVERIFY(peer.Start(file));
    peer.window->SelectItemByName(QStringLiteral("Hardware"), QStringLiteral("SETTINGS"));
    auto* hardware = dynamic_cast<HardwareEditorPanel*>(peer.window->currentPanel());
    QVERIFY(hardware);
    QVERIFY(EventLoopWait::Until([&] { return hardware->config != nullptr; }, 10000));
    SettingsTest::Section::Click(hardware->SettingListBox(), HardwareEditorPanel::kPortsRow);
    auto* ports = dynamic_cast<PortSettingsPanel*>(hardware->currentPage());
    QVERIFY(ports);
    QVERIFY(peer.controller.Command(QStringLiteral("hex ") +
                                    ModuleRecordBuilder::StatusRecord({14, 4, 3, 5, 14, 4, 3, 5}).toHex()));
    QVERIFY(peer.controller.Command(
        QStringLiteral("hex ") +
        ModuleRecordBuilder::FrontPanelRecord(QList<quint8>(8, quint8(FlashingIndicator()))).toHex()));
    QVERIFY(EventLoopWait::Until([&] { return ports->live().moduleMap()[7] == 5; }, 5000));

    PaintTimer paints;
    ports->PortList()->viewport()->installEventFilter(&paints);
    const qint64 rowsBefore = ports->repaintedRows();
    const int seconds = PortBenchSeconds(10);
    const double cpuBefore = PortBenchCPUSeconds();
    QElapsedTimer wall;
    wall.start();
    EventLoopWait::Pause(seconds * 1000);
    const double cpu = PortBenchCPUSeconds() - cpuBefore;
    ports->PortList()->viewport()->removeEventFilter(&paints);
    QVERIFY(!paints.milliseconds.isEmpty());
    const double ticks = double(wall.elapsed()) / 125.0;
    double total = 0, most = 0;
    for (double ms : paints.milliseconds) {
      total += ms;
      most = std::max(most, ms);
    }
    qInfo(
        "Port table, %d rows, LEDs flashing, %d s: %lld paints for %.0f ticks; painting %.2f ms per tick "
        "(goal < 5 ms), %.2f ms per paint, longest paint %.2f ms; %lld row repaints asked; %.1f %% of one core",
        int(ports->PortList()->RowCount()), seconds, qint64(paints.milliseconds.size()), ticks, total / ticks,
        total / double(paints.milliseconds.size()), most, ports->repaintedRows() - rowsBefore,
        100.0 * cpu / (double(wall.elapsed()) / 1000.0));
    HardwareEditorPanel::SetPortsMaker(nullptr);
  }

  void midiFlood() {
    PortBenchController peer;
    QVERIFY(peer.Start("name = \"Demo\";\npreferredModel = 8368;\ndmx = {\n  ports = ( { type = 24; } );\n};\n"));
    auto* view = new IOModuleViewPanel;
    view->setEditorWindow(peer.window);
    view->setVestro(peer.vestro.get());
    view->resize(800, 600);
    view->show();
    view->ActivatePanel(true);
    QVERIFY(peer.controller.Command(QStringLiteral("hex ") + ModuleRecordBuilder::StatusRecord({3}).toHex()));
    QVERIFY(EventLoopWait::Until([&] { return view->moduleMap().first() == 3; }, 5000));
    view->SelectSubpanel(QStringLiteral("1"));
    const QByteArray records[] = {PortBenchMIDIRecord(3000), PortBenchMIDIRecord(3001)};
    QCOMPARE(records[0].size(), 4640);

    const int seconds = PortBenchSeconds(60);
    // A 5 ms heartbeat on the event loop: the longest gap between its beats is the longest stall.
    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    connect(&heartbeat, &QTimer::timeout, this, [&] { longest = std::max(longest, beat.restart()); });
    // Two streams at 20 Hz half a period apart: every record differs from the one before.
    for (const QByteArray& record : records) {
      QVERIFY(peer.controller.Command(
          QStringLiteral("flood %1 50 %2").arg(seconds * 20).arg(QString::fromLatin1(record.toHex()))));
      EventLoopWait::Pause(25);
    }
    const double cpuBefore = PortBenchCPUSeconds();
    QElapsedTimer wall;
    wall.start();
    beat.start();
    heartbeat.start();
    EventLoopWait::Pause(seconds * 1000);
    heartbeat.stop();
    const double cpu = PortBenchCPUSeconds() - cpuBefore;
    auto* page = qobject_cast<IOLogSubpanel*>(view->Subpanel());
    QVERIFY(page);
    QCOMPARE(page->List->RowCount(), 64);
    qInfo(
        "MIDI flood, 4,640-byte records at 40 Hz, each with a new message, for %d s: %.1f %% of one core (goal < 10 "
        "%%), longest "
        "stall %lld ms beyond the 5 ms beat (goal < 50 ms)",
        seconds, 100.0 * cpu / (double(wall.elapsed()) / 1000.0), std::max<qint64>(0, longest - 5));
    delete view;
  }
};

VS_TEST(PortTableBench)
#include "PortTable_bench.moc"
