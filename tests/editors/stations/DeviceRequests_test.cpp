// The two kinds of request the station panels send on their own, against the fake controller:
// the live indicator preview and the Test button's press and release.
#include <QPointer>
#include <QTest>

#include "../../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "LivePreview.h"
#include "StationTestSupport.h"
#include "TestPress.h"
#include "TestRegistry.h"

namespace {
const QStringList kStates{"user1", "user2", "user3", "user4", "on", "off", "mixed", "locked", "recorded"};

using StationTest::PeerController;

using StationTest::Lines;

using StationTest::ColoursOf;
}  // namespace

class DeviceRequestsTest : public QObject {
  Q_OBJECT
  ControllerPeer mPeer;

  int MostOpen() { return StationTest::MostOpen(mPeer); }

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }
  void init() { QVERIFY(StationTest::ResetPeer(mPeer)); }

  // A quick series of edits of all nine states: at most four requests out at a time, the edits
  // coalesced, each state's colours arriving in the order given and its last colour always.
  void previewCoalescesAndKeepsTheLastColour() {
    auto vestro = PeerController(mPeer);
    QVERIFY(mPeer.Command(QStringLiteral("delay 100")));
    LivePreview& preview = LivePreview::For(*vestro);
    QCOMPARE(&LivePreview::For(*vestro), &preview);
    for (quint8 round = 1; round <= 3; ++round)
      for (const QString& state : kStates) preview.SendStationColor(4, -1, state, Color{round, 0, 0, 0});
    QCOMPARE(preview.inFlight(), LivePreview::kInFlight);
    QVERIFY(EventLoopWait::Until([&] { return preview.waiting() == 0 && preview.inFlight() == 0; }, 10000));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    const QStringList sets = Lines(toldSoFar, QStringLiteral("SET "));
    QVERIFY2(sets.size() < 27, qPrintable(sets.join('\n')));
    for (const QString& state : kStates) {
      const QStringList colours = ColoursOf(sets, QStringLiteral("station=4&"), state);
      QVERIFY2(!colours.isEmpty(), qPrintable(state));
      QCOMPARE(colours.last(), QStringLiteral("030000"));
      QStringList ordered = colours;
      std::sort(ordered.begin(), ordered.end());
      QCOMPARE(colours, ordered);
    }
    QVERIFY(MostOpen() <= LivePreview::kInFlight);
  }

  // Other windows hold the whole pool: the preview waits for a free connection and its colour
  // still arrives.
  void previewWaitsForAFullPool() {
    auto vestro = PeerController(mPeer);
    QVERIFY(mPeer.Command(QStringLiteral("delay 300")));
    RecordingListener others;
    for (int i = 0; i < Vestro::kPoolSize; ++i) QVERIFY(vestro->SendTalvic(QStringLiteral("BUSY"), &others, QVariant(), -1));
    QVERIFY(EventLoopWait::Until([&] { return Lines(mPeer.Pending(), "EXE ").size() == Vestro::kPoolSize; }, 5000));
    LivePreview::For(*vestro).SendStationColor(2, 5, QStringLiteral("on"), Color{0x12, 0x34, 0x56, 0});
    QVERIFY2(mPeer.WaitFor(QStringLiteral("SET dst=stcol&station=2&button=5&on=123456"), 5000),
             qPrintable(mPeer.Pending().join('\n')));
  }

  // Without an address nothing can go out: the preview keeps nothing waiting.
  void previewWithoutAddressDropsItsColours() {
    Vestro vestro;
    LivePreview& preview = LivePreview::For(vestro);
    preview.SendStationColor(1, -1, QStringLiteral("on"), Color{1, 2, 3, 0});
    QCOMPARE(preview.waiting(), 0);
    QCOMPARE(preview.inFlight(), 0);
  }

  // However the press is answered, the release follows it and never overtakes it.
  void releaseFollowsTheAnsweredPress_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("answered") << "ok";
    QTest::newRow("failed") << "fail";
    QTest::newRow("closed without an answer") << "none";
    QTest::newRow("answered twice") << "double";
  }
  void releaseFollowsTheAnsweredPress() {
    QFETCH(QString, mode);
    auto vestro = PeerController(mPeer);
    QVERIFY(mPeer.Command(QStringLiteral("delay 150")));
    QVERIFY(mPeer.Command(QStringLiteral("reply ") + mode));
    QPointer<TestPress> press =
        TestPress::Press(*vestro, QStringLiteral("STATION 3 BUTTON 7 PRESS"), QStringLiteral("STATION 3 BUTTON 7 RELEASE"));
    // The user lets go at once, long before the press is answered.
    press->Release();
    QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=STATION 3 BUTTON 7 PRESS")));
    QVERIFY2(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=STATION 3 BUTTON 7 RELEASE")), qPrintable(mPeer.Pending().join('\n')));
    QVERIFY(EventLoopWait::Until([&] { return press.isNull(); }, 5000));
    QCOMPARE(MostOpen(), 1);
    // One release, whatever came back for the press.
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QVERIFY(!toldSoFar.contains("EXE usr=-1 cmd=STATION 3 BUTTON 7 RELEASE"));
  }

  // A release asked for after the answer goes out at once; asking twice sends it once.
  void releaseAfterTheAnswer() {
    auto vestro = PeerController(mPeer);
    QPointer<TestPress> press = TestPress::Press(*vestro, QStringLiteral("CONTROL 12 PRESS"), QStringLiteral("CONTROL 12 RELEASE"));
    QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=CONTROL 12 PRESS")));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QVERIFY(Lines(toldSoFar, "EXE ").isEmpty());  // held: nothing more goes out
    press->Release();
    press->Release();
    QVERIFY(mPeer.WaitFor(QStringLiteral("EXE usr=-1 cmd=CONTROL 12 RELEASE")));
    QVERIFY(EventLoopWait::Until([&] { return press.isNull(); }, 5000));
    QVERIFY(ToldSoFar(*vestro, mPeer, toldSoFar));
    QVERIFY(Lines(toldSoFar, "EXE ").isEmpty());
  }

  // A press that never went out needs no release.
  void pressWithoutAddressSendsNothing() {
    Vestro vestro;
    QPointer<TestPress> press = TestPress::Press(vestro, QStringLiteral("CONTROL 1 PRESS"), QStringLiteral("CONTROL 1 RELEASE"));
    QVERIFY(EventLoopWait::Until([&] { return press.isNull(); }, 1000));
  }
};

VS_TEST(DeviceRequestsTest)
#include "DeviceRequests_test.moc"
