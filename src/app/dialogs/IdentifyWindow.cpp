#include "dialogs/IdentifyWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/SuperPushButton.h"

namespace {
QPointer<IdentifyWindow>& SharedInstance() {
  static QPointer<IdentifyWindow> instance;
  return instance;
}
}  // namespace

IdentifyWindow* IdentifyWindow::Shared() {
  QPointer<IdentifyWindow>& instance = SharedInstance();
  if (!instance) instance = new IdentifyWindow();
  return instance;
}

IdentifyWindow::IdentifyWindow() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Identify"));
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  MessageLabel = new QLabel(QStringLiteral("The Vestro is identifying itself."), this);
  MessageLabel->setWordWrap(true);
  StopButton = new SuperPushButton(this);
  StopButton->setText(QStringLiteral("Stop"));
  StopButton->setDefault(true);
  connect(StopButton, &QPushButton::clicked, this, &IdentifyWindow::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(StopButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MessageLabel);
  layout->addLayout(buttons);
  setMinimumWidth(320);
}

void IdentifyWindow::reject() {
  if (!mStopped) {
    mStopped = true;
    emit IdentifyStop(this);
  }
  QDialog::reject();
}
