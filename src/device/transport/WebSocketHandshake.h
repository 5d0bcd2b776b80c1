#pragma once
// The opening handshake of the WebSocket client: the request it writes, the reading of the
// server's answer as it arrives, and the judgement of that answer.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "transport/HTTPResponseParser.h"

namespace WebSockets {
class URLComponents;

// The value the server must answer for a key: Base64 of the SHA-1 of the key and the protocol's
// fixed GUID.
QByteArray AcceptValue(const QByteArray& key);

// A fresh key: 16 bytes from the system's secure random source in Base64 (24 characters).
QByteArray NewHandshakeKey();

// The request lines, each ended by CR LF, then an empty line. The Host line names the host
// without a port; Origin is sent when it is not blank; the protocols are joined by ", ".
// Raises WebSocketException when a value would break a line.
QByteArray HandshakeRequest(const URLComponents& url, const QByteArray& key, const QString& origin,
                            const QStringList& protocols);

// Collects the server's answer up to the blank line that ends its header block, however the
// answer is cut into reads. The bytes after the block are the first frames.
class HandshakeReply {
 public:
  // A header block larger than this is refused.
  static constexpr qsizetype kMaxBytes = HTTPResponseParser::kMaxHeaderBytes;
  enum class Progress { NeedMore, Complete, Failed };

  Progress Feed(QByteArrayView bytes);
  Progress progress() const { return mProgress; }
  // The status of the answer; 0 when the status line is not understood.
  int status() const { return mParser.status(); }
  // True when every header line was understood (the status line alone may have been).
  bool headersUnderstood() const { return mParser.outcome() == HTTPResponseParser::Outcome::Complete; }
  // The value of the last header of that name (names compare without regard to case); empty when
  // there is none.
  QByteArray header(QByteArrayView name) const;
  bool hasHeader(QByteArrayView name) const;
  // The bytes that followed the header block.
  const QByteArray& rest() const { return mRest; }

 private:
  QByteArray mBuffer;
  qsizetype mScan = 0;  // where the search for the blank line resumes
  Progress mProgress = Progress::NeedMore;
  HTTPResponseParser mParser;
  QByteArray mRest;
};

// The judgement of a complete answer.
struct HandshakeVerdict {
  bool accepted = false;
  // Why it was refused; empty for status 503, which is refused silently.
  QString error;
  // The subprotocol the server named (also when it was refused for it).
  QString protocol;
};
HandshakeVerdict JudgeHandshake(const HandshakeReply& reply, const QByteArray& key, const QStringList& protocols);

}  // namespace WebSockets
