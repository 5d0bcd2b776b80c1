// Script parameters of rule rows edited in the script popover: opened by a script button, under
// it; committed to that button's parameter by OK or by leaving the popover, dropped by Cancel; a
// test from it reaches the view's host.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "../controls/popovers/PopoverTestSupport.h"
#include "RuleViewTestSupport.h"
#include "TestRegistry.h"
#include "TimerResource.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "popovers/VSScriptWindow.h"

using namespace RuleViewSupport;
using PopoverTest::BeepCounter;
using PopoverTest::ManualCloseTrigger;
using RuleTest::Text;

namespace {
// The script popovers open now.
QList<VSScriptWindow*> OpenEditors() {
  QList<VSScriptWindow*> editors;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* editor = qobject_cast<VSScriptWindow*>(widget);
    if (editor && editor->isVisible() && !editor->closing()) editors << editor;
  }
  return editors;
}

// Replaces the editor's text as the user types it.
void Retype(VSScriptWindow& editor, const QString& text) {
  SuperTextArea* area = editor.ScriptTextArea();
  area->setFocus();
  area->selectAll();
  QTest::keyClick(area, Qt::Key_Delete);
  QTest::keyClicks(area, text);
}

const char kTwoScripts[] = "W:102{US}1{GS}{GS}T:901{US}Cue 1 Go{RS}T:901{US}Cue 2 Go";
}  // namespace

class ScriptEditingTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // OK and leaving the popover commit; Cancel drops the edit.
  void endings_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("committed");
    QTest::newRow("ok") << "ok" << true;
    QTest::newRow("leaving") << "leave" << true;
    QTest::newRow("cancel") << "cancel" << false;
  }

  void endings() {
    QFETCH(QString, how);
    QFETCH(bool, committed);
    ManualCloseTrigger trigger;
    ShownView shown;
    shown.SetRule(kTwoScripts);
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    const VSRulePart::Part button = Find(shown.view, QStringLiteral("(Cue 2 Go)"));
    shown.Click(button);
    QCOMPARE(OpenEditors().size(), 1);
    VSScriptWindow* editor = OpenEditors()[0];
    QCOMPARE(editor->ScriptTextArea()->mText(), QStringLiteral("Cue 2 Go"));
    // Just under the button, one pixel in.
    QCOMPARE(editor->pos(), shown.view.mapToGlobal(QPoint(int(button->x) + 2, int(button->y + button->height) + 3)));
    Retype(*editor, QStringLiteral("Cue 9 Go"));
    if (how == QLatin1String("ok")) QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
    if (how == QLatin1String("leave")) trigger.Fire();
    if (how == QLatin1String("cancel")) QTest::mouseClick(editor->CancelButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(OpenEditors().isEmpty());
    const QString second = committed ? QStringLiteral("Cue 9 Go") : QStringLiteral("Cue 2 Go");
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:901{US}Cue 1 Go{RS}T:901{US}") + second);
    QCOMPARE(changes.size(), committed ? 1 : 0);
    if (committed) QCOMPARE(changes[0][0].toBool(), true);
    QVERIFY(Find(shown.view, '(' + second + ')'));
  }

  // A second script opened while one is being edited takes its own text, and the first edit
  // goes to the first script.
  void secondScriptOpensItsOwnEdit() {
    ManualCloseTrigger trigger;
    ShownView shown;
    shown.SetRule(kTwoScripts);
    shown.Click(Find(shown.view, QStringLiteral("(Cue 1 Go)")));
    Retype(*OpenEditors()[0], QStringLiteral("Cue 7 Go"));
    shown.Click(Find(shown.view, QStringLiteral("(Cue 2 Go)")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(OpenEditors().size(), 1);
    QCOMPARE(OpenEditors()[0]->ScriptTextArea()->mText(), QStringLiteral("Cue 2 Go"));
    QTest::mouseClick(OpenEditors()[0]->OKButton(), Qt::LeftButton);
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:901{US}Cue 7 Go{RS}T:901{US}Cue 2 Go"));
  }

  void testFromThePopover() {
    ManualCloseTrigger trigger;
    ShownView shown;
    QStringList tested;
    shown.view.TestScript = [&](const QString& line) {
      tested << line;
      return true;
    };
    shown.SetRule(kTwoScripts);
    shown.Click(Find(shown.view, QStringLiteral("(Cue 1 Go)")));
    VSScriptWindow* editor = OpenEditors()[0];
    Retype(*editor, QStringLiteral("Cue 5 Go"));
    QTest::mouseClick(editor->TestButton(), Qt::LeftButton);
    QVERIFY(tested.contains(QStringLiteral("Cue 5 Go")));
    QCOMPARE(OpenEditors().size(), 1);
    QCOMPARE(shown.RuleText(), Text(kTwoScripts));  // a test stores nothing
  }

  // The separators of rule text cannot be pasted into a script.
  void separatorsAreNotPasted() {
    ManualCloseTrigger trigger;
    BeepCounter beeps;
    ShownView shown;
    shown.SetRule(kTwoScripts);
    shown.Click(Find(shown.view, QStringLiteral("(Cue 1 Go)")));
    VSScriptWindow* editor = OpenEditors()[0];
    SuperTextArea* area = editor->ScriptTextArea();
    area->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Go") + QChar(30) + QStringLiteral("T:"));
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(area->mText(), QStringLiteral("Cue 1 Go"));
    QCOMPARE(beeps.beeps, 1);
    QTest::mouseClick(editor->OKButton(), Qt::LeftButton);
    QCOMPARE(shown.RuleText(), Text(kTwoScripts));
  }

  // A timer's script is its action's parameter.
  void timerScript() {
    ManualCloseTrigger trigger;
    auto timer = std::make_shared<TimerResource>();
    timer->fn[0] = 51;
    timer->param1[0] = QStringLiteral("Go");
    ShownView shown;
    shown.view.setTimer(timer);
    shown.Click(Find(shown.view, QStringLiteral("(Go)")));
    Retype(*OpenEditors()[0], QStringLiteral("Cue 3 Go"));
    QTest::mouseClick(OpenEditors()[0]->OKButton(), Qt::LeftButton);
    QCOMPARE(shown.view.timer()->param1[0], QStringLiteral("Cue 3 Go"));
  }

  // The view may go while its popover is open; the popover then reports to nobody.
  void viewGoesFirst() {
    ManualCloseTrigger trigger;
    auto shown = std::make_unique<ShownView>();
    shown->SetRule(kTwoScripts);
    shown->Click(Find(shown->view, QStringLiteral("(Cue 1 Go)")));
    QCOMPARE(OpenEditors().size(), 1);
    shown.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(OpenEditors().isEmpty());
  }
};

VS_TEST(ScriptEditingTest)
#include "ScriptEditing_test.moc"
