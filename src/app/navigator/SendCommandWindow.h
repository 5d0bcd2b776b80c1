#pragma once
// The sheet in which the user types one command line for the selected controllers. Send hands
// the text, exactly as typed, to SendCommand and stays open: beneath the field it says that the
// line went, then each controller's answer (ShowReply), and the next line may follow; Cancel
// (Close once a line went) closes. One shared instance, made when first asked for and forgotten
// when it closes.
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
  // What became of the lines sent: "Sent to …", then one line per answer.
  QLabel* ReplyLabel = nullptr;

  // A controller's answer to the line sent last (failed: the text says why it has none).
  void ShowReply(const QString& deviceName, const QString& answer, bool failed);

 signals:
  void SendCommand(SendCommandWindow* dialog, const QString& text);

 private:
  static constexpr qsizetype kShownCommandLength = 200;
  static constexpr qsizetype kShownReplyLength = 200;
  static constexpr qsizetype kShownReplyLines = 8;
  explicit SendCommandWindow(QWidget* parent);
  void SendButton_Pressed();
};
