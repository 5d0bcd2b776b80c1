#include "NetworkSettingsWindowTouchscreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DeviceCommands.h"
#include "NetworkChecks.h"
#include "NetworkFields.h"
#include "NumberNotations.h"
#include "base/SuperPopupMenu.h"
#include "base/WarningIconCanvas.h"
#include "base/WarningListCanvas.h"
#include "catalogue/Touchscreen.h"
#include "discovery/CommandMulticast.h"

namespace {
using NetworkFields::kDHCPRow;
using NetworkFields::kManualRow;
constexpr int kTouchscreenFieldWidth = 140;

// The leading whole number of a text, 0 when it has none.
qint64 LeadingStationNumber(const QString& text) {
  qint64 value = 0;
  for (const QChar character : text) {
    if (!character.isDigit() || value > 1'000'000'000'000) break;
    value = value * 10 + character.digitValue();
  }
  return value;
}
}  // namespace

NetworkSettingsWindowTouchscreen::NetworkSettingsWindowTouchscreen(Touchscreen* touchscreen, QWidget* parent)
    : QDialog(parent), touchscreen(touchscreen) {
  setWindowTitle(QStringLiteral("Network Settings"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);
  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(8);
  grid->setColumnMinimumWidth(0, 136);
  grid->setColumnMinimumWidth(1, kTouchscreenFieldWidth);
  grid->setColumnStretch(1, 1);
  outer->addLayout(grid);
  const auto caption = [this, grid](const QString& text, int row) {
    auto* label = new QLabel(text, this);
    label->setContentsMargins(16, 0, 0, 0);
    grid->addWidget(label, row, 0);
  };
  int row = 0;
  grid->addWidget(NetworkFields::Heading(QStringLiteral("Device"), this), row++, 0, 1, 3);
  caption(QStringLiteral("Device Name:"), row);
  mDeviceNameField = new QLineEdit(this);
  NetworkFields::MakeNameField(mDeviceNameField, 15);
  grid->addWidget(mDeviceNameField, row++, 1);
  grid->addWidget(NetworkFields::Heading(QStringLiteral("Network"), this), row++, 0, 1, 3);
  caption(QStringLiteral("Configure:"), row);
  mDHCPPopup = NetworkFields::DHCPMenu(this);
  mDHCPPopup->setItemIndex(kDHCPRow);
  grid->addWidget(mDHCPPopup, row, 1);
  mMACAddress = new QLabel(this);
  QFont small = mMACAddress->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  mMACAddress->setFont(small);
  grid->addWidget(mMACAddress, row++, 2, 1, 2);
  caption(QStringLiteral("IP Address:"), row);
  mIPField = new QLineEdit(this);
  grid->addWidget(mIPField, row++, 1);
  caption(QStringLiteral("Subnet Mask:"), row);
  mSubnetField = new QLineEdit(this);
  grid->addWidget(mSubnetField, row++, 1);
  caption(QStringLiteral("Gateway:"), row);
  mGatewayField = new QLineEdit(this);
  grid->addWidget(mGatewayField, row, 1);
  mGatewayWarningIcon = new WarningIconCanvas(this);
  mGatewayWarningIcon->setToolTip(QStringLiteral("The gateway is not on the station's subnet."));
  QSizePolicy keep = mGatewayWarningIcon->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  mGatewayWarningIcon->setSizePolicy(keep);
  mGatewayWarningIcon->hide();
  grid->addWidget(mGatewayWarningIcon, row++, 2, Qt::AlignLeft);
  grid->addWidget(NetworkFields::Heading(QStringLiteral("Touchscreen"), this), row++, 0, 1, 3);
  caption(QStringLiteral("Vestro :"), row);
  mVestroField = new QLineEdit(this);
  grid->addWidget(mVestroField, row++, 1);
  caption(QStringLiteral("Station ID:"), row);
  mStationField = new QLineEdit(this);
  grid->addWidget(mStationField, row++, 1);
  grid->setColumnStretch(3, 1);

  for (QLineEdit* field : {mIPField, mSubnetField, mGatewayField, mVestroField, mStationField}) {
    NetworkFields::MakeAddressField(field, field == mVestroField ? 64 : 15);
    connect(field, &QLineEdit::textChanged, this, [this] { CheckParameters(); });
  }
  connect(mGatewayField, &QLineEdit::editingFinished, this, [this] { CheckParameters(); });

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

  connect(mDHCPPopup, &QComboBox::activated, this, [this] { DHCPPopup_UserChanged(); });
  connect(mOKButton, &QPushButton::clicked, this, [this] { OKButton_Pressed(); });
  connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  NetworkFields::SetTabOrder({mDeviceNameField, mDHCPPopup, mIPField, mSubnetField, mGatewayField, mCancelButton,
                              mOKButton, mVestroField, mStationField});

  if (!touchscreen) return;
  mDeviceNameField->setText(DeviceCommands::WithoutRefused(touchscreen->deviceName));
  mDHCPPopup->setItemIndex(touchscreen->dhcpA ? kDHCPRow : kManualRow);
  mIPField->setText(touchscreen->ipAddressA);
  mSubnetField->setText(touchscreen->subnetMaskA);
  mGatewayField->setText(touchscreen->gateway);
  NetworkFields::SetNote(
      mMACAddress, touchscreen->macAddressA.isEmpty() ? QStringLiteral("(MAC Unknown)") : touchscreen->macAddressA,
      NetworkFields::SecondaryColour());
  mVestroField->setText(touchscreen->targetIP);
  mStationField->setText(QString::number(touchscreen->stationID));
  UpdateControls();
  if (touchscreen->isRemote)
    NetworkFields::SetNote(mSendNoteLabel,
                           QStringLiteral("This station was added by address: its settings cannot be sent to it."),
                           NetworkFields::WarningColour());
  else
    NetworkFields::SetNote(mSendNoteLabel, NetworkFields::UnansweredText(QStringLiteral("station")));
}

NetworkSettingsWindowTouchscreen::~NetworkSettingsWindowTouchscreen() {
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void NetworkSettingsWindowTouchscreen::UpdateControls() {
  const bool manual = mDHCPPopup->currentIndex() != kDHCPRow;
  for (QLineEdit* field : {mIPField, mSubnetField, mGatewayField}) {
    field->setEnabled(manual);
    if (!manual) NetworkFields::ClearMark(field);
  }
  CheckParameters();
}

void NetworkSettingsWindowTouchscreen::CheckParameters() {
  using StringConversions::StringToIP;
  const quint32 ip = StringToIP(mIPField->text());
  const quint32 mask = StringToIP(mSubnetField->text());
  const quint32 gateway = StringToIP(mGatewayField->text());
  mGatewayWarningIcon->setShow(gateway != 0 && !NetworkChecks::OnSubnet(gateway, ip, mask));
}

void NetworkSettingsWindowTouchscreen::DHCPPopup_UserChanged() {
  UpdateControls();
  if (mDHCPPopup->currentIndex() != kDHCPRow) {
    mIPField->setFocus();
    return;
  }
  QWidget* focused = focusWidget();
  if (focused == mIPField || focused == mSubnetField || focused == mGatewayField) {
    focused->clearFocus();
    setFocus();
  }
}

std::optional<quint32> NetworkSettingsWindowTouchscreen::SentAddress(QLineEdit* field, const QString& caption,
                                                                     bool mayBeEmpty) {
  // Under DHCP the station takes its own address: the shown one goes along, 0 when it is none.
  if (!field->isEnabled()) return DeviceCommands::ParseIPv4(field->text()).value_or(0);
  const std::optional<quint32> address =
      NetworkFields::TakeAddress(field, mayBeEmpty ? std::optional<quint32>(0) : std::nullopt);
  if (!address)
    NetworkFields::SetNote(mSendNoteLabel, NetworkFields::RefusedAddressText(caption), NetworkFields::ErrorColour());
  return address;
}

bool NetworkSettingsWindowTouchscreen::SetNetworkParameters() {
  if (!touchscreen) return false;
  if (touchscreen->isRemote) {
    NetworkFields::SetNote(mSendNoteLabel,
                           QStringLiteral("This station was added by address: its settings cannot be sent to it. "
                                          "Change them on the station itself."),
                           NetworkFields::ErrorColour());
    return false;
  }
  DeviceCommands::TouchscreenNetwork settings;
  settings.serialNumber = touchscreen->serialNumber;
  settings.deviceName = DeviceCommands::WithoutRefused(mDeviceNameField->text());
  settings.dhcp = mDHCPPopup->currentIndex() == kDHCPRow;
  const auto ip = SentAddress(mIPField, QStringLiteral("The IP address"), false);
  if (!ip) return false;
  const auto mask = SentAddress(mSubnetField, QStringLiteral("The subnet mask"), false);
  if (!mask) return false;
  const auto gateway = SentAddress(mGatewayField, QStringLiteral("The gateway"), true);
  if (!gateway) return false;
  // The controller's address travels as text: only a well-formed one, written plainly.
  const std::optional<quint32> controller = NetworkFields::TakeAddress(mVestroField);
  if (!controller) {
    NetworkFields::SetNote(mSendNoteLabel, NetworkFields::RefusedAddressText(QStringLiteral("The Vestro address")),
                           NetworkFields::ErrorColour());
    return false;
  }
  settings.address = *ip;
  settings.mask = *mask;
  settings.gateway = *gateway;
  settings.controllerAddress = StringConversions::IPToString(*controller);
  settings.stationID = LeadingStationNumber(mStationField->text());
  const std::optional<QByteArray> command = DeviceCommands::TouchscreenCommand(settings);
  if (!command) return false;
  VestroDeviceExtensions::SendTalvicUDPMulticast(*command);
  return true;
}

void NetworkSettingsWindowTouchscreen::OKButton_Pressed() {
  CheckParameters();
  if (SetNetworkParameters()) accept();
}
