#pragma once
// A compact button that shows a command-language script on one line in a green rounded box only as
// wide as its text (lines joined by "↩ ", "None" in italics when empty). A click opens the script
// editor under the button; a commit there becomes the button's script and raises UserChanged. A
// click with Ctrl or Alt held tests the script instead: many Linux window managers take
// Alt+click for moving windows, so Ctrl+click is the chord that always reaches the button.
#include <QPointer>
#include <QString>
#include <functional>

#include "popovers/PopoverButton.h"
#include "popovers/VSScriptWindow.h"

class VSScriptWindow;

class VSScriptButton : public PopoverButton {
  Q_OBJECT
 public:
  explicit VSScriptButton(QWidget* parent = nullptr);
  ~VSScriptButton() override;

  QString script() const { return mScript; }
  // Shows the text; raises nothing and leaves an open editor's text alone.
  void setScript(const QString& script);
  // Whether the editor shows its Test button.
  bool showTestScript = false;

  // Test this script; the empty text asks whether a test can be made. Unset: no tests.
  std::function<bool(const QString& script)> TestScript;

  // Opens the editor under the button, or brings the open one to the front.
  void OpenScriptEditor();
  // The open editor; none when none is open.
  VSScriptWindow* scriptWindow() const { return mScriptWindow; }

 signals:
  // The editor committed a script; script() already holds it. Raised on every commit.
  void UserChanged();

 protected:
  bool EditorOpen() const override;
  void OpenEditor(int x) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ChangeScriptHandler(const QString& script);
  void ScriptEditorClosingHandler();
  bool TestScriptHandler(const QString& script);

  // The press being released was made with the test chord.
  bool mAltKeyWasPressed = false;
  QString mScript;
  QPointer<VSScriptWindow> mScriptWindow;
};
