#include "NetworkSettingsWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "DeviceCommands.h"
#include "NetworkChecks.h"
#include "NetworkFields.h"
#include "NetworkSettingsAdvancedWindow.h"
#include "NumberNotations.h"
#include "base/SuperPopupMenu.h"
#include "base/WarningIconCanvas.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/Vestro.h"
#include "discovery/CommandMulticast.h"
#include "transport/ListenerErrors.h"

namespace {
// Grid columns: captions, LAN A, the gap with the overlap icon, LAN B, the mode icon.
enum NetworkGridColumn { kCaptionColumn = 0, kColumnA = 1, kGapColumn = 2, kColumnB = 3, kIconColumn = 4 };
// The design widths of the two LAN columns and the caption column.
constexpr int kNetworkLanColumnWidth = 140;
constexpr int kNetworkCaptionWidth = 112;
using NetworkFields::kDHCPRow;
using NetworkFields::kManualRow;

QLabel* ColumnLabel(const QString& text, QWidget* parent, bool bold, bool underline) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  font.setBold(bold);
  font.setUnderline(underline);
  label->setFont(font);
  return label;
}

// Keeps an icon's cell when it is hidden, so nothing moves when a warning comes and goes.
void KeepPlace(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

QString NetworkMACText(const QString& mac) { return mac.isEmpty() ? QStringLiteral("(MAC Unknown)") : mac; }
}  // namespace

