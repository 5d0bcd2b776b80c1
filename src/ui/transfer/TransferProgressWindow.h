#pragma once
// The frame every transfer progress window shares: a bold title line, a progress bar, one button
// that stops the transfer (later closes the window) and one status line that each new text
// replaces. The window starts its transfer when it first opens. A finished transfer closes the
// window after a delay through the close timer, which raises the window's completion event first;
// closing the window with its button never raises it. A failure shows its text in red, whole (the
// status line wraps, and the window grows to hold it), and leaves the window open for the user to
// close.
//
// The window is application-modal, has no close box and is not resizable; Escape presses its
// button, Return does not (Tab and Space reach it). It deletes itself when closed.
#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QTimer;
class SuperPushButton;

class TransferProgressWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kCloseDelayMs = 1000;

  QLabel* TitleLabel() const { return mTitleLabel; }
  QProgressBar* ProgressIndicator() const { return mProgressIndicator; }
  SuperPushButton* CancelButton() const { return mCancelButton; }
  QLabel* ProgressLabel() const { return mProgressLabel; }

  // The whole status text (the label shows it shortened when it does not fit, a failure wrapped)
  // and whether it reports a failure (drawn in red).
  QString progressText() const { return mProgressText; }
  bool showsError() const { return mShowsError; }

  // Replaces the status text. Nothing once the window has closed.
  void AddProgress(const QString& text);
  // The button reads "Close" from now on.
  void SwitchCancelToClose();
  // Starts (or restarts) the close timer: after delayMs the completion event is raised and the
  // window closes.
  void StartCloseTimer(int delayMs = kCloseDelayMs);
  bool closeTimerActive() const;
  bool hasClosed() const { return mClosed; }

 protected:
  // title: the window's title; titleText: the bold line; progressText: the first status text.
  TransferProgressWindow(const QString& title, const QString& titleText, const QString& progressText,
                         bool smallProgressFont, QWidget* parent);

  // Shows the text as a failure: in red, from now on.
  void ShowError(const QString& text);
  // Stops the close timer when it runs.
  void StopCloseTimer();
  // Closes the window now, without the completion event.
  void CloseWindow();

  // The transfer's start, run once from the event loop after the window first opened.
  virtual void Start() = 0;
  // The button was pressed.
  virtual void CancelButton_Pressed() = 0;
  // Raised by the close timer just before the window closes.
  virtual void RaiseCompletion() = 0;

  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CloseTimerAction();
  void ShowProgressText();
  void ShowTitleText();

  // The width of the two text lines the window is designed for.
  static constexpr int kLineWidth = 560;

  QLabel* mTitleLabel;
  QProgressBar* mProgressIndicator;
  SuperPushButton* mCancelButton;
  QLabel* mProgressLabel;
  QString mTitleText;
  QPointer<QTimer> mTimer;
  QString mProgressText;
  bool mShowsError = false;
  bool mStarted = false;
  bool mClosing = false;
  bool mClosed = false;
};
