#pragma once
// The program's WebSocket client (RFC 6455, version 13) on a TCP or TLS socket, driven by the
// event loop of the thread that owns it. Outgoing text and binary messages go out in frames of at
// most 32767 bytes, received frames are assembled into messages for the delegate, pings are
// answered, and a close frame is sent on the way out.
//
// Every Connect ends in exactly one outcome: Connected, or Failed (after an Error that says why,
// except for a busy server's 503). An open connection that is lost (undecodable bytes or a broken
// protocol, the peer dropping it, no traffic for the inactivity time-out, a peer that does not
// read what this side must send) reports Failed once. Disconnect, Close and a close frame from the
// server end the connection without Failed.
//
// Departures from RFC 6455 the controller relies on: the Host line carries no port; the Upgrade
// and Connection headers of the answer must each hold the one value; the close frame carries no
// status code and no mask; no pings are sent unless a caller asks.
//
// The client logs nothing, and its error texts never quote the URL, so the query of a URL (which
// may carry credentials) and the handshake key stay off log lines.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "transport/WebSocketFrames.h"
#include "transport/WebSocketHandshake.h"

class QSslSocket;
class QTimer;

namespace WebSockets {
class WebSocketClient;

// Receives everything a WebSocketClient reports. The methods may call the client's Disconnect or
// Close; a client deleted from inside them must be deleted with deleteLater().
class WebSocketClientDelegate {
 public:
  virtual ~WebSocketClientDelegate() = default;
  virtual void Connected(WebSocketClient* client) = 0;
  virtual void Error(WebSocketClient* client, const QString& message) = 0;
  virtual void Failed(WebSocketClient* client) = 0;
  // content: the whole message; isText: a text message, content checked to be UTF-8.
  virtual void MessageReceived(WebSocketClient* client, const QByteArray& content, bool isText) = 0;
};

class WebSocketClient : public QObject {
  Q_OBJECT

 public:
  enum States : qint64 { Disconnected = 0, Connecting = 1, Open = 2, Closing = 3 };

  // An open connection fails after this long without a received byte or a completed send.
  static constexpr int kInactivityTimeoutMs = 30000;
  // Bounds the TCP/TLS connection and the opening handshake, and the wait for the server to end
  // the connection after this client's close frame.
  static constexpr int kConnectTimeoutMs = 10000;
  // Largest payload of one outgoing data frame.
  static constexpr qint64 kMaxOutgoingFrameBytes = 32767;
  // Largest received message, however many frames it comes in.
  static constexpr qsizetype kMaxMessageBytes = FrameReader::kMaxFrameBytes;
  // Most bytes this side keeps unsent in the socket's buffer and its queue of control frames
  // (the caller's messages wait apart and go out one frame at a time as the peer reads); beyond
  // it the connection fails. Every received ping queues a pong, so a peer that pings and never
  // reads could otherwise make the client hold any amount.
  static constexpr qint64 kMaxUnsentBytes = 1024 * 1024;
  // Most received bytes taken from the socket in one turn of the event loop: a read of tiny frames
  // is handled frame by frame, and this bounds how long one turn takes however fast they come.
  static constexpr qint64 kReadBufferBytes = 4 * 1024;

  explicit WebSocketClient(WebSocketClientDelegate* delegate, QObject* parent = nullptr);
  ~WebSocketClient() override;

  // Opens the connection to a ws://, wss://, http:// or https:// URL (port 80 or 443 unless the
  // URL gives one; TLS for wss and https). The outcome comes later. Raises WebSocketException
  // "The WebSocket is already connected" when open; an attempt under way is replaced.
  void Connect(const QString& url);
  // Sends a close frame and waits, in Closing, for the server to end the connection. In any other
  // state drops the connection.
  void Disconnect();
  // Drops the connection at once, without close frame and without report.
  void Close();

  // Queues one message: a text message when isText (bytes as they are), else binary. Messages
  // queued while Connecting go out once open; in Disconnected or Closing the queues are emptied.
  void SendData(const QByteArray& data, bool isText = false);
  // Queues a ping. Raises WebSocketException when the payload is over 125 bytes.
  void SendPing(const QByteArray& payload);

  // The inactivity timer's action: drops the connection and reports Failed. In Connecting it is
  // the handshake time-out; in Closing the server's time to end the connection is up.
  void PerformAction();

  States state() const { return mState; }
  // The subprotocol the server named; emptied by Connect.
  const QString& acceptedProtocol() const { return mAcceptedProtocol; }

  // Sent as the Origin header when not blank.
  QString origin;
  // Subprotocols asked for; trimmed by Connect.
  QStringList requestProtocols;

  // Shortens the time-outs (tests); takes effect at the next Connect.
  void SetTimeouts(int connectMs, int inactivityMs);

 private:
  void OnSocketConnected();
  void OnReadyRead();
  void OnBytesWritten();
  void OnSocketError();
  void OnSocketDisconnected();

  // Reads the answer to the opening handshake and opens the connection or fails it.
  void ValidateHandshake(const QByteArray& input);
  void HandleFrames(const QByteArray& input);
  // Returns false when the client left Open (or was deleted) while the frame was handled.
  bool HandleFrame(const Frame& frame);
  void SendNextFrame();
  void WriteFrame(const Frame& frame);
  // Fails the connection when more than kMaxUnsentBytes wait to be sent; false then.
  bool CheckUnsent();
  // Ends the connection under way with Failed, after Error when a reason is given.
  void Fail(const QString& reason);
  // Fails the connection over a frame that breaks the protocol: the server is told so first
  // (close code 1002).
  void FailProtocol(const QString& reason);
  // Drops the TCP connection and forgets what belonged to it.
  void DropConnection();

  WebSocketClientDelegate* mDelegate;
  QSslSocket* mSocket;
  QTimer* mTimer;
  int mConnectTimeoutMs = kConnectTimeoutMs;
  int mInactivityTimeoutMs = kInactivityTimeoutMs;

  States mState = Disconnected;
  bool mUseTLS = false;
  QByteArray mConnectKey;
  QByteArray mHandshakeRequest;
  QString mAcceptedProtocol;
  HandshakeReply mHandshake;
  FrameReader mReader;
  MessageAssembler mAssembler{kMaxMessageBytes};
  QList<Frame> mOutgoingControlFrames;
  QList<Message> mOutgoingUserMessages;
};

}  // namespace WebSockets
