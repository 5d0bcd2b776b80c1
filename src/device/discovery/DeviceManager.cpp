#include "discovery/DeviceManager.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <cmath>
#include <cstring>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "ModalAnswer.h"
#include "PreferencesModule.h"
#include "ShowValueNotations.h"
#include "StringHelpers.h"
#include "catalogue/Device.h"
#include "catalogue/DeviceExtensions.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "controller/DeviceWebAddress.h"
#include "controller/Vestro.h"
#include "discovery/DeviceManagerDelegate.h"
#include "transport/VSHTTPSocket.h"

namespace {
// Fewer fields than this in an HTTP reply (marker included) are not a discovery reply.
constexpr qsizetype kRemoteReplyMinimumFields = 12;
// The model id of a controller not heard from yet: remote devices are always controllers.
constexpr qint64 kUnheardControllerModel = -1;

// Every controller of a venue answers a ping at the same moment: the socket must hold the whole
// burst (a few hundred replies of some 200 bytes, each taking about 1 KB of kernel memory) until
// the event loop reads it. The system may cap it lower (net.core.rmem_max).
constexpr int kDiscoveryReceiveBuffer = 1 << 20;
// The longest the replies at hand are read in one turn of the event loop.
constexpr int kDiscoveryReadSliceMs = 8;

const QString kNullAddress = QStringLiteral("0.0.0.0");

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The leading decimal number of a field, cut toward zero and held inside the integer range.
qint64 FieldNumber(const QStringList& fields, qsizetype index) {
  if (index >= fields.size()) return 0;
  return StringConversions::BoundedInteger(StringConversions::LeadingNumber(fields.at(index)));
}

bool IsController(qint64 model) { return DeviceExtensions::IsVestro1or2(model) || DeviceExtensions::IsVestro3(model); }

bool IsControllerDevice(const Device& device) {
  return !DeviceExtensions::IsTarbel(device.model) && !DeviceExtensions::IsQuentaNode(device.model);
}

// Whether a controller's live channel is up; such a controller is never timed out by the pass.
bool IsLiveChannelConnected(const Device& device) {
  const auto* vestro = dynamic_cast<const Vestro*>(&device);
  return vestro && vestro->isWebSocketConnected();
}

QString ValueText(const QJsonObject& entry, const char* key) {
  return entry.value(QLatin1String(key)).toVariant().toString();
}

// The stored remote devices; nullopt when there are no preferences or the value is unreadable.
std::optional<QList<QJsonValue>> ReadRemoteEntries() {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  if (!prefs) return std::nullopt;
  try {
    return prefs->JSONArrayValue(QString::fromLatin1(DeviceManager::kRemoteDevicesKey));
  } catch (const RuntimeException& error) {
    DebugExtensions::Log(QStringLiteral("Remote devices preference unreadable: ") + error.Message());
    return std::nullopt;
  }
}
}  // namespace

DeviceManager::DeviceManager(std::function<qint64()> promptCounter, QObject* parent)
    : QObject(parent), mPromptCounter(std::move(promptCounter)) {
  mListUpdateTimer = new QTimer(this);
  mListUpdateTimer->setSingleShot(true);
  mListUpdateTimer->setInterval(0);
  connect(mListUpdateTimer, &QTimer::timeout, this, &DeviceManager::NotifyDeviceListUpdated);
  CheckInterfaces();
  mAutodiscoveryTimer = new QTimer(this);
  connect(mAutodiscoveryTimer, &QTimer::timeout, this, &DeviceManager::AutodiscoveryTimer);
  mAutodiscoveryTimer->setInterval(kFirstPeriodMs);
  mAutodiscoveryTimer->start();
  AutodiscoveryTimer();
  LoadRemoteDevices();
}

DeviceManager::~DeviceManager() {
  // Pings still in flight are children and die with the manager; none reports back.
  for (Device* device : std::as_const(devices)) device->Dispose();
}

int DeviceManager::autodiscoveryPeriod() const { return mAutodiscoveryTimer->interval(); }

// ---- Discovery sockets and the tick

