#pragma once
// The drawn value buttons that open a popover editor: a press on the drawn shape arms the button
// (its pressed look), leaving the button before the release disarms it, and the release opens
// the editor, which keeps the pressed look until it closes. Presses right of the shape are not
// taken. Space, Return or Enter opens the editor from the keyboard.
#include <QWidget>

class PopoverButton : public QWidget {
  Q_OBJECT
 public:
  explicit PopoverButton(QWidget* parent = nullptr);

  bool highlighted() const { return mHighlighted; }

 protected:
  // Whether the button's editor is open now.
  virtual bool EditorOpen() const = 0;
  // An armed press was released at x (0 from the keyboard): open the editor, or bring the open
  // one to the front.
  virtual void OpenEditor(int x) = 0;
  // The editor closed: the button returns to its normal look.
  void EditorClosed();
  // The width of the shape drawn by the last paint; -1 takes presses anywhere on the button.
  void setPreferredWidth(int width) { mPreferredWidth = width; }
  int preferredWidth() const { return mPreferredWidth; }

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool mHighlighted = false;
  int mPreferredWidth = -1;
};
