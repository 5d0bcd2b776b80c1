#pragma once
// The sheet in which the user types one command line for the selected controllers. Send hands
// the text, exactly as typed, to SendCommand and closes; Cancel closes. One shared instance, made
// when first asked for and forgotten when it closes.
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class SuperPushButton;

class SendCommandWindow : public QDialog {
  Q_OBJECT

 public:
  static SendCommandWindow* Shared(QWidget* parent = nullptr);

  QLabel* StaticText1 = nullptr;
  QLineEdit* CmdField = nullptr;
  SuperPushButton* SendButton = nullptr;
  SuperPushButton* CancelButton = nullptr;

 signals:
  void SendCommand(SendCommandWindow* dialog, const QString& text);

 private:
  explicit SendCommandWindow(QWidget* parent);
  void SendButton_Pressed();
};
