#include "NetworkSettingsWindowQuentaNode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DeviceCommands.h"
#include "NetworkChecks.h"
#include "NetworkFields.h"
#include "NumberNotations.h"
#include "base/SuperPopupMenu.h"
#include "base/SystemBeep.h"
#include "base/WarningIconCanvas.h"
#include "base/WarningListCanvas.h"
#include "panels/CollapseGroup.h"
#include "catalogue/Node.h"
#include "discovery/CommandMulticast.h"

namespace {
using NetworkFields::kDHCPRow;
using NetworkFields::kManualRow;
constexpr int kNodeControllerRow = 0;
constexpr int kNodeSACNRow = 1;

QLabel* NodeCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setContentsMargins(16, 0, 0, 0);
  return label;
}

// Digits only, with the alert for anything else.
void MakeNodeNumberField(QLineEdit* field, int top) {
  field->setValidator(new QIntValidator(0, top, field));
  field->setMaxLength(5);
  QObject::connect(field, &QLineEdit::inputRejected, field, [] { SystemBeep::Beep(); });
  QObject::connect(field, &QLineEdit::textEdited, field, [field] { NetworkFields::ClearMark(field); });
}

// The field's whole number within the bounds, or nothing after marking the field.
std::optional<qint64> TakeNodeNumber(QLineEdit* field, qint64 low, qint64 high) {
  bool ok = false;
  const qint64 value = field->text().toLongLong(&ok);
  if (ok && value >= low && value <= high) {
    NetworkFields::ClearMark(field);
    return value;
  }
  NetworkFields::MarkRefused(field);
  return std::nullopt;
}
}  // namespace