NetworkSettingsWindow::NetworkSettingsWindow(Vestro* vestro, QWidget* parent) : QDialog(parent), vestro(vestro) {
  setWindowTitle(QStringLiteral("Network Settings"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  Constructor();
}

NetworkSettingsWindow::~NetworkSettingsWindow() {
  // A reply still on its way must not reach a dialog that is gone.
  if (vestro) vestro->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void NetworkSettingsWindow::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);
  mGrid = new QGridLayout;
  mGrid->setHorizontalSpacing(8);
  mGrid->setVerticalSpacing(8);
  mGrid->setColumnMinimumWidth(kCaptionColumn, kNetworkCaptionWidth);
  mGrid->setColumnMinimumWidth(kColumnA, kNetworkLanColumnWidth);
  mGrid->setColumnMinimumWidth(kColumnB, kNetworkLanColumnWidth);
  mGrid->setColumnMinimumWidth(kGapColumn, 16);
  mGrid->setColumnMinimumWidth(kIconColumn, 16);
  mGrid->setColumnStretch(kColumnA, 1);
  mGrid->setColumnStretch(kColumnB, 1);
  outer->addLayout(mGrid);

  const auto caption = [this](const QString& text, const QString& topic, int row) {
    mGrid->addWidget(NetworkFields::HelpCaption(text, topic, 16, this), row, kCaptionColumn);
  };
  int row = 0;
  mGrid->addWidget(NetworkFields::Heading(QStringLiteral("Device"), this), row, 0, 1, 4);
  mProgressIndicator = new QProgressBar(this);
  mProgressIndicator->setRange(0, 0);
  mProgressIndicator->setTextVisible(false);
  mProgressIndicator->setMaximumSize(48, 16);
  mProgressIndicator->hide();
  KeepPlace(mProgressIndicator);
  mGrid->addWidget(mProgressIndicator, row, kColumnB, 1, 2, Qt::AlignRight);
  ++row;
  caption(QStringLiteral("Device Name:"), QStringLiteral("network-device-name"), row);
  mDeviceNameField = new QLineEdit(this);
  NetworkFields::MakeNameField(mDeviceNameField, 15);
  mGrid->addWidget(mDeviceNameField, row, kColumnA);
  ++row;
  mGrid->addWidget(NetworkFields::Heading(QStringLiteral("Network"), this), row, 0, 1, 5);
  ++row;
  caption(QStringLiteral("Network Mode:"), QStringLiteral("network-mode"), row);
  mModePopup = new SuperPopupMenu(this);
  mModePopup->BuildMenu(
      QStringLiteral("0|Single LAN with Built-In Ethernet Switch\r1|Dual LANs with Separate IP Addresses"));
  mModePopup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  mModePopup->setMinimumContentsLength(20);
  mGrid->addWidget(mModePopup, row, kColumnA, 1, 3);
  mModeChangeWarningIcon = new WarningIconCanvas(this);
  mModeChangeWarningIcon->setToolTip(QStringLiteral("Changing the Network Mode will require a Restart."));
  KeepPlace(mModeChangeWarningIcon);
  mModeChangeWarningIcon->hide();
  mGrid->addWidget(mModeChangeWarningIcon, row, kIconColumn);
  ++row;
  mModeLabelA1 = ColumnLabel(QStringLiteral("LAN A"), this, true, true);
  mModeLabelB1 = ColumnLabel(QStringLiteral("LAN B"), this, true, true);
  mGrid->addWidget(mModeLabelA1, row, kColumnA);
  mGrid->addWidget(mModeLabelB1, row, kColumnB);
  ++row;
  mModeLabelA2 = ColumnLabel(QStringLiteral("(System Management)"), this, false, false);
  mModeLabelB2 = ColumnLabel(QStringLiteral("(Lighting Data)"), this, false, false);
  mGrid->addWidget(mModeLabelA2, row, kColumnA);
  mGrid->addWidget(mModeLabelB2, row, kColumnB);
  ++row;
  mMACAddressA = ColumnLabel(QStringLiteral("00:00:00:00:00:00"), this, false, false);
  mMACAddressB = ColumnLabel(QStringLiteral("00:00:00:00:00:00"), this, false, false);
  mGrid->addWidget(mMACAddressA, row, kColumnA);
  mGrid->addWidget(mMACAddressB, row, kColumnB);
  ++row;
  caption(QStringLiteral("Configure:"), QStringLiteral("network-configure"), row);
  mDHCPPopupA = NetworkFields::DHCPMenu(this);
  mDHCPPopupB = NetworkFields::DHCPMenu(this);
  mGrid->addWidget(mDHCPPopupA, row, kColumnA);
  mGrid->addWidget(mDHCPPopupB, row, kColumnB);
  ++row;
  caption(QStringLiteral("IP Address:"), QStringLiteral("network-ip-address"), row);
  mIPFieldA = new QLineEdit(this);
  mIPFieldB = new QLineEdit(this);
  mGrid->addWidget(mIPFieldA, row, kColumnA);
  mGrid->addWidget(mIPFieldB, row, kColumnB);
  mIPWarningIcon = new WarningIconCanvas(this);
  mIPWarningIcon->setToolTip(QStringLiteral("IP Address ranges should not overlap."));
  KeepPlace(mIPWarningIcon);
  mIPWarningIcon->hide();
  mGrid->addWidget(mIPWarningIcon, row, kGapColumn);
  ++row;
  caption(QStringLiteral("Subnet Mask:"), QStringLiteral("network-subnet-mask"), row);
  mSubnetFieldA = new QLineEdit(this);
  mSubnetFieldB = new QLineEdit(this);
  mGrid->addWidget(mSubnetFieldA, row, kColumnA);
  mGrid->addWidget(mSubnetFieldB, row, kColumnB);
  ++row;
  caption(QStringLiteral("Gateway:"), QStringLiteral("network-gateway"), row);
  mGatewayField = new QLineEdit(this);
  mGrid->addWidget(mGatewayField, row, kColumnA, 1, 3);
  ++row;
  mGatewayNoteLabel = new QLabel(QStringLiteral("(Gateway subnet note)"), this);
  QFont noteFont = mGatewayNoteLabel->font();
  noteFont.setItalic(true);
  noteFont.setPointSizeF(noteFont.pointSizeF() * 0.85);
  mGatewayNoteLabel->setFont(noteFont);
  mGatewayNoteLabel->setWordWrap(true);
  mGrid->addWidget(mGatewayNoteLabel, row, kColumnA, 1, 4);
  ++row;

  for (QLineEdit* field : {mIPFieldA, mSubnetFieldA, mGatewayField, mIPFieldB, mSubnetFieldB}) {
    // Room for the DHCP placeholder; what is typed is checked before it is sent.
    NetworkFields::MakeAddressField(field, int(qstrlen(kSuppliedByDHCP)));
    connect(field, &QLineEdit::textChanged, this, [this] { CheckParameters(); });
  }
  // A gateway that loses the focus is checked again.
  connect(mGatewayField, &QLineEdit::editingFinished, this, [this] { CheckParameters(); });

  mSendNoteLabel = NetworkFields::Note(this);
  outer->addWidget(mSendNoteLabel);
  outer->addStretch(1);

  auto* buttons = new QHBoxLayout;
  mAdvancedButton = new QPushButton(QStringLiteral("Advanced…"), this);
  mAdvancedButton->setAutoDefault(false);
  mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  mCancelButton->setAutoDefault(false);
  mOKButton = new QPushButton(QStringLiteral("OK"), this);
  mOKButton->setDefault(true);
  for (QPushButton* button : {mAdvancedButton, mCancelButton, mOKButton}) button->setMinimumWidth(80);
  buttons->addWidget(mAdvancedButton);
  buttons->addStretch(1);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mOKButton);
  outer->addLayout(buttons);

  connect(mDHCPPopupA, &QComboBox::activated, this, [this] { DHCPPopupA_UserChanged(); });
  connect(mDHCPPopupB, &QComboBox::activated, this, [this] { DHCPPopupB_UserChanged(); });
  connect(mModePopup, &SuperPopupMenu::SelectionChanged, this, [this] { ModePopup_SelectionChanged(); });
  connect(mOKButton, &QPushButton::clicked, this, [this] { OKButton_Pressed(); });
  connect(mCancelButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(mAdvancedButton, &QPushButton::clicked, this, [this] { OpenAdvancedOptionsWindow(); });

  NetworkFields::SetTabOrder({mDeviceNameField, mModePopup, mDHCPPopupA, mIPFieldA, mSubnetFieldA, mGatewayField,
                              mDHCPPopupB, mIPFieldB, mSubnetFieldB, mCancelButton, mOKButton, mAdvancedButton});
}

void NetworkSettingsWindow::Constructor() {
  if (!vestro) return;
  mConstructing = true;
  mNetOptions = vestro->netOptions;
  mDeviceNameField->setText(DeviceCommands::WithoutRefused(vestro->deviceName));
  {
    // The initial selection is no change of mode: it raises nothing.
    const QSignalBlocker blocker(mModePopup);
    if (vestro->phyCount != 2) {
      mModePopup->BuildMenu(QStringLiteral("0|Single LAN"));
      mInitialMode = 0;
      mModePopup->setEnabled(false);
    } else {
      mInitialMode = vestro->interfaceCount == 2 ? 1 : 0;
    }
    mModePopup->setItemIndex(mInitialMode);
  }
  mDHCPPopupA->setItemIndex(vestro->dhcpA ? kDHCPRow : kManualRow);
  mInitialDHCPA = vestro->dhcpA;
  mIPFieldA->setText(vestro->ipAddressA);
  mSubnetFieldA->setText(vestro->subnetMaskA);
  mGatewayField->setText(vestro->gateway);
  mSavedIPA = vestro->ipAddressA;
  mSavedSubnetA = vestro->subnetMaskA;
  mSavedGateway = vestro->gateway;
  if (vestro->interfaceCount == 2) {
    mDHCPPopupB->setItemIndex(vestro->dhcpB ? kDHCPRow : kManualRow);
    mInitialDHCPB = vestro->dhcpB;
    mIPFieldB->setText(vestro->ipAddressB);
    mSubnetFieldB->setText(vestro->subnetMaskB);
    mSavedIPB = vestro->ipAddressB;
    mSavedSubnetB = vestro->subnetMaskB;
  }
  NetworkFields::SetNote(mMACAddressA, NetworkMACText(vestro->macAddressA), NetworkFields::SecondaryColour());
  NetworkFields::SetNote(mMACAddressB, NetworkMACText(vestro->macAddressB), NetworkFields::SecondaryColour());
  UpdateControls();
  mConstructing = false;
  if (!vestro->isRemote)
    ShowSendNote(NetworkFields::UnansweredText(QStringLiteral("controller")), false);
}

void NetworkSettingsWindow::ArrangeColumns(bool dual) {
  const QList<QPair<QWidget*, QWidget*>> pairs = {{mModeLabelA1, mModeLabelB1}, {mModeLabelA2, mModeLabelB2},
                                                  {mMACAddressA, mMACAddressB}, {mDHCPPopupA, mDHCPPopupB},
                                                  {mIPFieldA, mIPFieldB},       {mSubnetFieldA, mSubnetFieldB}};
  for (const auto& [a, b] : pairs) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    mGrid->getItemPosition(mGrid->indexOf(a), &row, &column, &rowSpan, &columnSpan);
    mGrid->removeWidget(a);
    // In single-LAN mode LAN A's controls reach over both columns.
    mGrid->addWidget(a, row, kColumnA, 1, dual ? 1 : 3);
    b->setVisible(dual);
  }
  // The overlap icon stands between the two columns; over a widened LAN A it would hide the field.
  if (!dual) mIPWarningIcon->setShow(false);
}