void DeviceManager::CheckInterfaces() {
  const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
  const qint64 count = interfaces.size();
  if (count == mLastInterfaceCount) return;
  mLastInterfaceCount = count;
  for (QUdpSocket* socket : std::as_const(mDiscoverySockets)) {
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
  }
  mDiscoverySockets.clear();
  const QHostAddress group(QString::fromLatin1(kDiscoveryGroup));
  for (const QNetworkInterface& networkInterface : interfaces) {
    auto* socket = new QUdpSocket(this);
    // Every socket binds the same port; failures leave a socket that simply receives nothing.
    socket->bind(QHostAddress::AnyIPv4, kDiscoveryPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
#if defined(Q_OS_LINUX) && defined(IP_MULTICAST_ALL)
    // Linux hands a multicast datagram to every socket bound to the port unless this is off;
    // with it off each socket gets only the group it joined on its own interface, so a reply
    // is read once and not once per interface.
    if (socket->socketDescriptor() >= 0) {
      const int off = 0;
      setsockopt(int(socket->socketDescriptor()), IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
    }
#endif
    socket->setMulticastInterface(networkInterface);
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kDiscoveryReceiveBuffer);
    socket->joinMulticastGroup(group, networkInterface);
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { DiscoverySocketDataAvailable(socket); });
    mDiscoverySockets.append(socket);
  }
}

void DeviceManager::AutodiscoveryTimer() {
  if (mPromptCounter && mPromptCounter() > 0) return;
  if (mPassPromptOpen) return;
  CheckInterfaces();
  const QHostAddress group(QString::fromLatin1(kDiscoveryGroup));
  const QByteArray request(kPingRequest);
  for (QUdpSocket* socket : std::as_const(mDiscoverySockets)) socket->writeDatagram(request, group, kDiscoveryPort);
  DecrementTimeouts();
  if (mStartupCount > 0) {
    --mStartupCount;
    if (mStartupCount == 0) NotifyEnableNoDevicesMessage();
  }
  mAutodiscoveryTimer->setInterval(std::min(mAutodiscoveryTimer->interval() + kPeriodStepMs, kLastPeriodMs));
}

std::optional<QStringList> DeviceManager::SplitReply(const QByteArray& payload) {
  // The marker and kMaximumReplyFields fields: the bytes up to the separator after them.
  qsizetype end = -1;
  for (qsizetype separators = 0; separators <= kMaximumReplyFields; ++separators) {
    end = payload.indexOf('|', end + 1);
    if (end < 0) break;
  }
  QStringList fields =
      QString::fromUtf8(QByteArrayView(payload).first(end < 0 ? payload.size() : end)).split(QLatin1Char('|'));
  if (!SameText(fields.first(), QStringLiteral("#PING"))) return std::nullopt;
  fields.removeFirst();
  return fields;
}

qint64 DeviceManager::InterfaceNumber(const QStringList& fields, const QString& senderAddress) {
  if (fields.size() <= Vestro::kFieldIPAddressB || FieldNumber(fields, Vestro::kFieldInterfaceCount) != 2) {
    return Device::kInterfaceUnknown;
  }
  if (SameText(fields.at(Device::kFieldIPAddressA), senderAddress)) return Device::kInterfaceA;
  if (SameText(fields.at(Vestro::kFieldIPAddressB), senderAddress)) return Device::kInterfaceB;
  return Device::kInterfaceUnknown;
}

void DeviceManager::DiscoverySocketDataAvailable(QUdpSocket* socket) {
  const QPointer<QUdpSocket> alive(socket);
  // A burst of a large venue's replies is taken a slice at a time, the event loop turning
  // between slices; the socket holds the rest meanwhile and says so again at the next turn.
  // Only this handler may read: a reader of its own that empties the socket between the event
  // loop's look at it and its notice leaves the notice finding nothing, and Qt then never
  // gives notice again (the replies pile up unread). For the same reason each notice takes at
  // least one reply, however late this runs on a busy machine.
  const QDeadlineTimer slice(kDiscoveryReadSliceMs);
  while (alive && socket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = socket->receiveDatagram();
    if (const std::optional<QStringList> fields = SplitReply(datagram.data())) {
      const QString sender = QHostAddress(datagram.senderAddress().toIPv4Address()).toString();
      ProcessPingReply(*fields, InterfaceNumber(*fields, sender), QString(), sender);
    }
    if (slice.hasExpired()) return;
  }
}

