#include "WaitForAnswerWindow.h"

#include <QProgressBar>

WaitForAnswerWindow::WaitForAnswerWindow(const QString& title, const QString& titleText, const QString& deviceName,
                                         QWidget* parent)
    : TransferProgressWindow(title, titleText, QStringLiteral("Waiting for \u201C%1\u201D to answer\u2026").arg(deviceName),
                             true, parent) {
  // No share of the work is known while waiting: the bar only shows that something goes on.
  ProgressIndicator()->setRange(0, 0);
}

void WaitForAnswerWindow::CancelButton_Pressed() {
  if (cancelled) cancelled();
  CloseWindow();
}