void NetworkSettingsWindow::ApplyAddressSource(bool manual, bool initiallyDHCP, QLineEdit* field, QString& saved,
                                               bool gateway) {
  const QSignalBlocker blocker(field);
  field->setEnabled(manual);
  if (manual) {
    if (!saved.isEmpty()) {
      field->setText(saved);
      saved.clear();
      if (gateway) mWaitingForDHCP = false;
    }
    return;
  }
  NetworkFields::ClearMark(field);
  if (saved.isEmpty() && !initiallyDHCP) {
    saved = field->text();
    field->setText(QString::fromLatin1(kSuppliedByDHCP));
    if (gateway) mWaitingForDHCP = true;
  }
}

void NetworkSettingsWindow::UpdateControls() {
  const bool dual = mModePopup->currentIndex() == 1;
  mModeLabelA1->setText(dual ? QStringLiteral("LAN A") : QStringLiteral("Single LAN"));
  mModeLabelA2->setText(dual ? QStringLiteral("(System Management)")
                             : QStringLiteral("(System Management + Lighting Data)"));
  ArrangeColumns(dual);
  const bool manualA = mDHCPPopupA->currentIndex() == kManualRow;
  ApplyAddressSource(manualA, mInitialDHCPA, mIPFieldA, mSavedIPA, false);
  ApplyAddressSource(manualA, mInitialDHCPA, mSubnetFieldA, mSavedSubnetA, false);
  ApplyAddressSource(manualA, mInitialDHCPA, mGatewayField, mSavedGateway, true);
  const bool manualB = mDHCPPopupB->currentIndex() == kManualRow;
  ApplyAddressSource(manualB, mInitialDHCPB, mIPFieldB, mSavedIPB, false);
  ApplyAddressSource(manualB, mInitialDHCPB, mSubnetFieldB, mSavedSubnetB, false);
  CheckParameters();
}