void DeviceManager::ProcessPingReply(const QStringList& fields, qint64 interfaceNumber, const QString& remoteAddress,
                                     const QString& senderAddress) {
  const bool remote = !remoteAddress.isEmpty();
  if (fields.isEmpty()) return;
  const qint64 model = fields.size() > Device::kFieldModel ? FieldNumber(fields, Device::kFieldModel) : 0;
  QString key;
  if (IsController(model)) {
    if (fields.size() > Vestro::kFieldMACAddressB) {
      key = fields.at(interfaceNumber == Device::kInterfaceB ? Vestro::kFieldMACAddressB : Vestro::kFieldMACAddressA);
    }
    if (key.isEmpty()) key = fields.at(Device::kFieldSerialNumber);
  } else if (DeviceExtensions::IsTarbel(model) || DeviceExtensions::IsQuentaNode(model)) {
    if (fields.size() <= Device::kFieldStationMacAddress) return;
    key = fields.at(Device::kFieldStationMacAddress);
  } else {
    DebugExtensions::Log(QStringLiteral("Unknown Device Model Responded to PING Request"));
    return;
  }

  if (Device* device = remote ? RemoteDevice(remoteAddress) : LocalDevice(key, model)) {
    if (!device->IsKindOfModel(model)) {
      // A remote device was entered as a controller: a station's or node's reply at its address
      // is not taken, or the row would name a kind the device does not act as.
      if (!mForeignRemotesLogged.contains(remoteAddress)) {
        if (mForeignRemotesLogged.size() >= kMaximumDevicesPerHost) mForeignRemotesLogged.clear();
        mForeignRemotesLogged.insert(remoteAddress);
        DebugExtensions::Log(
            QStringLiteral("Discovery: the remote device at %1 answered as a touchscreen station or network node; "
                           "remote devices are controllers, the reply is not taken")
                .arg(StringExtensions::ShownText(remoteAddress)));
      }
      return;
    }
    const QPointer<Device> alive(device);
    const bool changed = device->UpdateFromPingString(fields, key, interfaceNumber);
    device->stateUnknown = false;
    device->refreshTimeout = kRefreshTicks;
    if (remote) device->remotePingTimeout = kRemotePingTicks;
    device->isRemote = remote;
    RefreshOnlineState(device);
    if (changed && alive) NotifyDeviceUpdated(device);
    return;
  }

  if (devices.size() >= kMaximumDevices) {
    if (!std::exchange(mTotalBoundLogged, true))
      DebugExtensions::Log(
          QStringLiteral("Discovery: the device list holds %1 devices; more are not added").arg(kMaximumDevices));
    return;
  }
  if (!senderAddress.isEmpty() && mAnnounced.value(senderAddress) >= kMaximumDevicesPerHost) {
    if (mHostsOverBound.size() >= kMaximumDevicesPerHost) mHostsOverBound.clear();
    if (!mHostsOverBound.contains(senderAddress)) {
      mHostsOverBound.insert(senderAddress);
      DebugExtensions::Log(QStringLiteral("Discovery: %1 announced more than %2 devices; the rest are not added")
                               .arg(StringExtensions::ShownText(senderAddress))
                               .arg(kMaximumDevicesPerHost));
    }
    return;
  }
  Device* device = Device::NewInstanceFromModel(model);
  if (!device) return;
  if (!senderAddress.isEmpty()) {
    mAnnouncers.insert(device, senderAddress);
    ++mAnnounced[senderAddress];
  }
  device->setParent(this);
  device->UpdateFromPingString(fields, key, interfaceNumber);
  device->stateUnknown = false;
  device->refreshTimeout = kRefreshTicks;
  if (remote) device->remotePingTimeout = kRemotePingTicks;
  device->isRemote = remote;
  devices.append(device);
  if (!remote) IndexLocalDevice(device);
  RefreshOnlineState(device);
  NotifyDeviceListUpdatedSoon();
}

Device* DeviceManager::LocalDevice(const QString& key, qint64 model) const {
  // A local reply of another kind under a known key (a station and a node both keyed by the same
  // text) is another device: taken into the known one it would be shown, opened and set up as
  // what it is not.
  for (Device* device : mLocalDevices.value(key.toCaseFolded())) {
    if (device->IsKindOfModel(model)) return device;
  }
  return nullptr;
}

Device* DeviceManager::RemoteDevice(const QString& address) const {
  // The user enters remote devices one by one: a few, searched in turn.
  for (Device* device : devices) {
    if (device->isRemote && SameText(device->ipAddress(), address)) return device;
  }
  return nullptr;
}

