#pragma once
// "Network Information": the computer's network interfaces (Normal or Advanced) and whether the
// internet answers, with a status light. The internet check runs on the reachability checker's
// worker; its answer arrives on the UI thread and is dropped when the window has gone.
#include <QWidget>

class LEDIndicator;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class NetworkWindow : public QWidget {
  Q_OBJECT

 public:
  explicit NetworkWindow(QWidget* parent = nullptr);

  QPlainTextEdit* NetworkTextArea() const { return mNetworkTextArea; }
  LEDIndicator* StatusLED() const { return mStatusLED; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  QProgressBar* ProgressIndicator() const { return mProgressIndicator; }
  QComboBox* ModeMenu() const { return mModeMenu; }
  QPushButton* RefreshButton() const { return mRefreshButton; }

  void CheckForInternet();
  void Update();
  void InternetReachableHandler(bool reachable);

 private:
  QPlainTextEdit* mNetworkTextArea = nullptr;
  LEDIndicator* mStatusLED = nullptr;
  QLabel* mStatusLabel = nullptr;
  QProgressBar* mProgressIndicator = nullptr;
  QComboBox* mModeMenu = nullptr;
  QPushButton* mRefreshButton = nullptr;
};
