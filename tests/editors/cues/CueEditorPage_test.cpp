// End to end with the web library's real content editor page: a show is opened, a stack created,
// cues added, levels typed on the page's command line, applied, and the cue files read back.
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <signal.h>

#include "CueEditorTestSupport.h"
#include "CuePropertiesPanel.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "WebEngineTest.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"

using namespace CueEditorTest;

class CueEditorPageTest : public QObject {
  Q_OBJECT
 private slots:
  void levelsTypedOnThePageAreStored() {
    Show show(Show::kRealPage);
    QVERIFY(show.Start({{"cues/", {}}}));
    show.window->NavigateTo("Resources/Cues");
    auto* top = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(top);
    top->CreateNewCueStack(QStringLiteral("Show"));
    CuesEditorPanel* panel = show.Select("Show", "Cues", 0);
    QVERIFY(panel);
    auto* viewer = qobject_cast<WebLibViewer*>(panel->ContentPage()->widget());
    QVERIFY(viewer);

    for (const auto& entry : {std::pair{QStringLiteral("1 thru 12 @ 50"), QStringLiteral("cues/Show/1.00.cue")},
                              std::pair{QStringLiteral("20 @ full"), QStringLiteral("cues/Show/2.00.cue")}}) {
      const QString line = entry.first;
      const QString file = entry.second;
      // New waits for the listing the last Apply asked for: the user types once the new cue shows.
      const qint64 rows = panel->ObjectList()->RowCount();
      panel->DoNewCue();
      QVERIFY(EventLoopWait::Until(
          [&] { return panel->ObjectList()->RowCount() == rows + 1 && panel->ObjectList()->selectedRow() >= 0; },
          WebPageScript::kTimeoutMs));
      panel->ShowTabPanel(1);
      QVERIFY(viewer->isVisible());
      QVERIFY(WebPageScript::WaitFor(*viewer->page(),
                                     "document.querySelector('.command-input') && "
                                     "!document.querySelector('.command-input').disabled"));
      WebPageScript::TypeLine(*viewer->page(), QStringLiteral(".command-input"), line);
      QVERIFY(EventLoopWait::Until([&] { return panel->ApplyButton()->isEnabled(); }, WebPageScript::kTimeoutMs));
      panel->ApplyButton_Pressed();
      QVERIFY(EventLoopWait::Until([&] { return !Show::File(show, file).isEmpty(); }, WebPageScript::kTimeoutMs));
    }
    const std::shared_ptr<CueResource> first = Decoded(Show::File(show, "cues/Show/1.00.cue"));
    QVERIFY(first);
    for (qint64 channel = 1; channel <= 12; ++channel) QCOMPARE(first->ChannelValue(channel), qint64(128));
    QCOMPARE(first->ChannelValue(13), qint64(-1));
    const std::shared_ptr<CueResource> second = Decoded(Show::File(show, "cues/Show/2.00.cue"));
    QVERIFY(second);
    QCOMPARE(second->ChannelValue(20), qint64(255));
    QCOMPARE(second->ChannelValue(1), qint64(-1));
    QVERIFY(show.controller.WaitFor("EXE usr=-1 cmd=LOAD CUES", 10000));
  }

  // The page's renderer stops while the cue's levels are asked of it: the close waits, saying
  // nothing. When the renderer ends, the window tells once that the cue was not stored, stays
  // open with the cue's name as typed, and a fresh page follows; the next close stores the name.
  void rendererEndingWhileTheLevelsAreAskedFor() {
    Show show(Show::kRealPage);
    QVERIFY(show.Start({{"cues/Show/1.00.cue", CueFile(100, "One")}}));
    CuesEditorPanel* panel = show.Select("Show", "Cues", 1);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue());
    auto* viewer = qobject_cast<WebLibViewer*>(panel->ContentPage()->widget());
    QVERIFY(viewer);
    panel->ShowTabPanel(1);
    const char* const ready =
        "document.querySelector('.command-input') && !document.querySelector('.command-input').disabled";
    QVERIFY(WebPageScript::WaitFor(*viewer->page(), ready));
    WebPageScript::TypeLine(*viewer->page(), QStringLiteral(".command-input"), QStringLiteral("1 @ 50"));
    QVERIFY(EventLoopWait::Until([&] { return panel->ApplyButton()->isEnabled(); }, WebPageScript::kTimeoutMs));
    panel->ShowTabPanel(0);
    SuperTextField* name = panel->PropertiesPanel()->NameField();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Uno"));
    panel->ShowTabPanel(1);
    const qint64 renderer = viewer->page()->renderProcessPid();
    QVERIFY(renderer > 0);
    QCOMPARE(::kill(pid_t(renderer), SIGSTOP), 0);
    const QPointer<ShowEditorWindow> window(show.window);
    show.window->CloseWindow();
    QVERIFY(EventLoopWait::PostedHandled());
    QVERIFY(window);
    QVERIFY(panel->handingOver());
    QVERIFY(show.presenter.shown.isEmpty());
    QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, WebPageScript::kTimeoutMs));
    QVERIFY(EventLoopWait::PostedHandled());
    QCOMPARE(show.presenter.messages(), QStringList{"Cue 1 could not be stored."});
    QVERIFY2(show.presenter.explanations().at(0).contains("stopped before it handed them over"),
             qPrintable(show.presenter.explanations().at(0)));
    QVERIFY(window && show.window->isVisible());
    QVERIFY(!panel->handingOver());
    QCOMPARE(name->mText(), QStringLiteral("Uno"));
    QVERIFY(panel->touched());
    QCOMPARE(Decoded(Show::File(show, "cues/Show/1.00.cue"))->name, QStringLiteral("One"));
    // A fresh page, with the cue as stored.
    QVERIFY(WebPageScript::WaitFor(*viewer->page(), ready));
    show.window->CloseWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
    show.window = nullptr;
    const std::shared_ptr<CueResource> stored = Decoded(Show::File(show, "cues/Show/1.00.cue"));
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("Uno"));
    QCOMPARE(stored->ChannelValue(1), qint64(-1));
    QCOMPARE(show.presenter.shown.size(), 1);
  }
};
VS_TEST(CueEditorPageTest)
#include "CueEditorPage_test.moc"
