#include "dialogs/FileQueueProgressWindow.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

#include "menus/MainMenuBar.h"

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

void FileQueueProgressWindow::keyPressEvent(QKeyEvent* event) {
  // The window's menu shortcuts do not reach a window-modal dialog: Close would be lost here. The
  // window it stands over closes its usual way, waiting for these steps and asking about the
  // edits they leave unstored.
  QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  const QAction* close = MainMenuBar::FileClose();
  if (over && close && !close->shortcut().isEmpty() &&
      QKeySequence(event->keyCombination()) == close->shortcut()) {
    event->accept();
    over->close();
    return;
  }
  QDialog::keyPressEvent(event);
}
