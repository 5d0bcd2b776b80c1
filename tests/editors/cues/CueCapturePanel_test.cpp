// The Capture tab against the fake controller: snapshot lines as captured, the stream recording
// started, polled and always stopped, with a controller that answers late, fails, or answers with
// something that is no status record.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "CueCapturePanel.h"
#include "CueEditorTestSupport.h"
#include "EventLoopWait.h"
#include "LCDView.h"
#include "StreamRecorder.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "graphs/BarGraph.h"

using namespace CueEditorTest;

namespace {
// A cue with channels 1 and 2 of its 512 set, or a stream cue of the given length.
QByteArray MaskedCue(qint64 id, qint64 type = CueResource::kCue, qint64 streamDuration = 0) {
  CueResource cue(id);
  cue.type = type;
  cue.name = QStringLiteral("Look");
  cue.channels = 512;
  cue.mask = QByteArray(64, '\0');
  cue.levels = QByteArray(512, '\0');
  cue.mask[0] = char(0xC0);
  cue.streamDuration = streamDuration;
  return cue.StringValue();
}

CueCapturePanel* OpenCapture(CuesEditorPanel* panel, qint64 row) {
  Show::SelectRow(panel, row);
  if (!EventLoopWait::Until([panel] { return panel->cue() && panel->cue()->valid; }, 10000)) return nullptr;
  QTabBar* tabs = panel->TabButtons();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  return panel->CapturePanel();
}

bool WaitForCaption(CueCapturePanel* capture, const QString& caption, int ms = 10000) {
  return EventLoopWait::Until([&] { return capture->StatusCaption()->text() == caption; }, ms);
}
}  // namespace