NetworkSettingsWindowQuentaNode::NetworkSettingsWindowQuentaNode(Node* node, QWidget* parent)
    : QDialog(parent), node(node) {
  setWindowTitle(QStringLiteral("Network Settings"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(8);
  grid->setColumnMinimumWidth(0, 116);
  grid->setColumnMinimumWidth(1, 140);
  grid->setColumnStretch(3, 1);
  outer->addLayout(grid);
  int row = 0;
  grid->addWidget(NetworkFields::Heading(QStringLiteral("Device"), this), row++, 0, 1, 4);
  grid->addWidget(NodeCaption(QStringLiteral("Device Name:"), this), row, 0);
  mDeviceNameField = new QLineEdit(this);
  NetworkFields::MakeNameField(mDeviceNameField, 15);
  grid->addWidget(mDeviceNameField, row++, 1);
  grid->addWidget(NetworkFields::Heading(QStringLiteral("Network"), this), row++, 0, 1, 4);
  grid->addWidget(NodeCaption(QStringLiteral("Configure:"), this), row, 0);
  mDHCPPopup = NetworkFields::DHCPMenu(this);
  mDHCPPopup->setItemIndex(kDHCPRow);
  grid->addWidget(mDHCPPopup, row, 1);
  mMACAddress = new QLabel(this);
  QFont small = mMACAddress->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  mMACAddress->setFont(small);
  grid->addWidget(mMACAddress, row++, 2, 1, 2);
  const auto addressRow = [this, grid, &row](const QString& caption, QLineEdit*& field) {
    grid->addWidget(NodeCaption(caption, this), row, 0);
    field = new QLineEdit(this);
    NetworkFields::MakeAddressField(field);
    connect(field, &QLineEdit::textChanged, this, [this] { CheckParameters(); });
    grid->addWidget(field, row, 1);
  };
  addressRow(QStringLiteral("IP Address:"), mIPField);
  ++row;
  addressRow(QStringLiteral("Subnet Mask:"), mSubnetField);
  ++row;
  addressRow(QStringLiteral("Gateway:"), mGatewayField);
  mGatewayWarningIcon = new WarningIconCanvas(this);
  mGatewayWarningIcon->setToolTip(QStringLiteral("The gateway is not on the node's subnet."));
  QSizePolicy keep = mGatewayWarningIcon->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  mGatewayWarningIcon->setSizePolicy(keep);
  mGatewayWarningIcon->hide();
  grid->addWidget(mGatewayWarningIcon, row++, 2, Qt::AlignLeft);
  connect(mGatewayField, &QLineEdit::editingFinished, this, [this] { CheckParameters(); });
  // The ports' sections are hidden items: folded away when the dialog opens and never unfolded,
  // but filled from the node and sent with the rest.
  mPortSections = new QWidget(this);
  mPortSections->setObjectName(QStringLiteral("PortSections"));
  auto* ports = new QGridLayout(mPortSections);
  ports->setContentsMargins(0, 0, 0, 0);
  ports->setVerticalSpacing(8);
  ports->setColumnMinimumWidth(0, 116);
  ports->setColumnMinimumWidth(1, 140);
  ports->setColumnStretch(3, 1);
  int portRow = 0;
  mPortA = CreatePort(QStringLiteral("Port A"), ports, portRow);
  mPortB = CreatePort(QStringLiteral("Port B"), ports, portRow);
  grid->addWidget(mPortSections, row++, 0, 1, 4);
  mHiddenItems = new CollapseGroup(this);
  mHiddenItems->setObjectName(QStringLiteral("HiddenItemsCollapseGroup"));
  mHiddenItems->Hold({mPortSections});
  connect(mHiddenItems, &CollapseGroup::HeightChanged, this, [this] {
    if (isVisible()) adjustSize();
  });

  mSendNoteLabel = NetworkFields::Note(this);
  outer->addWidget(mSendNoteLabel);
  outer->addStretch(1);
  auto* bottom = new QHBoxLayout;
  mWarningList = new WarningListCanvas(this);
  mWarningList->setMinimumSize(228, 44);
  mWarningList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  mOKButton = new QPushButton(QStringLiteral("OK"), this);
  mOKButton->setDefault(true);
  mCancelButton->setAutoDefault(false);
  for (QPushButton* button : {mCancelButton, mOKButton}) button->setMinimumWidth(80);
  bottom->addWidget(mWarningList, 1);
  bottom->addWidget(mCancelButton, 0, Qt::AlignBottom);
  bottom->addWidget(mOKButton, 0, Qt::AlignBottom);
  outer->addLayout(bottom);

  connect(mDHCPPopup, &QComboBox::activated, this, [this] {
    const QWidget* before = focusWidget();
    const bool inAddress = before == mIPField || before == mSubnetField || before == mGatewayField;
    UpdateControls();
    if (mDHCPPopup->currentIndex() == kManualRow) {
      mIPField->setFocus();
      return;
    }
    // The address fields are disabled now: the focus they held goes to no control of the dialog
    // (the toolkit would pass it on to the next one).
    if (inAddress && focusWidget()) focusWidget()->clearFocus();
  });
  connect(mOKButton, &QPushButton::clicked, this, [this] {
    CheckParameters();
    if (SetNetworkParameters()) accept();
  });
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The buttons follow the fields the user sees; the hidden port sections come last.
  NetworkFields::SetTabOrder({mDeviceNameField, mDHCPPopup, mIPField, mSubnetField, mGatewayField, mCancelButton,
                              mOKButton, mPortA.nodeIP, mPortA.connectPopup, mPortA.nodePortPopup,
                              mPortA.universeField, mPortA.directionPopup, mPortA.priorityField, mPortB.nodeIP,
                              mPortB.connectPopup, mPortB.nodePortPopup, mPortB.universeField,
                              mPortB.directionPopup, mPortB.priorityField});
  mHiddenItems->setVisible(false);

  if (!node) return;
  mDeviceNameField->setText(DeviceCommands::WithoutRefused(node->deviceName));
  mDHCPPopup->setItemIndex(node->dhcpA ? kDHCPRow : kManualRow);
  mIPField->setText(node->ipAddressA);
  mSubnetField->setText(node->subnetMaskA);
  mGatewayField->setText(node->gateway);
  NetworkFields::SetNote(mMACAddress, node->macAddressA.isEmpty() ? QStringLiteral("(MAC Unknown)") : node->macAddressA,
                         NetworkFields::SecondaryColour());
  FillPort(mPortA, node->quentaNodeHostA, node->quentaNodeDataA);
  FillPort(mPortB, node->quentaNodeHostB, node->quentaNodeDataB);
  UpdateControls();
  NetworkFields::SetNote(mSendNoteLabel, NetworkFields::UnansweredText(QStringLiteral("node")));
}

NetworkSettingsWindowQuentaNode::~NetworkSettingsWindowQuentaNode() {
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

NetworkSettingsWindowQuentaNode::PortControls NetworkSettingsWindowQuentaNode::CreatePort(const QString& title,
                                                                                          QGridLayout* grid, int& row) {
  PortControls port;
  grid->addWidget(NetworkFields::Heading(title, this), row++, 0, 1, 4);
  grid->addWidget(NodeCaption(QStringLiteral("Connect To:"), this), row, 0);
  port.connectPopup = new SuperPopupMenu(this);
  port.connectPopup->BuildMenu(QStringLiteral("%1|Vestro\r%2|sACN").arg(kNodeControllerRow).arg(kNodeSACNRow));
  port.connectPopup->setItemIndex(kNodeControllerRow);
  grid->addWidget(port.connectPopup, row++, 1);

  port.controllerRow = new QWidget(this);
  auto* controller = new QHBoxLayout(port.controllerRow);
  controller->setContentsMargins(0, 0, 0, 0);
  port.nodeIP = new QLineEdit(port.controllerRow);
  NetworkFields::MakeAddressField(port.nodeIP);
  port.nodePortPopup = new SuperPopupMenu(port.controllerRow);
  port.nodePortPopup->BuildMenu(QStringLiteral("A\rB\rC\rD\rE\rF\rG\rH"));
  port.nodePortPopup->setItemIndex(0);
  port.controllerCaption = NodeCaption(QStringLiteral("Vestro IP:"), this);
  grid->addWidget(port.controllerCaption, row, 0);
  controller->addWidget(port.nodeIP, 1);
  controller->addWidget(new QLabel(QStringLiteral("Port:"), port.controllerRow));
  controller->addWidget(port.nodePortPopup);
  grid->addWidget(port.controllerRow, row++, 1, 1, 3);

  port.universeRow = new QWidget(this);
  auto* universe = new QHBoxLayout(port.universeRow);
  universe->setContentsMargins(0, 0, 0, 0);
  port.universeField = new QLineEdit(port.universeRow);
  MakeNodeNumberField(port.universeField, int(DeviceCommands::kLastNodeUniverse));
  port.directionPopup = new SuperPopupMenu(port.universeRow);
  port.directionPopup->BuildMenu(QStringLiteral("Off\rInput\rOutput"));
  port.directionPopup->setItemIndex(2);
  port.priorityField = new QLineEdit(port.universeRow);
  MakeNodeNumberField(port.priorityField, int(DeviceCommands::kLastNodePriority));
  port.universeCaption = NodeCaption(QStringLiteral("Universe:"), this);
  grid->addWidget(port.universeCaption, row, 0);
  universe->addWidget(port.universeField, 1);
  universe->addWidget(port.directionPopup);
  universe->addWidget(new QLabel(QStringLiteral("Priority:"), port.universeRow));
  universe->addWidget(port.priorityField, 1);
  grid->addWidget(port.universeRow, row++, 1, 1, 3);
  SuperPopupMenu* connectPopup = port.connectPopup;
  QLineEdit* nodeIP = port.nodeIP;
  QLineEdit* universeField = port.universeField;
  connect(port.connectPopup, &QComboBox::activated, this, [this, connectPopup, nodeIP, universeField] {
    UpdateControls();
    // The row just shown takes the focus.
    if (connectPopup->itemIndex() == kNodeControllerRow)
      nodeIP->setFocus();
    else if (connectPopup->itemIndex() == kNodeSACNRow)
      universeField->setFocus();
  });
  return port;
}

void NetworkSettingsWindowQuentaNode::FillPort(PortControls& port, const QString& host, quint32 word) {
  if (!host.isEmpty()) {
    port.connectPopup->setItemIndex(kNodeControllerRow);
    port.nodeIP->setText(host);
    port.nodePortPopup->setItemIndex(word & 7);
    return;
  }
  port.connectPopup->setItemIndex(kNodeSACNRow);
  port.universeField->setText(QString::number(
      qBound(DeviceCommands::kFirstNodeUniverse, qint64(word & 0xFFFF), DeviceCommands::kLastNodeUniverse)));
  const int direction = int((word >> 24) & 3);
  port.directionPopup->setItemIndex(direction <= 2 ? direction : 0);
  port.priorityField->setText(QString::number(
      qBound(DeviceCommands::kFirstNodePriority, qint64((word >> 16) & 0xFF), DeviceCommands::kLastNodePriority)));
}

void NetworkSettingsWindowQuentaNode::UpdateControls() {
  const bool manual = mDHCPPopup->currentIndex() != kDHCPRow;
  for (QLineEdit* field : {mIPField, mSubnetField, mGatewayField}) {
    field->setEnabled(manual);
    if (!manual) NetworkFields::ClearMark(field);
  }
  for (PortControls* port : {&mPortA, &mPortB}) {
    const bool controller = port->connectPopup->currentIndex() == kNodeControllerRow;
    const bool sacn = port->connectPopup->currentIndex() == kNodeSACNRow;
    port->controllerCaption->setVisible(controller);
    port->controllerRow->setVisible(controller);
    port->universeCaption->setVisible(sacn);
    port->universeRow->setVisible(sacn);
  }
  CheckParameters();
  if (isVisible()) adjustSize();
}

void NetworkSettingsWindowQuentaNode::CheckParameters() {
  using StringConversions::StringToIP;
  const quint32 gateway = StringToIP(mGatewayField->text());
  mGatewayWarningIcon->setShow(gateway != 0 && !NetworkChecks::OnSubnet(gateway, StringToIP(mIPField->text()),
                                                                        StringToIP(mSubnetField->text())));
}

void NetworkSettingsWindowQuentaNode::Refuse(const QString& text) {
  NetworkFields::SetNote(mSendNoteLabel, text, NetworkFields::ErrorColour());
}

bool NetworkSettingsWindowQuentaNode::SetNetworkParameters() {
  if (!node) return false;
  DeviceCommands::NodeNetwork settings;
  settings.serialNumber = node->serialNumber;
  settings.deviceName = DeviceCommands::WithoutRefused(mDeviceNameField->text());
  settings.dhcp = mDHCPPopup->currentIndex() == kDHCPRow;
  const auto address = [this](QLineEdit* field, const QString& caption, bool mayBeEmpty) -> std::optional<quint32> {
    // Under DHCP the node takes its own address: the shown one goes along, 0 when it is none.
    if (!field->isEnabled()) return DeviceCommands::ParseIPv4(field->text()).value_or(0);
    const auto value = NetworkFields::TakeAddress(field, mayBeEmpty ? std::optional<quint32>(0) : std::nullopt);
    if (!value) Refuse(NetworkFields::RefusedAddressText(caption));
    return value;
  };
  const auto ip = address(mIPField, QStringLiteral("The IP address"), false);
  if (!ip) return false;
  const auto mask = address(mSubnetField, QStringLiteral("The subnet mask"), false);
  if (!mask) return false;
  const auto gateway = address(mGatewayField, QStringLiteral("The gateway"), true);
  if (!gateway) return false;
  settings.address = *ip;
  settings.mask = *mask;
  settings.gateway = *gateway;
  for (auto [controls, port] : {std::pair{&mPortA, &settings.portA}, std::pair{&mPortB, &settings.portB}}) {
    port->sacn = controls->connectPopup->currentIndex() != kNodeControllerRow;
    if (!port->sacn) {
      const auto controller = NetworkFields::TakeAddress(controls->nodeIP);
      if (!controller) {
        Refuse(NetworkFields::RefusedAddressText(QStringLiteral("The Vestro IP")));
        return false;
      }
      port->controller = *controller;
      port->controllerPort = qMax(0, controls->nodePortPopup->currentIndex());
      continue;
    }
    const auto universe =
        TakeNodeNumber(controls->universeField, DeviceCommands::kFirstNodeUniverse, DeviceCommands::kLastNodeUniverse);
    if (!universe) {
      Refuse(QStringLiteral("The universe must be a number from %1 to %2.")
                 .arg(DeviceCommands::kFirstNodeUniverse)
                 .arg(DeviceCommands::kLastNodeUniverse));
      return false;
    }
    const auto priority = TakeNodeNumber(controls->priorityField, 0, DeviceCommands::kLastNodePriority);
    if (!priority) {
      Refuse(QStringLiteral("The priority must be a number from 0 to %1.").arg(DeviceCommands::kLastNodePriority));
      return false;
    }
    port->universe = *universe;
    port->priority = *priority;
    port->direction = qMax(0, controls->directionPopup->currentIndex());
  }
  const std::optional<QByteArray> command = DeviceCommands::NodeCommand(settings);
  if (!command) return false;
  VestroDeviceExtensions::SendTalvicUDPMulticast(*command);
  return true;
}