void DeviceManager::IndexLocalDevice(Device* device) {
  mLocalDevices[device->macAddress.toCaseFolded()].append(device);
}

void DeviceManager::UnindexLocalDevice(Device* device) {
  const auto listed = mLocalDevices.find(device->macAddress.toCaseFolded());
  if (listed == mLocalDevices.end()) return;
  listed->removeOne(device);
  if (listed->isEmpty()) mLocalDevices.erase(listed);
}

// ---- The device list and its observers

void DeviceManager::AddDevice(Device* device) {
  if (!device) return;
  device->setParent(this);
  devices.append(device);
  if (device->isRemote) {
    UpdateRemoteDevicePreferences(device);
  } else {
    IndexLocalDevice(device);
  }
  NotifyDeviceListUpdated();
}

void DeviceManager::AddDeviceManagerDelegate(DeviceManagerDelegate* delegate) { mDelegates.append(delegate); }

void DeviceManager::RemoveDeviceManagerDelegate(DeviceManagerDelegate* delegate) { mDelegates.removeOne(delegate); }

void DeviceManager::DeviceBecameOnline(Device* device) { NotifyDeviceUpdated(device); }

void DeviceManager::RemoveDevice(Device* device) {
  if (!device) return;
  const qsizetype index = devices.indexOf(device);
  if (index >= 0) {
    devices.removeAt(index);
    if (!device->isRemote) UnindexLocalDevice(device);
  }
  DiscardDevice(device);
  if (index >= 0) NotifyDeviceListUpdated();
}

void DeviceManager::DiscardDevice(Device* device) {
  if (const auto announcer = mAnnouncers.constFind(device);
      announcer != mAnnouncers.cend() && !devices.contains(device)) {
    if (--mAnnounced[*announcer] <= 0) mAnnounced.remove(*announcer);
    mAnnouncers.erase(announcer);
  }
  if (devices.size() < kMaximumDevices) mTotalBoundLogged = false;
  if (device->isRemote) RemoveRemoteDevicePreferences(device->ipAddress());
  device->Dispose();
  // A device listed twice stays alive while one listing remains. Deleted later: observers and
  // callers up the stack may still hold it during this turn of the event loop.
  if (device->parent() == this && !devices.contains(device)) device->deleteLater();
}

void DeviceManager::SetPingDisabled(Device* device, bool disabled) {
  if (!device) return;
  device->pingDisabled = disabled;
  if (!disabled) device->remotePingTimeout = kRemotePingTicks;
  if (device->isRemote) UpdateRemoteDevicePreferences(device);
}

void DeviceManager::Notify(const std::function<void(DeviceManagerDelegate*)>& call) {
  // The length is read at every step: a delegate may remove itself or others from inside.
  for (qsizetype i = 0; i < mDelegates.size(); ++i) call(mDelegates.at(i));
}

void DeviceManager::NotifyDeviceChangedState(Device* device) {
  Notify([device](DeviceManagerDelegate* d) { d->DeviceChangedState(device); });
}
void DeviceManager::NotifyDeviceListUpdated() {
  // The observers read the whole list now: an announcement still due has nothing left to say.
  mListUpdateTimer->stop();
  Notify([](DeviceManagerDelegate* d) { d->DeviceListUpdated(); });
}
void DeviceManager::NotifyDeviceListUpdatedSoon() {
  if (!mListUpdateTimer->isActive()) mListUpdateTimer->start();
}
void DeviceManager::NotifyDeviceTimeout(Device* device) {
  Notify([device](DeviceManagerDelegate* d) { d->DeviceTimedOut(device); });
}
void DeviceManager::NotifyDeviceUpdated(Device* device) {
  Notify([device](DeviceManagerDelegate* d) { d->DeviceUpdated(device); });
}
void DeviceManager::NotifyEnableNoDevicesMessage() {
  Notify([](DeviceManagerDelegate* d) { d->EnableNoDevicesMessage(); });
}

void DeviceManager::RefreshOnlineState(Device* device) {
  const qint64 old = device->onlineState;
  if (device->UpdateOnlineState() != old) NotifyDeviceChangedState(device);
}

// ---- The count-downs

