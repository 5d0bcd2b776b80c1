// End to end with the web library's real content editor page: a show is opened, a stack created,
// cues added, levels typed on the page's command line, applied, and the cue files read back.
#include <QTest>
#include <QWebEnginePage>

#include "CueEditorTestSupport.h"
#include "CuePropertiesPanel.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "WebEngineTest.h"
#include "WebLibViewer.h"
#include "WebPageScript.h"
#include "base/SuperPushButton.h"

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
      panel->DoNewCue();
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
};
VS_TEST(CueEditorPageTest)
#include "CueEditorPage_test.moc"
