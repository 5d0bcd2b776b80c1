#pragma once
// The properties of one macro: number, name and note (shared with the other record editors), its
// Enabled and "Show in LCD Menu" flags, the script with a display of the line under the caret,
// and "Test Macro", which runs the script on the controller. Edits go into the record at once
// (DataChanged).
#include <functional>

#include "RecordHeaderPanel.h"

class QLabel;
class SuperCheckbox;
class TestFeedbackLabel;
class SuperPushButton;
class SuperTextArea;
class TalvicDisplay;

class MacroPropertiesPanel : public RecordHeaderPanel {
  Q_OBJECT
 public:
  explicit MacroPropertiesPanel(QWidget* parent = nullptr);

  SuperCheckbox* EnabledCheckbox() const { return mEnabled; }
  SuperCheckbox* ShowInLCDCheckbox() const { return mShowInLCD; }
  SuperTextArea* ActionField() const { return mAction; }
  TalvicDisplay* ScriptDisplay() const { return mDisplay; }
  SuperPushButton* TestButton() const { return mTestButton; }
  // Beside "Test Macro": whether the script of the last test went to the controller, until the
  // next edit or for a few seconds.
  TestFeedbackLabel* TestResultLabel() const { return mTestResult; }

  // Runs a script on the controller; asked with an empty script whether testing is possible at
  // all. Unset: false, and "Test Macro" stays disabled.
  std::function<bool(const QString& script)> TestScript;

  void TestButton_Pressed();
  // Pastes the clipboard's text over the script's selection as it is; false without text.
  bool ActionField_EditPaste();

 protected:
  QString NameOf(const Resource& record) const override;
  void SetName(Resource& record, const QString& name) override;
  QString NoteOf(const Resource& record) const override;
  void SetNote(Resource& record, const QString& note) override;
  void ShowMore(Resource* record) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateDisplay();

  QWidget* mMore = nullptr;
  SuperCheckbox* mEnabled = nullptr;
  SuperCheckbox* mShowInLCD = nullptr;
  QLabel* mScriptLabel = nullptr;
  SuperTextArea* mAction = nullptr;
  TalvicDisplay* mDisplay = nullptr;
  SuperPushButton* mTestButton = nullptr;
  TestFeedbackLabel* mTestResult = nullptr;
  // The number of the macro the result speaks of (a fresh read of it keeps the result); another
  // macro clears it.
  qint64 mTested = -1;
};