void DeviceManager::DecrementTimeouts() {
  for (qsizetype i = 0; i < devices.size(); ++i) {
    QPointer<Device> device = devices.at(i);
    if (SameText(device->ipAddress(), kNullAddress) && !device->hasDismissedNullIP && IsControllerDevice(*device)) {
      if (device->nullIPCounter < kNullIPTicks) {
        ++device->nullIPCounter;
      } else {
        device->hasDismissedNullIP = true;
        PromptForMissingAddress(device);
        // The list may have changed while the prompt was open.
        if (!device || i >= devices.size() || devices.at(i) != device) continue;
      }
    }
    if (device->isRemote) {
      if (device->pingDisabled) continue;
      --device->remotePingTimeout;
      if (device->remotePingTimeout == kRemotePingAt) {
        SendRemotePing(device);
      } else if (device->remotePingTimeout == 0) {
        device->stateUnknown = false;
        device->refreshTimeout = 0;
        device->remotePingTimeout = kRemotePingTicks;
        RefreshOnlineState(device);
        if (device) NotifyDeviceTimeout(device);
      }
    } else if (device->refreshTimeout > 0 && !(IsControllerDevice(*device) && IsLiveChannelConnected(*device))) {
      --device->refreshTimeout;
      if (device->refreshTimeout == 0) {
        device->stateUnknown = false;
        RefreshOnlineState(device);
        if (device) NotifyDeviceTimeout(device);
      }
    }
  }
}

void DeviceManager::PromptForMissingAddress(Device* device) {
  DialogPresenter* presenter = DialogPresenter::Current();
  if (!presenter) return;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("A Vestro with serial number ") + device->serialNumber +
                   QStringLiteral(" does not have an IP Address. Do you want to assign a static address now?");
  dialog.explanation = QStringLiteral("Without an IP Address, you will not be able to connect to this Vestro.");
  dialog.actionCaption = QStringLiteral("Assign Static IP");
  dialog.cancelVisible = true;
  const QPointer<Device> alive(device);
  mPassPromptOpen = true;
  const std::optional<DialogPresenter::Button> button =
      ModalAnswer::About(this, [presenter, &dialog] { return presenter->ShowModal(dialog); });
  if (!button) return;
  if (*button == DialogPresenter::Button::Action && alive) {
    if (DeviceWindowPresenter* windows = DeviceWindowPresenter::Current()) windows->ShowNetworkSettingsWindow(*device);
  }
  mPassPromptOpen = false;
}

// ---- Remote devices

void DeviceManager::LoadRemoteDevices() {
  const std::optional<QList<QJsonValue>> entries = ReadRemoteEntries();
  if (!entries) return;
  const qsizetype before = devices.size();
  for (const QJsonValue& value : *entries) {
    const QJsonObject entry = value.toObject();
    if (!entry.contains(QLatin1String("Name")) || !entry.contains(QLatin1String("Address")) ||
        !entry.contains(QLatin1String("Serial")) || !entry.contains(QLatin1String("Model"))) {
      continue;
    }
    Device* device = Device::NewInstanceFromModel(kUnheardControllerModel);
    if (!device) break;
    device->deviceName = ValueText(entry, "Name");
    device->serialNumber = ValueText(entry, "Serial");
    device->model = entry.value(QLatin1String("Model")).toVariant().toLongLong();
    device->pingDisabled = entry.value(QLatin1String("Disabled")).toVariant().toBool();
    device->isRemote = true;
    device->onlineState = Device::kStateUnknown;
    device->setIPAddress(ValueText(entry, "Address"));
    // Taken in without writing back: the entry is already stored as it is.
    device->setParent(this);
    devices.append(device);
  }
  if (devices.size() > before) NotifyDeviceListUpdated();
}

void DeviceManager::SendRemotePing(Device* device) {
  const QUrl address = DeviceWebAddress::For(device->ipAddress());
  if (!address.isValid()) return;
  auto* socket = new VSHTTPSocket(this);
  connect(socket, &VSHTTPSocket::Released, socket, &QObject::deleteLater);
  const QString url = address.toString(QUrl::FullyEncoded) + QStringLiteral("/get.cgi?req=ping");
  socket->SendGETRequest(url, 0, this, url);
}

