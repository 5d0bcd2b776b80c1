// "Test this Action" of an action row, all the way to a controller: the view hands the action's
// command line to its host, which runs it with the controller's test operation; the fake
// controller prints every command it receives, one line each.
#include <QTest>

#include "../../device/ControllerPeer.h"
#include "../../show/ShowTestDoubles.h"
#include "RuleViewTestSupport.h"
#include "TestRegistry.h"

using namespace RuleViewSupport;

namespace {
// A host like the property panels: it runs tests on the controller of the edited show.
struct Host {
  explicit Host(const QString& address) {
    vestro.model = 100;
    vestro.firmware = QStringLiteral("4.0.0");  // no live channel: only HTTP reaches the peer
    vestro.setIPAddress(address);
    shown.view.TestScript = [this](const QString& line) { return vestro.TestTalvic(line); };
    lists.zones = {QStringLiteral("Stage")};
    shown.view.editorWindow = &lists;
  }
  ~Host() { vestro.activeEditorWindow = nullptr; }
  NullEditorWindow window;
  ShowLists lists;
  Vestro vestro;
  ShownView shown;
};
}  // namespace

class ActionTestTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }
  void init() { mPeer.Clear(); }

  // The command the controller receives for each action; names go between quotes as written, texts
  // stay inside theirs whatever they hold, and a script goes as it was written.
  void sent_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("received");
    QTest::newRow("set channel") << "T:920{US}1{US}100{US}*{US}2"
                                 << "Channel 1 Time 2 At 100";
    QTest::newRow("cue in playback") << "T:910{US}5{US}2"
                                     << "Playback 2 Cue 5 Go";
    QTest::newRow("zone") << "T:930{US}5{US}Stage Left"
                          << "Zone \"Stage Left\" Preset 5 On";
    QTest::newRow("line break in a text") << "T:942{US}GO\r\nReboot{US}10.0.1.99"
                                          << "Write \"10.0.1.99\" \"GO\\r\\nReboot\"";
    QTest::newRow("script as written") << "T:901{US}Cue 1 Go\nWait 2"
                                       << "Cue 1 Go<LF>Wait 2";
  }

  void sent() {
    QFETCH(QString, action);
    QFETCH(QString, received);
    Host host(mPeer.Address());
    host.vestro.activeEditorWindow = &host.window;
    host.shown.SetRule("W:102{US}1{GS}{GS}" + action);
    const QString before = host.shown.RuleText();
    QTest::mouseMove(&host.shown.view, QPoint(5, 5));
    MenuAnswers answers({QStringLiteral("Test this Action")});
    host.shown.Click(Find(host.shown.view, "<M:" + host.shown.view.rule()->actions[0]->param[0] + '>'));
    QVERIFY(answers.AllUsed());
    QVERIFY(mPeer.WaitFor("EXE usr=-1 cmd=" + received));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(host.vestro, mPeer, toldSoFar));
    QVERIFY2(toldSoFar.isEmpty(), qPrintable(toldSoFar.join('|')));
    QCOMPARE(host.shown.RuleText(), before);
  }

  // Nothing is offered, and nothing sent, while the show is not the controller's running show or
  // the action makes no sound line.
  void notOffered_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("action");
    QTest::newRow("another show") << false << "T:920{US}1{US}100{US}*{US}*";
    QTest::newRow("second command in a channel") << true << "T:920{US}1\nReboot{US}100{US}*{US}*";
  }

  void notOffered() {
    QFETCH(bool, running);
    QFETCH(QString, action);
    Host host(mPeer.Address());
    if (running) host.vestro.activeEditorWindow = &host.window;
    host.shown.SetRule("W:102{US}1{GS}{GS}" + action);
    QTest::mouseMove(&host.shown.view, QPoint(5, 5));
    MenuAnswers answers({QStringLiteral("Test this Action")});
    host.shown.Click(Find(host.shown.view, QStringLiteral("<M:920>")));
    QVERIFY(answers.shown[0].contains(QStringLiteral("~Test this Action")));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(host.vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.isEmpty());
  }
};

VS_TEST(ActionTestTest)
#include "ActionTest_test.moc"
