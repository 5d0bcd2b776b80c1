#include "queue/AsyncProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "queue/ProgressLayout.h"

AsyncProgressWindow::AsyncProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mTitleLabel(new QLabel(tr("Please wait..."), this)),
      mProgress(new QProgressBar(this)) {
  setWindowTitle(tr("File Progress"));
  setModal(true);
  mTitleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
  mTitleLabel->setTextFormat(Qt::PlainText);
  mProgress->setRange(0, 100);
  mProgress->setValue(0);
  ProgressLayout::LayOut(*this, *mTitleLabel, *mProgress);
}

QPoint AsyncProgressWindow::PlacementOver(const QRect& parentFrame, int width) {
  const double top = parentFrame.top() + parentFrame.height() / 4.0;
  const double left = parentFrame.left() + parentFrame.width() / 2.0 - width / 2.0;
  return QPoint(static_cast<int>(left), static_cast<int>(top));
}

AsyncProgress::~AsyncProgress() { Close(); }

void AsyncProgress::Open(const QString& title, QWidget* parent, qsizetype waiting) {
  const bool created = !mWindow;
  if (created) mWindow = new AsyncProgressWindow();
  ProgressLayout::SetLine(*mWindow, *mWindow->TitleLabel(), title);
  mSize = std::max<qsizetype>(waiting - 1, 0);
  if (!parent) parent = QApplication::activeWindow();
  if (parent && parent != mWindow) {
    mWindow->move(AsyncProgressWindow::PlacementOver(parent->frameGeometry(), mWindow->width()));
  }
  mWindow->Progress()->setMaximum(static_cast<int>(mSize));
  mWindow->Progress()->setValue(0);
  if (created) mWindow->show();
}

void AsyncProgress::ItemTaken(qsizetype stillWaiting) {
  if (!mWindow) return;
  mWindow->Progress()->setValue(static_cast<int>(std::clamp<qsizetype>(mSize - stillWaiting, 0, mSize)));
}

void AsyncProgress::Close() {
  if (!mWindow) return;
  mWindow->close();
  delete mWindow;
  mWindow = nullptr;
}
