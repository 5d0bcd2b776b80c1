#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "DebugExtensions.h"
#include "controller/DeviceWebAddress.h"
#include "live/LiveRecords.h"
#include "URLEncoding.h"
#include "transport/VSHTTPSocket.h"
#include "controller/Vestro.h"
#include "controller/VestroLive.h"

namespace {
// Request types of this file's HTTP requests.
constexpr qint64 kRequestCommand = 1;
constexpr qint64 kRequestUpload = 0;
// Firmware after 5.2.4d0 carries the log over the live channel.
constexpr quint64 kLiveLogFirmware = 5020400000;
}  // namespace

bool Vestro::SendHTTPRequest(VSHTTPListener* listener, const QString& pathAndQuery, qint64 requestType,
                             const QVariant& userData) {
  const QUrl address = DeviceWebAddress::For(ipAddress());
  if (!address.isValid()) return false;
  if (!IsReachable()) {
    if (listener) listener->HTTP_ReceiveResponse(QByteArray(), requestType, userData, ListenerErrors::kNoAnswer);
    return false;
  }
  VSHTTPSocket* socket = NextAvailableHTTPSocket(listener);
  if (!socket) {
    DebugExtensions::Log(QStringLiteral("No HTTP Sockets Available"));
    return false;
  }
  socket->SendGETRequest(address.toString(QUrl::FullyEncoded) + pathAndQuery, requestType, listener, userData);
  return true;
}

bool Vestro::SendTalvic(const QString& text, VSHTTPListener* listener, const QVariant& userData, qint64 user) {
  return SendHTTPRequest(
      listener, QStringLiteral("/exe.cgi?usr=%1&cmd=%2").arg(QString::number(user), URLEncoding::URLEncodeString(text)),
      kRequestCommand, userData);
}

bool Vestro::TestTalvic(const QString& text) {
  if (activeEditorWindow) return text.isEmpty() || SendTalvic(text, nullptr, QVariant(), -1);
  if (!text.isEmpty() && Hooks().beep) Hooks().beep();
  return false;
}

bool Vestro::Supports(qint64 feature) const {
  if (feature == LiveRecords::kRLOG || feature == LiveRecords::kLOGR) return firmwareNumeric > kLiveLogFirmware;
  return false;
}

void Vestro::SendFrontPanelEventMessage(qint16 code, qint16 x, qint16 y) {
  if (hasWebSocket()) mLive->Send(LiveRecords::FrontPanelEventMessage(code, x, y).StringValue());
}

void Vestro::UpdateFirmware(const QString& filePath, VSHTTPListener* listener) {
  if (ipAddress().isEmpty()) return;
  // Failures that stop the upload before it starts still reach the listener, so that the update
  // window never waits for an outcome that cannot come.
  auto fail = [listener](qint64 errorCode) {
    if (listener) listener->HTTP_ReceiveResponse(QByteArray(), kRequestUpload, QVariant(), errorCode);
  };
  QFile file(filePath);
  if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
    DebugExtensions::Log(QStringLiteral("Firmware file cannot be read: ") + file.errorString());
    fail(ListenerErrors::kUnreadable);
    return;
  }
  file.close();
  VSHTTPSocket* socket = NextAvailableHTTPSocket(listener);
  if (!socket) {
    DebugExtensions::Log(QStringLiteral("No HTTP Sockets Available"));
    fail(ListenerErrors::kRequestNotAccepted);
    return;
  }
  // The file streams from disk: firmware is large.
  socket->UploadFormFile(FirmwareUploadURL(), QStringLiteral("vsfile"), filePath, listener);
}
