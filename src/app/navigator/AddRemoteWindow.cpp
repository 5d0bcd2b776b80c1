#include "navigator/AddRemoteWindow.h"
#include "DialogLayout.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DialogPresenter.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "discovery/DeviceManager.h"
#include "discovery/RemoteAddress.h"

namespace {
QPointer<AddRemoteWindow>& SharedAddRemoteWindow() {
  static QPointer<AddRemoteWindow> instance;
  return instance;
}
}  // namespace

AddRemoteWindow* AddRemoteWindow::Shared(DeviceManager* manager, QWidget* parent) {
  QPointer<AddRemoteWindow>& instance = SharedAddRemoteWindow();
  if (!instance) instance = new AddRemoteWindow(manager, parent);
  return instance;
}

AddRemoteWindow::AddRemoteWindow(DeviceManager* manager, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint), mManager(manager) {
  setAttribute(Qt::WA_DeleteOnClose);
  // A closed sheet is forgotten at once, though it is deleted later: the next use gets a new one.
  connect(this, &QDialog::finished, [] { SharedAddRemoteWindow() = nullptr; });
  setObjectName(QStringLiteral("AddRemoteWindow"));
  setWindowTitle(QStringLiteral("Add Remote Vestro"));
  setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  setMinimumWidth(436);
  Label2 = new QLabel(QStringLiteral("Add a remote Vestro"), this);
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);
  Label4 =
      new QLabel(QStringLiteral("Use this function to add a Vestro to the list that is not on your local network.  "
                                "Specify the IP or Host Name and optional port number that is forwarded to the "
                                "remote Vestro."),
                 this);
  Label4->setWordWrap(true);
  Label1 = new QLabel(QStringLiteral("Address:"), this);
  IPField = new QLineEdit(this);
  IPField->setPlaceholderText(QStringLiteral("IP Address or Domain Name"));
  Label1->setBuddy(IPField);
  Label3 = new QLabel(QStringLiteral("Port:"), this);
  PortField = new QLineEdit(this);
  PortField->setPlaceholderText(QStringLiteral("80"));
  PortField->setMaximumWidth(PortField->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
  Label3->setBuddy(PortField);
  CancelButton = new SuperPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  OKButton = new SuperPushButton(QStringLiteral("Add"), this);
  OKButton->setDefault(true);
  OKButton->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 14, 20, 16);
  layout->setSpacing(10);
  layout->addWidget(Label2);
  layout->addWidget(Label4);
  auto* form = new QFormLayout;
  form->setContentsMargins(24, 0, 0, 0);
  form->addRow(Label1, IPField);
  form->addRow(Label3, PortField);
  layout->addLayout(form);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (SuperPushButton* button : {CancelButton, OKButton}) {
    button->setMinimumWidth(80);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  DialogLayout::KeepHeightForWidth(this);
  setTabOrder(IPField, OKButton);
  setTabOrder(OKButton, CancelButton);
  setTabOrder(CancelButton, PortField);
  connect(IPField, &QLineEdit::textChanged, this, &AddRemoteWindow::IPField_TextChanged);
  connect(OKButton, &QPushButton::clicked, this, &AddRemoteWindow::OKButton_Pressed);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void AddRemoteWindow::IPField_TextChanged(const QString& text) {
  OKButton->setEnabled(RemoteAddress::IsAcceptable(text));
}

bool AddRemoteWindow::Refuse(const QString& message, const QString& explanation) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(this, dialog).has_value();
}

void AddRemoteWindow::OKButton_Pressed() {
  const QString address = IPField->text();
  if (address.isEmpty() || !OKButton->isEnabled()) return;
  const std::optional<int> port = RemoteAddress::Port(PortField->text());
  if (port && *port < 0) {
    if (Refuse(
            QStringLiteral("The port \"") + PortField->text() + QStringLiteral("\" cannot be used."),
            QStringLiteral("Enter a port number from 1 to 65535, or leave the field empty for the standard port 80.")))
      PortField->setFocus();
    return;
  }
  const QString full = RemoteAddress::Compose(address, port);
  if (mManager) {
    for (Device* device : std::as_const(mManager->devices)) {
      if (device->ipAddress().compare(full, Qt::CaseInsensitive) != 0) continue;
      if (Refuse(QStringLiteral("A Vestro with the address \"") + full + QStringLiteral("\" is already in the list."),
                 QStringLiteral("Each address can be added once.")))
        IPField->setFocus();
      return;
    }
  }
  auto* vestro = new Vestro();
  vestro->isRemote = true;
  vestro->stateUnknown = true;
  vestro->onlineState = Device::kStateUnknown;
  vestro->model = -1;
  vestro->setIPAddress(full);
  if (mManager) {
    mManager->AddDevice(vestro);
  } else {
    delete vestro;
  }
  accept();
}
