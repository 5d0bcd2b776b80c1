#include "DelayedProgress.h"

#include <QWidget>

QProgressDialog* DelayedProgress::Start(const QString& text, QWidget* window) {
  auto* progress = new QProgressDialog(text, QStringLiteral("Cancel"), 0, 0, window);
  progress->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
  progress->setAutoReset(false);
  progress->setAutoClose(false);
  progress->setMinimumDuration(kDelayMs);
  progress->setValue(0);
  return progress;
}

void DelayedProgress::Dismiss(QProgressDialog* progress) {
  progress->reset();  // stops the delay
  progress->hide();
  progress->deleteLater();
}
