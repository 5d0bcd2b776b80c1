#pragma once
// Shown while a controller answers discovery but its live channel is not up yet: it watches the
// controller's state four times a second and, once the state has left "answering without live
// channel", tells its opener (which repeats the request that opened it) and closes.
#include <QDialog>
#include <QPointer>
#include <QString>

#include "controller/Vestro.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class WaitForConnectionWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPollMs = 250;

  WaitForConnectionWindow(Vestro* vestro, const QString& showPath, QWidget* parent = nullptr);

  QLabel* TitleLabel = nullptr;
  QProgressBar* ProgressIndicator = nullptr;
  QPushButton* CancelButton = nullptr;

 signals:
  void DeviceBecameConnected(Vestro* device, const QString& showPath);

 protected:
  void showEvent(QShowEvent* event) override;
  // Every way of closing (Cancel, Escape, after the event) ends here.
  void done(int result) override;

 private:
  void WaitTimer();

  QPointer<Vestro> mVestro;
  QString mShowPath;
  QTimer* mWaitTimer = nullptr;
};
