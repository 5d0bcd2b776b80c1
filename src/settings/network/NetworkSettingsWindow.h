#pragma once
// The network settings dialog of a controller: its name, one LAN through the built-in switch or
// two LANs, DHCP or a fixed address and mask per LAN, one gateway, and the advanced options. It is
// filled from the controller's last discovery reply and checks as the user types (advice only).
// OK sends the settings: to a controller found by discovery as one "#SET|" text by multicast
// through every interface, which the controller does not answer (the note says the result shows
// when it is next discovered); to a controller added by address as one "/set.cgi?dst=net"
// request, whose failure the dialog reports while it stays open. An address that is not four
// numbers 0 to 255 is refused, with its field marked, before anything is sent.
#include <QDialog>
#include <QPointer>

#include "NetworkSettingsAdvancedWindow.h"
#include "transport/VSHTTPListener.h"

class SuperPopupMenu;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Vestro;
class WarningIconCanvas;
class NetworkSettingsAdvancedWindow;

class NetworkSettingsWindow : public QDialog, public VSHTTPListener {
  Q_OBJECT

 public:
  static constexpr const char* kSuppliedByDHCP = "Supplied by DHCP";

  explicit NetworkSettingsWindow(Vestro* vestro, QWidget* parent = nullptr);
  ~NetworkSettingsWindow() override;

  QLineEdit* DeviceNameField() const { return mDeviceNameField; }
  SuperPopupMenu* ModePopup() const { return mModePopup; }
  WarningIconCanvas* ModeChangeWarningIcon() const { return mModeChangeWarningIcon; }
  QLabel* ModeLabelA1() const { return mModeLabelA1; }
  QLabel* ModeLabelA2() const { return mModeLabelA2; }
  QLabel* MACAddressA() const { return mMACAddressA; }
  QLabel* MACAddressB() const { return mMACAddressB; }
  SuperPopupMenu* DHCPPopupA() const { return mDHCPPopupA; }
  SuperPopupMenu* DHCPPopupB() const { return mDHCPPopupB; }
  QLineEdit* IPFieldA() const { return mIPFieldA; }
  QLineEdit* IPFieldB() const { return mIPFieldB; }
  QLineEdit* SubnetFieldA() const { return mSubnetFieldA; }
  QLineEdit* SubnetFieldB() const { return mSubnetFieldB; }
  QLineEdit* GatewayField() const { return mGatewayField; }
  WarningIconCanvas* IPWarningIcon() const { return mIPWarningIcon; }
  QLabel* GatewayNoteLabel() const { return mGatewayNoteLabel; }
  // What the dialog says about sending: the multicast road's notice, a refused address, an
  // HTTP request that could not be sent or failed.
  QLabel* SendNoteLabel() const { return mSendNoteLabel; }
  QProgressBar* ProgressIndicator() const { return mProgressIndicator; }
  QPushButton* AdvancedButton() const { return mAdvancedButton; }
  QPushButton* CancelButton() const { return mCancelButton; }
  QPushButton* OKButton() const { return mOKButton; }

  quint8 netOptions() const { return mNetOptions; }
  qint64 initialMode() const { return mInitialMode; }
  bool waitingForDHCP() const { return mWaitingForDHCP; }
  // The advanced dialog while it is open.
  NetworkSettingsAdvancedWindow* advancedWindow() const { return mAdvancedWindow; }

  void UpdateControls();
  void CheckParameters();
  // Sends what the controls show; false (the field marked, the note saying why) when an address
  // cannot be sent or the command cannot be built.
  bool SetNetworkParameters();
  void OpenAdvancedOptionsWindow();
  void AdvancedSettingsChanged(quint8 options);

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 signals:
  // The settings went out (multicast) or the controller took them (HTTP); the dialog closes.
  void SettingsSent(NetworkSettingsWindow* window);

 protected:
  void reject() override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void Constructor();
  void ArrangeColumns(bool dual);
  void ApplyAddressSource(bool manual, bool initiallyDHCP, QLineEdit* field, QString& saved, bool gateway);
  void DHCPPopupA_UserChanged();
  void DHCPPopupB_UserChanged();
  void ModePopup_SelectionChanged();
  void OKButton_Pressed();
  // The value a field sends: a disabled field under DHCP its shown address or 0 (the
  // placeholder); an enabled one must be an address (the gateway may be empty).
  std::optional<quint32> SentAddress(QLineEdit* field, const QString& caption, bool mayBeEmpty);
  void ShowSendNote(const QString& text, bool error);
  void SetWaiting(bool waiting);

  QPointer<Vestro> vestro;
  qint64 mInitialMode = 0;
  bool mInitialDHCPA = false;
  bool mInitialDHCPB = false;
  quint8 mNetOptions = 0;
  QString mSavedIPA, mSavedSubnetA, mSavedGateway, mSavedIPB, mSavedSubnetB;
  bool mWaitingForDHCP = false;
  bool mWaitingForReply = false;
  bool mConstructing = false;

  QGridLayout* mGrid = nullptr;
  QLineEdit* mDeviceNameField = nullptr;
  QProgressBar* mProgressIndicator = nullptr;
  SuperPopupMenu* mModePopup = nullptr;
  WarningIconCanvas* mModeChangeWarningIcon = nullptr;
  QLabel* mModeLabelA1 = nullptr;
  QLabel* mModeLabelB1 = nullptr;
  QLabel* mModeLabelA2 = nullptr;
  QLabel* mModeLabelB2 = nullptr;
  QLabel* mMACAddressA = nullptr;
  QLabel* mMACAddressB = nullptr;
  SuperPopupMenu* mDHCPPopupA = nullptr;
  SuperPopupMenu* mDHCPPopupB = nullptr;
  QLineEdit* mIPFieldA = nullptr;
  QLineEdit* mIPFieldB = nullptr;
  WarningIconCanvas* mIPWarningIcon = nullptr;
  QLineEdit* mSubnetFieldA = nullptr;
  QLineEdit* mSubnetFieldB = nullptr;
  QLineEdit* mGatewayField = nullptr;
  QLabel* mGatewayNoteLabel = nullptr;
  QLabel* mSendNoteLabel = nullptr;
  QPushButton* mAdvancedButton = nullptr;
  QPushButton* mCancelButton = nullptr;
  QPushButton* mOKButton = nullptr;
  QPointer<NetworkSettingsAdvancedWindow> mAdvancedWindow;
};