void NetworkSettingsWindow::CheckParameters() {
  using StringConversions::StringToIP;
  const bool dual = mModePopup->currentIndex() != 0;
  const quint32 ipA = StringToIP(mIPFieldA->text());
  const quint32 maskA = StringToIP(mSubnetFieldA->text());
  const quint32 ipB = StringToIP(mIPFieldB->text());
  const quint32 maskB = StringToIP(mSubnetFieldB->text());
  mIPWarningIcon->setShow(dual && NetworkChecks::RangesOverlap(ipA, maskA, ipB, maskB));
  const NetworkChecks::GatewayNote note =
      NetworkChecks::GatewayNoteFor(mWaitingForDHCP, dual, StringToIP(mGatewayField->text()), ipA, maskA, ipB, maskB);
  std::optional<QColor> colour;
  if (NetworkChecks::GatewayNoteWarns(note)) colour = NetworkFields::WarningColour();
  if (NetworkChecks::GatewayNoteIsError(note)) colour = NetworkFields::ErrorColour();
  // Waiting for DHCP leaves the note empty and its colour as it was.
  if (note == NetworkChecks::GatewayNote::None)
    mGatewayNoteLabel->clear();
  else
    NetworkFields::SetNote(mGatewayNoteLabel, QString::fromLatin1(NetworkChecks::GatewayNoteText(note)), colour);
}

