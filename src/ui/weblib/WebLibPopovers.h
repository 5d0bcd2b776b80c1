#pragma once
// The windows the page opens beside itself: where a popover goes for an anchor point and a side,
// and the script popover, in which the user edits one command-language script. The script
// popover is frameless and closes when it loses the focus to another window; ChangeScript comes
// only from OK, Closing from every way it closes.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace WebLibPopovers {
enum class Side { Bottom, Top, Right, Left };
// "top", "right" and "left"; any other word is the bottom.
Side SideOf(const QString& location);
// The window's top left, in global coordinates, for a popover of `size` opening on `side` of the
// global anchor point, kept inside `room` where it fits.
QPoint Placement(const QPoint& anchor, const QSize& size, Side side, const QRect& room);
// Makes the window close when the user turns to another window, as a popover does.
void CloseOnDeactivation(QWidget& window);
}  // namespace WebLibPopovers

class WebLibScriptPopover : public QWidget {
  Q_OBJECT
 public:
  WebLibScriptPopover(const QString& script, bool showTestButton, const QString& userData);

  QString userData;
  QPlainTextEdit* textArea() const { return mText; }
  QPushButton* okButton() const { return mOK; }
  QPushButton* cancelButton() const { return mCancel; }
  QPushButton* testButton() const { return mTest; }

 signals:
  void ChangeScript(const QString& script);
  void Closing();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPlainTextEdit* mText;
  QPushButton* mTest;
  QPushButton* mCancel;
  QPushButton* mOK;
  bool mClosing = false;
};
