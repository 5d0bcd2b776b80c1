#include "transport/HTTPResponseParser.h"

#include <algorithm>
#include <cerrno>

#include "StringHelpers.h"

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace {
// A large body lands in fresh memory, which the system maps a small page at a time on first
// touch; for a body of many megabytes those faults cost more than receiving the bytes. Where
// the system offers large pages, ask for them on the body's storage (whole large pages inside
// it only, so no neighbouring allocation is touched).
void AdviseLargePages(const QByteArray& storage) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
  constexpr quintptr kLargePage = 2 * 1024 * 1024;
  constexpr qsizetype kWorthIt = 4 * kLargePage;
  if (storage.capacity() < kWorthIt) return;
  const quintptr start = quintptr(storage.constData());
  const quintptr begin = (start + kLargePage - 1) & ~(kLargePage - 1);
  const quintptr end = (start + quintptr(storage.capacity())) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  Q_UNUSED(storage);
#endif
}
}  // namespace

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

bool HTTPResponseParser::InBody() const {
  return mState == State::FixedBody || mState == State::ChunkData || mState == State::UntilClose;
}

qint64 HTTPResponseParser::MoveIntoBody(QByteArrayView bytes) {
  const qint64 take = mState == State::UntilClose ? bytes.size() : qMin<qint64>(mRemaining, bytes.size());
  if (take == 0) return 0;
  if (BodyTotal() + take > mMaxBodyBytes) {
    Fail(EMSGSIZE);
    return 0;
  }
  ReserveBody(take);
  mBody.append(bytes.first(take));
  CountBody(take);
  return take;
}

void HTTPResponseParser::ReserveBody(qint64 needed) {
  const qint64 free = mBody.capacity() - mBody.size();
  if (free >= needed) return;
  const qint64 step = mUse == BodyUse::Streamed ? kBodyGrowthBytes : qMax(kBodyGrowthBytes, qint64(mBody.size()) / 4);
  const qint64 room = mMaxBodyBytes - mBodyTaken;
  // Past the last small step a kept body takes the limit's room at once: every later growth
  // would copy the whole body (and need it twice) while the event loop waits.
  const qint64 wanted = mUse == BodyUse::Kept && mBody.size() + step > kMaxBodyGrowthBytes ? room : mBody.size() + step;
  const qint64 capacity = qMax(mBody.size() + needed, qMin(wanted, room));
  mBody.reserve(capacity);
  AdviseLargePages(mBody);
}

void HTTPResponseParser::CountBody(qint64 count) {
  if (mState == State::UntilClose) return;
  mRemaining -= count;
  if (mRemaining == 0) mState = mState == State::FixedBody ? State::Done : State::ChunkDataEnd;
}

bool HTTPResponseParser::ReceivingBody() const {
  // At the limit, a body framed by the close takes the buffered way, which fails on its next byte.
  return mOutcome == Outcome::NeedMore && InBody() && mPos == mBuffer.size() &&
         (mState != State::UntilClose || BodyTotal() < mMaxBodyBytes);
}

qint64 HTTPResponseParser::OpenBodyRoom() {
  if (!ReceivingBody()) return 0;
  // The limit was checked against a stated length or chunk size when it was read.
  const qint64 wanted = mState == State::UntilClose ? mMaxBodyBytes - BodyTotal() : mRemaining;
  // Fill what was reserved first; past it, grow a step.
  ReserveBody(qMin(wanted, kBodyGrowthBytes));
  const qint64 room = qMin(wanted, qint64(mBody.capacity() - mBody.size()));
  mBody.resize(mBody.size() + room);
  return room;
}

void HTTPResponseParser::CloseBodyRoom(qint64 room, qint64 count) {
  const qint64 stored = qBound<qint64>(0, count, room);
  mBody.resize(mBody.size() - (room - stored));
  if (stored > 0) CountBody(stored);
  if (mState == State::Done) mOutcome = Outcome::Complete;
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
  if (mRemaining > mMaxBodyBytes) {
    Fail(EMSGSIZE);
    return false;
  }
  if (mUse == BodyUse::Kept) {
    mBody.reserve(mRemaining);
    AdviseLargePages(mBody);
  }
  mState = mRemaining == 0 ? State::Done : State::FixedBody;
  return true;
}