void NetworkSettingsWindow::DHCPPopupA_UserChanged() {
  UpdateControls();
  if (mDHCPPopupA->currentIndex() == kManualRow) {
    using StringConversions::StringToIP;
    mGatewayField->setText(StringConversions::IPToString(NetworkChecks::RefitGateway(
        StringToIP(mGatewayField->text()), StringToIP(mIPFieldA->text()), StringToIP(mSubnetFieldA->text()))));
    mIPFieldA->setFocus();
    return;
  }
  QWidget* focused = focusWidget();
  if (focused == mIPFieldA || focused == mSubnetFieldA || focused == mGatewayField) {
    focused->clearFocus();
    setFocus();
  }
}

void NetworkSettingsWindow::DHCPPopupB_UserChanged() {
  UpdateControls();
  if (mDHCPPopupB->currentIndex() == kManualRow) {
    // The gateway is not rewritten: it belongs to LAN A.
    mIPFieldB->setFocus();
    return;
  }
  QWidget* focused = focusWidget();
  if (focused == mIPFieldB || focused == mSubnetFieldB) {
    focused->clearFocus();
    setFocus();
  }
}

void NetworkSettingsWindow::ModePopup_SelectionChanged() {
  UpdateControls();
  const int selected = mModePopup->currentIndex();
  const bool differs = selected != mInitialMode;
  mModeChangeWarningIcon->setShow(differs);
  mOKButton->setText(differs ? QStringLiteral("Reboot") : QStringLiteral("OK"));
  if (selected == 1 && (mIPFieldB->text().isEmpty() || mIPFieldB->text() == QLatin1String("0"))) {
    mDHCPPopupB->setItemIndex(kManualRow);
    // The defaults are typed for the user, so the fields take them enabled.
    mIPFieldB->setEnabled(true);
    mSubnetFieldB->setEnabled(true);
    mSavedIPB.clear();
    mSavedSubnetB.clear();
    mIPFieldB->setText(mIPFieldA->text().left(3) == QLatin1String("192") ? QStringLiteral("10.0.1.123")
                                                                         : QStringLiteral("192.168.1.123"));
    mSubnetFieldB->setText(QStringLiteral("255.255.255.0"));
  }
}

std::optional<quint32> NetworkSettingsWindow::SentAddress(QLineEdit* field, const QString& caption, bool mayBeEmpty) {
  if (!field->isEnabled()) {
    // Under DHCP the controller takes its own address: the shown one, or 0 for the placeholder.
    return DeviceCommands::ParseIPv4(field->text()).value_or(0);
  }
  const std::optional<quint32> address =
      NetworkFields::TakeAddress(field, mayBeEmpty ? std::optional<quint32>(0) : std::nullopt);
  if (!address) ShowSendNote(NetworkFields::RefusedAddressText(caption), true);
  return address;
}

