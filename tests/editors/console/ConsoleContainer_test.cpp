// The console in a show editor window, against the fake controller: a typed command and its
// reply, replies that come back in another order, failures, and a function call inserted from
// the picker.
#include <QTest>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "ConsoleContainer.h"
#include "ConsoleLog.h"
#include "DisclosureListBox.h"
#include "FunctionsAddEventWindow.h"
#include "PluginResource.h"
#include "PreferencesModule.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "editor/ConsoleView.h"

#include "ConsoleTestSupport.h"

class ConsoleContainerTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioConsoleTest")); }

  void commandAndReply() {
    ConsoleShow show;
    QVERIFY(show.Start());
    QCOMPARE(show.console->FocusField(), show.console->TalvicInputField()->hasFocus() ? 1 : 0);
    show.Type("Cue 1 GO");
    QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=0 cmd=Cue 1 GO")));
    QTRY_COMPARE(show.Log(), QStringLiteral("# Cue 1 GO \u2192 OK Cue 1 GO"));
  }

  // The slow reply still lands behind its own command, the quick one behind its own.
  void repliesInAnotherOrder() {
    ConsoleShow show;
    QVERIFY(show.Start());
    show.Type("WAIT 700 first");
    show.Type("second");
    QTRY_VERIFY(show.Log().contains(QStringLiteral("# second \u2192 OK second")));
    QVERIFY(!show.Log().contains(QStringLiteral("OK WAIT")));
    QTRY_COMPARE(show.Log(), QStringLiteral("# WAIT 700 first \u2192 OK WAIT 700 first\n# second \u2192 OK second"));
  }

  // A command that gets no answer shows its failure, not an echo with nothing after it.
  void noAnswerIsAnError() {
    ConsoleShow show;
    QVERIFY(show.Start());
    QVERIFY(show.controller.Command(QStringLiteral("reply none")));
    show.Type("GO");
    QTRY_VERIFY_WITH_TIMEOUT(show.Log().startsWith(QStringLiteral("# GO \u2192 Error:")), 8000);
  }

  void insertFunctionCall() {
    ConsoleShow show;
    QVERIFY(show.Start());
    show.window->plugins()->Subscribe(nullptr);
    QTRY_VERIFY(show.window->plugins()->IsValid() && !show.window->plugins()->List().isEmpty() &&
                show.window->plugins()->List().first()->valid);
    QTest::keyClicks(show.console->TalvicInputField(), "x ");
    show.console->OpenInsertFunctionDialog();
    FunctionsAddEventWindow* picker = nullptr;
    QTRY_VERIFY((picker = show.window->findChild<FunctionsAddEventWindow*>()) || [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if ((picker = qobject_cast<FunctionsAddEventWindow*>(w))) return true;
      return false;
    }());
    QTRY_VERIFY(picker->PluginList()->RowCount() >= 1);
    qint64 lights = -1;
    for (qint64 row = 0; row < picker->PluginList()->RowCount(); ++row)
      if (picker->PluginList()->CellText(row, 0) == "Lights") lights = row;
    QVERIFY(lights >= 0);
    picker->PluginList()->SetRowExpanded(lights, true);
    picker->PluginList()->forceUserChanged = true;
    picker->PluginList()->setSelectedRow(lights + 1);
    picker->HandlerList()->forceUserChanged = true;
    picker->HandlerList()->setSelectedRow(0);
    picker->AddButton()->click();
    QCOMPARE(show.console->TalvicInputField()->text(), QStringLiteral("x [Stage.fade(__level__=__100__, __time__);]"));
  }
};

VS_TEST(ConsoleContainerTest)
#include "ConsoleContainer_test.moc"
