#include "dialogs/FileQueueProgressWindow.h"

#include <QLabel>
#include <QProgressBar>

FileQueueProgressWindow::FileQueueProgressWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("File Progress"));
  setWindowModality(Qt::WindowModal);
  setMinimumSize(64, 64);
  resize(500, 92);
  TitleLabel = new QLabel(QStringLiteral("Please wait..."), this);
  TitleLabel->setGeometry(20, 20, 460, 20);
  Progress = new QProgressBar(this);
  Progress->setGeometry(20, 52, 460, 20);
  Progress->setRange(0, 100);
  Progress->setValue(0);
  Progress->setTextVisible(false);
}