bool NetworkSettingsWindow::SetNetworkParameters() {
  if (!vestro) return false;
  const bool dual = mModePopup->currentIndex() == 1;
  DeviceCommands::ControllerNetwork settings;
  settings.serialNumber = vestro->serialNumber;
  settings.deviceName = DeviceCommands::WithoutRefused(mDeviceNameField->text());
  settings.dhcpA = mDHCPPopupA->currentIndex() == kDHCPRow;
  settings.interfaces = dual ? 2 : 1;
  settings.dhcpB = dual && mDHCPPopupB->currentIndex() == kDHCPRow;
  settings.netOptions = mNetOptions;
  const auto ipA = SentAddress(mIPFieldA, QStringLiteral("The IP address"), false);
  if (!ipA) return false;
  const auto maskA = SentAddress(mSubnetFieldA, QStringLiteral("The subnet mask"), false);
  if (!maskA) return false;
  const auto gateway = SentAddress(mGatewayField, QStringLiteral("The gateway"), true);
  if (!gateway) return false;
  settings.addressA = *ipA;
  settings.maskA = *maskA;
  settings.gateway = *gateway;
  if (dual) {
    const auto ipB = SentAddress(mIPFieldB, QStringLiteral("LAN B's IP address"), false);
    if (!ipB) return false;
    const auto maskB = SentAddress(mSubnetFieldB, QStringLiteral("LAN B's subnet mask"), false);
    if (!maskB) return false;
    settings.addressB = *ipB;
    settings.maskB = *maskB;
  }
  if (vestro->isRemote) {
    mWaitingForReply = true;
    SetWaiting(true);
    const bool queued = vestro->RequestSetNet(settings.deviceName, settings.interfaces, settings.gateway,
                                              settings.addressA, settings.maskA, settings.dhcpA, settings.addressB,
                                              settings.maskB, settings.dhcpB, settings.netOptions, this, 0);
    // An unreachable controller has answered already; a request refused without an answer is
    // reported here.
    if (!queued && mWaitingForReply) {
      mWaitingForReply = false;
      SetWaiting(false);
      ShowSendNote(QStringLiteral("The settings could not be sent: the controller cannot be reached or is busy."),
                   true);
      return false;
    }
    return queued;
  }
  const std::optional<QByteArray> command = DeviceCommands::ControllerCommand(settings);
  if (!command) {
    ShowSendNote(QStringLiteral("The settings cannot be sent: a field holds \"|\"."), true);
    return false;
  }
  VestroDeviceExtensions::SendTalvicUDPMulticast(*command);
  return true;
}

void NetworkSettingsWindow::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant&, qint64 errorCode) {
  if (!mWaitingForReply) return;
  mWaitingForReply = false;
  SetWaiting(false);
  if (errorCode != 0) {
    ShowSendNote(QStringLiteral("The controller did not take the settings: %1. Nothing was changed. Check that the "
                                "controller is switched on and reachable, then press OK again.")
                     .arg(ListenerErrors::Reason(errorCode)),
                 true);
    return;
  }
  emit SettingsSent(this);
  accept();
}

void NetworkSettingsWindow::OKButton_Pressed() {
  if (mWaitingForReply) return;
  CheckParameters();
  if (!SetNetworkParameters()) return;
  // The HTTP road closes when the controller has answered.
  if (mWaitingForReply) return;
  emit SettingsSent(this);
  accept();
}

void NetworkSettingsWindow::reject() {
  // Escape and Cancel close without sending; a request already sent is forgotten.
  mWaitingForReply = false;
  QDialog::reject();
}

void NetworkSettingsWindow::OpenAdvancedOptionsWindow() {
  const qint64 count = mModePopup->currentIndex() == 0 ? 1 : 2;
  mAdvancedWindow =
      new NetworkSettingsAdvancedWindow(count, mNetOptions, vestro && DeviceExtensions::IsVestro3(*vestro), this);
  connect(mAdvancedWindow, &NetworkSettingsAdvancedWindow::ChangeAdvancedSettings, this,
          [this](quint8 options) { AdvancedSettingsChanged(options); });
  mAdvancedWindow->open();
}

void NetworkSettingsWindow::AdvancedSettingsChanged(quint8 options) { mNetOptions = options; }

void NetworkSettingsWindow::ShowSendNote(const QString& text, bool error) {
  NetworkFields::SetNote(mSendNoteLabel, text,
                         error ? std::optional<QColor>(NetworkFields::ErrorColour()) : std::nullopt);
}

void NetworkSettingsWindow::SetWaiting(bool waiting) {
  mProgressIndicator->setVisible(waiting);
  mOKButton->setEnabled(!waiting);
  mAdvancedButton->setEnabled(!waiting);
  if (waiting) ShowSendNote(QStringLiteral("Sending the settings to the controller…"), false);
}

void NetworkSettingsWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The notes' colours are shaded for the window they are drawn on.
  if (event->type() == QEvent::PaletteChange && !mConstructing && mGatewayNoteLabel) CheckParameters();
}
