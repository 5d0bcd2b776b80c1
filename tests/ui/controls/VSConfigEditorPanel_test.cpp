#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "../../show/ShowTestDoubles.h"
#include "DialogPresenter.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/VSConfigEditorPanel.h"

namespace {
class TalvicVestro : public FakeVestro {
 public:
  QStringList commands;
  bool SendTalvic(const QString& text, VSHTTPListener*, const QVariant&, qint64 user) override {
    commands << QStringLiteral("%1 (%2)").arg(text).arg(user);
    return true;
  }
};

class TestPanel : public VSConfigEditorPanel, public ApplyRevertDelegate {
 public:
  explicit TestPanel(const QString& file) { path = file; }
  int copyToFields = 0, applies = 0, reverts = 0;
  // Runs inside DoApply: a question the page asks there, during which it may be freed.
  std::function<void()> duringApply;
  void CopyToFields(const QVariant&, bool) override { ++copyToFields; }
  void DoApply() override {
    ++applies;
    if (duringApply) duringApply();
  }
  void DoRevert() override { ++reverts; }
};

const QByteArray kShow = "name = \"Main\";\ndmx = {\n    universeCount = 2;\n};\n";

// A device, a window over it and a panel bound to both, loaded with `text` as `file`.
struct ConfigFixture {
  explicit ConfigFixture(const QString& file, const QByteArray& text = kShow) : window(&vestro), panel(file) {
    vestro.files.insert(file, text);
    panel.setVestro(&vestro);
    panel.setEditorWindow(&window);
  }
  // Loads the file and forgets the queue's log of the load, so that tests see what follows it.
  bool Load() {
    panel.NotifyPanelDidBecomeActive();
    const bool loaded = EventLoopWait::Until([this] { return panel.config != nullptr && window.idle(); });
    window.log.clear();
    return loaded;
  }
  // Changes the universe count, marks the panel touched and applies.
  void EditAndApply(qint64 universes) {
    panel.config->SetIntValue("dmx,universeCount", universes);
    panel.CheckTouched();
    panel.ApplyChanges();
  }
  void Settle() {
    QVERIFY(EventLoopWait::Until([this] { return window.idle(); }));
    QCoreApplication::processEvents();
  }
  TalvicVestro vestro;
  QueueEditorWindow window;
  TestPanel panel;
};
}  // namespace

class VSConfigEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void loadMakesTwoDistinctEqualTrees() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    QVERIFY(f.panel.configBackup);
    QVERIFY(f.panel.config != f.panel.configBackup);
    QCOMPARE(f.panel.config->StringValue(0), f.panel.configBackup->StringValue(0));
    QCOMPARE(f.panel.copyToFields, 1);
    QVERIFY(!f.panel.IsConfigTouched());
    f.panel.config->SetIntValue("dmx,universeCount", 3);
    QVERIFY(f.panel.IsConfigTouched());
    QCOMPARE(f.panel.configBackup->GetIntValue("dmx,universeCount", 0), 2);
  }

  void letterCaseIsAChange() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    f.panel.config->SetStringValue("name", "MAIN", false);
    f.panel.CheckTouched();
    QVERIFY(f.panel.touched());
  }

  void applyStoresThenReloads_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("updatesWindow");
    QTest::newRow("show.cfg") << "/show.cfg" << true;
    QTest::newRow("variables.cfg") << "/variables.cfg" << false;
  }

  void applyStoresThenReloads() {
    QFETCH(QString, file);
    QFETCH(bool, updatesWindow);
    ConfigFixture f(file);
    QVERIFY(f.Load());
    f.EditAndApply(4);
    QCOMPARE(f.panel.applies, 1);
    f.Settle();
    QCOMPARE(f.window.log.filter("run").join("|"), "run Store " + file + "|run Callback");
    QCOMPARE(f.vestro.files.value(file), f.panel.config->StringValue(0));
    QCOMPARE(f.vestro.commands, QStringList{"LOAD CONFIG (-1)"});
    QCOMPARE(f.window.showConfigUpdates.size(), updatesWindow ? 1 : 0);
    QVERIFY(!f.panel.touched());
    QCOMPARE(f.panel.configBackup->StringValue(0), f.panel.config->StringValue(0));
  }

  void untouchedApplyDoesNothing() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    f.panel.config->SetIntValue("dmx,universeCount", 9);  // changed, but never marked touched
    f.panel.ApplyChanges();
    f.Settle();
    QVERIFY(f.window.log.filter("run").isEmpty());
    QVERIFY(f.vestro.commands.isEmpty());
    QCOMPARE(f.panel.configBackup->GetIntValue("dmx,universeCount", 0), 2);
  }

  void failedStoreStaysUnsaved() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    const QByteArray before = f.panel.configBackup->StringValue(0);
    f.window.storeErrors.insert("/show.cfg", 401);
    f.EditAndApply(5);
    f.Settle();
    QVERIFY(f.panel.touched());
    QCOMPARE(f.panel.configBackup->StringValue(0), before);
    QVERIFY(f.vestro.commands.isEmpty());
    QVERIFY(f.window.showConfigUpdates.isEmpty());
    QCOMPARE(f.vestro.files.value("/show.cfg"), kShow);
  }

  // A page that keeps its edits in its fields says what it holds while the store is under way:
  // whatever the store's answer, the panel is touched exactly while the page holds edits or the
  // tree differs from what the device took.
  void pageEditsOutliveTheStoresAnswer_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("pageHolds");
    QTest::addColumn<bool>("touched");
    QTest::newRow("taken, page holds an edit") << false << true << true;
    QTest::newRow("taken, page holds none") << false << false << false;
    QTest::newRow("refused, page holds an edit") << true << true << true;
    QTest::newRow("refused, page holds none") << true << false << true;
  }
  void pageEditsOutliveTheStoresAnswer() {
    QFETCH(bool, refused);
    QFETCH(bool, pageHolds);
    QFETCH(bool, touched);
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    if (refused) f.window.storeErrors.insert("/show.cfg", 401);
    f.EditAndApply(4);
    f.panel.SetPageEdits(true);
    if (!pageHolds) f.panel.SetPageEdits(false);
    QVERIFY(f.panel.touched());
    f.Settle();
    QCOMPARE(f.panel.configBackup->GetIntValue("dmx,universeCount", 0), refused ? 2 : 4);
    QCOMPARE(f.panel.touched(), touched);
    // The refused edit stays pending after the page has taken back what it held.
    f.panel.SetPageEdits(false);
    QCOMPARE(f.panel.touched(), refused);
  }

  // An Apply of a panel that lost its window says so, and nothing is queued.
  void applyWithoutAWindowIsSaid() {
    RecordingPresenter presenter;
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    f.panel.setEditorWindow(nullptr);
    f.EditAndApply(3);
    QCOMPARE(presenter.messages(), QStringList{"Assertion Failed"});
    QVERIFY(presenter.explanations().first().contains("no editor window"));
    f.Settle();
    QVERIFY(f.window.log.filter("run").isEmpty());
    QVERIFY(f.panel.touched());
  }

  void reloadFollowsTheFlagWhenTheCallbackRuns() {
    for (bool clearedOnly : {true, false}) {
      ConfigFixture f("/show.cfg");
      QVERIFY(f.Load());
      f.EditAndApply(6);
      f.panel.autoReloadConfig = false;
      if (!clearedOnly) f.panel.autoReloadConfig = true;
      f.Settle();
      QCOMPARE(f.vestro.commands.size(), clearedOnly ? 0 : 1);
    }
  }

  void withoutDeviceTheCallbackSendsNothing() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    f.panel.setVestro(nullptr);
    f.EditAndApply(7);
    f.Settle();
    QCOMPARE(f.window.log.filter("run").size(), 2);
    QVERIFY(f.vestro.commands.isEmpty());
  }

  void revertReturnsToTheAppliedState() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    f.EditAndApply(8);
    f.Settle();
    f.panel.config->SetIntValue("dmx,universeCount", 1);
    f.panel.setTouched(true);
    f.panel.RevertConfig();
    QCOMPARE(f.panel.config->GetIntValue("dmx,universeCount", 0), 8);
    QVERIFY(!f.panel.touched());
    QCOMPARE(f.panel.reverts, 1);
  }

  void revertBeforeLoadLeavesNothingToStore() {
    ConfigFixture f("/show.cfg");
    f.panel.RevertConfig();
    QVERIFY(!f.panel.config);
    f.panel.setTouched(true);
    f.panel.ApplyChanges();
    f.Settle();
    QVERIFY(f.window.log.filter("run").isEmpty());
  }

  void unreadableFileIsNotTaken() {
    RecordingPresenter presenter;
    ConfigFixture f("/show.cfg", "dmx = { universeCount = 2;\nname = \"unterminated;\n");
    f.panel.NotifyPanelDidBecomeActive();
    QTRY_COMPARE(presenter.shown.size(), 1);
    QVERIFY(presenter.messages()[0].contains("/show.cfg"));
    QVERIFY(!f.panel.config);
    QCOMPARE(f.panel.copyToFields, 0);
  }

  // A file the device does not send is reported like one that does not parse, and the trees
  // stay as they were.
  void deviceErrorIsReported_data() {
    QTest::addColumn<bool>("loadedBefore");
    QTest::addColumn<qint64>("error");
    QTest::addColumn<QString>("why");  // in words, never a bare number
    QTest::newRow("missing file") << false << qint64(404)
                                  << "The controller could not send it: HTTP status 404 (Not Found).";
    QTest::newRow("not authorised") << false << qint64(401)
                                    << "The controller could not send it: HTTP status 401 (Unauthorized).";
    QTest::newRow("connection refused, after a load")
        << true << qint64(111) << "The controller could not send it: Connection refused.";
  }
  void deviceErrorIsReported() {
    QFETCH(bool, loadedBefore);
    QFETCH(qint64, error);
    QFETCH(QString, why);
    RecordingPresenter presenter;
    ConfigFixture f("/show.cfg");
    if (loadedBefore) QVERIFY(f.Load());
    const std::shared_ptr<ShowConfig> before = f.panel.config;
    f.vestro.files.remove("/show.cfg");
    if (error != 404) f.vestro.errors.insert("/show.cfg", error);
    f.panel.NotifyPanelDidBecomeActive();
    QTRY_COMPARE(presenter.messages(), QStringList{"The file \"/show.cfg\" could not be read."});
    QCOMPARE(presenter.explanations(), QStringList{why});
    f.Settle();
    QCOMPARE(f.panel.config, before);
    QCOMPARE(f.panel.copyToFields, loadedBefore ? 1 : 0);
  }

  // A load asked for while a store is queued reads the file as stored.
  void loadWaitsForTheStore() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    f.EditAndApply(12);
    f.panel.NotifyPanelDidBecomeActive();
    f.Settle();
    QCOMPARE(f.window.log.filter("run").join("|"), "run Store /show.cfg|run Callback|run Load /show.cfg");
    QCOMPARE(f.panel.config->GetIntValue("dmx,universeCount", 0), 12);
    QCOMPARE(f.panel.configBackup->GetIntValue("dmx,universeCount", 0), 12);
    QVERIFY(!f.panel.IsConfigTouched());
  }

  // Leaving and coming back queues a load behind the store. Edits the device did not take, and an
  // edit made while the store ran, are still the page's once that load has come.
  void pendingEditsOutliveTheReload_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<qint64>("editedMeanwhile");
    QTest::addColumn<qint64>("kept");
    QTest::addColumn<QString>("reported");
    QTest::newRow("store refused") << true << qint64(0) << qint64(5)
                                   << "refused The file \"/show.cfg\" could not be stored. (401, kept)";
    QTest::newRow("store refused, edited meanwhile")
        << true << qint64(8) << qint64(8) << "refused The file \"/show.cfg\" could not be stored. (401, kept)";
    QTest::newRow("store taken, edited meanwhile") << false << qint64(8) << qint64(8) << QString();
  }
  void pendingEditsOutliveTheReload() {
    QFETCH(bool, refused);
    QFETCH(qint64, editedMeanwhile);
    QFETCH(qint64, kept);
    QFETCH(QString, reported);
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    if (refused) f.window.storeErrors.insert("/show.cfg", 401);
    f.panel.config->SetIntValue("dmx,universeCount", 5);
    f.panel.CheckTouched();
    QVERIFY(f.panel.HasPendingEdits());
    QVERIFY(f.panel.StorePendingEdits());
    f.panel.NotifyPanelWillBecomeInactive();
    if (editedMeanwhile) {
      f.panel.config->SetIntValue("dmx,universeCount", editedMeanwhile);
      f.panel.CheckTouched();
    }
    f.panel.NotifyPanelDidBecomeActive();
    f.Settle();
    QVERIFY(f.window.log.contains("run Load /show.cfg"));
    QCOMPARE(f.window.log.filter("refused").join("|"), reported);
    QCOMPARE(f.panel.config->GetIntValue("dmx,universeCount", 0), kept);
    QCOMPARE(f.panel.copyToFields, 1);
    QVERIFY(f.panel.touched());
    QVERIFY(f.panel.HasPendingEdits());
    QCOMPARE(f.vestro.files.value("/show.cfg").contains("universeCount = 5;"), !refused);
  }

  void storePendingEditsStoresOnlyWhatChanged() {
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    QVERIFY(!f.panel.HasPendingEdits());
    QVERIFY(f.panel.StorePendingEdits());
    f.Settle();
    QVERIFY(f.window.log.filter("run").isEmpty());
    f.panel.config->SetIntValue("dmx,universeCount", 3);
    f.panel.CheckTouched();
    QVERIFY(f.panel.StorePendingEdits());
    QVERIFY(f.panel.HasPendingEdits());  // until the device answers
    f.Settle();
    QVERIFY(!f.panel.HasPendingEdits());
    QVERIFY(f.vestro.files.value("/show.cfg").contains("universeCount = 3;"));
  }

  // A page freed while the question its apply asks is up stores nothing and touches nothing of
  // itself afterwards.
  void pageFreedDuringItsApplyQuestion() {
    RecordingPresenter presenter;
    TalvicVestro vestro;
    vestro.files.insert("/show.cfg", kShow);
    QueueEditorWindow window(&vestro);
    auto* panel = new TestPanel("/show.cfg");
    panel->setVestro(&vestro);
    panel->setEditorWindow(&window);
    panel->LoadConfig();
    QVERIFY(EventLoopWait::Until([&] { return panel->config != nullptr && window.idle(); }));
    window.log.clear();
    panel->config->SetIntValue("dmx,universeCount", 9);
    panel->CheckTouched();
    QPointer<TestPanel> alive(panel);
    panel->duringApply = [panel] {
      MessageDialog dialog;
      dialog.message = QStringLiteral("Switch the playback?");
      DialogPresenter::AskAbout(panel, dialog);
    };
    presenter.during = [panel] { delete panel; };
    panel->StorePendingEdits();
    QVERIFY(!alive);
    QCOMPARE(presenter.messages(), QStringList{"Switch the playback?"});
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }));
    QVERIFY(window.log.isEmpty());
    QCOMPARE(vestro.files.value("/show.cfg"), kShow);
    QVERIFY(vestro.commands.isEmpty());
  }

  // The touched state follows the text the trees would write, whatever edit made it differ or
  // made it the same again.
  void touchedFollowsTheWrittenText_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("touched");
    QTest::newRow("same number again") << "dmx,universeCount"
                                       << "2" << false;
    QTest::newRow("other number") << "dmx,universeCount"
                                  << "3" << true;
    QTest::newRow("same number, other spelling") << "dmx,universeCount"
                                                 << "02" << true;
    QTest::newRow("new entry") << "dmx,playbackCount"
                               << "2" << true;
    QTest::newRow("new list") << "dmx,universes,0,name"
                              << "\"A\"" << true;
  }
  void touchedFollowsTheWrittenText() {
    QFETCH(QString, path);
    QFETCH(QString, value);
    QFETCH(bool, touched);
    ConfigFixture f("/show.cfg");
    QVERIFY(f.Load());
    QVERIFY(f.panel.config->SetValue(path, LibConfig::Value(value.toUtf8())));
    QCOMPARE(f.panel.IsConfigTouched(), touched);
    QCOMPARE(f.panel.config->StringValue(0) != f.panel.configBackup->StringValue(0), touched);
  }

  // A load that could not start (every connection busy) is tried again while the page is shown,
  // and only then told, in words; a later try that starts loads the page with nothing said.
  void loadNotStartedIsTriedAgain_data() {
    QTest::addColumn<bool>("freedLater");
    QTest::newRow("a connection frees") << true;
    QTest::newRow("none frees") << false;
  }
  void loadNotStartedIsTriedAgain() {
    QFETCH(bool, freedLater);
    RecordingPresenter presenter;
    ConfigFixture f("/variables.cfg");
    f.vestro.accepting = false;
    f.panel.NotifyPanelDidBecomeActive();
    // Tried again: the first refusal was not told.
    QTRY_VERIFY(f.vestro.refused >= 2);
    QVERIFY(presenter.shown.isEmpty());
    QVERIFY(!f.panel.config);
    if (freedLater) {
      f.vestro.accepting = true;
      QTRY_VERIFY(f.panel.config != nullptr);
      f.Settle();
      QVERIFY(presenter.shown.isEmpty());
      return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!presenter.shown.isEmpty(), 10000);
    QCOMPARE(presenter.messages(), QStringList{"The file \"/variables.cfg\" could not be read."});
    QVERIFY2(presenter.shown.constFirst().explanation.contains("every connection to the controller was busy"),
             qPrintable(presenter.shown.constFirst().explanation));
    QVERIFY(!f.panel.config);
  }

  // A panel deleted while its store is under way: the window's copy of "/show.cfg" and the
  // controller's reload still follow the store, which the window, not the panel, owns.
  void storeOutcomeOutlivesThePanel_data() {
    QTest::addColumn<bool>("reload");
    QTest::newRow("reloading") << true;
    QTest::newRow("not reloading") << false;
  }
  void storeOutcomeOutlivesThePanel() {
    QFETCH(bool, reload);
    TalvicVestro vestro;
    vestro.files.insert("/show.cfg", kShow);
    QueueEditorWindow window(&vestro);
    auto* panel = new TestPanel("/show.cfg");
    panel->setVestro(&vestro);
    panel->setEditorWindow(&window);
    panel->autoReloadConfig = reload;
    panel->LoadConfig();
    QVERIFY(EventLoopWait::Until([&] { return panel->config != nullptr && window.idle(); }));
    panel->config->SetIntValue("dmx,universeCount", 12);
    panel->CheckTouched();
    panel->ApplyChanges();
    const QByteArray text = panel->config->StringValue(0);
    delete panel;
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }));
    QCOMPARE(vestro.files.value("/show.cfg"), text);
    QCOMPARE(window.showConfigUpdates, QList<QByteArray>{text});
    QCOMPARE(vestro.commands, reload ? QStringList{"LOAD CONFIG (-1)"} : QStringList());
  }

  void replyAfterCloseIsDropped() {
    TalvicVestro vestro;
    vestro.files.insert("/show.cfg", kShow);
    QueueEditorWindow window(&vestro);
    auto* panel = new TestPanel("/show.cfg");
    panel->setEditorWindow(&window);
    panel->LoadConfig();
    delete panel;
    // The reply arrives (the window's queue has run the load to its end) and must not reach the
    // destroyed panel.
    QVERIFY(EventLoopWait::Until([&] { return window.idle(); }));
    QCOMPARE(vestro.loads.size(), 1);
  }
};

VS_TEST(VSConfigEditorPanelTest)
#include "VSConfigEditorPanel_test.moc"
