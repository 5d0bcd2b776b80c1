#pragma once
// The network settings dialog of a touchscreen station: its name, DHCP or a fixed address, mask
// and gateway, the address of its controller and its station number there. OK sends one "#SET|"
// text by multicast through every interface, which the station does not answer. A station added
// by address cannot be reached that way: OK says so and sends nothing. Addresses that are not four
// numbers 0 to 255 are refused, with the field marked, before anything is sent.
#include <QDialog>
#include <QPointer>

class SuperPopupMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class Touchscreen;
class WarningIconCanvas;
class WarningListCanvas;

class NetworkSettingsWindowTouchscreen : public QDialog {
  Q_OBJECT

 public:
  explicit NetworkSettingsWindowTouchscreen(Touchscreen* touchscreen, QWidget* parent = nullptr);
  ~NetworkSettingsWindowTouchscreen() override;

  QLineEdit* DeviceNameField() const { return mDeviceNameField; }
  SuperPopupMenu* DHCPPopup() const { return mDHCPPopup; }
  QLabel* MACAddress() const { return mMACAddress; }
  QLineEdit* IPField() const { return mIPField; }
  QLineEdit* SubnetField() const { return mSubnetField; }
  QLineEdit* GatewayField() const { return mGatewayField; }
  WarningIconCanvas* GatewayWarningIcon() const { return mGatewayWarningIcon; }
  QLineEdit* VestroField() const { return mVestroField; }
  QLineEdit* StationField() const { return mStationField; }
  WarningListCanvas* WarningList() const { return mWarningList; }
  QLabel* SendNoteLabel() const { return mSendNoteLabel; }
  QPushButton* CancelButton() const { return mCancelButton; }
  QPushButton* OKButton() const { return mOKButton; }

  void UpdateControls();
  void CheckParameters();
  // Sends what the controls show; false, with the reason in the note, when nothing was sent.
  bool SetNetworkParameters();

 private:
  void DHCPPopup_UserChanged();
  void OKButton_Pressed();
  std::optional<quint32> SentAddress(QLineEdit* field, const QString& caption, bool mayBeEmpty);

  QPointer<Touchscreen> touchscreen;
  QLineEdit* mDeviceNameField = nullptr;
  SuperPopupMenu* mDHCPPopup = nullptr;
  QLabel* mMACAddress = nullptr;
  QLineEdit* mIPField = nullptr;
  QLineEdit* mSubnetField = nullptr;
  QLineEdit* mGatewayField = nullptr;
  WarningIconCanvas* mGatewayWarningIcon = nullptr;
  QLineEdit* mVestroField = nullptr;
  QLineEdit* mStationField = nullptr;
  WarningListCanvas* mWarningList = nullptr;
  QLabel* mSendNoteLabel = nullptr;
  QPushButton* mCancelButton = nullptr;
  QPushButton* mOKButton = nullptr;
};
