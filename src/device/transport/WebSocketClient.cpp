#include "transport/WebSocketClient.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>
#include <QtEndian>

#include "transport/URLComponents.h"

namespace WebSockets {

WebSocketClient::WebSocketClient(WebSocketClientDelegate* delegate, QObject* parent)
    : QObject(parent), mDelegate(delegate), mSocket(new QSslSocket(this)), mTimer(new QTimer(this)) {
  // The socket takes no more from the system than one turn handles; the peer waits for the rest.
  mSocket->setReadBufferSize(kReadBufferBytes);
  mTimer->setInterval(kInactivityTimeoutMs);
  connect(mTimer, &QTimer::timeout, this, &WebSocketClient::PerformAction);
  connect(mSocket, &QSslSocket::connected, this, [this] {
    if (!mUseTLS) OnSocketConnected();
  });
  connect(mSocket, &QSslSocket::encrypted, this, &WebSocketClient::OnSocketConnected);
  connect(mSocket, &QSslSocket::readyRead, this, &WebSocketClient::OnReadyRead);
  connect(mSocket, &QSslSocket::bytesWritten, this, &WebSocketClient::OnBytesWritten);
  connect(mSocket, &QSslSocket::errorOccurred, this, &WebSocketClient::OnSocketError);
  connect(mSocket, &QSslSocket::disconnected, this, &WebSocketClient::OnSocketDisconnected);
}

WebSocketClient::~WebSocketClient() {
  // The socket outlives this part of the object; nothing it reports may reach it any more.
  mSocket->disconnect(this);
  mTimer->stop();
}

void WebSocketClient::SetTimeouts(int connectMs, int inactivityMs) {
  mConnectTimeoutMs = connectMs;
  mInactivityTimeoutMs = inactivityMs;
}

void WebSocketClient::Connect(const QString& url) {
  if (mState == Open) throw WebSocketException(QStringLiteral("The WebSocket is already connected"));
  URLComponents components(url.trimmed());
  if (components.Port > 65535) throw WebSocketException(QStringLiteral("The WebSocket port is not valid"));
  for (QString& protocol : requestProtocols) protocol = protocol.trimmed();
  const QByteArray key = NewHandshakeKey();
  // Built now so that a value that cannot be sent is refused before anything changes.
  const QByteArray request = HandshakeRequest(components, key, origin, requestProtocols);

  DropConnection();
  const QString scheme = components.Protocol;
  mUseTLS = scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ||
            scheme.compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0;
  const quint16 port = components.Port > 0 ? quint16(components.Port) : (mUseTLS ? 443 : 80);
  mConnectKey = key;
  mHandshakeRequest = request;
  mAcceptedProtocol.clear();
  mHandshake = HandshakeReply();
  mState = Connecting;
  mTimer->start(mConnectTimeoutMs);
  if (mUseTLS) {
    mSocket->connectToHostEncrypted(components.Host, port);
  } else {
    mSocket->connectToHost(components.Host, port);
  }
}

void WebSocketClient::OnSocketConnected() {
  if (mState != Connecting) return;
  mSocket->write(mHandshakeRequest);
}

void WebSocketClient::OnReadyRead() {
  const QByteArray input = mSocket->readAll();
  switch (mState) {
    case Connecting:
      ValidateHandshake(input);
      return;
    case Open:
      mTimer->start(mInactivityTimeoutMs);
      HandleFrames(input);
      return;
    case Closing:
    case Disconnected:
      return;
  }
}

void WebSocketClient::ValidateHandshake(const QByteArray& input) {
  switch (mHandshake.Feed(input)) {
    case HandshakeReply::Progress::NeedMore:
      return;
    case HandshakeReply::Progress::Failed:
      Fail(QStringLiteral("WebSocket handshake response not understood"));
      return;
    case HandshakeReply::Progress::Complete:
      break;
  }
  const HandshakeVerdict verdict = JudgeHandshake(mHandshake, mConnectKey, requestProtocols);
  mAcceptedProtocol = verdict.protocol;
  if (!verdict.accepted) {
    Fail(verdict.error);
    return;
  }
  mState = Open;
  mTimer->start(mInactivityTimeoutMs);
  const QByteArray firstFrames = mHandshake.rest();
  mHandshake = HandshakeReply();
  QPointer<WebSocketClient> self(this);
  mDelegate->Connected(this);
  if (!self || mState != Open) return;
  // Frames the server sent right behind its answer, and messages queued while connecting.
  if (!firstFrames.isEmpty()) HandleFrames(firstFrames);
  if (self && mState == Open) SendNextFrame();
}

void WebSocketClient::HandleFrames(const QByteArray& input) {
  mReader.Append(input);
  for (;;) {
    std::optional<Frame> frame;
    try {
      frame = mReader.Next();
    } catch (const WebSocketException& e) {
      FailProtocol(e.Message());
      return;
    }
    if (!frame || !HandleFrame(*frame)) return;
  }
}

bool WebSocketClient::HandleFrame(const Frame& frame) {
  QPointer<WebSocketClient> self(this);
  const auto goOn = [&] { return self && mState == Open; };
  switch (frame.type) {
    case Message::Ping: {
      Frame pong;
      pong.type = Message::Pong;
      pong.isMasked = true;
      pong.content = frame.content;
      mOutgoingControlFrames.append(pong);
      SendNextFrame();
      return CheckUnsent() && goOn();
    }
    case Message::Close:
      // Frames are handled only while open, so this client has not sent its own close yet.
      Disconnect();
      return false;
    case Message::Pong:
      return true;
    case Message::Text:
    case Message::Binary:
    case Message::Continuation: {
      MessageAssembler::Outcome outcome;
      try {
        outcome = mAssembler.Add(frame);
      } catch (const WebSocketException& e) {
        FailProtocol(e.Message());
        return false;
      }
      if (!outcome.error.isEmpty()) {
        mDelegate->Error(this, outcome.error);
        return goOn();
      }
      if (!outcome.message) return true;
      mDelegate->MessageReceived(this, outcome.message->content(), outcome.message->type == Message::Text);
      return goOn();
    }
  }
  return true;
}

void WebSocketClient::SendData(const QByteArray& data, bool isText) {
  Message message;
  message.type = isText ? Message::Text : Message::Binary;
  message.useMask = true;
  message.setContent(data);
  mOutgoingUserMessages.append(message);
  SendNextFrame();
}

void WebSocketClient::SendPing(const QByteArray& payload) {
  if (payload.size() > Message::kMaxControlPayload) {
    throw WebSocketException(QStringLiteral("A ping carries at most 125 bytes"));
  }
  Frame ping;
  ping.type = Message::Ping;
  ping.isMasked = true;
  ping.content = payload;
  mOutgoingControlFrames.append(ping);
  SendNextFrame();
  CheckUnsent();
}

bool WebSocketClient::CheckUnsent() {
  if (mState != Open) return true;
  // The caller's messages wait their turn outside the socket and leave one frame at a time; what
  // piles up in the socket is what the peer made this side answer.
  qint64 unsent = mSocket->bytesToWrite() + mSocket->encryptedBytesToWrite();
  for (const Frame& frame : std::as_const(mOutgoingControlFrames)) unsent += frame.content.size();
  if (unsent <= kMaxUnsentBytes) return true;
  Fail(QStringLiteral("The WebSocket peer does not read what is sent to it"));
  return false;
}

void WebSocketClient::SendNextFrame() {
  switch (mState) {
    case Connecting:
      return;
    case Disconnected:
    case Closing:
      mOutgoingControlFrames.clear();
      mOutgoingUserMessages.clear();
      return;
    case Open:
      break;
  }
  if (!mOutgoingControlFrames.isEmpty()) {
    WriteFrame(mOutgoingControlFrames.takeFirst());
    return;
  }
  while (!mOutgoingUserMessages.isEmpty()) {
    Message& message = mOutgoingUserMessages.first();
    const std::optional<Frame> frame = message.NextFrame(kMaxOutgoingFrameBytes);
    // A message with empty content leaves without a frame; the next one goes on.
    if (message.isEOF()) mOutgoingUserMessages.removeFirst();
    if (frame) {
      WriteFrame(*frame);
      return;
    }
  }
}

void WebSocketClient::WriteFrame(const Frame& frame) { mSocket->write(frame.ToString()); }

void WebSocketClient::OnBytesWritten() {
  if (mState != Open) return;
  mTimer->start(mInactivityTimeoutMs);
  // One frame at a time: the next goes when the last has left.
  if (mSocket->bytesToWrite() > 0 || mSocket->encryptedBytesToWrite() > 0) return;
  if (!mOutgoingControlFrames.isEmpty() || !mOutgoingUserMessages.isEmpty()) SendNextFrame();
}

void WebSocketClient::Disconnect() {
  if (mState != Open) {
    DropConnection();
    return;
  }
  Frame close;
  close.type = Message::Close;
  mOutgoingControlFrames.clear();
  mOutgoingUserMessages.clear();
  WriteFrame(close);
  mState = Closing;
  // The server ends the connection; one that does not is cut off.
  mTimer->start(mConnectTimeoutMs);
}

void WebSocketClient::Close() { DropConnection(); }

void WebSocketClient::PerformAction() {
  switch (mState) {
    case Connecting:
      Fail(QStringLiteral("WebSocket connection timed out"));
      return;
    case Open:
      Fail(QString());
      return;
    case Closing:
    case Disconnected:
      DropConnection();
      return;
  }
}

void WebSocketClient::OnSocketError() {
  switch (mState) {
    case Connecting:
    case Open:
      Fail(mSocket->errorString());
      return;
    case Closing:
      // The server ending the connection after the close frames is the normal end.
      DropConnection();
      return;
    case Disconnected:
      return;
  }
}

void WebSocketClient::OnSocketDisconnected() {
  switch (mState) {
    case Connecting:
    case Open:
      Fail(QStringLiteral("The WebSocket connection was closed by the server"));
      return;
    case Closing:
      DropConnection();
      return;
    case Disconnected:
      return;
  }
}

void WebSocketClient::Fail(const QString& reason) {
  if (mState != Connecting && mState != Open) return;
  DropConnection();
  QPointer<WebSocketClient> self(this);
  if (!reason.isEmpty()) mDelegate->Error(this, reason);
  if (self) mDelegate->Failed(this);
}

void WebSocketClient::FailProtocol(const QString& reason) {
  if (mState == Open) {
    constexpr quint16 kProtocolError = 1002;
    Frame close;
    close.type = Message::Close;
    close.isMasked = true;
    close.content = QByteArray(2, '\0');
    qToBigEndian(kProtocolError, close.content.data());
    mOutgoingControlFrames.clear();
    WriteFrame(close);
    // Out before the connection is dropped; a peer that does not take it loses nothing more.
    mSocket->flush();
  }
  Fail(reason);
}

void WebSocketClient::DropConnection() {
  mState = Disconnected;
  mTimer->stop();
  mOutgoingControlFrames.clear();
  mOutgoingUserMessages.clear();
  mAssembler.Clear();
  mReader.Clear();
  mSocket->abort();
}

}  // namespace WebSockets
