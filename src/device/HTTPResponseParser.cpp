#include "HTTPResponseParser.h"

#include <algorithm>
#include <cerrno>

#include "StringHelpers.h"

QByteArray HTTPResponseParser::header(QByteArrayView name) const {
  for (const auto& [key, value] : mHeaders) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return QByteArray();
}

void HTTPResponseParser::Fail(int error) {
  mOutcome = Outcome::Failed;
  mError = error;
  mBuffer.clear();
  mPos = mScan = 0;
}

bool HTTPResponseParser::TakeLine(QByteArray& line) {
  const qsizetype end = mBuffer.indexOf('\n', mScan);
  if (end < 0) {
    mScan = mBuffer.size();
    if (mBuffer.size() - mPos > kMaxLineBytes) Fail(EMSGSIZE);
    return false;
  }
  if (end - mPos > kMaxLineBytes) {
    Fail(EMSGSIZE);
    return false;
  }
  qsizetype length = end - mPos;
  if (length > 0 && mBuffer.at(end - 1) == '\r') --length;
  line = mBuffer.mid(mPos, length);
  mPos = mScan = end + 1;
  return true;
}

void HTTPResponseParser::AppendBody(QByteArrayView bytes, QByteArray& fresh) {
  if (mBody.size() + bytes.size() > kMaxBodyBytes) {
    Fail(EMSGSIZE);
    return;
  }
  mBody.append(bytes);
  fresh.append(bytes);
}

// Decides how the body is framed once the headers are in; false when the response is unusable.
bool HTTPResponseParser::HeadersComplete() {
  if (mStatus >= 100 && mStatus < 200 && mStatus != 101) {
    // An interim response; the real one follows. A peer that sends nothing else is cut off.
    if (++mInterimResponses > kMaxInterimResponses) return false;
    mHeaders.clear();
    mHeaderBytes = 0;
    mState = State::StatusLine;
    return true;
  }
  if (mStatus == 204 || mStatus == 304) {
    mState = State::Done;
    return true;
  }
  const QByteArray coding = header("Transfer-Encoding").trimmed().toLower();
  if (!coding.isEmpty()) {
    if (!coding.endsWith("chunked")) {
      mState = State::UntilClose;
      return true;
    }
    mState = State::ChunkSize;
    return true;
  }
  bool seenLength = false;
  for (const auto& [key, value] : mHeaders) {
    if (key.compare("Content-Length", Qt::CaseInsensitive) != 0) continue;
    const QByteArray digits = value.trimmed();
    if (digits.isEmpty() || digits.size() > 18) return false;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
    }
    const qint64 length = digits.toLongLong();
    if (seenLength && length != mRemaining) return false;
    seenLength = true;
    mRemaining = length;
  }
  if (!seenLength) {
    mState = State::UntilClose;
    return true;
  }
  if (mRemaining > kMaxBodyBytes) {
    Fail(EMSGSIZE);
    return false;
  }
  mBody.reserve(mRemaining);
  mState = mRemaining == 0 ? State::Done : State::FixedBody;
  return true;
}

QByteArray HTTPResponseParser::Feed(QByteArrayView data) {
  QByteArray fresh;
  if (mOutcome != Outcome::NeedMore) return fresh;
  if (mState == State::UntilClose) {
    AppendBody(data, fresh);
    return fresh;
  }
  mBuffer.append(data);
  QByteArray line;
  while (mOutcome == Outcome::NeedMore) {
    switch (mState) {
      case State::StatusLine: {
        if (!TakeLine(line)) break;
        // "HTTP/1.1 200 OK": the version, a space and three digits.
        if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(8) != ' ') {
          Fail(EPROTO);
          break;
        }
        const QByteArray code = line.mid(9, 3);
        if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            (line.size() > 12 && line.at(12) != ' ')) {
          Fail(EPROTO);
          break;
        }
        mStatus = code.toInt();
        mState = State::Headers;
        continue;
      }
      case State::Headers:
      case State::Trailers: {
        if (!TakeLine(line)) break;
        mHeaderBytes += line.size() + 2;
        if (mHeaderBytes > kMaxHeaderBytes) {
          Fail(EMSGSIZE);
          break;
        }
        if (line.isEmpty()) {
          if (mState == State::Trailers) {
            mState = State::Done;
          } else if (!HeadersComplete() && mOutcome == Outcome::NeedMore) {
            Fail(EPROTO);
          }
          continue;
        }
        if (mState == State::Trailers) continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
          Fail(EPROTO);
          break;
        }
        mHeaders.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        continue;
      }
      case State::ChunkSize: {
        if (!TakeLine(line)) break;
        // The size in hexadecimal, possibly followed by ";" and an extension.
        const qint64 size = StringExtensions::HexValue(QString::fromLatin1(line.left(32)));
        if (size < 0) {
          Fail(EPROTO);
          break;
        }
        if (size > kMaxBodyBytes - mBody.size()) {
          Fail(EMSGSIZE);
          break;
        }
        mRemaining = size;
        mState = size == 0 ? State::Trailers : State::ChunkData;
        continue;
      }
      case State::FixedBody:
      case State::ChunkData: {
        const qint64 available = qMin<qint64>(mRemaining, mBuffer.size() - mPos);
        if (available == 0) break;
        AppendBody(QByteArrayView(mBuffer).sliced(mPos, available), fresh);
        if (mOutcome != Outcome::NeedMore) break;
        mPos += available;
        mScan = mPos;
        mRemaining -= available;
        if (mRemaining == 0) mState = mState == State::FixedBody ? State::Done : State::ChunkDataEnd;
        continue;
      }
      case State::ChunkDataEnd: {
        if (!TakeLine(line)) break;
        if (!line.isEmpty()) {
          Fail(EPROTO);
          break;
        }
        mState = State::ChunkSize;
        continue;
      }
      case State::UntilClose:
        AppendBody(QByteArrayView(mBuffer).sliced(mPos), fresh);
        mBuffer.clear();
        mPos = mScan = 0;
        return fresh;
      case State::Done:
        mOutcome = Outcome::Complete;
        break;
    }
    break;
  }
  // Drop what has been read so the buffer holds only the unread tail.
  if (mPos > 0 && (mPos >= mBuffer.size() || mPos > 64 * 1024)) {
    mBuffer.remove(0, mPos);
    mScan -= mPos;
    mPos = 0;
  }
  if (mState == State::Done && mOutcome == Outcome::NeedMore) mOutcome = Outcome::Complete;
  return fresh;
}

void HTTPResponseParser::FinishAtClose() {
  if (mOutcome != Outcome::NeedMore) return;
  if (mState == State::UntilClose || mState == State::Done) {
    mOutcome = Outcome::Complete;
  } else {
    Fail(ECONNRESET);
  }
}
