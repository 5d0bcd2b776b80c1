#include "dialogs/FileQueueProgressWindow.h"

#include <QLabel>
#include <QProgressBar>

#include "dialogs/CloseKeyOver.h"
#include "queue/ProgressLayout.h"

FileQueueProgressWindow::FileQueueProgressWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("File Progress"));
  setWindowModality(Qt::WindowModal);
  TitleLabel = new QLabel(QStringLiteral("Please wait..."), this);
  TitleLabel->setTextFormat(Qt::PlainText);
  Progress = new QProgressBar(this);
  Progress->setRange(0, 100);
  Progress->setValue(0);
  Progress->setTextVisible(false);
  ProgressLayout::LayOut(*this, *TitleLabel, *Progress);
  CloseKeyOver::Install(*this, parent);
}
