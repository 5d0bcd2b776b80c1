#pragma once
// Sends one file to a TFTP server (RFC 1350, octet mode), lock-step: a write request, then the
// file in blocks of 512 bytes, each sent when the one before it was acknowledged. The client
// binds a port of its own that the system picks (no privilege needed) and sends the write request
// to the server's port; the server answers from a port of its own, the transfer's, and every
// later packet goes there. Packets from other addresses are dropped, packets from the server's
// address on another port are refused with an error packet, and datagrams too short to read are
// ignored. A packet that gets no answer is sent again a few times before the transfer fails.
//
// The file is read from disk one block at a time, never held whole. A file must have 1 to
// kLargestFile bytes: more would need a 65,536th block, whose number wraps to 0.
#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include "firmware/TFTPPackets.h"

class QTimer;
class QUdpSocket;

class TFTPWriteClient : public QObject {
  Q_OBJECT

 public:
  static constexpr quint16 kServerPort = 69;
  static constexpr int kTimeoutMs = 1000;
  // Sends of one packet after its first before the transfer fails.
  static constexpr int kResends = 4;
  static constexpr qint64 kLargestFile =
      (TFTPPackets::kMaxBlocks - 1) * TFTPPackets::kBlockBytes + TFTPPackets::kBlockBytes - 1;

  explicit TFTPWriteClient(QObject* parent = nullptr);
  ~TFTPWriteClient() override;

  // Why the file cannot be sent (missing, no regular file, unreadable, empty, too large); empty
  // when it can.
  static QString FileProblem(const QString& filePath);

  // Starts sending: binds the port, opens the file, sends the write request. False, with
  // errorText(), when the transfer could not start; nothing is sent then and no signal follows.
  bool Start(const QString& filePath, const QHostAddress& server, quint16 serverPort, const QByteArray& remoteName);
  // Ends the transfer without a signal and frees the port.
  void Stop();
  bool isRunning() const;
  QString errorText() const { return mErrorText; }
  quint16 localPort() const;
  qint64 fileSize() const { return mSize; }

  // For tests that cannot wait whole seconds.
  void setTimeout(int milliseconds);

 signals:
  // Block `block` went out; `bytesSent` of `fileSize` are on their way.
  void BlockSent(quint16 block, qint64 bytesSent, qint64 fileSize);
  // No answer came for the time-out: the last packet went out again (attempt 1 to kResends).
  void Resent(quint16 block, int attempt);
  // Reports that do not end the transfer.
  void UnexpectedAck(quint16 received, quint16 expected);
  void UnexpectedOpcode(quint16 opcode);
  void SocketError(qint64 number, const QString& message);
  // The transfer's end: exactly one of these, after which the client is idle and its port free.
  void Finished();
  void PeerError(quint16 code, const QString& message);
  void TimedOut();
  void FileFailed(const QString& message);

 private:
  void ReadDatagrams();
  void Handle(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);
  void SendNextBlock();
  void Send(const QByteArray& packet);
  void TimeoutAction();
  void OnSocketError();

  QUdpSocket* mSocket = nullptr;
  QTimer* mTimer = nullptr;
  QFile mFile;
  qint64 mSize = 0;
  QHostAddress mServer;
  quint16 mServerPort = kServerPort;
  quint16 mPeerPort = 0;        // the transfer's port at the server; 0 until its first answer
  quint16 mBlock = 0;           // the last block sent; 0 after the write request
  qint64 mBytesSent = 0;        // bytes of the file in the blocks sent
  bool mLastBlockSent = false;  // the block that ends the file has gone out
  QByteArray mLastPacket;       // sent again when no answer comes
  int mResendCount = 0;
  QString mErrorText;
};
