#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <functional>

#include "ControllerPeer.h"
#include "HexBytes.h"
#include "live/LiveRecords.h"
#include "TestRegistry.h"
#include "controller/VestroLive.h"
#include "controller/WebSocketObserver.h"

using namespace LiveRecords;

namespace {
class RecordingObserver : public WebSocketObserver {
 public:
  void WebSocketMessage(quint32 id, const QByteArray& data) override {
    ids << id;
    records << data;
    if (onMessage) onMessage(id);
  }
  QList<quint32> ids;
  QList<QByteArray> records;
  std::function<void(quint32)> onMessage;
};

// A generation-2 controller with live-channel firmware.
void MakeQualified(Vestro& vestro) {
  vestro.model = 100;
  vestro.firmware = QStringLiteral("5.2.4");
}

// Runs a call when the event posted to it is delivered, at the priority it was posted with.
class PostedCall : public QObject {
 public:
  explicit PostedCall(std::function<void()> call) : mCall(std::move(call)) {}
  void Post(Qt::EventPriority priority) { QCoreApplication::postEvent(this, new QEvent(QEvent::User), priority); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    mCall();
    return true;
  }

 private:
  std::function<void()> mCall;
};

// Two windows, known by their addresses only.
char kWindowA;
char kWindowB;
}  // namespace

class VestroLiveChannelTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;

  // Opens the live channel of vestro to the peer and waits for both first requests.
  bool Open(Vestro& vestro, const QString& gsub = QStringLiteral("GSUB flags=00400040"),
            const QString& subl = QStringLiteral("SUBL")) {
    MakeQualified(vestro);
    vestro.setIPAddress(mPeer.Address());
    const bool opened = mPeer.WaitFor(QStringLiteral("OPEN")) && mPeer.WaitFor(gsub) && mPeer.WaitFor(subl);
    if (!opened) qWarning() << "peer printed" << mPeer.Pending();
    return opened;
  }

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }
  void init() { mPeer.Clear(); }

  void connectsSubscribesAndCountsAsConnectedAfterStatus() {
    ScopedHooks hooks;
    QList<Device*> online;
    Vestro::Hooks().deviceBecameOnline = [&](Device* d) { online << d; };
    Vestro vestro;
    RecordingObserver observer;
    vestro.WebSocketObserverAdd(&observer, &kWindowA, {kCULC, kPREC, kSTAT});
    QVERIFY(Open(vestro, QStringLiteral("GSUB flags=00401140")));
    QVERIFY(!vestro.isWebSocketConnected());
    QVERIFY(observer.ids.isEmpty());

    QVERIFY(mPeer.Command(QStringLiteral("push STAT 0 0")));
    QTRY_COMPARE(observer.ids.size(), 1);
    QVERIFY(!vestro.isWebSocketConnected());
    QVERIFY(online.isEmpty());
    QVERIFY(!vestro.stateUnknown);

    QVERIFY(mPeer.Command(QStringLiteral("push STAT 5 3")));
    QTRY_COMPARE(observer.ids.size(), 2);
    QVERIFY(vestro.isWebSocketConnected());
    QCOMPARE(online, QList<Device*>{&vestro});
    QCOMPARE(vestro.sdCardStatus(), quint8(3));
    QCOMPARE(observer.records.last().size(), qsizetype(52));
    QCOMPARE(SystemStatus(vestro.systemStatusCache()).moduleMap(1), quint8(2));

    // The same status word again is no news for the device list.
    QVERIFY(mPeer.Command(QStringLiteral("push STAT 5 3")));
    QTRY_COMPARE(observer.ids.size(), 3);
    QCOMPARE(online.size(), 1);
    QStringList toldSoFar;
    QVERIFY(LiveToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.isEmpty());
  }

  void recordsOfOneMessageArriveInOrderAndFillCaches() {
    Vestro vestro;
    RecordingObserver observer;
    vestro.WebSocketObserverAdd(&observer, &kWindowA, {kSTAT, kFPIN, kSRDA, kLOGR, kTMLC});
    QVERIFY(Open(vestro, QStringLiteral("GSUB flags=005040C0"), QStringLiteral("SUBL")));
    QVERIFY(mPeer.Command(QStringLiteral("push STAT 9 0 + FPIN 77 + SRDA + LOGR boot done + notice TMLC")));
    QTRY_COMPARE(observer.ids.size(), 5);
    QCOMPARE(observer.ids, (QList<quint32>{kSTAT, kFPIN, kSRDA, kLOGR, kTMLC}));
    QCOMPARE(FrontPanelInfo(vestro.frontPanelInfoCache()).backlight(), quint8(77));
    QCOMPARE(vestro.streamRecordDataCache(), observer.records[2]);
    QCOMPARE(LogRecord(observer.records[3]).line(), QStringLiteral("boot done"));
    QCOMPARE(observer.records[4], MakeHeader("TMLC"));
  }

  // A pause drops the rest of its message and resumes on its own timer, never from the message
  // itself: a marker posted at low priority from the record before the pause goes out ahead of the
  // resume. (A resume the pause posted would be delivered before it, one sent at once earlier
  // still; the event loop delivers what was posted before it looks at its timers.)
  void pauseDropsTheRestAndResumesLater() {
    Vestro vestro;
    RecordingObserver observer;
    vestro.WebSocketObserverAdd(&observer, &kWindowA, {kSTAT});
    QVERIFY(Open(vestro));
    constexpr qint16 kMarkerCode = 98;
    PostedCall marker([&vestro] { vestro.SendFrontPanelEventMessage(kMarkerCode, 0, 0); });
    observer.onMessage = [&marker](quint32) { marker.Post(Qt::LowEventPriority); };
    // Written without waiting for the peer's DONE, which may come after the marker.
    mPeer.WriteLine(QStringLiteral("push STAT 3 0 + PSUS + STAT 4 0"));
    QStringList beforeMarker;
    QVERIFY(mPeer.LinesBefore(QStringLiteral("FPEV %1 0 0").arg(kMarkerCode), beforeMarker));
    QVERIFY2(!beforeMarker.contains(QStringLiteral("PRSM")), qPrintable(beforeMarker.join(u'|')));
    QVERIFY(mPeer.WaitFor(QStringLiteral("PRSM")));
    // The record before the pause was told; the status after it was dropped with it.
    QCOMPARE(observer.ids, QList<quint32>{kSTAT});
    QCOMPARE(SystemStatus(vestro.systemStatusCache()).statusWord(), quint16(3));
    QStringList toldSoFar;
    QVERIFY(LiveToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.isEmpty());
  }

  void contextArrivesWithoutDataAfterDecoding() {
    Vestro vestro;
    RecordingObserver observer;
    QByteArray stackSeen;
    observer.onMessage = [&](quint32) { stackSeen = vestro.context().stackName; };
    vestro.WebSocketObserverAdd(&observer, &kWindowA, {kCTXD});
    QVERIFY(Open(vestro, QStringLiteral("GSUB flags=00400050")));
    QVERIFY(mPeer.Command(QStringLiteral("push CTXD 3 Main Fx")));
    QTRY_COMPARE(observer.ids, QList<quint32>{kCTXD});
    QVERIFY(observer.records[0].isNull());
    QCOMPARE(stackSeen, QByteArray("Main").leftJustified(16, '\0'));
    const Vestro::CmdContext& context = vestro.context();
    QCOMPARE(context.playback, quint8(2));
    QCOMPARE(context.page, qint16(3));
    QCOMPARE(context.stationAt, qint16(-1));
    QCOMPARE(context.selectBuf.left(3), Hex("F00F00"));
    QCOMPARE(context.stationBuf.left(2), Hex("0100"));
    QCOMPARE(context.filterBuf.left(3), Hex("AABB00"));
    QCOMPARE(context.filterStr, QByteArray("Fx"));
  }

  void playbackAndModuleRecordsReachEveryDataID() {
    Vestro vestro;
    RecordingObserver two, seven, module;
    vestro.WebSocketObserverAdd(&two, &kWindowA, {Vestro::GetPlaybackDataMessageID(2)});
    vestro.WebSocketObserverAdd(&seven, &kWindowA, {Vestro::GetPlaybackDataMessageID(7)});
    vestro.WebSocketObserverAdd(&module, &kWindowA, {Vestro::GetModuleDataMessageID(4)});
    QVERIFY(Open(vestro, QStringLiteral("GSUB flags=00400040"), QStringLiteral("SUBL 3:2,3:7,13:4")));
    QVERIFY(mPeer.Command(QStringLiteral("push PLAD 7 Seven + MODD-MIDI 2")));
    QTRY_COMPARE(module.ids.size(), 1);
    QCOMPARE(two.ids, QList<quint32>{kPlaybackDataID});
    QCOMPARE(seven.ids, QList<quint32>{kPlaybackDataID});
    QCOMPARE(PlaybackDataMessage(seven.records[0]).playbackName(), QStringLiteral("Seven"));
    QCOMPARE(module.ids, QList<quint32>{kModuleDataID});
  }

  void showRecordSetsTheRunningShow() {
    ScopedHooks hooks;
    int refreshed = 0;
    Vestro::Hooks().refreshDeviceList = [&] { ++refreshed; };
    Vestro vestro;
    RecordingObserver observer;
    vestro.WebSocketObserverAdd(&observer, &kWindowA, {kSHOW});
    QVERIFY(Open(vestro));
    QVERIFY(mPeer.Command(QStringLiteral("push SHOW /MNT/CARD/shows/a.show")));
    QTRY_COMPARE(observer.ids.size(), 1);
    QCOMPARE(vestro.activeShowPath(), QStringLiteral("shows/a.show"));
    QCOMPARE(refreshed, 1);
  }

  void cachedRecordsAreReplayedToEveryObserver() {
    Vestro vestro;
    RecordingObserver first, second, status;
    vestro.WebSocketObserverAdd(&status, &kWindowA, {kSTAT});
    QVERIFY(status.ids.isEmpty());
    QVERIFY(Open(vestro));
    QVERIFY(mPeer.Command(QStringLiteral("push VARL a=1 b=2")));
    QTRY_VERIFY(VariablesListMesage(vestro.variablesListCache()).code() == kVARL);
    vestro.WebSocketObserverAdd(&first, &kWindowA, {kVARL});
    QCOMPARE(first.ids.size(), 1);
    vestro.WebSocketObserverAdd(&second, &kWindowA, {kVARL});
    QCOMPARE(first.ids.size(), 2);
    QCOMPARE(second.ids.size(), 1);
    QCOMPARE(second.records[0].size(), qsizetype(8208));
    const VariablesListMesage replay(second.records[0]);
    QCOMPARE(replay.length(), 12u + 8);
    QCOMPARE(replay.Variables().size(), qsizetype(2));
    // Subscribing again with the same window replays nothing.
    vestro.WebSocketObserverAdd(&second, &kWindowA, {kVARL});
    QCOMPARE(second.ids.size(), 1);
    QVERIFY(mPeer.WaitFor(QStringLiteral("GSUB flags=08400040")));
  }

  void removalTakesTheFirstSubscriptionOnly() {
    Vestro vestro;
    RecordingObserver observer;
    QVERIFY(Open(vestro));
    vestro.WebSocketObserverAdd(&observer, &kWindowA, {kCULC});
    QVERIFY(mPeer.WaitFor(QStringLiteral("GSUB flags=00400140")));
    vestro.WebSocketObserverAdd(&observer, &kWindowB, {kCULC});
    vestro.WebSocketObserverRemove(&observer, {kCULC});
    vestro.WebSocketObserverRemove(&observer, {kTMLC});
    QStringList toldSoFar;
    QVERIFY(LiveToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.isEmpty());
    QVERIFY(mPeer.Command(QStringLiteral("push notice CULC")));
    QTRY_COMPARE(observer.ids.size(), 1);
    QVERIFY(vestro.RemoveWebSocketSubscriptionsOfWindow(&kWindowB));
    QVERIFY(mPeer.WaitFor(QStringLiteral("GSUB flags=00400040")));
    QVERIFY(!vestro.RemoveWebSocketSubscriptionsOfWindow(&kWindowB));
  }

  void closingAnEditorWindowDropsItsSubscriptions() {
    Vestro vestro;
    RecordingObserver observer;
    QVERIFY(Open(vestro));
    // The controller only compares window addresses; it never reaches into the window.
    auto* window = static_cast<EditorWindow*>(static_cast<void*>(&kWindowA));
    vestro.editorWindows << window;
    vestro.activeEditorWindow = window;
    vestro.WebSocketObserverAdd(&observer, window, {kCULC, kTMLC});
    QVERIFY(mPeer.WaitFor(QStringLiteral("GSUB flags=00404140")));
    vestro.WebSocketObserverAdd(&observer, &kWindowB, {kTMLC});
    vestro.NotifyEditorWindowClosed(window);
    QVERIFY(mPeer.WaitFor(QStringLiteral("GSUB flags=00404040")));
    QVERIFY(vestro.editorWindows.isEmpty());
    QCOMPARE(vestro.activeEditorWindow, nullptr);
    QVERIFY(!vestro.RemoveWebSocketSubscriptionsOfWindow(window));
  }

  void observersMayChangeTheListWhileDelivered() {
    Vestro vestro;
    RecordingObserver first, second, late;
    // The first leaves on its first record, so the second moves to its place and is skipped.
    first.onMessage = [&](quint32) { vestro.WebSocketObserverRemove(&first, {kTRGC}); };
    second.onMessage = [&](quint32) {
      if (late.ids.isEmpty() && second.ids.size() == 1) vestro.WebSocketObserverAdd(&late, &kWindowA, {kTRGC});
    };
    vestro.WebSocketObserverAdd(&first, &kWindowA, {kTRGC});
    vestro.WebSocketObserverAdd(&second, &kWindowA, {kTRGC});
    QVERIFY(Open(vestro, QStringLiteral("GSUB flags=00402040")));
    QVERIFY(mPeer.Command(QStringLiteral("push notice TRGC")));
    QTRY_COMPARE(first.ids.size(), 1);
    QCOMPARE(second.ids.size(), 0);
    QVERIFY(mPeer.Command(QStringLiteral("push notice TRGC")));
    QTRY_COMPARE(second.ids.size(), 1);
    // Added during delivery, and visited in the same pass.
    QCOMPARE(late.ids.size(), 1);
    QCOMPARE(first.ids.size(), 1);
  }

  void failureForgetsRequestsAndTheNextReplyReopens() {
    Vestro vestro;
    RecordingObserver observer;
    vestro.WebSocketObserverAdd(&observer, &kWindowA, {kSTAT, Vestro::GetPlaybackDataMessageID(1)});
    QVERIFY(Open(vestro, QStringLiteral("GSUB flags=00400040"), QStringLiteral("SUBL 3:1")));
    QVERIFY(mPeer.Command(QStringLiteral("push STAT 1 0")));
    QTRY_VERIFY(vestro.isWebSocketConnected());
    vestro.refreshTimeout = 3;
    QVERIFY(mPeer.Command(QStringLiteral("drop")));
    QTRY_VERIFY(!vestro.hasWebSocket());
    QVERIFY(!vestro.isWebSocketConnected());
    QCOMPARE(vestro.refreshTimeout, qint64(1));
    // A discovery reply sets the same address again: a new channel, both requests resent.
    vestro.setIPAddress(mPeer.Address());
    QVERIFY(mPeer.WaitFor(QStringLiteral("OPEN")));
    QVERIFY(mPeer.WaitFor(QStringLiteral("GSUB flags=00400040")));
    QVERIFY(mPeer.WaitFor(QStringLiteral("SUBL 3:1")));
    // The cache outlives the channel; the status is not usable until a new STAT.
    QCOMPARE(SystemStatus(vestro.systemStatusCache()).statusWord(), quint16(1));
  }

  void sendersBuildTheirRecords() {
    Vestro vestro;
    vestro.WebSocketSendTalvic(QStringLiteral("GO"), 1, true);
    vestro.SendFrontPanelEventMessage(1, 2, 3);
    QVERIFY(Open(vestro));
    vestro.WebSocketSendTalvic(QStringLiteral("GO 1"), 0x10005, true);
    vestro.SendFrontPanelEventMessage(1, 120, 45);
    vestro.SendFrontPanelEventMessage(0, -4, 0);
    vestro.WebSocketSendUnaryMessage(kPRSM);
    QVERIFY(mPeer.WaitFor(QStringLiteral("EXCS context=5 flag=1 text=GO 1")));
    QVERIFY(mPeer.WaitFor(QStringLiteral("FPEV 1 120 45")));
    QVERIFY(mPeer.WaitFor(QStringLiteral("FPEV 0 -4 0")));
    QVERIFY(mPeer.WaitFor(QStringLiteral("PRSM")));
    QStringList toldSoFar;
    QVERIFY(LiveToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(!toldSoFar.join('\n').contains(QStringLiteral("BAD")));
  }

  void addressChangeClosesTheChannel() {
    Vestro vestro;
    QVERIFY(Open(vestro));
    vestro.setIPAddress(mPeer.Address().toUpper());
    QStringList toldSoFar;
    QVERIFY(LiveToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.isEmpty());
    vestro.setIPAddress(QStringLiteral("127.0.0.1:1"));
    QVERIFY(mPeer.WaitFor(QStringLiteral("CLOSED")));
    vestro.Dispose();
    QVERIFY(!vestro.hasWebSocket());
  }

  void whoGetsAChannel_data() {
    QTest::addColumn<qint64>("model");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<qint64>("state");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("channel");
    QTest::newRow("generation 2") << qint64(100) << false << qint64(0) << "5.0.0d1" << true;
    QTest::newRow("generation 3") << qint64(8192) << false << qint64(0) << "6.0.0" << true;
    QTest::newRow("old firmware") << qint64(100) << false << qint64(0) << "4.9.9" << false;
    QTest::newRow("empty firmware") << qint64(100) << false << qint64(0) << "" << true;
    QTest::newRow("just below minimum") << qint64(100) << false << qint64(0) << "5.0.0d0" << false;
    QTest::newRow("station, local") << qint64(4096) << false << qint64(7) << "5.2.4" << false;
    QTest::newRow("unknown model, remote, state 7") << qint64(-1) << true << qint64(7) << "" << true;
    QTest::newRow("unknown model, remote, state 5") << qint64(-1) << true << qint64(5) << "" << false;
  }

  void whoGetsAChannel() {
    QFETCH(qint64, model);
    QFETCH(bool, remote);
    QFETCH(qint64, state);
    QFETCH(QString, firmware);
    QFETCH(bool, channel);
    Vestro vestro;
    vestro.model = model;
    vestro.isRemote = remote;
    vestro.onlineState = state;
    vestro.firmware = firmware;
    vestro.setIPAddress(mPeer.Address());
    QCOMPARE(vestro.hasWebSocket(), channel);
    if (channel) QVERIFY(mPeer.WaitFor(QStringLiteral("OPEN")));
  }

  void refusedConnectionFails() {
    Vestro vestro;
    MakeQualified(vestro);
    vestro.refreshTimeout = 3;
    vestro.setIPAddress(QStringLiteral("127.0.0.1:1"));
    QTRY_VERIFY(!vestro.hasWebSocket());
    QCOMPARE(vestro.refreshTimeout, qint64(1));
  }

 private:
  static QByteArray MakeHeader(const char* code) { return QByteArray(code, 4) + Hex("00000008"); }
};
VS_TEST(VestroLiveChannelTest)

#include "VestroLive_test.moc"
