#pragma once
// Changes the receive threshold of a 2-wire station-bus module: shows the current value, takes a
// new one and hands it to the opening view, which checks its range and sends it; the dialog stays
// open on a value the view refused.
#include <QDialog>
#include <functional>

class QLabel;
class SuperPushButton;
class SuperTextField;

class SetThresholdWindow : public QDialog {
  Q_OBJECT

 public:
  // setThreshold: the view's DoSetThreshold, false when it refused the value.
  SetThresholdWindow(std::function<bool(qint64)> setThreshold, qint64 threshold, QWidget* parent = nullptr);

  QLabel* Caption = nullptr;
  QLabel* Caption1 = nullptr;
  SuperTextField* ThresholdField = nullptr;
  SuperPushButton* CancelButton = nullptr;
  SuperPushButton* SetButton = nullptr;

 private:
  std::function<bool(qint64)> mSetThreshold;
};
