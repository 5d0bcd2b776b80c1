// The I/O module view in a show editor window: the show on Apache, live records and commands
// through the fake controller.
#include <QTest>
#include <libconfig.h++>

#include "../app_editor/EditorTestSupport.h"
#include "ControllerPeer.h"
#include "EventLoopWait.h"
#include "IOModuleSubpanels.h"
#include "IOModuleViewPanel.h"
#include "ModuleChooser.h"
#include "ModuleRecordBuilder.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "dialogs/SetThresholdWindow.h"
#include "dialogs/WindowShield.h"

using namespace ModuleRecordBuilder;
using namespace LiveRecords;

namespace {
const QByteArray kConfig =
    "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 1;\n  channelCount = 512;\n"
    "  ports = ( { type = 1; }, { type = 1; }, { type = 31; } );\n};\n";

QByteArray MIDIRecord(quint16 count) {
  QByteArray body = LogBody(7, 8, 9, 0, count);
  for (int slot = 0; slot < count; ++slot) PutLogEntry(body, slot, 0, 1, 3, QByteArray::fromHex("904064"));
  return ModuleRecord(kPortMIDI, body);
}

// A 2-wire bus with stations 2 and 5 and their calibration values.
QByteArray BusRecord(quint16 low2, quint16 high2, quint16 low5, quint16 high5) {
  QByteArray body = StationBody();
  PutStation(body, 2, {.calHigh = high2, .calLow = low2});
  PutStation(body, 5, {.calHigh = high5, .calLow = low5});
  return ModuleRecord(kPortStation, body);
}
}  // namespace

class IOModuleViewTest : public QObject {
  Q_OBJECT

  const QString kShow = QStringLiteral("shows/Demo/");
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  QPointer<ShowEditorWindow> window;
  IOModuleViewPanel* view = nullptr;

