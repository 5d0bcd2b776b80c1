#pragma once
// The small frameless window in which a command-language script is edited in place: a monospaced
// text area, under it the display of the caret's line with its parameter hints, and Test, Cancel
// and OK. It opens just under the control (or a rectangle of it) that was clicked, and above it
// where the screen has no room below. The window talks to no controller: its owner takes the
// edited text and answers tests.
//
// OK, Enter and (unless kept open) losing activation commit: ChangeScript, WillBeClosing, close.
// Cancel and Escape: WillBeClosing, close. An edit ends once: after a commit or a cancel nothing
// else commits. Each edit uses a new window, deleted when it closes.
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class SuperPushButton;
class SuperTextArea;
class TalvicDisplay;

class VSScriptWindow : public QWidget {
  Q_OBJECT
 public:
  // Opens under the rectangle (x, y, width, height) of `control`, in the control's coordinates;
  // a negative height stands for the control's height, and width is not used. Does not show
  // itself.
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

  void OKButton_Pressed();
  void CancelButton_Pressed();
  void TestButton_Pressed();
  // The window stopped being the active one: commits and closes unless kept open.
  void DidDeactivate();

 signals:
  // The whole edited text, as typed.
  void ChangeScript(const QString& script);
  void WillBeClosing();
  // The window has closed.
  void Closing();
  // Raised when the window loses activation. Tests raise it themselves: where no window manager
  // moves the focus, nothing else would.
  void Deactivated();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Activated();
  void Commit();
  void CloseWindow();

  SuperTextArea* mScriptTextArea;
  TalvicDisplay* mScriptDisplay;
  SuperPushButton* mOKButton;
  SuperPushButton* mCancelButton;
  SuperPushButton* mTestButton;
  // The edit has ended; whatever the closing brings commits nothing more.
  bool mEnded = false;
  bool mOpened = false;
};
