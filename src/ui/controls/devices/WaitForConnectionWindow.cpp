#include "WaitForConnectionWindow.h"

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
  setFixedSize(600, 92);

  TitleLabel = new QLabel(QStringLiteral("Waiting for connection to \"%1\" at %2."), this);
  TitleLabel->setGeometry(20, 20, 560, 20);

  ProgressIndicator = new QProgressBar(this);
  ProgressIndicator->setGeometry(20, 52, 454, 20);
  ProgressIndicator->setRange(0, 0);  // busy: no known end
  ProgressIndicator->setTextVisible(false);

  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(500, 52, 80, 20);
  CancelButton->setAutoDefault(false);
  // Escape rejects the dialog, which is what Cancel does.
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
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
