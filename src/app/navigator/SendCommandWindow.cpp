#include "navigator/SendCommandWindow.h"
#include "DialogLayout.h"

#include <QBoxLayout>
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
  setMinimumWidth(395);
  StaticText1 = new QLabel(QStringLiteral("Enter a Talvic command to send to selected devices:"), this);
  CmdField = new QLineEdit(this);
  StaticText1->setBuddy(CmdField);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  SendButton = new SuperPushButton(QStringLiteral("Send"), this);
  SendButton->setDefault(true);
  QVBoxLayout* column = DialogLayout::Column(this);
  column->addWidget(StaticText1);
  column->addWidget(CmdField);
  column->addLayout(DialogLayout::ButtonRow({CancelButton, SendButton}));
  setTabOrder(CmdField, SendButton);
  setTabOrder(SendButton, CancelButton);
  connect(SendButton, &QPushButton::clicked, this, &SendCommandWindow::SendButton_Pressed);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SendCommandWindow::SendButton_Pressed() {
  emit SendCommand(this, CmdField->text());
  accept();
}
