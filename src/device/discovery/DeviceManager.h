#pragma once
// Finds the devices on the network and keeps the one list of them: a multicast ping on every
// network interface, HTTP pings to the controllers the user entered by address, count-downs
// that notice devices which went silent, and observers told of every change.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "transport/VSHTTPListener.h"

class Device;
class DeviceManagerDelegate;
class QTimer;
class QUdpSocket;

class DeviceManager : public QObject, private VSHTTPListener {
  Q_OBJECT

 public:
  static constexpr const char* kDiscoveryGroup = "239.255.204.2";
  static constexpr quint16 kDiscoveryPort = 52737;
  static constexpr const char* kPingRequest = "#PING#";
  static constexpr int kFirstPeriodMs = 1000;
  static constexpr int kPeriodStepMs = 100;
  static constexpr int kLastPeriodMs = 3500;
  // Count-down starts after a reply: a local device times out at the third tick without one;
  // a remote device is pinged again when its count-down reaches kRemotePingAt.
  static constexpr qint64 kRefreshTicks = 3;
  static constexpr qint64 kRemotePingTicks = 5;
  static constexpr qint64 kRemotePingAt = 4;
  // Ticks on which a device's address reads "0.0.0.0" before the user is asked to assign one.
  static constexpr qint64 kNullIPTicks = 5;
  static constexpr int kRemotePingTimeoutSeconds = 60;
  static constexpr const char* kRemoteDevicesKey = "RemoteDevices";
  // A venue has a few hundred devices: a host that announces more (or a flood of forged serials)
  // adds no more devices than these, and the log says so once. The whole list is held to what
  // the navigator lists within the interface's 50 ms: with 2,000 rows its longest steps over the
  // whole list (a sort by a heading, a tick that times every device out) take 10 to 15 ms at
  // load 30, with 4,000 rows 31 to 61 ms.
  static constexpr qsizetype kMaximumDevicesPerHost = 256;
  static constexpr qsizetype kMaximumDevices = 2000;
  // The fields of a reply read; those beyond are neither converted nor split.
  static constexpr qsizetype kMaximumReplyFields = 64;

  // Opens the discovery sockets, starts the tick, runs the first tick at once and loads the
  // remote devices from the preferences. promptCounter reports how many modal prompts of the
  // application are open; while it is above 0 the tick does nothing.
  explicit DeviceManager(std::function<qint64()> promptCounter = {}, QObject* parent = nullptr);
  ~DeviceManager() override;

  // Appends the device (the manager takes it over) and tells the observers. A remote device is
  // written to the preferences at once, so one the user adds survives a restart even if it has
  // not answered yet.
  virtual void AddDevice(Device* device);
  virtual void AddDeviceManagerDelegate(DeviceManagerDelegate* delegate);
  // The live channel of the device reports a change of its status.
  virtual void DeviceBecameOnline(Device* device);
  // Removes the device for good: its preference entry (when remote), Dispose, the list.
  virtual void RemoveDevice(Device* device);
  // Removes the first registration of the delegate, if any.
  virtual void RemoveDeviceManagerDelegate(DeviceManagerDelegate* delegate);

  // Switches the pinging of a remote device off or back on and saves the switch; switching it
  // on pings the device at the next tick.
  void SetPingDisabled(Device* device, bool disabled);

  // Applies one reply (marker removed). interfaceNumber: 1 interface A, 2 interface B, 0 not
  // known; remoteAddress: empty for a multicast reply, else the address the device was pinged at;
  // senderAddress: where a multicast reply came from, the host its new devices count against.
  // A device it adds is in `devices` at once; the observers hear of it once the turn of the event
  // loop is over, together with the others that turn brought.
  void ProcessPingReply(const QStringList& fields, qint64 interfaceNumber, const QString& remoteAddress,
                        const QString& senderAddress = QString());
  // The reply's fields without the marker, at most kMaximumReplyFields; nullopt when the text
  // does not start with "#PING" (letter case ignored).
  static std::optional<QStringList> SplitReply(const QByteArray& payload);
  // Over which interface of a two-interface controller the reply came, by its sender address.
  static qint64 InterfaceNumber(const QStringList& fields, const QString& senderAddress);

  // One discovery tick; the timer runs it, tests may too.
  void AutodiscoveryTimer();
  int autodiscoveryPeriod() const;

  // Read by everyone; changed only through AddDevice and RemoveDevice, which keep the replies'
  // look-up of it.
  QList<Device*> devices;

 private:
  void CheckInterfaces();
  void DecrementTimeouts();
  void DiscoverySocketDataAvailable(QUdpSocket* socket);
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;
  void HandlePingReplyReceived(const QString& url, qint64 status, const QByteArray& body);
  void HandlePingReplyError(qint64 errorNumber);
  void LoadRemoteDevices();
  void NotifyDeviceChangedState(Device* device);
  void NotifyDeviceListUpdated();
  // Tells the observers of devices added by replies once this turn of the event loop is over.
  void NotifyDeviceListUpdatedSoon();
  void NotifyDeviceTimeout(Device* device);
  void NotifyDeviceUpdated(Device* device);
  void NotifyEnableNoDevicesMessage();
  void Notify(const std::function<void(DeviceManagerDelegate*)>& call);
  void SendRemotePing(Device* device);
  void UpdateRemoteDevicePreferences(Device* device);
  void RemoveRemoteDevicePreferences(const QString& address);
  // Asks for an address for a device whose address reads "0.0.0.0".
  void PromptForMissingAddress(Device* device);
  // Disposes of a device that has left the list (or never was in it) for good.
  void DiscardDevice(Device* device);
  // Sets the device's state code anew; tells the observers when it changed.
  void RefreshOnlineState(Device* device);
  // The device a reply of this kind under this key comes from, or the remote device at the
  // address; none when it is not listed.
  Device* LocalDevice(const QString& key, qint64 model) const;
  Device* RemoteDevice(const QString& address) const;
  // A listing of a local device entering or leaving `devices`, kept in mLocalDevices.
  void IndexLocalDevice(Device* device);
  void UnindexLocalDevice(Device* device);

  QTimer* mAutodiscoveryTimer = nullptr;
  // Runs once the turn that added devices is over: a burst of replies makes one pass of the
  // observers over the list, not one per new device.
  QTimer* mListUpdateTimer = nullptr;
  // The local devices listed, by their key (case-folded) in the order they were listed: a reply
  // finds its device without a search of the whole list. One entry per listing.
  QHash<QString, QList<Device*>> mLocalDevices;
  QList<DeviceManagerDelegate*> mDelegates;
  QList<QUdpSocket*> mDiscoverySockets;
  qint64 mLastInterfaceCount = 0;
  qint64 mStartupCount = 2;
  std::function<qint64()> mPromptCounter;
  // Set while the pass shows its own modal prompt: ticks run inside that prompt's event loop
  // would otherwise re-enter the pass.
  bool mPassPromptOpen = false;
  // The host each device found by multicast came from, and how many of the list each host gave.
  QHash<const Device*, QString> mAnnouncers;
  QHash<QString, qsizetype> mAnnounced;
  // The hosts already named in the log for passing their bound (a few: the set is emptied when full).
  QSet<QString> mHostsOverBound;
  bool mTotalBoundLogged = false;
  // The remote addresses already named in the log for answering as another kind than a controller.
  QSet<QString> mForeignRemotesLogged;
};
