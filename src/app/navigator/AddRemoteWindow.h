#pragma once
// The sheet in which the user adds a controller that discovery cannot find because it is on
// another network: an IP address or host name and an optional port. "Add" is available while the
// address is well formed. A port outside 1 to 65535, and an address already in the device list,
// are refused with a message and the sheet stays open. Otherwise the sheet makes the remote
// controller, hands it to the device manager (which pings it and lists it) and closes. One shared
// instance, made when first asked for and forgotten when it closes.
#include <QDialog>
#include <QPointer>

class DeviceManager;
class QLabel;
class QLineEdit;
class SuperPushButton;

class AddRemoteWindow : public QDialog {
  Q_OBJECT

 public:
  // The open sheet, or a new one over `parent` adding to `manager`.
  static AddRemoteWindow* Shared(DeviceManager* manager, QWidget* parent = nullptr);

  QLabel* Label2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* IPField = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* PortField = nullptr;
  SuperPushButton* CancelButton = nullptr;
  SuperPushButton* OKButton = nullptr;

 private:
  AddRemoteWindow(DeviceManager* manager, QWidget* parent);
  void IPField_TextChanged(const QString& text);
  void OKButton_Pressed();
  // Tells why the address is refused; false once the window has gone while it was told.
  bool Refuse(const QString& message, const QString& explanation);

  QPointer<DeviceManager> mManager;
};