void DeviceManager::HTTP_ReceiveResponse(const QByteArray& text, qint64, const QVariant& userData, qint64 errorCode) {
  if (errorCode == ListenerErrors::kNone) {
    HandlePingReplyReceived(userData.toString(), 200, text);
  } else if (ListenerErrors::IsHTTPStatus(errorCode)) {
    // A reply outside 2xx: its status, without a body.
    HandlePingReplyReceived(userData.toString(), errorCode, QByteArray());
  } else {
    HandlePingReplyError(errorCode);
  }
}

void DeviceManager::HandlePingReplyReceived(const QString& url, qint64 status, const QByteArray& body) {
  const QString rest = url.mid(7);
  const qsizetype slash = rest.indexOf(u'/');
  if (slash < 0) return;
  const QString host = rest.left(slash);

  if (status == ListenerErrors::kGone) {
    bool removed = false;
    for (qsizetype i = devices.size() - 1; i >= 0; --i) {
      if (i >= devices.size()) continue;
      Device* device = devices.at(i);
      if (!SameText(device->ipAddress(), host)) continue;
      devices.removeAt(i);
      if (!device->isRemote) UnindexLocalDevice(device);
      DiscardDevice(device);
      removed = true;
    }
    if (removed) NotifyDeviceListUpdated();
    if (DialogPresenter* presenter = DialogPresenter::Current()) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Note;
      dialog.message = QStringLiteral("The Vestro located at \"") + host + QStringLiteral("\" is no longer available.");
      dialog.explanation = QStringLiteral("This unit will automatically be removed from your list of remote devices.");
      ModalAnswer::About(this, [presenter, &dialog] { presenter->ShowModal(dialog); });
    }
    return;
  }

  if (body.count('|') + 1 < kRemoteReplyMinimumFields) return;
  const std::optional<QStringList> fields = SplitReply(body);
  if (!fields) return;
  Device* target = nullptr;
  for (Device* device : std::as_const(devices)) {
    if (device->isRemote && !device->pingDisabled && SameText(device->ipAddress(), host)) {
      target = device;
      break;
    }
  }
  if (!target) return;
  const QPointer<Device> alive(target);
  ProcessPingReply(*fields, Device::kInterfaceUnknown, host);
  if (alive) UpdateRemoteDevicePreferences(target);
}

void DeviceManager::HandlePingReplyError(qint64 errorNumber) {
  // No answer in time is the ordinary case of a device that is off; its count-down times it out.
  if (errorNumber == ListenerErrors::kNoAnswer) return;
  DebugExtensions::Log(QStringLiteral("Unexpected PING Error ") + QString::number(errorNumber) + QStringLiteral(": ") +
                       QString::fromLocal8Bit(std::strerror(int(errorNumber))));
}

void DeviceManager::UpdateRemoteDevicePreferences(Device* device) {
  std::optional<QList<QJsonValue>> entries = ReadRemoteEntries();
  if (!entries) return;
  QJsonObject fresh;
  fresh.insert(QStringLiteral("Name"), device->deviceName);
  fresh.insert(QStringLiteral("Address"), device->ipAddress());
  fresh.insert(QStringLiteral("Serial"), device->serialNumber);
  fresh.insert(QStringLiteral("Model"), device->model);
  fresh.insert(QStringLiteral("Disabled"), device->pingDisabled);
  bool matched = false;
  for (QJsonValue& value : *entries) {
    const QJsonObject entry = value.toObject();
    if (!entry.contains(QLatin1String("Address")) || !SameText(ValueText(entry, "Address"), device->ipAddress())) {
      continue;
    }
    value = fresh;
    matched = true;
  }
  if (!matched) entries->append(fresh);
  PreferencesModule::Preferences()->SetJSONArrayValue(QString::fromLatin1(kRemoteDevicesKey), *entries);
}

void DeviceManager::RemoveRemoteDevicePreferences(const QString& address) {
  std::optional<QList<QJsonValue>> entries = ReadRemoteEntries();
  if (!entries) return;
  for (qsizetype i = entries->size() - 1; i >= 0; --i) {
    const QJsonObject entry = entries->at(i).toObject();
    if (entry.contains(QLatin1String("Address")) && SameText(ValueText(entry, "Address"), address)) {
      entries->removeAt(i);
    }
  }
  PreferencesModule::Preferences()->SetJSONArrayValue(QString::fromLatin1(kRemoteDevicesKey), *entries);
}