bool HTTPResponseParser::Step() {
  QByteArray line;
  switch (mState) {
    case State::StatusLine: {
      if (!TakeLine(line)) return false;
      // "HTTP/1.1 200 OK": the version, a space and three digits.
      if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(8) != ' ') {
        Fail(EPROTO);
        return false;
      }
      const QByteArray code = line.mid(9, 3);
      if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) || code.at(0) == '0' ||
          (line.size() > 12 && line.at(12) != ' ')) {
        Fail(EPROTO);
        return false;
      }
      mStatus = code.toInt();
      mMinorVersion = line.at(7);
      mState = State::Headers;
      return true;
    }
    case State::Headers:
    case State::Trailers: {
      if (!TakeLine(line)) return false;
      mHeaderBytes += line.size() + 2;
      if (mHeaderBytes > kMaxHeaderBytes) {
        Fail(EMSGSIZE);
        return false;
      }
      if (line.isEmpty()) {
        if (mState == State::Trailers) {
          mState = State::Done;
        } else if (!HeadersComplete() && mOutcome == Outcome::NeedMore) {
          Fail(EPROTO);
        }
        return mOutcome == Outcome::NeedMore;
      }
      if (mState == State::Trailers) return true;
      const qsizetype colon = line.indexOf(':');
      if (colon <= 0) {
        Fail(EPROTO);
        return false;
      }
      mHeaders.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
      return true;
    }
    case State::ChunkSize: {
      if (!TakeLine(line)) return false;
      // The size in hexadecimal, possibly followed by ";" and an extension.
      const qint64 size = StringExtensions::HexValue(QString::fromLatin1(line.left(32)));
      if (size < 0) {
        Fail(EPROTO);
        return false;
      }
      if (size > mMaxBodyBytes - BodyTotal()) {
        Fail(EMSGSIZE);
        return false;
      }
      mRemaining = size;
      mState = size == 0 ? State::Trailers : State::ChunkData;
      return true;
    }
    case State::FixedBody:
    case State::ChunkData:
    case State::UntilClose: {
      const qint64 taken = MoveIntoBody(QByteArrayView(mBuffer).sliced(mPos));
      mPos += taken;
      mScan = mPos;
      return taken > 0;
    }
    case State::ChunkDataEnd: {
      if (!TakeLine(line)) return false;
      if (!line.isEmpty()) {
        Fail(EPROTO);
        return false;
      }
      mState = State::ChunkSize;
      return true;
    }
    case State::Done:
      return false;
  }
  return false;
}

qsizetype HTTPResponseParser::Consume(QByteArrayView data) {
  const qsizetype before = mBody.size();
  QByteArrayView input = data;  // not yet moved into mBuffer
  while (mOutcome == Outcome::NeedMore && mState != State::Done) {
    if (InBody() && mPos == mBuffer.size()) {
      // Nothing buffered: body bytes go straight from the input into the body.
      mBuffer.clear();
      mPos = mScan = 0;
      const qint64 taken = MoveIntoBody(input);
      if (taken == 0) break;
      input = input.sliced(taken);
      continue;
    }
    if (Step()) continue;
    if (input.isEmpty()) break;
    // Lines are read from the buffer; feed it a bounded piece at a time, so that the body
    // behind the headers soon goes the direct way.
    const qsizetype piece = qMin<qsizetype>(input.size(), kMaxLineBytes + 2);
    mBuffer.append(input.first(piece));
    input = input.sliced(piece);
  }
  // Bytes past the end of the response belong to nothing we asked for.
  if (mState == State::Done) {
    mBytesAfterEnd += input.size() + (mBuffer.size() - mPos);
    mPos = mBuffer.size();
  }
  // Drop what has been read so the buffer holds only the unread tail.
  if (mPos > 0 && (mPos >= mBuffer.size() || mPos > 64 * 1024)) {
    mBuffer.remove(0, mPos);
    mScan -= mPos;
    mPos = 0;
  }
  if (mState == State::Done && mOutcome == Outcome::NeedMore) mOutcome = Outcome::Complete;
  return mBody.size() - before;
}

QByteArray HTTPResponseParser::Feed(QByteArrayView data) {
  const qsizetype added = Consume(data);
  return mBody.last(added);
}

QByteArray HTTPResponseParser::TakeBody() {
  mBodyTaken += mBody.size();
  return std::exchange(mBody, QByteArray());
}

bool HTTPResponseParser::KeepsConnection() const {
  // Done is reached only by a stated length, chunks or a reply without body; a body framed by
  // the close stays in UntilClose.
  if (mOutcome != Outcome::Complete || mState != State::Done || mMinorVersion != '1' || mBytesAfterEnd > 0)
    return false;
  for (const auto& [key, value] : mHeaders) {
    if (key.compare("Connection", Qt::CaseInsensitive) != 0) continue;
    for (const QByteArray& token : value.split(',')) {
      if (token.trimmed().compare("close", Qt::CaseInsensitive) == 0) return false;
    }
  }
  return true;
}

void HTTPResponseParser::FinishAtClose() {
  if (mOutcome != Outcome::NeedMore) return;
  if (mState == State::UntilClose || mState == State::Done) {
    mOutcome = Outcome::Complete;
  } else {
    Fail(ECONNRESET);
  }
}