class CueCapturePanelTest : public QObject {
  Q_OBJECT
 private slots:
  // A zone's preset: one tab, no channel-mode row, the remembered source; the line sent is the one
  // shown, and "Captured" follows the answer.
  void snapshotIntoPreset() {
    Show show;
    QVERIFY(show.Start({{"presets/Stage/7.preset", CueFile(7, "Warm", CueResource::kPreset)}}));
    show.vestro->lastCaptureSource = 254;
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    QCOMPARE(capture->Panel()->count(), 1);
    QVERIFY(!capture->ChannelsPopup()->isVisibleTo(capture));
    QCOMPARE(capture->SourcePopup()->currentText(), QStringLiteral("Live"));
    QCOMPARE(capture->SourceCaption()->text(), QStringLiteral("The Vestro's Live channels will be captured"));
    QVERIFY(capture->SnapshotButton()->isEnabled());
    QTest::mouseClick(capture->SnapshotButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe(R"(Update Zone "Stage" All Live Preset 7)", 0), 5000));
    QTRY_VERIFY_WITH_TIMEOUT(capture->SnapshotSuccessLabel()->isVisible(), 5000);
    QVERIFY(!capture->SnapshotProgress()->isVisible());
    // The user's choice of source is remembered by the controller, for the next panel.
    capture->SourcePopup()->setCurrentIndex(0);
    QCOMPARE(show.vestro->lastCaptureSource, qint64(0));
  }

  // Channel modes and sources per cue; existing channels from the output carry no words.
  void snapshotOfCue() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/12.50.cue", MaskedCue(1250)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    QCOMPARE(capture->Panel()->count(), 2);
    QCOMPARE(capture->ChannelsPopup()->itemIndex(), qint64(2));
    QCOMPARE(capture->ChannelsCaption()->text(), QStringLiteral("The 2 existing channels in the cue will be captured"));
    QCOMPARE(capture->SourcePopup()->itemIndex(), qint64(255));
    // The show has 4 playbacks: their rows stand between the separators.
    QCOMPARE(capture->sourceList(), QStringLiteral("0|DMX Input\r-\r1|Playback 1\r2|Playback 2\r3|Playback 3\r"
                                                   "4|Playback 4\r-\r254|Live\r255|DMX Output"));
    QTest::mouseClick(capture->SnapshotButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe(R"(Update Stack "Main" Cue 12.5)", 0), 5000));

    capture->ChannelsPopup()->setItemIndex(3);
    capture->SourcePopup()->setItemIndex(2);
    QCOMPARE(capture->ChannelsCaption()->text(),
             QStringLiteral("Only active playback channels will be captured into the cue"));
    QTest::mouseClick(capture->SnapshotButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe(R"(Update Stack "Main" Active Playback 2 Cue 12.5)", 0), 5000));

    // Unapplied edits on the content page hold the capture back, with the warning.
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    QVERIFY(panel->touched());
    QVERIFY(!capture->SnapshotButton()->isEnabled());
    QVERIFY(capture->SaveWarningLabel()->isVisible());
    QCOMPARE(capture->SaveWarningLabel()->text(),
             QStringLiteral("You must apply changes to this Cue before capturing"));
  }

  // The counts a show sets or leaves out read as every other page reads them: the channels "All"
  // captures (the allocation, or the universes' channels while the show sets none), the playbacks
  // offered as sources, and the channels the content page offers.
  void countsAsTheShowReadsThem_data() {
    QTest::addColumn<QByteArray>("dmx");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("playbacks");
    const QByteArray one = "universeCount = 1; universes = ( { name = \"Stage\"; channels = 512; } );";
    QTest::newRow("no counts") << one << 512 << 0;
    QTest::newRow("playbacks only") << one + " playbackCount = 1;" << 512 << 1;
    QTest::newRow("both") << one + " channelCount = 2048; playbackCount = 3;" << 2048 << 3;
    QTest::newRow("two universes, no counts")
        << QByteArray("universeCount = 2; universes = ( { channels = 512; }, { channels = 100; } );") << 612 << 0;
  }
  void countsAsTheShowReadsThem() {
    QFETCH(QByteArray, dmx);
    QFETCH(int, channels);
    QFETCH(int, playbacks);
    Show show;
    show.showConfig = "name = \"Demo\";\ndmx = { " + dmx + " };\n";
    QVERIFY(show.Start({{"cues/Main/12.50.cue", MaskedCue(1250)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    capture->ChannelsPopup()->setItemIndex(0);
    QCOMPARE(capture->ChannelsCaption()->text(),
             QStringLiteral("All %1 channels will be captured into the cue").arg(channels));
    QStringList sources = {QStringLiteral("0|DMX Input"), QStringLiteral("-")};
    for (int i = 1; i <= playbacks; ++i) sources << QStringLiteral("%1|Playback %1").arg(i);
    sources << QStringLiteral("-") << QStringLiteral("254|Live") << QStringLiteral("255|DMX Output");
    QCOMPARE(capture->sourceList(), sources.join(u'\r'));
    QVERIFY(show.lastPage);
    const QString sent = show.lastPage->sent.join(u'\n');
    QVERIFY2(sent.contains(QStringLiteral("\"showChannels\":%1}").arg(channels)), qPrintable(sent));
  }

  // From the first time Capture is shown, going to its Stream page (with a long status, with and
  // without the recording bar) and back to General again and again keeps the list as wide as
  // General left it, and the tab bar shows the tab whose page is shown.
  void tabsKeepTheListWidth_data() {
    QTest::addColumn<qreal>("points");
    for (const qreal points : WindowFit::ShotPoints()) QTest::newRow(qPrintable(QString::number(points))) << points;
  }
  void tabsKeepTheListWidth() {
    QFETCH(qreal, points);
    const WindowFit::ScopedFontSize font(points);
    Show show;
    QVERIFY(show.Start({{"cues/Main/12.50.cue", MaskedCue(1250)}}));
    show.window->resize(800, 600);
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    QTabBar* tabs = panel->TabButtons();
    Show::SelectRow(panel, 0);
    QVERIFY(EventLoopWait::Until([panel] { return panel->cue() && panel->cue()->valid; }, 10000));
    WindowFit::Settle(*show.window);
    QCOMPARE(tabs->currentIndex(), 0);
    const int width = panel->ObjectList()->width();
    const QString columns = panel->ObjectList()->ColumnWidths();
    QVERIFY(OpenCapture(panel, 0));
    WindowFit::Settle(*show.window);
    QCOMPARE(panel->ObjectList()->width(), width);
    for (int round = 0; round < 3; ++round) {
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
      WindowFit::Settle(*show.window);
      QCOMPARE(tabs->currentIndex(), 0);
      QCOMPARE(panel->ObjectList()->width(), width);
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
      CueCapturePanel* capture = nullptr;
      QTRY_VERIFY((capture = panel->CapturePanel()));
      capture->Panel()->setCurrentIndex(1);
      // A long status and the recording bar take no room from the list either.
      QTest::keyClicks(capture->TriggerChannelField(), QStringLiteral("12"));
      QTest::keyClicks(capture->RecordLengthField(), QStringLiteral("10"));
      QTRY_VERIFY(capture->StatusCaption()->text().startsWith(QLatin1String("Ready (Wait")));
      capture->RecordTimeGraph()->setVisible(round == 1);
      WindowFit::Settle(*show.window);
      QCOMPARE(tabs->currentIndex(), 2);
      QCOMPARE(panel->ObjectList()->width(), width);
      QCOMPARE(panel->ObjectList()->ColumnWidths(), columns);
    }
  }

  // Another show than the running one: only the offline note, and nothing is ever sent.
  void offlineShow() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", MaskedCue(100)}}, false));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    QVERIFY(capture->OfflineLabel()->isVisible());
    QVERIFY(!capture->Panel()->isVisible());
    QVERIFY(!capture->active());
    show.controller.Clear();
    capture->DoCaptureNormalCue();
    capture->DoRecordButton();
    QTest::mouseClick(panel->TabButtons(), Qt::LeftButton, {}, panel->TabButtons()->tabRect(0).center());
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    for (const QString& line : toldSoFar) QVERIFY2(!line.startsWith("EXE"), qPrintable(line));
  }

  // End to end against a controller that answers every status request a second late: never more
  // than one status request open, the start line as typed, the state shown, and Stop reaching the
  // controller ahead of the polls.
  void recordAndStopWhileSlow() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/5.00.cue", MaskedCue(500, CueResource::kStreamCue, 400)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    // A stream cue opens on the Stream page with its length.
    QCOMPARE(capture->Panel()->currentIndex(), int(CueCapturePanel::kStreamTab));
    QCOMPARE(capture->LCDDisplay()->text(), QStringLiteral("00:00:10.00"));
    QVERIFY(capture->polling());
    QVERIFY(show.controller.Command("rs late 1000"));
    QTest::keyClicks(capture->TriggerChannelField(), QStringLiteral("12"));
    QTest::keyClicks(capture->RecordLengthField(), QStringLiteral("30"));
    QCOMPARE(capture->StatusCaption()->text(), QStringLiteral("Ready (Wait for Channel 12, Stop after 30 seconds)"));
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe(R"(Update Stack "Main" Channel 12Time 30Stream 5)"), 5000));
    QVERIFY(WaitForCaption(capture, QStringLiteral("Waiting for Trigger Channel")));
    QCOMPARE(capture->RecordButton()->text(), QStringLiteral(" Stop"));

    // Polls alone for a while: one open at a time although the timer fires four times a second
    // while each answer takes a second.
    QSignalSpy answered(StreamRecorder::Of(show.vestro.get()), &StreamRecorder::StatusReceived);
    QVERIFY(show.controller.Command("maxopen"));
    QTRY_VERIFY_WITH_TIMEOUT(answered.size() >= 3, 30000);
    QCOMPARE(show.controller.Ask("maxopen", "MAXOPEN"), QStringLiteral("MAXOPEN 1"));

    QVERIFY(show.controller.Command("delay 1000"));
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QCOMPARE(capture->StatusCaption()->text(), QStringLiteral("Stopping…"));
    QVERIFY(show.controller.WaitFor(Exe("Record Stop"), 5000));
    QVERIFY(WaitForCaption(capture, QStringLiteral("Ready (Wait for Channel 12, Stop after 30 seconds)")));
    QCOMPARE(capture->RecordButton()->text(), QStringLiteral(" Record"));
  }

  // A recording is never left running: whichever way the panel goes, "Record Stop" follows.
  void closingStopsTheRecording_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("another tab") << "tab";
    QTest::newRow("snapshot page") << "page";
    QTest::newRow("no record selected") << "clear";
    QTest::newRow("window closed") << "window";
  }
  void closingStopsTheRecording() {
    QFETCH(QString, how);
    Show show;
    QVERIFY(show.Start({{"cues/Main/5.00.cue", MaskedCue(500, CueResource::kStreamCue, 400)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    // The controller answers slowly: the panel goes before it has seen the recording start.
    QVERIFY(show.controller.Command("rs late 3000"));
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe(R"(Update Stack "Main" Stream 5)"), 5000));
    QCOMPARE(capture->recordState(), qint64(0));
    if (how == "tab") {
      QTest::mouseClick(panel->TabButtons(), Qt::LeftButton, {}, panel->TabButtons()->tabRect(0).center());
      QVERIFY(!panel->CapturePanel());
    } else if (how == "page") {
      capture->Panel()->setCurrentIndex(CueCapturePanel::kSnapshotTab);
      QVERIFY(!capture->polling());
    } else if (how == "clear") {
      capture->ClearFields();
    } else {
      EditorTest::CloseAndWait(show.window);
      show.window = nullptr;
    }
    QVERIFY(show.controller.WaitFor(Exe("Record Stop"), 5000));
  }

  // The shown cue read again while its recording waits to start (a change notice re-lists the
  // stack) leaves the recording running; another cue shown stops it.
  void rereadKeepsTheRecording() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/5.00.cue", MaskedCue(500, CueResource::kStreamCue, 400)},
                        {"cues/Main/6.00.cue", MaskedCue(600, CueResource::kStreamCue, 400)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    const std::shared_ptr<CueResource> shown = panel->cue();
    QVERIFY(shown);
    QTest::keyClicks(capture->TriggerChannelField(), QStringLiteral("12"));
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe(R"(Update Stack "Main" Channel 12Stream 5)"), 5000));
    const auto reread = std::static_pointer_cast<CueResource>(shown->Clone());
    capture->CopyToFields(reread, false);
    QVERIFY(WaitForCaption(capture, QStringLiteral("Waiting for Trigger Channel")));
    capture->CopyToFields(reread, false);
    QStringList toldSoFar;
    QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
    QVERIFY2(!toldSoFar.contains(Exe("Record Stop")), "stopped by a reread");
    // The next look at the recording finds it still waiting.
    QVERIFY(WaitForCaption(capture, QStringLiteral("Waiting for Trigger Channel")));
    Show::SelectRow(panel, 1);
    QVERIFY(show.controller.WaitFor(Exe("Record Stop"), 5000));
  }

  // "Record Stop" that the controller refuses is sent again until it is answered.
  void stopIsRetried() {
    Show show;
    QVERIFY(show.Start({{"cues/Main/5.00.cue", MaskedCue(500, CueResource::kStreamCue, 400)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    QVERIFY(show.controller.Command("rs 1 200"));
    QVERIFY(WaitForCaption(capture, QStringLiteral("Recording")));
    QVERIFY(show.controller.Command("reply fail"));
    StreamRecorder* recorder = StreamRecorder::Of(show.vestro.get());
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe("Record Stop"), 5000));
    QVERIFY(show.controller.WaitFor(Exe("Record Stop"), 5000));
    QVERIFY(recorder->stopPending());
    QCOMPARE(capture->RecordButton()->text(), QStringLiteral(" Give Up"));
    QVERIFY(show.controller.Command("reply ok"));
    QTRY_VERIFY_WITH_TIMEOUT(!recorder->stopPending(), 5000);
    QVERIFY(WaitForCaption(capture, QStringLiteral("Ready to Record")));

    // Given up, it is not sent again.
    QVERIFY(show.controller.Command("rs 1 200"));
    QVERIFY(WaitForCaption(capture, QStringLiteral("Recording")));
    QVERIFY(show.controller.Command("reply fail"));
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(show.controller.WaitFor(Exe("Record Stop"), 5000));
    QTRY_COMPARE_WITH_TIMEOUT(capture->RecordButton()->text(), QStringLiteral(" Give Up"), 5000);
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(!recorder->stopPending());
    show.controller.Clear();
    // The polls, which no pending stop holds back any more, come as often as a retry would: by
    // the fourth answer a stop sent again would have gone.
    const qint64 stops = recorder->stopsSent();
    QSignalSpy answered(recorder, &StreamRecorder::StatusReceived);
    QTRY_VERIFY_WITH_TIMEOUT(answered.size() >= 4, 30000);
    QCOMPARE(recorder->stopsSent(), stops);
    QVERIFY(!show.controller.Pending().contains(Exe("Record Stop")));
  }

  // Status replies of every kind, as the page shows them; what is no status record is an error.
  void statusReplies_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("bar");
    QTest::newRow("recording half the length") << "rs 1 200"
                                               << "Recording"
                                               << "00:00:05.00" << true;
    QTest::newRow("card error") << "rs 3 0"
                                << "Stopped Due To Error"
                                << "Card Error" << false;
    QTest::newRow("unknown state") << "rs 7 40"
                                   << "Unknown Status (7)"
                                   << "00:00:01.00" << false;
    // The status line and button keep what they showed.
    QTest::newRow("short") << "rs short"
                           << "Ready to Record (Will stop after 10 seconds)"
                           << "Com Error" << false;
    QTest::newRow("web page") << "rs errorpage"
                              << "Ready to Record (Will stop after 10 seconds)"
                              << "Com Error" << false;
  }
  void statusReplies() {
    QFETCH(QString, reply);
    QFETCH(QString, caption);
    QFETCH(QString, display);
    QFETCH(bool, bar);
    Show show;
    QVERIFY(show.Start({{"cues/Main/5.00.cue", MaskedCue(500, CueResource::kStreamCue, 400)}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    CueCapturePanel* capture = OpenCapture(panel, 0);
    QVERIFY(capture);
    QTest::keyClicks(capture->RecordLengthField(), QStringLiteral("10"));
    QVERIFY(show.controller.Command(reply));
    QTRY_COMPARE_WITH_TIMEOUT(capture->LCDDisplay()->text(), display, 5000);
    QCOMPARE(capture->StatusCaption()->text(), caption);
    QCOMPARE(capture->RecordTimeGraph()->isVisible(), bar);
    if (bar) QCOMPARE(capture->RecordTimeGraph()->value(), 0.5f);
  }
};
VS_TEST(CueCapturePanelTest)
#include "CueCapturePanel_test.moc"
