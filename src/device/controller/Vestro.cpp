#include "controller/Vestro.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QUrl>
#include <algorithm>

#include "DebugExtensions.h"
#include "controller/DeviceWebAddress.h"
#include "DialogPresenter.h"
#include "catalogue/DeviceWindowPresenter.h"
#include "catalogue/DeviceExtensions.h"
#include "controller/OfflineFileService.h"
#include "transport/VSHTTPSocket.h"

namespace {
const QString kNoWebDAVSockets = QStringLiteral("No WebDAV Sockets Available");
}  // namespace

Vestro::Vestro(QObject* parent) : Device(parent) {}

Vestro::~Vestro() { CloseLiveWindows(); }

quint32 Vestro::GetModuleDataMessageID(qint64 module) { return 0x04000000u + quint32(module & 0xFF); }

quint32 Vestro::GetPlaybackDataMessageID(qint64 playback) { return 0x03000000u + quint32(playback & 0xFF); }

bool Vestro::IsReachable() {
  if (isRemote) return true;
  QString host = ipAddress();
  host = host.left(host.indexOf(QLatin1Char(':')) < 0 ? host.size() : host.indexOf(QLatin1Char(':')));
  const QHostAddress address(host);
  if (address.isNull()) return false;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      if (address.isInSubnet(entry.ip(), entry.prefixLength())) return true;
    }
  }
  return false;
}

bool Vestro::MenuEnableTimeSettings() {
  return DeviceExtensions::IsVestro2or3(*this) && (onlineState == kStateAnswering || onlineState == kStateOldFirmware);
}

bool Vestro::MenuEnableUpdateFirmware() {
  return DeviceExtensions::IsVestro2or3(*this) && onlineState == kStateAnswering;
}

void Vestro::OpenEditorWindow() {
  DeviceWindowPresenter* windows = DeviceWindowPresenter::Current();
  if (!windows) return;
  if (DeviceExtensions::IsVestro1(*this)) {
    // The address comes from a network reply: only a plain address may become a URL.
    if (!HasURLAddress()) {
      DebugExtensions::Log(QStringLiteral("Controller has no valid address for its web page: ") + ipAddress());
      return;
    }
    if (!windows->OptionKeyHeld()) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Stop;
      dialog.message = QStringLiteral("Do you want to open this Vestro's web page?");
      dialog.explanation = QStringLiteral(
          "Vestro Studio can not edit the show files in original \"Vestro 1\" devices.  To edit this device, use its "
          "built-in web pages.");
      dialog.actionCaption = QStringLiteral("Open Web");
      dialog.cancelVisible = true;
      // The controller may leave the list while the question is up.
      if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
    }
    windows->OpenURL(DeviceWebAddress::For(ipAddress()));
    return;
  }
  authFailCount = 0;
  windows->OpenShowEditor(*this, activeShowPath());
}

void Vestro::OpenNetworkSettingsWindow() {
  if (DeviceWindowPresenter* windows = DeviceWindowPresenter::Current()) windows->ShowNetworkSettingsWindow(*this);
}

void Vestro::OpenTimeSettingsWindow() {
  if (DeviceWindowPresenter* windows = DeviceWindowPresenter::Current()) windows->ShowTimeSettingsWindow(*this);
}

// ---------------------------------------------------------------------------------------------
// Pools

VSHTTPSocket* Vestro::NextAvailableHTTPSocket(VSHTTPListener* listener) {
  for (int slot = 0; slot < kPoolSize; ++slot) {
    if (mHTTPSocket[slot]) continue;
    auto* socket = new VSHTTPSocket(this);
    socket->index = slot;
    connect(socket, &VSHTTPSocket::Released, this, [this](VSHTTPSocket* s) {
      ReleaseHTTPSocket(s);
      s->deleteLater();
    });
    mHTTPSocket[slot] = socket;
    mHTTPListener[slot] = listener;
    return socket;
  }
  DebugExtensions::Log(QStringLiteral("No HTTP Sockets"));
  for (int slot = 0; slot < kPoolSize; ++slot) {
    DebugExtensions::Log(QStringLiteral("  s(%1) = %2").arg(slot).arg(mHTTPSocket[slot]->LoggableURL()));
  }
  return nullptr;
}

