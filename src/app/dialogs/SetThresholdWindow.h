#pragma once
// Changes the receive threshold of a 2-wire station-bus module: shows the current value, takes a
// new one and hands it to the opening view, which checks its range and sends it.
#include <QDialog>
#include <functional>

class QLabel;
class SuperPushButton;
class SuperTextField;

class SetThresholdWindow : public QDialog {
  Q_OBJECT

 public:
  // setThreshold: the view's DoSetThreshold.
  SetThresholdWindow(std::function<void(qint64)> setThreshold, qint64 threshold, QWidget* parent = nullptr);

  QLabel* Caption = nullptr;
  QLabel* Caption1 = nullptr;
  SuperTextField* ThresholdField = nullptr;
  SuperPushButton* CancelButton = nullptr;
  SuperPushButton* SetButton = nullptr;

 protected:

 private:
  std::function<void(qint64)> mSetThreshold;
};
