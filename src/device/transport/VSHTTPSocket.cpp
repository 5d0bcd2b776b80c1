#include "transport/VSHTTPSocket.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <optional>
#include <utility>

#include "DebugExtensions.h"
#include "ShowValueNotations.h"
#include "transport/SocketErrors.h"
#include "transport/TransferPace.h"
#include "URLEncoding.h"
#include "transport/VSHTTPListener.h"

namespace {
struct Target {
  QString host;
  quint16 port = 80;
  QByteArray hostHeader;  // host[:port] as written in the URL
  QByteArray path;        // request target, starting with "/"
};

// Everything the request line cannot carry as it is (blanks, line breaks, other control
// characters, non-ASCII) is escaped, so a value in the query can never end the line.
QByteArray EscapeTarget(const QByteArray& raw) {
  QByteArray out;
  out.reserve(raw.size());
  for (char c : raw) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#') {
      out.append('%').append(QByteArray::number(byte, 16).toUpper().rightJustified(2, '0'));
    } else {
      out.append(c);
    }
  }
  return out;
}

// "http://host[:port][/path][?query]"; nullopt for anything else (other schemes, credentials
// in the URL, a bad port).
std::optional<Target> ParseURL(const QString& url) {
  static const QString kScheme = QStringLiteral("http://");
  if (!url.startsWith(kScheme, Qt::CaseInsensitive)) return std::nullopt;
  const QString rest = url.mid(kScheme.size());
  qsizetype end = 0;
  while (end < rest.size() && rest.at(end) != u'/' && rest.at(end) != u'?' && rest.at(end) != u'#') ++end;
  const QString authority = rest.left(end);
  if (authority.isEmpty() || authority.contains(u'@')) return std::nullopt;
  Target target;
  qsizetype colon = authority.lastIndexOf(u':');
  if (authority.startsWith(u'[')) {
    const qsizetype close = authority.indexOf(u']');
    if (close < 0) return std::nullopt;
    target.host = authority.mid(1, close - 1);
    if (close + 1 < authority.size() && authority.at(close + 1) != u':') return std::nullopt;
    colon = close + 1 < authority.size() ? close + 1 : -1;
  } else {
    target.host = colon < 0 ? authority : authority.left(colon);
  }
  if (target.host.isEmpty()) return std::nullopt;
  for (QChar c : target.host) {
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return std::nullopt;
  }
  if (colon >= 0) {
    const QString digits = authority.mid(colon + 1);
    bool ok = digits.size() <= 5 && !digits.isEmpty();
    for (QChar c : digits) ok = ok && c >= u'0' && c <= u'9';
    const int port = ok ? digits.toInt() : 0;
    if (port < 1 || port > 65535) return std::nullopt;
    target.port = quint16(port);
  }
  target.hostHeader = authority.toLatin1();
  target.path = EscapeTarget(rest.mid(end).toUtf8());
  if (!target.path.startsWith('/')) target.path.prepend('/');
  return target;
}

}  // namespace

class VSHTTPSocket::Announcement {
 public:
  explicit Announcement(VSHTTPSocket* socket) : mSocket(socket) { ++socket->mAnnouncing; }
  // The object may have been deleted meanwhile; then there is nothing to count.
  ~Announcement() {
    if (mSocket) --mSocket->mAnnouncing;
  }
  Announcement(const Announcement&) = delete;
  Announcement& operator=(const Announcement&) = delete;

 private:
  QPointer<VSHTTPSocket> mSocket;
};

VSHTTPSocket::VSHTTPSocket(QObject* owner) : QObject(owner), mTimeoutTimer(new QTimer(this)) {
  mTimeoutTimer->setSingleShot(true);
  mTimeoutTimer->setTimerType(Qt::PreciseTimer);
  mTimeoutTimer->setInterval(kWatchdogMs);
  connect(mTimeoutTimer, &QTimer::timeout, this, &VSHTTPSocket::TimeoutTimerAction);
}

VSHTTPSocket::~VSHTTPSocket() {
  // Nobody is told of a request still running when its object goes away.
  mListener = nullptr;
  DropSocket();
}

void VSHTTPSocket::DropSocket() {
  if (!mSocket) return;
  QTcpSocket* socket = std::exchange(mSocket, nullptr);
  socket->disconnect(this);
  socket->abort();
  if (mAnnouncing == 0) {
    delete socket;
    return;
  }
  socket->setParent(nullptr);
  socket->deleteLater();
}

QString VSHTTPSocket::LoggableURL() const { return mURL.section(u'?', 0, 0); }

void VSHTTPSocket::SendGETRequest(const QString& url, qint64 requestType, VSHTTPListener* listener,
                                  const QVariant& userData) {
  mRequestType = requestType;
  mListener = listener;
  mUserData = userData;
  mURL = url;
  Start("GET", url, "Connection: close\r\n", QByteArray(), kWatchdogMs, kRequestTimeoutMs);
}