VSWebDAVSocket* Vestro::NextAvailableWebDAVSocket(const QString& prefix) {
  for (int slot = 0; slot < kPoolSize; ++slot) {
    if (mWebDAVSocket[slot]) continue;
    auto* socket = new VSWebDAVSocket(this, prefix, this);
    socket->index = slot;
    connect(socket, &VSWebDAVSocket::Released, this, [this](VSWebDAVSocket* s) {
      ReleaseWebDAVSocket(s);
      s->deleteLater();
    });
    mWebDAVSocket[slot] = socket;
    return socket;
  }
  return nullptr;
}

VSWebDAVSocket* Vestro::TakeWebDAVSocket(const QString& prefix) {
  VSWebDAVSocket* socket = NextAvailableWebDAVSocket(prefix);
  if (!socket) DebugExtensions::Log(kNoWebDAVSockets);
  return socket;
}

int Vestro::FreeFileConnections() const {
  if (IsOffline()) return kPoolSize;
  return int(std::count_if(mWebDAVSocket.cbegin(), mWebDAVSocket.cend(),
                           [](const QPointer<VSWebDAVSocket>& socket) { return socket.isNull(); }));
}

void Vestro::ReleaseHTTPSocket(VSHTTPSocket* socket) {
  for (int slot = 0; slot < kPoolSize; ++slot) {
    if (socket && mHTTPSocket[slot] == socket) {
      mHTTPSocket[slot] = nullptr;
      mHTTPListener[slot] = nullptr;
      return;
    }
  }
  DebugExtensions::Log(QStringLiteral("Somehow a non-existent socket is being released by ReleaseHTTPSocket()"));
}

void Vestro::ReleaseWebDAVSocket(VSWebDAVSocket* socket) {
  for (int slot = 0; slot < kPoolSize; ++slot) {
    if (socket && mWebDAVSocket[slot] == socket) {
      mWebDAVSocket[slot] = nullptr;
      emit FileConnectionFreed();
      return;
    }
  }
  DebugExtensions::Log(QStringLiteral("Somehow a non-existent socket is being released by ReleaseWebDAVSocket()"));
}

void Vestro::DequeueRequestsForListener(VSHTTPListener* listener) {
  if (!listener) return;
  for (int slot = 0; slot < kPoolSize; ++slot) {
    if (!mHTTPSocket[slot] || mHTTPListener[slot] != listener) continue;
    QPointer<VSHTTPSocket> socket = mHTTPSocket[slot];
    socket->Release();
    mHTTPSocket[slot] = nullptr;
    mHTTPListener[slot] = nullptr;
  }
  if (auto* fileListener = dynamic_cast<VSWebDAVListener*>(listener)) DequeueRequestsForListener(fileListener);
}

void Vestro::DequeueRequestsForListener(VSWebDAVListener* listener) {
  if (!listener) return;
  VSWebDAVSocket::CancelRequestsForListener(listener);
  if (mOffline) mOffline->CancelRequestsForListener(listener);
  if (auto* httpListener = dynamic_cast<VSHTTPListener*>(listener)) {
    for (int slot = 0; slot < kPoolSize; ++slot) {
      if (mHTTPSocket[slot] && mHTTPListener[slot] == httpListener) {
        DequeueRequestsForListener(httpListener);
        break;
      }
    }
  }
}

OfflineFileService& Vestro::Offline() {
  if (!mOffline) mOffline = new OfflineFileService(this);
  return *mOffline;
}

// ---------------------------------------------------------------------------------------------
// Windows

void Vestro::NotifyEditorWindowClosed(EditorWindow* window) {
  RemoveWebSocketSubscriptionsOfWindow(window);
  editorWindows.removeAll(window);
  if (activeEditorWindow == window) activeEditorWindow = nullptr;
}

