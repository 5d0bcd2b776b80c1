#include "firmware/TFTPWriteClient.h"

#include <QFileInfo>
#include <QLocale>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include "TransferPaths.h"
#include "transport/SocketErrors.h"

TFTPWriteClient::TFTPWriteClient(QObject* parent) : QObject(parent), mTimer(new QTimer(this)) {
  mTimer->setSingleShot(true);
  mTimer->setInterval(kTimeoutMs);
  connect(mTimer, &QTimer::timeout, this, &TFTPWriteClient::TimeoutAction);
}

TFTPWriteClient::~TFTPWriteClient() { Stop(); }

QString TFTPWriteClient::FileProblem(const QString& filePath) {
  const QString problem = TransferPaths::LocalFileProblem(filePath);
  if (!problem.isEmpty()) return problem;
  const QFileInfo info(filePath);
  if (info.size() > kLargestFile) {
    return QStringLiteral("The file \"%1\" is too large to send by TFTP: it has %2 bytes, and at most %3 fit.")
        .arg(info.fileName(), QLocale().toString(info.size()), QLocale().toString(kLargestFile));
  }
  return {};
}

bool TFTPWriteClient::Start(const QString& filePath, const QHostAddress& server, quint16 serverPort,
                            const QByteArray& remoteName) {
  Stop();
  mErrorText = FileProblem(filePath);
  if (!mErrorText.isEmpty()) return false;
  if (server.isNull() || server.protocol() != QAbstractSocket::IPv4Protocol) {
    mErrorText = QStringLiteral("The address \"%1\" is not an IPv4 address.").arg(server.toString());
    return false;
  }
  mFile.setFileName(filePath);
  // Unbuffered: each block is read from the disk as it is sent, so a file that changes shows.
  if (!mFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    mErrorText =
        QStringLiteral("The file \"%1\" cannot be read: %2").arg(QFileInfo(filePath).fileName(), mFile.errorString());
    return false;
  }
  mSize = mFile.size();
  mSocket = new QUdpSocket(this);
  if (!mSocket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
    mErrorText = QStringLiteral("No UDP port could be opened: %1").arg(mSocket->errorString());
    Stop();
    return false;
  }
  connect(mSocket, &QUdpSocket::readyRead, this, &TFTPWriteClient::ReadDatagrams);
  connect(mSocket, &QUdpSocket::errorOccurred, this, &TFTPWriteClient::OnSocketError);
  mServer = server;
  mServerPort = serverPort;
  mPeerPort = 0;
  mBlock = 0;
  mResendCount = 0;
  mBytesSent = 0;
  mLastBlockSent = false;
  Send(TFTPPackets::WriteRequest(remoteName));
  return true;
}

void TFTPWriteClient::Stop() {
  mTimer->stop();
  if (mSocket) {
    mSocket->disconnect(this);
    mSocket->close();
    mSocket->deleteLater();
    mSocket = nullptr;
  }
  mFile.close();
}

bool TFTPWriteClient::isRunning() const { return mSocket != nullptr; }

quint16 TFTPWriteClient::localPort() const { return mSocket ? mSocket->localPort() : 0; }

void TFTPWriteClient::setTimeout(int milliseconds) { mTimer->setInterval(milliseconds); }

void TFTPWriteClient::ReadDatagrams() {
  while (mSocket && mSocket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = mSocket->receiveDatagram(TFTPPackets::kBlockBytes + 4);
    if (!datagram.isValid()) continue;
    Handle(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
  }
}

void TFTPWriteClient::Handle(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort) {
  if (!sender.isEqual(mServer, QHostAddress::TolerantConversion)) return;
  const std::optional<TFTPPackets::Reply> reply = TFTPPackets::Read(datagram);
  if (!reply) return;
  if (mPeerPort == 0) {
    // The server's answer to the write request (its acknowledgement of block 0, or an error)
    // names the transfer's port; nothing else may.
    const bool answer =
        (reply->opcode == TFTPPackets::kAck && reply->number == 0) || reply->opcode == TFTPPackets::kError;
    if (!answer) return;
    mPeerPort = senderPort;
  } else if (senderPort != mPeerPort) {
    mSocket->writeDatagram(TFTPPackets::Error(TFTPPackets::kErrorUnknownTransfer, "Unknown transfer ID"), sender,
                           senderPort);
    return;
  }
  switch (reply->opcode) {
    case TFTPPackets::kAck:
      if (reply->number == mBlock) {
        mResendCount = 0;
        if (mLastBlockSent) {
          Stop();
          emit Finished();
        } else {
          SendNextBlock();
        }
      } else if (reply->number != quint16(mBlock - 1)) {
        // The acknowledgement of the block before is an echo of a packet sent twice; it asks for
        // nothing (answering it would send every later block twice).
        emit UnexpectedAck(reply->number, mBlock);
      }
      return;
    case TFTPPackets::kError:
      Stop();
      emit PeerError(reply->number, reply->message);
      return;
    default:
      emit UnexpectedOpcode(reply->opcode);
      return;
  }
}

void TFTPWriteClient::SendNextBlock() {
  const qint64 length = qMin<qint64>(TFTPPackets::kBlockBytes, mSize - mBytesSent);
  QByteArray bytes(length, Qt::Uninitialized);
  if (!mFile.seek(mBytesSent) || mFile.read(bytes.data(), length) != length) {
    Stop();
    emit FileFailed(QStringLiteral("The file \"%1\" could not be read to its end; it may have changed while it "
                                   "was sent.")
                        .arg(QFileInfo(mFile.fileName()).fileName()));
    return;
  }
  ++mBlock;
  mBytesSent += length;
  mLastBlockSent = length < TFTPPackets::kBlockBytes;
  Send(TFTPPackets::Data(mBlock, bytes));
  emit BlockSent(mBlock, mBytesSent, mSize);
}

void TFTPWriteClient::Send(const QByteArray& packet) {
  mLastPacket = packet;
  mSocket->writeDatagram(packet, mServer, mPeerPort ? mPeerPort : mServerPort);
  mTimer->start();
}

void TFTPWriteClient::TimeoutAction() {
  if (!mSocket) return;
  if (mResendCount >= kResends) {
    Stop();
    emit TimedOut();
    return;
  }
  ++mResendCount;
  Send(mLastPacket);
  emit Resent(mBlock, mResendCount);
}

void TFTPWriteClient::OnSocketError() {
  if (!mSocket) return;
  emit SocketError(SocketErrors::ErrorNumber(mSocket->error()), mSocket->errorString());
}
