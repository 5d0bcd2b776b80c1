#pragma once
// The window shown while the station editor's file steps run: a line saying what is being done
// and a bar of the steps finished, laid out for the font the user reads. Window-modal over the
// editor window, so that no other edit starts meanwhile; it is closed by its owner when the steps
// end, never by the user. The menu's Close key pressed in it closes the window it stands over, as
// it would there (CloseKeyOver).
#include <QDialog>

class QLabel;
class QProgressBar;

class FileQueueProgressWindow : public QDialog {
  Q_OBJECT

 public:
  explicit FileQueueProgressWindow(QWidget* parent = nullptr);

  QLabel* TitleLabel = nullptr;
  QProgressBar* Progress = nullptr;

 protected:
  // Escape and the close box would leave the steps running behind a window that is gone.
  void reject() override {}
};
