#include "transport/WebSocketHandshake.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "transport/ListenerErrors.h"
#include "transport/URLComponents.h"
#include "transport/WebSocketFrames.h"

namespace WebSockets {

QByteArray AcceptValue(const QByteArray& key) {
  return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
}

QByteArray NewHandshakeKey() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toBase64();
}

QByteArray HandshakeRequest(const URLComponents& url, const QByteArray& key, const QString& origin,
                            const QStringList& protocols) {
  QString target = url.Resource;
  const QString parameters = url.ParametersToString();
  if (!url.Parameters().empty()) target += QLatin1Char('?') + parameters;

  QList<QByteArray> lines{"GET /" + target.toUtf8() + " HTTP/1.1",
                          "Connection: Upgrade",
                          "Host: " + url.Host.toUtf8(),
                          "Sec-WebSocket-Key: " + key,
                          "Upgrade: websocket",
                          "Sec-WebSocket-Version: 13"};
  if (!origin.trimmed().isEmpty()) lines << "Origin: " + origin.toUtf8();
  if (!protocols.isEmpty()) lines << "Sec-WebSocket-Protocol: " + protocols.join(QStringLiteral(", ")).toUtf8();

  QByteArray request;
  for (const QByteArray& line : lines) {
    // A value that brought a line break along would smuggle in header lines of its own.
    if (line.contains('\r') || line.contains('\n')) {
      throw WebSocketException(QStringLiteral("The WebSocket request would hold a line break"));
    }
    request += line + "\r\n";
  }
  return request + "\r\n";
}

HandshakeReply::Progress HandshakeReply::Feed(QByteArrayView bytes) {
  if (mProgress != Progress::NeedMore) return mProgress;
  mBuffer.append(bytes);
  // The block ends at the first empty line; bare line feeds are accepted as line ends. The search
  // resumes where it stopped, so every byte is looked at once however the answer is cut.
  qsizetype end = -1;
  while (end < 0) {
    const qsizetype lf = mBuffer.indexOf('\n', mScan);
    if (lf < 0) {
      mScan = mBuffer.size();
      break;
    }
    // The bytes after the line feed decide; wait for them.
    mScan = lf;
    if (lf + 1 >= mBuffer.size()) break;
    if (mBuffer.at(lf + 1) == '\n') {
      end = lf + 2;
    } else if (mBuffer.at(lf + 1) == '\r') {
      if (lf + 2 >= mBuffer.size()) break;
      if (mBuffer.at(lf + 2) == '\n') end = lf + 3;
    }
    mScan = lf + 1;
  }
  if (end < 0) {
    if (mBuffer.size() > kMaxBytes) mProgress = Progress::Failed;
    return mProgress;
  }
  if (end > kMaxBytes) {
    mProgress = Progress::Failed;
    return mProgress;
  }
  mParser.Feed(QByteArrayView(mBuffer).first(end));
  mParser.FinishAtClose();
  mRest = mBuffer.mid(end);
  mBuffer.clear();
  mProgress = Progress::Complete;
  return mProgress;
}

QByteArray HandshakeReply::header(QByteArrayView name) const {
  QByteArray value;
  for (const auto& [key, headerValue] : mParser.headers()) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) value = headerValue;
  }
  return value;
}

bool HandshakeReply::hasHeader(QByteArrayView name) const {
  for (const auto& header : mParser.headers()) {
    if (header.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

HandshakeVerdict JudgeHandshake(const HandshakeReply& reply, const QByteArray& key, const QStringList& protocols) {
  HandshakeVerdict verdict;
  const int status = reply.status();
  if (reply.progress() != HandshakeReply::Progress::Complete || status == 0) {
    verdict.error = QStringLiteral("WebSocket handshake response not understood");
    return verdict;
  }
  // A busy server; the caller tries again later without an error to show.
  if (status == ListenerErrors::kServiceUnavailable) return verdict;
  if (status != 101) {
    verdict.error = QStringLiteral("WebSocket response code %1 not handled").arg(status);
    return verdict;
  }
  if (!reply.headersUnderstood()) {
    verdict.error = QStringLiteral("WebSocket handshake response not understood");
    return verdict;
  }
  if (reply.header("Upgrade").compare("WebSocket", Qt::CaseInsensitive) != 0 ||
      reply.header("Connection").compare("Upgrade", Qt::CaseInsensitive) != 0) {
    verdict.error = QStringLiteral("WebSocket missing upgrade/connection headers");
    return verdict;
  }
  const QByteArray accept = reply.header("Sec-WebSocket-Accept").trimmed();
  if (accept.isEmpty()) {
    verdict.error = QStringLiteral("WebSocket missing Sec-WebSocket-Accept");
    return verdict;
  }
  if (accept.compare(AcceptValue(key), Qt::CaseInsensitive) != 0) {
    verdict.error = QStringLiteral("WebSocket Sec-WebSocket-Accept incorrect");
    return verdict;
  }
  if (reply.hasHeader("Sec-WebSocket-Protocol")) {
    verdict.protocol = QString::fromUtf8(reply.header("Sec-WebSocket-Protocol"));
    if (!protocols.contains(verdict.protocol, Qt::CaseInsensitive)) {
      verdict.error = QStringLiteral("WebSocket accepted unrequested protocol ") + verdict.protocol;
      return verdict;
    }
  }
  verdict.accepted = true;
  return verdict;
}

}  // namespace WebSockets
