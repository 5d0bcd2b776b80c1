#include "transport/VSWebDAVSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <limits>
#include <utility>

#include "DebugExtensions.h"
#include "ModalAnswer.h"
#include "URLEncoding.h"
#include "transport/GuardedWebDAVListener.h"
#include "transport/ListenerErrors.h"
#include "transport/SocketErrors.h"
#include "transport/VSWebDAVListener.h"
#include "transport/VSWebDAVRecord.h"
#include "transport/WebDAVListing.h"

namespace {
// A listing's reply goes to its reader in pieces of at least this size (the rest with its end):
// each piece taken leaves the parser fresh room to fill, so a piece per read would cost an
// allocation per read. What is left of the reply when its last byte comes is read only then,
// with the entries handed over after it: a small piece keeps that short (128 KB was a third of a
// 1,000-entry reply, 3 ms past its end).
constexpr qsizetype kListingPieceBytes = 16 * 1024;

QString gDefaultUserName = QStringLiteral("admin");
QString gDefaultPassword;

// Every object with a request, so that a listener that goes away can end its requests. All of
// them live on the UI thread.
QList<VSWebDAVSocket*>& LiveSockets() {
  static QList<VSWebDAVSocket*> sockets;
  return sockets;
}

bool HasHeader(const QList<QPair<QByteArray, QByteArray>>& headers, QByteArrayView name) {
  for (const auto& header : headers) {
    if (header.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// A header line must not be able to end early or start another line.
bool IsSafeHeaderText(const QByteArray& text) {
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// Ends the request when the handler that runs in its scope returns, or throws.
class ReleaseAtExit {
 public:
  explicit ReleaseAtExit(VSWebDAVSocket* socket) : mSocket(socket) {}
  ~ReleaseAtExit() {
    if (mSocket) mSocket->Release();
  }

 private:
  QPointer<VSWebDAVSocket> mSocket;
};
}  // namespace

VSWebDAVOwner::VSWebDAVOwner() : mIdleConnections(std::make_unique<FileChannelConnections>()) {}

VSWebDAVOwner::~VSWebDAVOwner() = default;

VSWebDAVSocket::VSWebDAVSocket(VSWebDAVOwner* owner, const QString& prefix, QObject* parent)
    : QObject(parent),
      mOwner(owner),
      mPrefix(prefix),
      mInactivityTimer(new QTimer(this)),
      mRateTimer(new QTimer(this)) {
  mInactivityTimer->setSingleShot(true);
  mInactivityTimer->setInterval(InactivityTimeoutMs());
  connect(mInactivityTimer, &QTimer::timeout, this, &VSWebDAVSocket::OnInactivity);
  mRateTimer->setSingleShot(true);
  connect(mRateTimer, &QTimer::timeout, this, &VSWebDAVSocket::OnRateCheck);
  if (mOwner && mOwner->httpAuthCache.isEmpty()) {
    mOwner->httpAuthCache = Credential(gDefaultUserName, gDefaultPassword);
  }
  LiveSockets().append(this);
}

VSWebDAVSocket::~VSWebDAVSocket() {
  LiveSockets().removeOne(this);
  // Nobody hears of a request still running when its object goes away (a guard standing for its
  // listener is freed).
  GuardedWebDAVListener::Abandoned(std::exchange(listener, nullptr));
  if (mSocket) {
    mSocket->disconnect(this);
    mSocket->abort();
  }
}

QString VSWebDAVSocket::DefaultUserName() { return gDefaultUserName; }

QString VSWebDAVSocket::Credential(const QString& userName, const QString& password) {
  return QString::fromLatin1((userName + u':' + password).toUtf8().toBase64());
}

void VSWebDAVSocket::SetDefaultLogin(const QString& userName, const QString& password) {
  gDefaultUserName = userName;
  gDefaultPassword = password;
}

void VSWebDAVSocket::SetInactivityTimeout(int milliseconds) { mInactivityTimer->setInterval(milliseconds); }

int& VSWebDAVSocket::InactivityTimeoutMs() {
  static int timeout = kInactivityTimeoutMs;
  return timeout;
}

void VSWebDAVSocket::SetMinimumRate(qint64 bytesPerSecond) { mMinimumRate = qMax<qint64>(1, bytesPerSecond); }

void VSWebDAVSocket::CancelRequestsForListener(VSWebDAVListener* target) {
  if (!target) return;
  const QList<QPointer<VSWebDAVSocket>> sockets(LiveSockets().begin(), LiveSockets().end());
  for (const QPointer<VSWebDAVSocket>& socket : sockets) {
    if (!socket || socket->listener != target) continue;
    socket->listener = nullptr;
    socket->mSendDirectoryTerminate = false;
    socket->Release();
  }
}

// ---------------------------------------------------------------------------------------------
// Operations

void VSWebDAVSocket::CopyFile(const QString& source, const QString& destination, VSWebDAVListener* aListener,
                              const QVariant& userData) {
  if (!BeginNewRequest(aListener, userData)) return;
  mRequest.srcPath = source;
  mRequest.dstPath = destination;
  SetRequestHeader("Destination", "http://" + MakePath(destination).toUtf8());
  SendRequest("COPY", MakePath(source), false);
}

void VSWebDAVSocket::CreateDirectory(const QString& path, VSWebDAVListener* aListener, const QVariant& userData) {
  if (!BeginNewRequest(aListener, userData)) return;
  mRequest.path = path;
  SendRequest("MKCOL", MakePath(path), false);
}

void VSWebDAVSocket::DeleteFileAtPath(const QString& path, VSWebDAVListener* aListener, const QVariant& userData) {
  if (!BeginNewRequest(aListener, userData)) return;
  mRequest.path = path;
  SendRequest("DELETE", MakePath(path), false);
}

void VSWebDAVSocket::GetDataForObjectAtPath(const QString& path, const QVariant& object, VSWebDAVListener* aListener,
                                            const QVariant& userData, std::optional<ByteRange> range) {
  if (!BeginNewRequest(aListener, userData)) return;
  mParser = HTTPResponseParser(kMaxFileBytes);
  mObject = object;
  mRequest.path = path;
  if (range) {
    SetRequestHeader("Range", "bytes=" + QByteArray::number(range->start) + '-' + QByteArray::number(range->end() - 1));
  }
  SendRequest("GET", MakePath(path), false);
}

void VSWebDAVSocket::GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* aListener,
                                                 const QVariant& userData) {
  if (!BeginNewRequest(aListener, userData)) return;
  // The reply goes to the listing's reader as it arrives and is not kept; the reader bounds it by
  // its entries, so its bytes have the bound that follows from theirs.
  mParser = HTTPResponseParser(WebDAVListing::kMostReplyBytes, HTTPResponseParser::BodyUse::Streamed);
  mRequest.path = path;
  SetRequestHeader("Depth", "1");
  SendRequest("PROPFIND", MakePath(path), WebDAVListing::Query(), false);
}

void VSWebDAVSocket::MoveFile(const QString& source, const QString& destination, VSWebDAVListener* aListener,
                              const QVariant& userData, bool replace) {
  if (!BeginNewRequest(aListener, userData)) return;
  mRequest.srcPath = source;
  mRequest.dstPath = destination;
  SetRequestHeader("Destination", "http://" + MakePath(destination).toUtf8());
  // A server replaces the destination unless told not to: a name another client gave a file or
  // folder since it was listed stays that client's.
  SetRequestHeader("Overwrite", replace ? "T" : "F");
  SendRequest("MOVE", MakePath(source), false);
}

void VSWebDAVSocket::PutDataAtPath(const QString& path, const QByteArray& data, VSWebDAVListener* aListener,
                                   const QVariant& userData, std::optional<ByteRange> range, bool waitUntilSent) {
  if (!BeginNewRequest(aListener, userData)) return;
  mRequest.path = path;
  if (range) {
    SetRequestHeader("Content-Range",
                     "bytes " + QByteArray::number(range->start) + '-' + QByteArray::number(range->end() - 1) + "/*");
  }
  SendRequest("PUT", MakePath(path), data, waitUntilSent);
}

void VSWebDAVSocket::PutFileAtPath(const QString& path, const QString& localFilePath, VSWebDAVListener* aListener,
                                   const QVariant& userData) {
  if (!BeginNewRequest(aListener, userData)) return;
  mRequest.path = path;
  // Only a regular file: opening a FIFO would wait for a writer.
  auto file = std::make_unique<QFile>(localFilePath);
  if (!QFileInfo(localFilePath).isFile() || !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    mStarted = true;
    FailLater(ListenerErrors::kUnreadable);
    return;
  }
  mBodySize = file->size();
  mPutFile = std::move(file);
  SendRequest("PUT", MakePath(path), false);
}

// ---------------------------------------------------------------------------------------------
// The request on the wire

bool VSWebDAVSocket::BeginNewRequest(VSWebDAVListener* aListener, const QVariant& userData) {
  // A second request would take over the first one's listener.
  if (mStarted || mReleased) {
    DebugExtensions::Log(QStringLiteral("A file channel connection carries only one request"));
    return false;
  }
  listener = aListener;
  mUserData = userData;
  mRequest = Request();
  mParser = HTTPResponseParser();
  mStatusJudged = false;
  return true;
}

void VSWebDAVSocket::SetRequestHeader(const QByteArray& name, const QByteArray& value) {
  mRequest.headers.append({name, value});
}

QString VSWebDAVSocket::MakePath(const QString& path) const {
  const QString address = mOwner ? mOwner->FileChannelAddress() : QString();
  return address + URLEncoding::URLEncodePath(QStringLiteral("/sdcard/") + mPrefix + path);
}

void VSWebDAVSocket::SendRequest(const QByteArray& method, const QString& url, const QByteArray& body,
                                 bool waitUntilSent) {
  mPutData = body;
  mBodySize = body.size();
  SendRequest(method, url, waitUntilSent);
}

void VSWebDAVSocket::SendRequest(const QByteArray& method, const QString& url, bool waitUntilSent) {
  mStarted = true;
  mRequest.method = method;
  QStringView rest(url);
  if (rest.startsWith(u"http://", Qt::CaseInsensitive)) rest = rest.mid(7);
  const qsizetype slash = rest.indexOf(u'/');
  const QStringView hostPart = slash < 0 ? rest : rest.left(slash);
  mLocalPath = slash < 0 ? QStringLiteral("/") : rest.mid(slash).toString();
  const qsizetype colon = hostPart.indexOf(u':');
  const QString address = (colon < 0 ? hostPart : hostPart.left(colon)).toString();
  quint16 port = 80;
  bool valid = !address.isEmpty();
  for (QChar c : address) valid = valid && c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'@';
  if (colon >= 0) {
    bool ok = false;
    const uint number = hostPart.mid(colon + 1).toUInt(&ok);
    valid = valid && ok && number >= 1 && number <= 65535;
    port = quint16(number);
  }
  if (!valid) {
    FailLater(ListenerErrors::kInvalid);
    return;
  }
  // The port as the device was addressed: a server compares it with the one in a Destination
  // header. Port 80 is left out, as clients do.
  SetRequestHeader("Host", port == 80 ? address.toLatin1() : address.toLatin1() + ':' + QByteArray::number(port));
  SetRequestHeader("User-Agent", "Vestro Studio/" + QCoreApplication::applicationVersion().toUtf8());
  if (!HasHeader(mRequest.headers, "Content-Type")) SetRequestHeader("Content-Type", "text/plain");
  SetRequestHeader("Content-Length", QByteArray::number(mBodySize));
  SetRequestHeader("Accept", "*/*");
  mAddress = address;
  mPort = port;
  // Only a request that may be sent twice goes on a kept-alive connection: the server may have
  // closed it meanwhile, and the request must then go again.
  mRepeatable = method == "GET" || method == "PROPFIND";
  OpenConnection(mRepeatable && !waitUntilSent);
  if (waitUntilSent) WaitUntilSent();
}

void VSWebDAVSocket::OpenConnection(bool mayReuse) {
  mReusedConnection = false;
  if (mayReuse && mOwner) {
    mSocket = mOwner->IdleConnections().Take({mAddress, mPort, mOwner->httpAuthCache});
    mReusedConnection = mSocket != nullptr;
  }
  if (mSocket)
    mSocket->setParent(this);
  else
    mSocket = new QTcpSocket(this);
  connect(mSocket, &QTcpSocket::readyRead, this, &VSWebDAVSocket::OnReadyRead);
  connect(mSocket, &QTcpSocket::disconnected, this, &VSWebDAVSocket::OnDisconnected);
  connect(mSocket, &QTcpSocket::errorOccurred, this, &VSWebDAVSocket::OnSocketError);
  // Any byte moving either way keeps the request alive; the next piece of the body follows.
  connect(mSocket, &QTcpSocket::bytesWritten, mInactivityTimer, qOverload<>(&QTimer::start));
  connect(mSocket, &QTcpSocket::bytesWritten, this, &VSWebDAVSocket::WriteMoreBody);
  mInactivityTimer->start();
  if (mReusedConnection) {
    // Written from the event loop, as on a new connection: no outcome comes inside the call.
    QMetaObject::invokeMethod(this, &VSWebDAVSocket::WriteRequestPacket, Qt::QueuedConnection);
    return;
  }
  connect(mSocket, &QTcpSocket::connected, this, &VSWebDAVSocket::WriteRequestPacket);
  // Unbuffered: a read takes the bytes straight from the system, so a file's body is copied
  // once, into its place in memory.
  mSocket->connectToHost(mAddress, mPort, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

bool VSWebDAVSocket::RetriedOnFreshConnection() {
  if (!mReusedConnection || mReplyStarted || mRetried || mFinished || !mRepeatable) return false;
  mRetried = true;
  mSocket->disconnect(this);
  mSocket->disconnect(mInactivityTimer);
  mSocket->abort();
  mSocket->deleteLater();
  mSocket = nullptr;
  mRateClock.invalidate();
  mRateTimer->stop();
  mRequestWritten = false;
  mPutSent = 0;
  OpenConnection(false);
  return true;
}

void VSWebDAVSocket::KeepConnection() {
  if (!mOwner || !mSocket || !mRequestWritten || !mParser.KeepsConnection()) return;
  mSocket->disconnect(this);
  mSocket->disconnect(mInactivityTimer);
  mOwner->IdleConnections().Give({mAddress, mPort, mSentCredentials}, mSocket);
  mSocket = nullptr;
}

void VSWebDAVSocket::WaitUntilSent() {
  const QPointer<VSWebDAVSocket> alive(this);
  const QPointer<QTcpSocket> socket(mSocket);
  const auto sent = [&] {
    return !alive || !socket || mReleased || mFinished || socket->state() == QAbstractSocket::UnconnectedState ||
           (mRequestWritten && socket->bytesToWrite() == 0);
  };
  if (sent()) return;
  QEventLoop loop;
  const auto check = [&] {
    if (sent()) loop.quit();
  };
  // A request the system takes whole is out as soon as it is written on connection (that slot
  // runs first); a larger one is out once its last buffered bytes are written.
  connect(mSocket, &QTcpSocket::connected, &loop, check);
  connect(mSocket, &QTcpSocket::bytesWritten, &loop, check);
  connect(mSocket, &QTcpSocket::stateChanged, &loop, check);
  connect(mSocket, &QObject::destroyed, &loop, &QEventLoop::quit);
  connect(this, &VSWebDAVSocket::Released, &loop, &QEventLoop::quit);
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  // The inactivity time-out ends a request that cannot be sent, and with it this wait. The
  // socket may be freed within it (its owner goes); nothing of it is touched after the wait.
  ModalAnswer::About(this, [&loop] { loop.exec(); });
}

void VSWebDAVSocket::WriteRequestPacket() {
  if (mFinished || !mSocket) return;
  // The head and the body go out as separate writes: without this the body would wait for the
  // server's delayed acknowledgement of the head.
  mSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  mRequest.headers.removeIf(
      [](const auto& header) { return header.first.compare("Authorization", Qt::CaseInsensitive) == 0; });
  const QString credentials = mOwner ? mOwner->httpAuthCache : QString();
  mSentCredentials = credentials;
  if (!credentials.isEmpty()) SetRequestHeader("Authorization", "Basic " + credentials.toUtf8());
  QByteArray head = mRequest.method + ' ' + mLocalPath.toUtf8() + " HTTP/1.1\r\n";
  bool safe = IsSafeHeaderText(head.chopped(2));
  for (const auto& [name, value] : mRequest.headers) {
    safe = safe && IsSafeHeaderText(name) && IsSafeHeaderText(value);
    head += name + ": " + value + "\r\n";
  }
  if (!safe) {
    Fail(ListenerErrors::kInvalid);
    return;
  }
  head += "\r\n";
  mInactivityTimer->start();
  if (mSocket->write(head) < 0) {
    OnSocketError();
    return;
  }
  NoteProgress(head.size());
  WriteMoreBody();
}

// The body goes out a bounded piece at a time as the connection takes it: the system takes
// each piece straight from the caller's data (or from one reused buffer a file is read into), and
// a large body is never copied whole into a send buffer of its own.
void VSWebDAVSocket::WriteMoreBody() {
  if (mFinished || mRequestWritten || !mSocket) return;
  while (mPutSent < mBodySize && mSocket->bytesToWrite() < kWriteAheadBytes) {
    const char* piece = nullptr;
    qint64 length = 0;
    if (mPutFile) {
      if (mFilePiece.size() != kFilePieceBytes) mFilePiece.resize(kFilePieceBytes);
      length = mPutFile->read(mFilePiece.data(), qMin<qint64>(kFilePieceBytes, mBodySize - mPutSent));
      if (length <= 0) {
        // Unreadable, or shorter than it was when the request began.
        Fail(ListenerErrors::kUnreadable);
        return;
      }
      piece = mFilePiece.constData();
    } else {
      piece = mPutData.constData() + mPutSent;
      length = qMin<qint64>(kWriteAheadBytes, mBodySize - mPutSent);
    }
    const qint64 written = mSocket->write(piece, length);
    if (written < 0) {
      // A write the system refuses straight away ends the request like any other socket error.
      OnSocketError();
      return;
    }
    // An unbuffered socket keeps what the system did not take, so a piece is always taken whole.
    if (written == 0) return;
    mPutSent += written;
    NoteProgress(written);
    mInactivityTimer->start();
  }
  if (mPutSent < mBodySize) return;
  // A request that may go again keeps its (small) body until it ends.
  if (!mRepeatable) mPutData.clear();
  mPutFile.reset();
  mFilePiece = QByteArray();
  mRequestWritten = true;
}

void VSWebDAVSocket::NoteProgress(qint64 bytes) {
  if (bytes <= 0 || mFinished) return;
  if (!mRateClock.isValid()) {
    mRateClock.start();
    mRateBytes = 0;
    mRateTimer->start(mInactivityTimer->interval());
  }
  mRateBytes += bytes;
}

// The time the bytes moved so far may have taken at the minimum rate, after the grace: a request
// behind that is given up; one ahead of it is looked at again when it could fall behind.
void VSWebDAVSocket::OnRateCheck() {
  if (mFinished) return;
  const qint64 allowedMs = mInactivityTimer->interval() + mRateBytes * 1000 / mMinimumRate;
  const qint64 elapsedMs = mRateClock.elapsed();
  if (elapsedMs < allowedMs) {
    mRateTimer->start(int(qMin<qint64>(allowedMs - elapsedMs, std::numeric_limits<int>::max())));
    return;
  }
  OnInactivity();
}

// ---------------------------------------------------------------------------------------------
// The reply

void VSWebDAVSocket::OnReadyRead() {
  if (mFinished) return;
  mInactivityTimer->start();
  // The status line and headers are read in bounded segments through one reused buffer, so an
  // error status is judged on the first segment that holds it; body bytes are then read
  // straight into the body, never staged or copied again.
  const QPointer<VSWebDAVSocket> alive(this);
  // A reply that keeps arriving is read a slice at a time: what is left makes the socket ready
  // again once the event loop has turned. Every notice is read from at least once, however late
  // this runs on a busy machine: an unbuffered socket that was not read gives no notice again.
  const QDeadlineTimer slice(kReadSliceMs);
  for (;;) {
    if (ListingBacklogged()) {
      // Read on once the listing's reader has caught up (ReadListingSlice). Meanwhile nothing is
      // read because this side is behind, not the device: neither its silence nor its rate is
      // timed until reading goes on.
      mListingPaused = true;
      mInactivityTimer->stop();
      mRateTimer->stop();
      mRateClock.invalidate();
      return;
    }
    qint64 count = 0;
    if (mParser.ReceivingBody()) {
      count = mParser.ReceiveBody([this](char* destination, qint64 room) { return mSocket->read(destination, room); });
    } else {
      if (mReadBuffer.size() != kReadSegmentBytes) mReadBuffer.resize(kReadSegmentBytes);
      count = mSocket->read(mReadBuffer.data(), mReadBuffer.size());
      if (count > 0) mParser.Consume(QByteArrayView(mReadBuffer.constData(), count));
    }
    if (count < 0) {
      // The connection has ended; an unbuffered socket reports that through the read.
      OnSocketError();
      return;
    }
    if (count == 0) break;
    if (!mReplyStarted) {
      // The reply's bytes are timed from its first one, whatever the request took.
      mReplyStarted = true;
      mRateClock.invalidate();
      mRateTimer->stop();
    }
    NoteProgress(count);
    Judge();
    if (!alive || mFinished || slice.hasExpired()) return;
  }
}

void VSWebDAVSocket::OnDisconnected() {
  if (mFinished) return;
  // What is left is read to its end now (a read stops after its slice).
  const QPointer<VSWebDAVSocket> alive(this);
  const QTcpSocket* ended = mSocket;
  for (qint64 left = mSocket->bytesAvailable(); left > 0;) {
    OnReadyRead();
    // Finished, or gone again on a fresh connection.
    if (!alive || mFinished || mSocket != ended) return;
    const qint64 now = mSocket->bytesAvailable();
    if (now >= left) break;
    left = now;
  }
  if (RetriedOnFreshConnection()) return;
  // A body framed by the end of the connection is complete now; anything else was cut short.
  mParser.FinishAtClose();
  Judge();
}

void VSWebDAVSocket::OnSocketError() {
  if (mFinished) return;
  if (mSocket->error() == QAbstractSocket::RemoteHostClosedError) {
    OnDisconnected();
    return;
  }
  if (RetriedOnFreshConnection()) return;
  Fail(SocketErrors::ErrorNumber(mSocket->error()));
}

void VSWebDAVSocket::OnInactivity() {
  if (mFinished) return;
  if (mSocket) {
    mSocket->disconnect(this);
    mSocket->abort();
  }
  Fail(ListenerErrors::kNoAnswer);
}

// Looks at what the parser made of the reply so far: an error status ends the request at once
// (its body is not awaited), a complete 2xx reply goes to its handler.
void VSWebDAVSocket::Judge() {
  if (mFinished) return;
  if (mParser.outcome() == HTTPResponseParser::Outcome::Failed) {
    Fail(mParser.error());
    return;
  }
  const int status = mParser.status();
  // No status yet, or an interim 1xx reply, which the parser skips; 101 is final.
  if (status < 200 && status != 101) return;
  // A listener is handed only the statuses HTTP defines for a final reply.
  if (!ListenerErrors::IsHTTPStatus(status)) {
    Fail(ListenerErrors::kProtocol);
    return;
  }
  const bool success = status >= 200 && status <= 207;
  if (!mStatusJudged) {
    mStatusJudged = true;
    if (success) {
      if (mOwner) {
        mOwner->authFailCount = 0;
        mOwner->httpUnlocked = true;
      }
    } else {
      if (status == ListenerErrors::kForbidden) {
        DebugExtensions::Log(QStringLiteral("Could not store the file \"") + PathText() +
                             QStringLiteral("\" because permission was denied."));
      }
      const QPointer<VSWebDAVSocket> alive(this);
      VSWebDAVOwner* owner = mOwner;
      mFinished = true;
      HandleHTTPError(status);
      // The listener sees the count from before this refusal.
      if (status == ListenerErrors::kUnauthorized && owner) {
        owner->authFailCount += 1;
        owner->httpUnlocked = false;
      }
      if (alive) Release();
      return;
    }
  }
  if (mParser.outcome() == HTTPResponseParser::Outcome::Complete)
    Dispatch(mParser.body());
  else if (success && mRequest.method == "PROPFIND")
    ReadArrivingListing();
}

void VSWebDAVSocket::ReadArrivingListing() {
  if (!mListing) {
    mListing = std::make_unique<WebDAVListing::Reader>(QStringLiteral("/sdcard/") + mPrefix,
                                                       mRequest.path.value_or(QString()));
  }
  if (mParser.body().size() < kListingPieceBytes) return;
  mListing->Append(mParser.TakeBody(), false);
  if (mListing->status() == WebDAVListing::Reader::Status::Failed) {
    FailListing();
    return;
  }
  // Read from the event loop, not between the reads of the socket: one turn reads one slice.
  if (mListingSliceDue) return;
  mListingSliceDue = true;
  QTimer::singleShot(0, this, &VSWebDAVSocket::ReadListingSlice);
}

void VSWebDAVSocket::ReadListingSlice() {
  mListingSliceDue = false;
  // Once the reply is complete, ContinueListing reads the rest.
  if (mFinished || !mListing) return;
  QDeadlineTimer slice(kListingSliceMs);
  while (mListing->status() == WebDAVListing::Reader::Status::More && !slice.hasExpired())
    mListing->Read(kListingResponsesPerCheck);
  // A listing past its bounds ends now: the rest of its reply is not awaited.
  if (mListing->status() == WebDAVListing::Reader::Status::Failed) {
    FailListing();
    return;
  }
  if (mListingPaused && !ListingBacklogged()) {
    mListingPaused = false;
    const QPointer<VSWebDAVSocket> alive(this);
    // Timed again from here: the read restarts the inactivity time, the bytes it reads the rate.
    OnReadyRead();
    if (!alive || mFinished || !mListing) return;
  }
  if (mListing->status() != WebDAVListing::Reader::Status::More || mListingSliceDue) return;
  mListingSliceDue = true;
  QTimer::singleShot(0, this, &VSWebDAVSocket::ReadListingSlice);
}

bool VSWebDAVSocket::ListingBacklogged() const {
  // Only while the reader has bytes it can read (a token not yet whole waits for more, and its
  // bound refuses it), and while the connection is up: once it has ended, what it left is read
  // to its end.
  return mListing && mListing->status() == WebDAVListing::Reader::Status::More && mSocket &&
         mSocket->state() == QAbstractSocket::ConnectedState &&
         mListing->unreadBytes() + mParser.body().size() > kListingBacklogBytes;
}

void VSWebDAVSocket::FailListing() {
  const qint64 error = mListing->error();
  mListing.reset();
  Fail(error);
}

void VSWebDAVSocket::Dispatch(const QByteArray& body) {
  mFinished = true;
  mInactivityTimer->stop();
  mRateTimer->stop();
  KeepConnection();
  const QByteArray& method = mRequest.method;
  if (method == "PROPFIND") {
    // Read as it arrived: the rest of it, and its end.
    if (!mListing) {
      mListing = std::make_unique<WebDAVListing::Reader>(QStringLiteral("/sdcard/") + mPrefix,
                                                         mRequest.path.value_or(QString()));
    }
    mListing->Append(mParser.TakeBody(), true);
    ContinueListing();
    return;
  }
  ReleaseAtExit release(this);
  if (method == "GET") {
    HandleGetData(body);
  } else if (method == "PUT") {
    HandlePutData();
  } else if (method == "DELETE") {
    HandleDeletePath();
  } else if (method == "MKCOL") {
    HandleCreateDirectory();
  } else if (method == "MOVE") {
    HandleMove();
  } else if (method == "COPY") {
    HandleCopy();
  }
}

QString VSWebDAVSocket::PathText() const {
  if (mRequest.path) return *mRequest.path;
  if (mRequest.srcPath && mRequest.dstPath) return *mRequest.srcPath + u',' + *mRequest.dstPath;
  return QString();
}

void VSWebDAVSocket::HandleHTTPError(qint64 code) {
  if (listener) listener->FILE_ReceiveError(code, PathText(), mUserData);
}

void VSWebDAVSocket::Fail(qint64 code) {
  if (mReleased) return;
  mFinished = true;
  mInactivityTimer->stop();
  mRateTimer->stop();
  ReleaseAtExit release(this);
  HandleHTTPError(code);
}

void VSWebDAVSocket::FailLater(qint64 code) {
  mFinished = true;
  // Reported from the event loop like every other outcome, never inside the request call.
  QTimer::singleShot(0, this, [this, code] {
    if (mReleased) return;
    ReleaseAtExit release(this);
    HandleHTTPError(code);
  });
}

void VSWebDAVSocket::Release() {
  if (mReleased) return;
  mReleased = true;
  mFinished = true;
  mInactivityTimer->stop();
  mRateTimer->stop();
  mPutFile.reset();
  mListing.reset();
  mListed.clear();
  if (mSocket) {
    mSocket->disconnect(this);
    mSocket->abort();
  }
  LiveSockets().removeOne(this);
  VSWebDAVListener* endListener = mSendDirectoryTerminate ? listener : nullptr;
  const QVariant userData = mUserData;
  mSendDirectoryTerminate = false;
  listener = nullptr;
  emit Released(this);
  // The end of a listing comes once the slot is free again.
  if (endListener) endListener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, userData);
}

// ---------------------------------------------------------------------------------------------
// Handlers of complete 2xx replies

void VSWebDAVSocket::HandleCopy() {
  if (listener) listener->FILE_ReceiveACK(PathText(), VSWebDAVListener::kAckCopy, mUserData);
}

void VSWebDAVSocket::HandleCreateDirectory() {
  if (listener) listener->FILE_ReceiveACK(PathText(), VSWebDAVListener::kAckCreateDirectory, mUserData);
}

void VSWebDAVSocket::HandleDeletePath() {
  if (listener) listener->FILE_ReceiveACK(PathText(), VSWebDAVListener::kAckDelete, mUserData);
}

void VSWebDAVSocket::HandleMove() {
  if (listener) listener->FILE_ReceiveACK(PathText(), VSWebDAVListener::kAckMove, mUserData);
}

void VSWebDAVSocket::HandlePutData() {
  if (listener) listener->FILE_ReceiveACK(PathText(), VSWebDAVListener::kAckStore, mUserData);
}

void VSWebDAVSocket::HandleGetData(const QByteArray& body) {
  if (!listener) return;
  if (!mObject.isValid()) {
    listener->FILE_ReceiveObjectData(QVariant(body), mUserData);
  } else if (mObject.metaType() == QMetaType::fromType<VSWebDAVRecord*>()) {
    if (auto* record = mObject.value<VSWebDAVRecord*>()) record->SetStringValue(body);
    listener->FILE_ReceiveObjectData(mObject, mUserData);
  } else if (mObject.metaType() == QMetaType::fromType<QString>() ||
             mObject.metaType() == QMetaType::fromType<QByteArray>()) {
    mObject = body;
    listener->FILE_ReceiveObjectData(mObject, mUserData);
  } else {
    DebugExtensions::Assert(QStringLiteral("Unknown object type in HandleGetData"));
    if (listener) listener->FILE_ReceiveObjectData(mObject, mUserData);
  }
}

void VSWebDAVSocket::ContinueListing() {
  if (mReleased || !mListing) return;
  // A listing of thousands of entries is read (as far as it was not read while it arrived) and
  // handed over in slices of a few milliseconds, the event loop turning between them, so the
  // window never stops meanwhile. Entries go to the listener only once the whole reply has been
  // read as a listing.
  QDeadlineTimer slice(kListingSliceMs);
  while (mListing->status() == WebDAVListing::Reader::Status::More && !slice.hasExpired())
    mListing->Read(kListingResponsesPerCheck);
  if (mListing->status() == WebDAVListing::Reader::Status::Failed) {
    FailListing();
    return;
  }
  if (mListing->status() == WebDAVListing::Reader::Status::Done) {
    if (mListedNext == 0 && mListed.isEmpty()) mListed = mListing->TakeEntries();
    const QPointer<VSWebDAVSocket> alive(this);
    while (mListedNext < mListed.size() && !slice.hasExpired()) {
      // A listener may cancel its requests from inside a callback.
      if (!listener) break;
      const WebDAVListing::Entry& entry = mListed.at(mListedNext++);
      listener->FILE_ReceiveDirectoryItem(entry.path, entry.modified, entry.size, entry.isDirectory, mUserData);
      if (!alive || mReleased) return;
    }
    if (!listener || mListedNext >= mListed.size()) {
      if (listener) mSendDirectoryTerminate = true;
      mListing.reset();
      mListed.clear();
      Release();
      return;
    }
  }
  QTimer::singleShot(0, this, &VSWebDAVSocket::ContinueListing);
}
