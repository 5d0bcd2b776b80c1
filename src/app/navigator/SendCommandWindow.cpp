#include "navigator/SendCommandWindow.h"

#include <QLabel>
#include <QLineEdit>

#include "base/SuperPushButton.h"

namespace {
QPointer<SendCommandWindow>& SharedSendCommandWindow() {
  static QPointer<SendCommandWindow> instance;
  return instance;
}
}  // namespace

SendCommandWindow* SendCommandWindow::Shared(QWidget* parent) {
  QPointer<SendCommandWindow>& instance = SharedSendCommandWindow();
  if (!instance) instance = new SendCommandWindow(parent);
  return instance;
}

SendCommandWindow::SendCommandWindow(QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A closed sheet is forgotten at once, though it is deleted later: the next use gets a new one.
  connect(this, &QDialog::finished, [] { SharedSendCommandWindow() = nullptr; });
  setObjectName(QStringLiteral("SendCommandWindow"));
  setWindowTitle(QStringLiteral("Send Talvic Command"));
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  setFixedSize(395, 120);
  StaticText1 = new QLabel(QStringLiteral("Enter a Talvic command to send to selected devices:"), this);
  StaticText1->setGeometry(20, 14, 355, 20);
  CmdField = new QLineEdit(this);
  CmdField->setGeometry(20, 46, 355, 22);
  StaticText1->setBuddy(CmdField);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(203, 80, 80, 24);
  CancelButton->setAutoDefault(false);
  SendButton = new SuperPushButton(QStringLiteral("Send"), this);
  SendButton->setGeometry(295, 80, 80, 24);
  SendButton->setDefault(true);
  setTabOrder(CmdField, SendButton);
  setTabOrder(SendButton, CancelButton);
  connect(SendButton, &QPushButton::clicked, this, &SendCommandWindow::SendButton_Pressed);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SendCommandWindow::SendButton_Pressed() {
  emit SendCommand(this, CmdField->text());
  accept();
}
