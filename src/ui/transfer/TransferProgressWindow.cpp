#include "TransferProgressWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "PlainTextControls.h"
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
      mProgressLabel(new QLabel(this)),
      mTitleText(titleText) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(title);

  // The two text lines take the width the window gives them (their texts are shortened to it),
  // never the width of a long text; the window keeps the size its contents need.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setHorizontalSpacing(16);
  layout->setVerticalSpacing(12);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setColumnStretch(0, 1);

  QFont bold = mTitleLabel->font();
  bold.setBold(true);
  mTitleLabel->setFont(bold);
  mTitleLabel->setTextFormat(Qt::PlainText);
  mTitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(mTitleLabel, 0, 0, 1, 2);

  mProgressIndicator->setRange(0, 100);
  mProgressIndicator->setValue(0);
  mProgressIndicator->setTextVisible(false);
  layout->addWidget(mProgressIndicator, 1, 0);

  mCancelButton->setAutoDefault(false);
  mCancelButton->setDefault(false);
  mCancelButton->setMinimumWidth(90);
  connect(mCancelButton, &QPushButton::clicked, this, [this] { CancelButton_Pressed(); });
  layout->addWidget(mCancelButton, 1, 1);

  if (smallProgressFont) mProgressLabel->setFont(PlatformFonts::SmallSystem());
  mProgressLabel->setTextFormat(Qt::PlainText);
  mProgressLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(mProgressLabel, 2, 0, 1, 2);
  // The lines' design width, whatever their texts: held in the title's row.
  layout->addItem(new QSpacerItem(kLineWidth, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1, 2);

  // Lay the lines out now: the first texts are shortened to the width they get.
  layout->activate();
  ShowTitleText();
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

namespace {
// Runs of more than this many characters without a blank may be broken anywhere.
constexpr int kTransferBreakRun = 24;

// The text with a place to break after each "/" and inside each run too long for a line (a path,
// a file's name), so that a wrapped line never reaches past the window's edge.
QString TransferWrappableText(const QString& text) {
  QString wrappable;
  wrappable.reserve(text.size() + text.size() / 8);
  int run = 0;
  bool due = false;
  for (const QChar c : text) {
    wrappable += c;
    run = c.isSpace() ? 0 : run + 1;
    due = due || (run > 0 && (c == u'/' || c == u'\\' || run % kTransferBreakRun == 0));
    // Never between the two halves of a character written as a surrogate pair: after it.
    if (due && !c.isHighSurrogate()) {
      wrappable += QChar(0x200B);
      due = false;
    }
  }
  return wrappable;
}
}  // namespace

void TransferProgressWindow::ShowProgressText() {
  // A failure is read whole, wrapped: the window grows to hold it.
  mProgressLabel->setWordWrap(mShowsError);
  if (mShowsError) {
    mProgressLabel->setText(TransferWrappableText(mProgressText));
    mProgressLabel->setToolTip(QString());
    return;
  }
  mProgressLabel->setText(
      StringExtensions::Truncate(mProgressText, mProgressLabel->fontMetrics(), mProgressLabel->contentsRect().width()));
  mProgressLabel->setToolTip(mProgressLabel->text() == mProgressText ? QString()
                                                                     : PlainTextControls::Literal(mProgressText));
}

void TransferProgressWindow::ShowTitleText() {
  // A long show name is cut to the line; the whole title stays in the tip.
  mTitleLabel->setText(
      StringExtensions::Truncate(mTitleText, mTitleLabel->fontMetrics(), mTitleLabel->contentsRect().width()));
  mTitleLabel->setToolTip(mTitleLabel->text() == mTitleText ? QString() : PlainTextControls::Literal(mTitleText));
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
      // A stray Return must not stop a transfer.
      event->accept();
      return;
    case Qt::Key_Escape:
      // Escape cancels, as in every window with a Cancel button (or closes, once it reads Close).
      event->accept();
      if (mCancelButton->isEnabled()) mCancelButton->click();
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
  ShowTitleText();
  ShowProgressText();
}
