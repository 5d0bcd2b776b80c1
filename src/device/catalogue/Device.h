#pragma once
// The base of every device the program knows: the identity and network values a device
// reports in its discovery reply, the countdowns discovery keeps for it, and its online state.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class Device : public QObject {
  Q_OBJECT

 public:
  // Online-state codes worked out by UpdateOnlineState.
  enum OnlineState : qint64 {
    kStateAnswering = 1,      // answering; for a controller: live channel connected
    kStateNoLiveChannel = 2,  // controller answering, live channel not connected
    kStateOldFirmware = 3,    // controller answering with firmware below the editing minimum
    kStatePingDisabled = 4,   // the user took this remote device offline
    kStateNotAnswering = 5,   // no reply within the discovery countdown
    kStateUnknown = 7,        // nothing known yet
  };

  // Values of pingInterface.
  enum PingInterface : qint64 { kInterfaceUnknown = 0, kInterfaceA = 1, kInterfaceB = 2 };

  // Positions of the fields every device reports (after "#PING" is removed).
  enum PingField : qsizetype {
    kFieldSerialNumber = 0,
    kFieldIPAddressA = 1,
    kFieldFirmware = 2,
    kFieldDeviceName = 3,
    kFieldSubnetMaskA = 4,
    kFieldGateway = 5,
    kFieldDHCPA = 6,
    kFieldModel = 7,
    kFieldTime = 9,
    // The MAC address of a station or node, its key in the device list; a controller reports
    // other fields from here on (Vestro::ControllerPingField).
    kFieldStationMacAddress = 10,
  };

  explicit Device(QObject* parent = nullptr);
  ~Device() override;

  // A number field of a discovery reply: its leading decimal number, cut toward zero and held at
  // the 64-bit limits (StringConversions::LeadingInteger); 0 when it does not begin with one.
  // Discovery recognises a reply by it, and the device stores it, alike.
  static qint64 ReplyNumber(const QString& field);

  // True for an address of exactly four decimal numbers 0 to 255 joined by "." ("10.0.0.5").
  // Addresses from replies are checked with it before they become part of a URL.
  static bool IsDottedIPv4(const QString& text);
  // True when the address may become part of a URL: a plain dotted address, or for a remote
  // device the address the user typed (a host name, with a port when one was given).
  bool HasURLAddress() const;

  // A new device of the kind the model id names: a Touchscreen for a station id, a Node for a
  // network-node id, a controller (a Vestro, unless a test installed another creator) for any
  // other id; nullptr when the installed creator is empty. Defined in DeviceFactory.cpp.
  static Device* NewInstanceFromModel(qint64 model);
  // Whether this object is of the kind NewInstanceFromModel makes for the model id: a reply of
  // another kind is another device, whatever key it carries. Defined in DeviceFactory.cpp.
  bool IsKindOfModel(qint64 model) const;
  // Tests replace the controller class by a recording one. Returns the previous creator.
  using ControllerCreator = std::function<Device*()>;
  static ControllerCreator InstallControllerCreator(ControllerCreator creator);

  QString ipAddress() const { return mIPAddress; }
  // Where a controller or touchscreen station takes new firmware: its "/cgi-bin/vsupload.cgi"
  // page; empty for an address that is not a host and a port.
  QString FirmwareUploadURL() const;
  // An empty value is ignored. Controllers replace it to restart their live channel.
  virtual void setIPAddress(const QString& value);

  // Called when the device leaves the device list.
  virtual void Dispose();
  virtual bool MenuEnableTimeSettings();
  virtual bool MenuEnableUpdateFirmware();
  virtual void OpenEditorWindow();
  virtual void OpenNetworkSettingsWindow();
  virtual void OpenTimeSettingsWindow();
  // Takes one discovery reply into the object; true when any stored value changed.
  // macAddress is the key discovery matched the reply by; interfaceIndex as pingInterface.
  virtual bool UpdateFromPingString(const QStringList& fields, const QString& macAddress, qint64 interfaceIndex);
  // Works out the online-state code, stores it in onlineState and returns it.
  virtual qint64 UpdateOnlineState();

  // Read one reply field; set changed (never clear it) when the value differs from current.
  // Text comparisons ignore letter case. An absent field gives False, 0 or empty text.
  virtual bool UpdatePingParam(const QStringList& fields, qsizetype index, bool& changed, bool current,
                               const QString& matchText);
  virtual qint64 UpdatePingParam(const QStringList& fields, qsizetype index, bool& changed, qint64 current);
  virtual QString UpdatePingParam(const QStringList& fields, qsizetype index, bool& changed, const QString& current);

  QString deviceName;
  bool dhcpA = false;
  bool dhcpB = false;
  QString firmware;
  quint64 firmwareNumeric = 0;
  QString gateway;
  bool hasDismissedNullIP = false;
  bool hasPassword = false;
  qint64 interfaceCount = 0;
  QString ipAddressA;
  QString ipAddressB;
  bool isRemote = false;
  // The project data file of an offline project; empty for devices on the network.
  QString localFile;
  QString macAddress;
  QString macAddressA;
  QString macAddressB;
  qint64 model = 0;
  qint64 nullIPCounter = 0;
  qint64 onlineState = 0;
  qint64 phyCount = 0;
  bool pingDisabled = false;
  qint64 pingInterface = kInterfaceUnknown;
  qint64 refreshTimeout = 0;
  qint64 remotePingTimeout = 0;
  QString serialNumber;
  bool stateUnknown = true;
  QString subnetMaskA;
  QString subnetMaskB;
  QString time;

 protected:
  QString mIPAddress;
};
