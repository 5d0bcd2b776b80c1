#pragma once
// The popover in which a command-language script is edited in place: a monospaced text area,
// under it the display of the caret's line with its parameter hints, and Test (with a word on
// whether the test went), Cancel and OK. It opens just under the control (or a rectangle of it)
// that was clicked, above it where the screen has no room below. The window talks to no controller: its owner takes the edited text and
// answers tests.
//
// OK, Enter and (unless kept open) losing activation commit: ChangeScript, WillBeClosing, close.
// Cancel and Escape: WillBeClosing, close. An edit ends once: after a commit or a cancel nothing
// else commits. Every close raises Closing.
#include <QString>
#include <QVariant>
#include <functional>

#include "popovers/Popover.h"

class SuperPushButton;
class SuperTextArea;
class TalvicDisplay;
class TestFeedbackLabel;

class VSScriptWindow : public Popover {
  Q_OBJECT
 public:
  // Placed under the rectangle (x, y, width, height) of `control`, in the control's coordinates;
  // a negative height stands for the control's height, and width is not used. Not shown yet.
  VSScriptWindow(QWidget* control, const QString& script, bool showTest, qint64 x, qint64 y, qint64 width,
                 qint64 height, bool keepOpen, const QVariant& userData);

  // For the owner; the window never reads it.
  QVariant userData;

  // Test this script; with the empty text, answer whether a test can be made at all (the Test
  // button follows that answer each time the window becomes active). Unset: no tests.
  std::function<bool(const QString& script)> TestScript;

  SuperTextArea* ScriptTextArea() const { return mScriptTextArea; }
  TalvicDisplay* ScriptDisplay() const { return mScriptDisplay; }
  SuperPushButton* OKButton() const { return mOKButton; }
  SuperPushButton* CancelButton() const { return mCancelButton; }
  SuperPushButton* TestButton() const { return mTestButton; }
  // Beside Test: whether the script tested last went to the controller, until the script is
  // edited or for a few seconds.
  TestFeedbackLabel* TestResultLabel() const { return mTestResult; }

  void OKButton_Pressed();
  void CancelButton_Pressed();
  void TestButton_Pressed();

 signals:
  // The whole edited text, as typed.
  void ChangeScript(const QString& script);
  // Raised before every close the window makes itself.
  void WillBeClosing();
  void Closing();

 protected:
  void Opening() override;
  void NoticeClosing() override;
  // Commits, unless the window is kept open.
  void Deactivated() override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Commit();
  void CloseWindow();

  SuperTextArea* mScriptTextArea;
  TalvicDisplay* mScriptDisplay;
  SuperPushButton* mOKButton;
  SuperPushButton* mCancelButton;
  SuperPushButton* mTestButton;
  TestFeedbackLabel* mTestResult;
  bool mKeepOpen;
};