QByteArray VSHTTPSocket::FormDataHead(const QString& fieldName, const QString& fileName) {
  return QByteArray("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + fieldName.toUtf8() +
         "\"; filename=\"" + URLEncoding::URLEncodeString(fileName).toLatin1() +
         "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

QByteArray VSHTTPSocket::FormDataTail() { return QByteArray("\r\n--") + kBoundary + "--\r\n\r\n"; }

QByteArray VSHTTPSocket::FormDataBody(const QString& fieldName, const QString& fileName, const QByteArray& fileData) {
  return FormDataHead(fieldName, fileName) + fileData + FormDataTail();
}

QByteArray VSHTTPSocket::UploadHeaders(qint64 bodySize) {
  return QByteArray("Content-Type: multipart/form-data; boundary=") + kBoundary +
         "\r\nContent-Length: " + QByteArray::number(bodySize) +
         "\r\nUser-Agent: Vestro Studio\r\nConnection: keep-alive\r\nAccept-Encoding: identity\r\n";
}

void VSHTTPSocket::UploadFormData(const QString& url, const QString& fieldName, const QString& fileName,
                                  const QByteArray& fileData, VSHTTPListener* listener) {
  mListener = listener;
  mURL = url;
  const QByteArray body = FormDataBody(fieldName, fileName, fileData);
  mReceiveProgress = true;
  Start("POST", url, UploadHeaders(body.size()), body, mUploadTimeoutMs, 0);
}

void VSHTTPSocket::UploadFormFile(const QString& url, const QString& fieldName, const QString& localFilePath,
                                  VSHTTPListener* listener) {
  mListener = listener;
  mURL = url;
  const QFileInfo info(localFilePath);
  auto file = std::make_unique<QFile>(localFilePath);
  if (!info.isFile() || !file->open(QIODevice::ReadOnly)) {
    FailLater(EIO);
    return;
  }
  const QByteArray head = FormDataHead(fieldName, info.fileName());
  mBodyTail = FormDataTail();
  mBodyFileLeft = file->size();
  mBodyFile = std::move(file);
  mReceiveProgress = true;
  Start("POST", url, UploadHeaders(head.size() + mBodyFileLeft + mBodyTail.size()), head, mUploadTimeoutMs, 0);
}

void VSHTTPSocket::Start(const QByteArray& method, const QString& url, const QByteArray& extraHeaders,
                         const QByteArray& body, int inactivityMs, int totalMs) {
  if (mReleased || mSocket || mFinished) return;
  const std::optional<Target> target = ParseURL(url);
  if (!target) {
    FailLater(ListenerErrors::kInvalid);
    return;
  }
  mRequest =
      method + ' ' + target->path + " HTTP/1.1\r\nHost: " + target->hostHeader + "\r\n" + extraHeaders + "\r\n" + body;
  mSocket = new QTcpSocket(this);
  mSocket->setReadBufferSize(kReadPieceBytes);
  connect(mSocket, &QTcpSocket::connected, this, &VSHTTPSocket::OnConnected);
  connect(mSocket, &QTcpSocket::readyRead, this, &VSHTTPSocket::OnReadyRead);
  connect(mSocket, &QTcpSocket::disconnected, this, &VSHTTPSocket::OnDisconnected);
  connect(mSocket, &QTcpSocket::errorOccurred, this, &VSHTTPSocket::OnSocketError);
  connect(mSocket, &QTcpSocket::bytesWritten, mTimeoutTimer, qOverload<>(&QTimer::start));
  connect(mSocket, &QTcpSocket::bytesWritten, this, &VSHTTPSocket::WriteMoreBody);
  mTimeoutTimer->setInterval(inactivityMs);
  mTimeoutTimer->start();
  if (totalMs <= 0) {
    // Without an overall deadline the exchange keeps a pace instead.
    mPace = new TransferPace(inactivityMs, TransferPace::kMinimumBytesPerSecond, this);
    connect(mPace, &TransferPace::Expired, this, &VSHTTPSocket::TimeoutTimerAction);
    connect(mSocket, &QTcpSocket::bytesWritten, mPace, &TransferPace::Moved);
    mPace->Start();
  } else {
    mDeadlineTimer = new QTimer(this);
    mDeadlineTimer->setSingleShot(true);
    connect(mDeadlineTimer, &QTimer::timeout, this, &VSHTTPSocket::TimeoutTimerAction);
    mDeadlineTimer->start(totalMs);
  }
  mSocket->connectToHost(target->host, target->port);
}

void VSHTTPSocket::OnConnected() {
  const Announcement announcement(this);
  mTimeoutTimer->start();
  mSocket->write(mRequest);
  mRequest.clear();
  WriteMoreBody();
}

void VSHTTPSocket::WriteMoreBody() {
  if (!mBodyFile || mFinished || !mSocket) return;
  const Announcement announcement(this);
  while (mSocket->bytesToWrite() < kWriteAheadBytes) {
    if (mBodyFileLeft == 0) {
      mSocket->write(mBodyTail);
      mBodyFile.reset();
      return;
    }
    const QByteArray piece = mBodyFile->read(qMin(kFilePieceBytes, mBodyFileLeft));
    if (piece.isEmpty()) {
      // The file shrank or could not be read: the body would be short of what was announced.
      mFinished = true;
      mBodyFile.reset();
      mSocket->abort();
      Deliver(QByteArray(), mRequestType, mUserData, EIO);
      return;
    }
    mSocket->write(piece);
    mBodyFileLeft -= piece.size();
  }
}

void VSHTTPSocket::OnReadyRead() {
  if (mFinished) return;
  const Announcement announcement(this);
  mTimeoutTimer->start();
  const QByteArray received = mSocket->readAll();
  if (mPace) mPace->Moved(received.size());
  const qsizetype added = mParser.Consume(received);
  // An upload's reply body is the device's progress report, one line per step.
  if (mReceiveProgress && mListener && added > 0 && mParser.status() / 100 == 2) {
    const QPointer<VSHTTPSocket> alive(this);
    // Copied: a listener may release this object, and the parser with it.
    const QString fresh = QString::fromUtf8(QByteArrayView(mParser.body()).last(added));
    for (const QString& line : fresh.split(u'\n')) {
      DecodeProgressString(line);
      if (!alive || mReleased) return;
    }
  }
  if (mParser.outcome() != HTTPResponseParser::Outcome::NeedMore) Finish();
}

void VSHTTPSocket::OnDisconnected() {
  if (mFinished) return;
  const Announcement announcement(this);
  if (mSocket->bytesAvailable() > 0) {
    // What is left may end the reply, and the owner may delete this object when it hears so.
    const QPointer<VSHTTPSocket> alive(this);
    OnReadyRead();
    if (!alive || mFinished || mReleased) return;
  }
  mParser.FinishAtClose();
  Finish();
}

void VSHTTPSocket::OnSocketError() {
  if (mFinished) return;
  const Announcement announcement(this);
  if (mSocket->error() == QAbstractSocket::RemoteHostClosedError) {
    OnDisconnected();
    return;
  }
  mFinished = true;
  Deliver(QByteArray(), mRequestType, mUserData, SocketErrors::ErrorNumber(mSocket->error()));
}

void VSHTTPSocket::TimeoutTimerAction() {
  if (mFinished) return;
  mFinished = true;
  if (mSocket) mSocket->abort();
  Deliver(QByteArray(), mRequestType, mUserData, ListenerErrors::kNoAnswer);
}

void VSHTTPSocket::Finish() {
  mFinished = true;
  if (mParser.outcome() == HTTPResponseParser::Outcome::Failed) {
    Deliver(QByteArray(), mRequestType, mUserData, mParser.error());
    return;
  }
  const int status = mParser.status();
  // A listener is handed only the statuses HTTP defines for a final reply (a 101 is none here).
  if (!ListenerErrors::IsHTTPStatus(status)) {
    Deliver(QByteArray(), mRequestType, mUserData, ListenerErrors::kProtocol);
    return;
  }
  if (status / 100 == 2) {
    Deliver(mParser.body(), mRequestType, mUserData, ListenerErrors::kNone);
    return;
  }
  // Credentials are never supplied here; the status goes to the listener.
  if (status == ListenerErrors::kUnauthorized && !mParser.header("WWW-Authenticate").isEmpty()) {
    DebugExtensions::Log(QStringLiteral("VestroHTTPSocket AuthenticationRequested() not implemented"));
  }
  Deliver(QByteArray(), mRequestType, mUserData, status);
}

void VSHTTPSocket::FailLater(qint64 errorCode) {
  mFinished = true;
  // Reported from the event loop like every other outcome, never from inside the request call.
  QTimer::singleShot(0, this, [this, errorCode] { Deliver(QByteArray(), mRequestType, mUserData, errorCode); });
}

void VSHTTPSocket::Deliver(const QByteArray& text, qint64 requestType, const QVariant& userData, qint64 errorCode) {
  if (mReleased) return;
  mTimeoutTimer->stop();
  if (mPace) mPace->Stop();
  if (mDeadlineTimer) mDeadlineTimer->stop();
  const QPointer<VSHTTPSocket> alive(this);
  if (VSHTTPListener* listener = mListener) listener->HTTP_ReceiveResponse(text, requestType, userData, errorCode);
  if (alive) Release();
}

void VSHTTPSocket::DecodeProgressString(const QString& line) {
  const qsizetype bracket = line.indexOf(u']');
  QVariant progress = qint64(-1);
  // "[number]text": the number between the brackets; brackets holding no number give 0.
  if (line.startsWith(u'[') && bracket >= 2) {
    const double value = StringConversions::LeadingNumber(QStringView(line).mid(1, bracket - 1));
    progress = qint64(qBound(-1e18, value, 1e18));
  }
  const QString text = bracket < 0 ? line : line.mid(bracket + 1);
  mListener->HTTP_ReceiveResponse(text.toUtf8(), VSHTTPListener::kUploadProgress, progress, ListenerErrors::kNone);
}

void VSHTTPSocket::Release() {
  if (mReleased) return;
  mReleased = true;
  mFinished = true;
  mListener = nullptr;
  mTimeoutTimer->stop();
  if (mPace) mPace->Stop();
  if (mDeadlineTimer) mDeadlineTimer->stop();
  DropSocket();
  emit Released(this);
}