void Vestro::NotifyEditorWindowsOnline(bool online) {
  // A copy: a window may close while it is told.
  const QList<EditorWindow*> windows = editorWindows;
  for (EditorWindow* window : windows) {
    if (editorWindows.contains(window) && Hooks().handleOnlineStatus) Hooks().handleOnlineStatus(window, online);
  }
}

// ---------------------------------------------------------------------------------------------
// File requests

bool Vestro::GetDirectoryListingFromPath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                         const QVariant& userData) {
  if (IsOffline()) return Offline().ListDirectory(prefix, path, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->GetDirectoryListingFromPath(path, listener, userData);
  return true;
}

bool Vestro::RequestCopyFile(const QString& prefix, const QString& source, const QString& destination,
                             VSWebDAVListener* listener, const QVariant& userData) {
  if (IsOffline()) return Offline().CopyFile(prefix, source, destination, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->CopyFile(source, destination, listener, userData);
  return true;
}

bool Vestro::RequestCreateDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                    const QVariant& userData) {
  if (IsOffline()) return Offline().CreateDirectory(prefix, path, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->CreateDirectory(path, listener, userData);
  return true;
}

bool Vestro::RequestDeletePath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                               const QVariant& userData) {
  if (IsOffline()) return Offline().DeletePath(prefix, path, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->DeleteFileAtPath(path, listener, userData);
  return true;
}

bool Vestro::RequestLoadFile(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                             const QVariant& userData) {
  if (IsOffline()) return Offline().LoadFile(prefix, path, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->GetDataForObjectAtPath(path, QVariant(), listener, userData);
  return true;
}

bool Vestro::RequestLoadResource(const QString& prefix, const QString& path, VSWebDAVRecord* record,
                                 std::optional<ByteRange> range, VSWebDAVListener* listener,
                                 const QVariant& userData) {
  if (IsOffline()) return Offline().LoadRecord(prefix, path, record, range, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->GetDataForObjectAtPath(path, QVariant::fromValue<VSWebDAVRecord*>(record), listener, userData, range);
  return true;
}

bool Vestro::RequestMoveFile(const QString& prefix, const QString& source, const QString& destination,
                             VSWebDAVListener* listener, const QVariant& userData, bool replace) {
  if (IsOffline()) return Offline().MoveFile(prefix, source, destination, listener, userData, replace);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->MoveFile(source, destination, listener, userData, replace);
  return true;
}

bool Vestro::RequestStoreFile(const QString& prefix, const QString& path, const QByteArray& data,
                              VSWebDAVListener* listener, const QVariant& userData) {
  if (IsOffline()) return Offline().StoreFile(prefix, path, data, std::nullopt, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->PutDataAtPath(path, data, listener, userData);
  return true;
}

bool Vestro::RequestStoreLocalFile(const QString& prefix, const QString& path, const QString& localFilePath,
                                   VSWebDAVListener* listener, const QVariant& userData) {
  if (IsOffline()) return Offline().StoreLocalFile(prefix, path, localFilePath, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->PutFileAtPath(path, localFilePath, listener, userData);
  return true;
}

bool Vestro::RequestStoreResource(const QString& prefix, const RecordImage& record, VSWebDAVListener* listener,
                                  const QVariant& userData) {
  if (IsOffline()) return Offline().StoreFile(prefix, record.path, record.image, record.range, listener, userData);
  VSWebDAVSocket* socket = TakeWebDAVSocket(prefix);
  if (!socket) return false;
  socket->PutDataAtPath(record.path, record.image, listener, userData, record.range);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The controller's own listener

void Vestro::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant&, qint64 errorCode) {
  if (errorCode == ListenerErrors::kNone || errorCode == ListenerErrors::kInvalid) return;
  DebugExtensions::Log(QStringLiteral("Received error %1 in Vestro HTTP_ReceiveResponse").arg(errorCode));
}
