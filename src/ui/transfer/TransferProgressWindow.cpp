#include "TransferProgressWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "PlatformFonts.h"
#include "StringExtensionsTruncate.h"
#include "TransferColors.h"
#include "base/SuperPushButton.h"

TransferProgressWindow::TransferProgressWindow(const QString& title, const QString& titleText,
                                               const QString& progressText, bool smallProgressFont, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mTitleLabel(new QLabel(titleText, this)),
      mProgressIndicator(new QProgressBar(this)),
      mCancelButton(new SuperPushButton(QStringLiteral("Cancel"), this)),
      mProgressLabel(new QLabel(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(title);
  setFixedSize(600, 124);

  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  mTitleLabel->setGeometry(20, 16, 560, 24);
  mTitleLabel->setTextFormat(Qt::PlainText);
  // A long show name is cut to the line; the whole title stays in the tip.
  mTitleLabel->setText(
      StringExtensions::Truncate(titleText, mTitleLabel->fontMetrics(), mTitleLabel->contentsRect().width()));
  mTitleLabel->setToolTip(mTitleLabel->text() == titleText ? QString() : titleText);

  mProgressIndicator->setGeometry(20, 52, 454, 20);
  mProgressIndicator->setRange(0, 100);
  mProgressIndicator->setValue(0);
  mProgressIndicator->setTextVisible(false);

  mCancelButton->setGeometry(490, 48, 90, 28);
  mCancelButton->setAutoDefault(false);
  mCancelButton->setDefault(false);
  connect(mCancelButton, &QPushButton::clicked, this, [this] { CancelButton_Pressed(); });

  if (smallProgressFont) mProgressLabel->setFont(PlatformFonts::SmallSystem());
  mProgressLabel->setGeometry(20, 84, 560, 24);
  mProgressLabel->setTextFormat(Qt::PlainText);
  AddProgress(progressText);
}

void TransferProgressWindow::AddProgress(const QString& text) {
  if (mClosed) return;
  mProgressText = text;
  ShowProgressText();
}

void TransferProgressWindow::ShowError(const QString& text) {
  mShowsError = true;
  AddProgress(text);
  TransferColors::EndBar(*mProgressIndicator, false);
  QPalette palette = mProgressLabel->palette();
  palette.setColor(QPalette::WindowText, TransferColors::ErrorText(this->palette().color(QPalette::Window)));
  mProgressLabel->setPalette(palette);
}

void TransferProgressWindow::ShowProgressText() {
  mProgressLabel->setText(
      StringExtensions::Truncate(mProgressText, mProgressLabel->fontMetrics(), mProgressLabel->contentsRect().width()));
  mProgressLabel->setToolTip(mProgressLabel->text() == mProgressText ? QString() : mProgressText);
}

void TransferProgressWindow::SwitchCancelToClose() { mCancelButton->setText(QStringLiteral("Close")); }

void TransferProgressWindow::StartCloseTimer(int delayMs) {
  if (mClosed) return;
  delete mTimer;
  mTimer = new QTimer(this);
  mTimer->setSingleShot(true);
  connect(mTimer, &QTimer::timeout, this, &TransferProgressWindow::CloseTimerAction);
  mTimer->start(delayMs);
}

bool TransferProgressWindow::closeTimerActive() const { return mTimer && mTimer->isActive(); }

void TransferProgressWindow::StopCloseTimer() {
  if (mTimer) mTimer->stop();
}

void TransferProgressWindow::CloseTimerAction() {
  if (mClosed) return;
  RaiseCompletion();
  CloseWindow();
}

void TransferProgressWindow::CloseWindow() {
  if (mClosed) return;
  StopCloseTimer();
  mClosing = true;
  close();
  mClosed = true;
}

void TransferProgressWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mStarted) return;
  mStarted = true;
  QTimer::singleShot(0, this, [this] {
    if (!mClosed) Start();
  });
}

void TransferProgressWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Neither key presses the button: a stray key must not stop a transfer.
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TransferProgressWindow::closeEvent(QCloseEvent* event) {
  // The window has no close box; a close from the desktop (a keyboard shortcut) counts as a press
  // of the button while it can be pressed.
  if (mClosing) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
  if (mCancelButton->isEnabled()) CancelButton_Pressed();
}

void TransferProgressWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && mShowsError) ShowError(mProgressText);
}

void TransferProgressWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowProgressText();
}
