#include "WaitForConnectionWindow.h"
#include "DialogLayout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

WaitForConnectionWindow::WaitForConnectionWindow(Vestro* vestro, const QString& showPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mVestro(vestro),
      mShowPath(showPath) {
  setWindowTitle(QStringLiteral("Waiting for Connection"));
  setModal(true);
  setMinimumWidth(600);

  TitleLabel = new QLabel(QStringLiteral("Waiting for connection to \"%1\" at %2."), this);
  TitleLabel->setWordWrap(true);
  // It names the controller as it named itself.
  TitleLabel->setTextFormat(Qt::PlainText);

  ProgressIndicator = new QProgressBar(this);
  ProgressIndicator->setRange(0, 0);  // busy: no known end
  ProgressIndicator->setTextVisible(false);

  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setMinimumWidth(80);
  CancelButton->setAutoDefault(false);
  // Escape rejects the dialog, which is what Cancel does.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  column->addWidget(TitleLabel);
  auto* row = new QHBoxLayout;
  row->setSpacing(26);
  row->addWidget(ProgressIndicator, 1);
  row->addWidget(CancelButton);
  column->addLayout(row);
  DialogLayout::KeepHeightForWidth(this);
}

void WaitForConnectionWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (mWaitTimer) return;
  // One pass over the template, so a name that itself contains "%2" stays as it is.
  const QString name = mVestro ? mVestro->deviceName : QString();
  const QString address = mVestro ? mVestro->ipAddress() : QString();
  TitleLabel->setText(TitleLabel->text().arg(name, address));
  mWaitTimer = new QTimer(this);
  connect(mWaitTimer, &QTimer::timeout, this, &WaitForConnectionWindow::WaitTimer);
  mWaitTimer->start(kPollMs);
}

void WaitForConnectionWindow::WaitTimer() {
  // A controller removed from the device list meanwhile: nothing left to open.
  if (!mVestro) {
    reject();
    return;
  }
  if (mVestro->onlineState == Device::kStateNoLiveChannel) return;
  // Stopped before telling the opener: its handler may show messages of its own, and a timer
  // still running inside them would raise the event again.
  mWaitTimer->stop();
  emit DeviceBecameConnected(mVestro, mShowPath);
  accept();
}

void WaitForConnectionWindow::done(int result) {
  if (mWaitTimer) {
    mWaitTimer->stop();
    mWaitTimer->deleteLater();
    mWaitTimer = nullptr;
  }
  QDialog::done(result);
}
