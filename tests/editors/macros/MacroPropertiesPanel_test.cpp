// The macro properties panel on its own: what each control writes into the record, the script's
// keys and paste, and "Test Macro" following the owner's answer.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "EventLoopWait.h"
#include "MacroPropertiesPanel.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "base/RecordNumberField.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/TestFeedbackLabel.h"

namespace {
std::shared_ptr<MacroResource> Macro() {
  auto macro = std::make_shared<MacroResource>(5);
  macro->valid = true;
  macro->name = QStringLiteral("Walk in");
  macro->action = QStringLiteral("abcdefgh");
  macro->showInMenu = 0x06;  // other bits than the menu's
  return macro;
}
}  // namespace

class MacroPropertiesPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void controlsWriteTheRecord();
  void scriptKeysAndPaste();
  void testButtonFollowsTheOwner();
};

void MacroPropertiesPanelTest::controlsWriteTheRecord() {
  MacroPropertiesPanel panel;
  const auto macro = Macro();
  QSignalSpy changed(&panel, &RecordHeaderPanel::DataChanged);
  panel.CopyToFields(macro, false);
  QCOMPARE(changed.size(), 0);  // filling is no edit
  QVERIFY(!panel.ShowInLCDCheckbox()->selected());
  panel.ShowInLCDCheckbox()->click();
  QCOMPARE(macro->showInMenu, quint8(1));
  panel.EnabledCheckbox()->click();
  QVERIFY(macro->enabled);
  panel.NumberField()->setFocus();
  panel.NumberField()->selectAll();
  QTest::keyClicks(panel.NumberField(), QStringLiteral("5"));
  QCOMPARE(macro->newResID, -1);  // its own number is no renumbering
  QVERIFY(changed.size() >= 3);

  panel.ClearFields();
  QVERIFY(!panel.isEnabled());
  QCOMPARE(panel.ActionField()->mText(), QString());
  QVERIFY(!panel.TestButton()->isEnabled());
}

void MacroPropertiesPanelTest::scriptKeysAndPaste() {
  MacroPropertiesPanel panel;
  panel.resize(600, 320);
  const auto macro = Macro();
  panel.CopyToFields(macro, false);
  panel.show();
  QVERIFY(EventLoopWait::WindowExposed(&panel));
  SuperTextArea* script = panel.ActionField();
  script->setFocus();

  // Pasting X over "cde" gives abXfgh, the caret after X.
  QTextCursor cursor = script->textCursor();
  cursor.setPosition(2);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  script->setTextCursor(cursor);
  QApplication::clipboard()->setText(QStringLiteral("X"));
  QVERIFY(panel.ActionField_EditPaste());
  QCOMPARE(macro->action, QStringLiteral("abXfgh"));
  QCOMPARE(script->textCursor().position(), 3);
  // Lines stay lines.
  QApplication::clipboard()->setText(QStringLiteral("\nGo\nStop"));
  QVERIFY(panel.ActionField_EditPaste());
  QCOMPARE(macro->action, QStringLiteral("abX\nGo\nStopfgh"));
  QApplication::clipboard()->clear();
  QVERIFY(!panel.ActionField_EditPaste());

  // Alt+Tab types a tab; Tab alone leaves; keypad Enter applies and types nothing.
  script->setMText(QString());
  macro->action.clear();
  script->setFocus();
  QTest::keyClick(script, Qt::Key_Tab, Qt::AltModifier);
  QCOMPARE(macro->action, QStringLiteral("\t"));
  QSignalSpy apply(&panel, &RecordHeaderPanel::RequestApply);
  QTest::keyClick(script, Qt::Key_Enter, Qt::KeypadModifier);
  QCOMPARE(apply.size(), 1);
  QCOMPARE(macro->action, QStringLiteral("\t"));
  QTest::keyClick(script, Qt::Key_Return);
  QCOMPARE(macro->action, QStringLiteral("\t\n"));
  QTest::keyClick(script, Qt::Key_Tab);
  QVERIFY(!script->hasFocus());
}

void MacroPropertiesPanelTest::testButtonFollowsTheOwner() {
  MacroPropertiesPanel panel;
  QStringList asked;
  bool possible = false;
  panel.TestScript = [&](const QString& script) {
    asked << script;
    return possible;
  };
  const auto macro = Macro();
  panel.CopyToFields(macro, false);
  QVERIFY(!panel.TestButton()->isEnabled());
  possible = true;
  panel.CopyToFields(macro, true);
  QVERIFY(panel.TestButton()->isEnabled());
  QCOMPARE(asked, QStringList({QString(), QString()}));
  QCOMPARE(panel.TestResultLabel()->text(), QString());
  panel.TestButton()->click();
  QCOMPARE(asked.last(), QStringLiteral("abcdefgh"));
  // The button says whether the script went, until another macro is shown or the macro is edited.
  QCOMPARE(panel.TestResultLabel()->text(), QStringLiteral("Sent"));
  panel.CopyToFields(macro, true);
  QCOMPARE(panel.TestResultLabel()->text(), QStringLiteral("Sent"));
  possible = false;
  panel.TestButton()->click();
  QCOMPARE(panel.TestResultLabel()->text(), QStringLiteral("Not sent"));
  // The same macro read again keeps it; another macro clears it.
  panel.CopyToFields(Macro(), false);
  QCOMPARE(panel.TestResultLabel()->text(), QStringLiteral("Not sent"));
  auto other = Macro();
  other->resID = 6;
  panel.CopyToFields(other, false);
  QCOMPARE(panel.TestResultLabel()->text(), QString());
  // The next edit makes the word stale: it goes.
  possible = true;
  panel.CopyToFields(other, true);
  panel.TestButton()->click();
  QCOMPARE(panel.TestResultLabel()->text(), QStringLiteral("Sent"));
  panel.show();
  panel.ActionField()->setFocus();
  QTest::keyClicks(panel.ActionField(), QStringLiteral("x"));
  QCOMPARE(panel.TestResultLabel()->text(), QString());
}

VS_TEST(MacroPropertiesPanelTest)
#include "MacroPropertiesPanel_test.moc"
