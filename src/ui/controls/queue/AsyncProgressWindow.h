#pragma once
// The small modal window an editor window shows while a long run of queued file operations works
// off (laid out as every progress window is, ProgressLayout), and the bookkeeping that keeps its
// bar in step with the queue.
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>

class QLabel;
class QProgressBar;

class AsyncProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AsyncProgressWindow(QWidget* parent = nullptr);

  QLabel* TitleLabel() const { return mTitleLabel; }
  QProgressBar* Progress() const { return mProgress; }

  // Top-left corner for a window `width` wide over `parentFrame`: a quarter down the parent and
  // centred across it, each computed in floating point and truncated toward zero.
  static QPoint PlacementOver(const QRect& parentFrame, int width);

 private:
  QLabel* mTitleLabel;
  QProgressBar* mProgress;
};

// What the editor window does with its progress window as the queue runs: open or update it,
// move the bar as items are taken, close and forget it when the queue runs empty.
class AsyncProgress {
 public:
  ~AsyncProgress();

  // Opens the window (once) or updates the open one: the title (wrapped, ProgressLayout::SetLine),
  // the recorded size (the queue's last index: waiting items minus one), the place over `parent`
  // (the application's active window when none), the bar at 0 of the size. Shows a window only
  // when it was just made.
  void Open(const QString& title, QWidget* parent, qsizetype waiting);
  // An item was taken out of the queue; `stillWaiting` items remain behind it.
  void ItemTaken(qsizetype stillWaiting);
  // The queue ran empty.
  void Close();

  AsyncProgressWindow* window() const { return mWindow; }

 private:
  QPointer<AsyncProgressWindow> mWindow;
  qsizetype mSize = 0;
};