  bool Push(const QByteArray& record) { return controller.Command(QStringLiteral("hex ") + record.toHex()); }
  bool Sent(const QString& line) { return controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + line, 5000); }
  bool SentEach(const QStringList& lines) {
    QStringList told;
    for (const QString& line : lines) told << QStringLiteral("EXE usr=-1 cmd=") + line;
    return controller.WaitForEach(told, 5000);
  }
  // The commands the controller was told before a marker sent once every request made so far had
  // its answer: all the view had sent by then, consumed. False when the marker never came.
  bool Told(QStringList& commands) {
    QStringList lines;
    if (!ToldSoFar(*vestro, controller, lines)) return false;
    const QString prefix = QStringLiteral("EXE usr=-1 cmd=");
    commands.clear();
    for (const QString& line : lines)
      if (line.startsWith(prefix)) commands << line.mid(prefix.size());
    return true;
  }
  SuperListBox* List() const {
    if (auto* log = qobject_cast<IOLogSubpanel*>(view->Subpanel())) return log->List;
    if (auto* bus = qobject_cast<IOStationSubpanel*>(view->Subpanel())) return bus->List;
    return nullptr;
  }

 private slots:
  void initTestCase() {
    QVERIFY(controller.Start());
    apache.ForwardOtherRequestsTo(controller.port());
    QVERIFY(apache.Start());
    QVERIFY(apache.WriteFile(kShow + QStringLiteral("show.cfg"), kConfig));
    vestro = EditorTest::Controller(apache, kShow);
    // A generation-3 model opens the live channel once the controller has an address.
    vestro->model = 100;
    vestro->setIPAddress(QString());
    vestro->setIPAddress(apache.address());
    QVERIFY(controller.WaitFor(QStringLiteral("OPEN"), 10000));
    window = EditorTest::Open(vestro.get(), kShow);
    QVERIFY(window);
    window->show();
  }

  void init() {
    view = new IOModuleViewPanel;
    view->setEditorWindow(window);
    view->setVestro(vestro.get());
    view->resize(620, 511);
    view->show();
    // A function that failed may have waited past the live channel's inactivity time-out, which
    // closes it (this controller sends nothing unasked). The program opens a new channel at the
    // controller's next discovery reply, and this fixture has no discovery: the init does what a
    // reply does (sets the same address again), so the next function starts on an open channel.
    if (!vestro->hasWebSocket()) {
      vestro->setIPAddress(vestro->ipAddress());
      QVERIFY(controller.WaitFor(QStringLiteral("OPEN"), 10000));
    }
    view->ActivatePanel(true);
    QVERIFY(Push(StatusRecord({3, 5, 7})));
    QVERIFY(EventLoopWait::Until([&] { return view->moduleMap().first() == 3; }, 5000));
  }

  void cleanup() {
    delete view;
    presenter.shown.clear();
  }

  void cleanupTestCase() {
    if (window) EditorTest::Dismiss(window);
  }

  void slotsShowTheirPortTypes() { QCOMPARE(view->ModuleList->moduleType.mid(0, 4), (QList<quint8>{24, 21, 31, 0})); }

  void selectingASlotMovesTheSubscription() {
    view->SelectSubpanel(QStringLiteral("1"));
    QVERIFY(controller.WaitFor(QStringLiteral("SUBL 13:1")));
    view->ModuleList->setSelectedIndex(1);
    emit view->ModuleList->SelectionChanged(1);
    // The old slot's subscription is gone before the new slot's comes.
    QVERIFY(controller.WaitFor(QStringLiteral("SUBL 13:2")));
  }

  void midiPageFollowsItsRecords() {
    view->SelectSubpanel(QStringLiteral("1"));
    QVERIFY(Push(MIDIRecord(3)));
    QVERIFY(EventLoopWait::Until([&] { return List() && List()->RowCount() == 3; }, 5000));
    auto* page = qobject_cast<IOLogSubpanel*>(view->Subpanel());
    QCOMPARE(page->received.field->text(), QStringLiteral("7"));
    QCOMPARE(List()->CellText(0, 3), QStringLiteral("Note On 64 @ 100"));
    QTest::mouseClick(page->ResetButton, Qt::LeftButton);
    QVERIFY(Sent(QStringLiteral("MOD1CL")));

    // A relay record cannot come from the MIDI module of slot 1: it is not shown as the slot's.
    QVERIFY(Push(ModuleRecord(kPortRelay, QByteArray(8 + 4 * 12, '\0'))));
    // Nor does a record cut short change the page.
    QVERIFY(Push(MIDIRecord(5).left(16 + 16 + 72 * 2)));
    QVERIFY(Push(MIDIRecord(1)));
    QVERIFY(EventLoopWait::Until([&] { return List() && List()->RowCount() == 1; }, 5000));
    QCOMPARE(view->Subpanel(), static_cast<QWidget*>(page));
  }

  void moduleOffAndEmptySlotShowTheirMessage() {
    view->SelectSubpanel(QStringLiteral("2"));
    QVERIFY(Push(ModuleRecord(kPortOff, {})));
    QVERIFY(EventLoopWait::Until([&] { return view->NoModuleLabel->isVisible(); }, 5000));
    QCOMPARE(view->NoModuleLabel->text(), QStringLiteral("This module is off."));
    QVERIFY(!view->Subpanel());
    view->SelectSubpanel(QStringLiteral("4"));
    QVERIFY(Push(MIDIRecord(1)));
    QVERIFY(EventLoopWait::Until(
        [&] { return view->NoModuleLabel->text() == QLatin1String("There is no module installed in this slot."); },
        5000));
  }

  void calibrationProposesAndStoresTheThreshold() {
    view->SelectSubpanel(QStringLiteral("3"));
    QVERIFY(Push(BusRecord(1200, 2700, 1500, 2500)));
    QVERIFY(EventLoopWait::Until([&] { return List() && List()->RowCount() == 2; }, 5000));
    auto* bus = qobject_cast<IOStationSubpanel*>(view->Subpanel());
    QCOMPARE(bus->protocol.field->text(), QStringLiteral("2-Wire Station Bus"));
    QCOMPARE(bus->threshold.field->text(), QStringLiteral("1800"));
    QCOMPARE(List()->CellText(1, 6), QStringLiteral("1500|2500"));

    QTest::mouseClick(bus->CalibrateButton, Qt::LeftButton);
    QVERIFY(Sent(QStringLiteral("MOD3;\"module.calibrate\"=2")));
    QVERIFY(!bus->CalibrateButton->isEnabled());
    QVERIFY(Push(BusRecord(kCalibratingMarkForTest, 0, 1500, 2500)));
    QVERIFY(EventLoopWait::Until([&] { return List()->CellText(0, 6) == QLatin1String("Calibrating"); }, 5000));
    QCOMPARE(List()->CellText(1, 6), QStringLiteral("Waiting"));
    QVERIFY(Push(BusRecord(1300, 2600, 1500, 2500)));
    QVERIFY(Push(BusRecord(1300, 2600, 1500, 2500)));
    QVERIFY(Sent(QStringLiteral("MOD3;\"module.calibrate\"=5")));
    QVERIFY(Push(BusRecord(1300, 2600, kCalibratingMarkForTest, 0)));
    QVERIFY(Push(BusRecord(1300, 2600, 1400, 2400)));
    QVERIFY(Push(BusRecord(1300, 2600, 1400, 2400)));
    QVERIFY(EventLoopWait::Until([&] { return !presenter.shown.isEmpty(); }, 5000));
    QCOMPARE(presenter.messages(), QStringList{QStringLiteral("All Stations Calibrated.")});
    QVERIFY(presenter.explanations().first().contains(QStringLiteral("between 1400 and 2400")));
    QVERIFY(presenter.explanations().first().contains(QStringLiteral("Threshold is 1900.")));

    // Set Threshold: the module gets it, and "show.cfg" holds it once stored.
    // The command and the reload after the store each go on a connection of their own: they reach
    // the controller in either order.
    QVERIFY(SentEach({QStringLiteral("MOD3;\"module.threshold\"=1900"), QStringLiteral("LOAD CONFIG")}));
    libconfig::Config stored;
    stored.readString(apache.ReadFile(kShow + QStringLiteral("show.cfg")).toStdString());
    int threshold = 0;
    QVERIFY(stored.lookupValue("dmx.ports.[2].threshold", threshold));
    QCOMPARE(threshold, 1900);
    QVERIFY(stored.exists("dmx.ports.[0].type"));
  }

  // Choosing another status row while the end-of-calibration question is up deletes the view;
  // "Set Threshold" then sends nothing.
  void calibrationQuestionOutlivesItsView() {
    view->SelectSubpanel(QStringLiteral("3"));
    QVERIFY(Push(BusRecord(1200, 2700, 1500, 2500)));
    QVERIFY(EventLoopWait::Until([&] { return List() && List()->RowCount() == 2; }, 5000));
    view->DoCalibrate(0);
    QVERIFY(Sent(QStringLiteral("MOD3;\"module.calibrate\"=2")));
    QVERIFY(Push(BusRecord(kCalibratingMarkForTest, 0, 1500, 2500)));
    QVERIFY(Push(BusRecord(1300, 2600, 1500, 2500)));
    QVERIFY(Push(BusRecord(1300, 2600, 1500, 2500)));
    QVERIFY(Sent(QStringLiteral("MOD3;\"module.calibrate\"=5")));
    presenter.during = [&] {
      delete view;
      view = nullptr;
    };
    QVERIFY(Push(BusRecord(1300, 2600, kCalibratingMarkForTest, 0)));
    QVERIFY(Push(BusRecord(1300, 2600, 1400, 2400)));
    QVERIFY(Push(BusRecord(1300, 2600, 1400, 2400)));
    QVERIFY(EventLoopWait::Until([&] { return !presenter.shown.isEmpty(); }, 5000));
    presenter.during = nullptr;
    QCOMPARE(presenter.messages(), QStringList{QStringLiteral("All Stations Calibrated.")});
    QStringList commands;
    QVERIFY(Told(commands));
    QVERIFY2(commands.filter(QStringLiteral("module.threshold")).isEmpty(), qPrintable(commands.join(u'|')));
  }

  void calibrationEndsWithTheSlot() {
    view->calibrationTimeout = 60000;
    view->SelectSubpanel(QStringLiteral("3"));
    QVERIFY(Push(BusRecord(1200, 2700, 1500, 2500)));
    QVERIFY(EventLoopWait::Until([&] { return List() && List()->RowCount() == 2; }, 5000));
    view->DoCalibrate(0);
    QVERIFY(Sent(QStringLiteral("MOD3;\"module.calibrate\"=2")));
    // The run ends as the view leaves the slot: back on it, station 2 finishing starts nothing more
    // and no threshold is proposed. The records counted here (the slot's) reach the view first.
    view->SelectSubpanel(QStringLiteral("1"));
    view->SelectSubpanel(QStringLiteral("3"));
    LiveRecordsSeen records(*vestro, kModuleDataID | 3);
    QVERIFY(Push(BusRecord(kCalibratingMarkForTest, 0, 1500, 2500)));
    QVERIFY(Push(BusRecord(1300, 2600, 1500, 2500)));
    QVERIFY(Push(BusRecord(1300, 2600, 1500, 2500)));
    QVERIFY(EventLoopWait::Until([&] { return records.seen == 3; }, 5000));
    QStringList commands;
    QVERIFY(Told(commands));
    QVERIFY2(commands.filter(QStringLiteral("module.calibrate")).isEmpty(), qPrintable(commands.join(u'|')));
    QVERIFY(presenter.shown.isEmpty());
  }

  void aSilentStationIsGivenUp() {
    view->calibrationTimeout = 200;
    view->SelectSubpanel(QStringLiteral("3"));
    QVERIFY(Push(BusRecord(1200, 2700, 1500, 2500)));
    QVERIFY(EventLoopWait::Until([&] { return List() && List()->RowCount() == 2; }, 5000));
    view->DoCalibrate(0);
    QVERIFY(Sent(QStringLiteral("MOD3;\"module.calibrate\"=2")));
    QVERIFY(Sent(QStringLiteral("MOD3;\"module.calibrate\"=5")));
    QVERIFY(EventLoopWait::Until([&] { return !presenter.shown.isEmpty(); }, 5000));
    QVERIFY(presenter.explanations().first().contains(QStringLiteral("station 2, 5")));
  }

  void thresholdOutsideItsRangeIsRefused() {
    view->SelectSubpanel(QStringLiteral("3"));
    QVERIFY(!view->DoSetThreshold(4096));
    QVERIFY(!view->DoSetThreshold(-1));
    QCOMPARE(presenter.messages().size(), 2);
    QCOMPARE(presenter.messages().first(), QStringLiteral("The receive threshold must be between 0 and 4095."));
    QStringList commands;
    QVERIFY(Told(commands));
    QVERIFY2(commands.filter(QStringLiteral("module.threshold")).isEmpty(), qPrintable(commands.join(u'|')));
  }

  // The threshold dialog belongs to the window; choosing another status row closes the view under it.
  void thresholdDialogOutlivesItsView() {
    QWidget host;
    view->setParent(&host);
    host.show();
    view->SelectSubpanel(QStringLiteral("3"));
    view->DoShowSetThresholdWindow();
    auto* dialog = host.findChild<SetThresholdWindow*>();
    QVERIFY(dialog);
    delete view;
    view = nullptr;
    dialog->SetButton->click();
    QVERIFY(dialog->isVisible());
    QStringList commands;
    QVERIFY(Told(commands));
    QVERIFY2(commands.filter(QStringLiteral("module.threshold")).isEmpty(), qPrintable(commands.join(u'|')));
    dialog->CancelButton->click();
  }

  // The channel drops under an open view: the window is shielded, and the next discovery reply
  // (which sets the same address again) brings the view's records back without the view acting.
  void viewFollowsTheChannelBackAfterADrop() {
    view->SelectSubpanel(QStringLiteral("1"));
    QVERIFY(controller.WaitFor(QStringLiteral("SUBL 13:1")));
    QVERIFY(controller.Command(QStringLiteral("drop")));
    QVERIFY(EventLoopWait::Until([&] { return !vestro->hasWebSocket(); }, 5000));
    QVERIFY(window->OfflineWindowShield()->isVisible());
    vestro->setIPAddress(vestro->ipAddress());
    QVERIFY(controller.WaitFor(QStringLiteral("OPEN"), 10000));
    QVERIFY(controller.WaitFor(QStringLiteral("SUBL 13:1")));
    QVERIFY(EventLoopWait::Until([&] { return !window->OfflineWindowShield()->isVisible(); }, 5000));
    QVERIFY(Push(StatusRecord({3, 0xFF, 7})));
    QVERIFY(EventLoopWait::Until([&] { return view->moduleMap().at(1) == 0xFF; }, 5000));
    QVERIFY(Push(MIDIRecord(2)));
    QVERIFY(EventLoopWait::Until([&] { return List() && List()->RowCount() == 2; }, 5000));
  }

  void recordsAfterCloseChangeNothing() {
    view->SelectSubpanel(QStringLiteral("1"));
    view->ActivatePanel(false);
    QVERIFY(Push(MIDIRecord(2)));
    QVERIFY(Push(StatusRecord({0xFF})));
    QVERIFY(!view->Subpanel());
    QCOMPARE(view->moduleMap().first(), quint8(3));
  }

 private:
  static constexpr quint16 kCalibratingMarkForTest = ModuleStatusTexts::kCalibratingMark;
};
VS_TEST(IOModuleViewTest)

#include "IOModuleView_test.moc"
