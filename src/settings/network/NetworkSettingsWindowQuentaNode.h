#pragma once
// The network settings dialog of a network node: its name, DHCP or a fixed address, mask and
// gateway, and each of its two ports connected to port A to H of a controller or working as an
// sACN port with direction, priority and universe; the ports' sections are hidden items, folded
// away when the dialog opens, filled from the node and sent all the same. OK sends one "#SET|"
// text by multicast, which the node does not answer. Addresses that are not four numbers 0 to
// 255, and universes and priorities the port word cannot carry (1 to 63999, 0 to 200), are
// refused with the field marked; a port word's universe and priority show within 1 to 63999 and
// 1 to 200.
#include <QDialog>
#include <QPointer>

class CollapseGroup;
class Node;
class SuperPopupMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class WarningIconCanvas;
class WarningListCanvas;

class NetworkSettingsWindowQuentaNode : public QDialog {
  Q_OBJECT

 public:
  // The controls of one port.
  struct PortControls {
    SuperPopupMenu* connectPopup = nullptr;
    // The caption and the fields of the controller row, and of the universe row.
    QLabel* controllerCaption = nullptr;
    QWidget* controllerRow = nullptr;
    QLineEdit* nodeIP = nullptr;
    SuperPopupMenu* nodePortPopup = nullptr;
    QLabel* universeCaption = nullptr;
    QWidget* universeRow = nullptr;
    QLineEdit* universeField = nullptr;
    SuperPopupMenu* directionPopup = nullptr;
    QLineEdit* priorityField = nullptr;
  };

  explicit NetworkSettingsWindowQuentaNode(Node* node, QWidget* parent = nullptr);
  ~NetworkSettingsWindowQuentaNode() override;

  QLineEdit* DeviceNameField() const { return mDeviceNameField; }
  SuperPopupMenu* DHCPPopup() const { return mDHCPPopup; }
  QLabel* MACAddress() const { return mMACAddress; }
  QLineEdit* IPField() const { return mIPField; }
  QLineEdit* SubnetField() const { return mSubnetField; }
  QLineEdit* GatewayField() const { return mGatewayField; }
  WarningIconCanvas* GatewayWarningIcon() const { return mGatewayWarningIcon; }
  WarningListCanvas* WarningList() const { return mWarningList; }
  QLabel* SendNoteLabel() const { return mSendNoteLabel; }
  const PortControls& PortA() const { return mPortA; }
  const PortControls& PortB() const { return mPortB; }
  CollapseGroup* HiddenItemsCollapseGroup() const { return mHiddenItems; }
  QPushButton* CancelButton() const { return mCancelButton; }
  QPushButton* OKButton() const { return mOKButton; }

  void UpdateControls();
  void CheckParameters();
  bool SetNetworkParameters();

 private:
  PortControls CreatePort(const QString& title, class QGridLayout* grid, int& row);
  void FillPort(PortControls& port, const QString& host, quint32 word);
  void Refuse(const QString& text);

  QPointer<Node> node;
  QLineEdit* mDeviceNameField = nullptr;
  SuperPopupMenu* mDHCPPopup = nullptr;
  QLabel* mMACAddress = nullptr;
  QLineEdit* mIPField = nullptr;
  QLineEdit* mSubnetField = nullptr;
  QLineEdit* mGatewayField = nullptr;
  WarningIconCanvas* mGatewayWarningIcon = nullptr;
  WarningListCanvas* mWarningList = nullptr;
  QLabel* mSendNoteLabel = nullptr;
  PortControls mPortA;
  PortControls mPortB;
  // Holds both ports' sections, folded away.
  QWidget* mPortSections = nullptr;
  CollapseGroup* mHiddenItems = nullptr;
  QPushButton* mCancelButton = nullptr;
  QPushButton* mOKButton = nullptr;
};
