#pragma once
// Reads one HTTP/1.x response as it arrives: status line, headers and a body framed by
// Content-Length, chunked transfer coding or the end of the connection. Sizes are bounded and
// every received byte is looked at a fixed number of times, so a hostile peer can neither make
// it allocate without limit nor make it slow. Body bytes that arrive after the headers are
// copied once, straight into the body; a receiver can even have them read there directly
// (ReceiveBody), so a large body is never staged in a buffer of its own.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QtGlobal>

class HTTPResponseParser {
 public:
  // Limits on what a device may send.
  static constexpr qsizetype kMaxLineBytes = 8 * 1024;
  static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
  // The body limit unless the owner gives another.
  static constexpr qint64 kMaxBodyBytes = 32 * 1024 * 1024;
  static constexpr int kMaxInterimResponses = 8;
  // A body of a stated length gets exactly that room before its bytes arrive (address space
  // only: memory is used as the bytes fill it), so it is never moved while it grows. A body of
  // unknown length grows by a quarter of its size at a time, at least kBodyGrowthBytes, while it
  // is small; once it needs more than kMaxBodyGrowthBytes it gets the room of the whole limit in
  // the same way, so a large body is moved once, while small, and never copied whole again: its
  // peak is the limit plus one step, however it arrives.
  static constexpr qint64 kBodyGrowthBytes = 256 * 1024;
  static constexpr qint64 kMaxBodyGrowthBytes = 16 * 1024 * 1024;

  enum class Outcome { NeedMore, Complete, Failed };
  // Kept: the body is kept whole until the response is complete. Streamed: its holder takes the
  // body as it arrives (TakeBody), so it is never given room beyond a small step.
  enum class BodyUse { Kept, Streamed };

  // maxBodyBytes: the largest body accepted (bytes taken included); a larger one fails with
  // EMSGSIZE.
  explicit HTTPResponseParser(qint64 maxBodyBytes = kMaxBodyBytes, BodyUse use = BodyUse::Kept)
      : mMaxBodyBytes(maxBodyBytes), mUse(use) {}

  // Takes the next received bytes; returns how many body bytes (de-chunked) they added at the
  // end of body().
  qsizetype Consume(QByteArrayView data);
  // Consume, returning a copy of the body bytes added.
  QByteArray Feed(QByteArrayView data);
  // True while the next received bytes are body bytes that may go straight into the body (no
  // line is pending, the body has room within its limit): ReceiveBody takes them then.
  bool ReceivingBody() const;
  // Lets read(char* destination, qint64 room) store up to room received bytes at the end of the
  // body; it returns how many it stored (0 or less for none). The body is framed and bounded as
  // in Consume. Returns what read returned; while not ReceivingBody(), 0 without calling read.
  template <typename Read>
  qint64 ReceiveBody(Read&& read) {
    const qint64 room = OpenBodyRoom();
    const qint64 count = room > 0 ? qint64(read(mBody.data() + mBody.size() - room, room)) : 0;
    CloseBodyRoom(room, count);
    return count;
  }
  // The peer closed the connection: a body framed by the end of the connection is complete;
  // anything else unfinished fails.
  void FinishAtClose();

  Outcome outcome() const { return mOutcome; }
  // The error number of a failure: EPROTO for a malformed response, EMSGSIZE for one beyond the
  // limits, ECONNRESET for one cut short.
  int error() const { return mError; }
  // The final status (informational 1xx responses are skipped); 0 before the status line. A
  // status below 100 is malformed (EPROTO).
  int status() const { return mStatus; }
  const QList<QPair<QByteArray, QByteArray>>& headers() const { return mHeaders; }
  // The value of the first header of that name (names compare without regard to case).
  QByteArray header(QByteArrayView name) const;
  const QByteArray& body() const { return mBody; }
  // The body bytes that arrived since the last call; they leave body() but still count toward
  // the limit.
  QByteArray TakeBody();
  // True once the final response's headers are in (interim responses do not count).
  bool HeadersRead() const { return mStatus != 0 && mState != State::StatusLine && mState != State::Headers; }
  // True when the connection may carry another request after this response: it is complete,
  // framed by its length or chunks (not by the close), an HTTP/1.1 response without
  // "Connection: close", and the peer sent nothing after it.
  bool KeepsConnection() const;
  qint64 maxBodyBytes() const { return mMaxBodyBytes; }

 private:
  enum class State { StatusLine, Headers, FixedBody, ChunkSize, ChunkData, ChunkDataEnd, Trailers, UntilClose, Done };

  // The next line without its CR LF (or bare LF); false when it has not fully arrived.
  bool TakeLine(QByteArray& line);
  bool HeadersComplete();
  bool InBody() const;
  // Moves the body bytes at the start of bytes (as many as the framing allows) into the body;
  // how many it took.
  qint64 MoveIntoBody(QByteArrayView bytes);
  // The body's bytes so far, those taken included.
  qint64 BodyTotal() const { return mBodyTaken + mBody.size(); }
  // Grows the body by the room the next direct read may fill; how much (0 when not receiving).
  qint64 OpenBodyRoom();
  // Gives back the room a direct read left unfilled and accounts for the bytes it stored.
  void CloseBodyRoom(qint64 room, qint64 count);
  // Makes the body's storage hold at least `needed` bytes more, in the steps described above.
  void ReserveBody(qint64 needed);
  // Adds count bytes just placed at the end of the body to the framing's count.
  void CountBody(qint64 count);
  // One step on the buffered bytes; false when they do not suffice for one.
  bool Step();
  void Fail(int error);

  QByteArray mBuffer;
  qsizetype mPos = 0;   // first unread byte of mBuffer
  qsizetype mScan = 0;  // where the search for the next line end resumes
  qsizetype mHeaderBytes = 0;
  int mInterimResponses = 0;
  State mState = State::StatusLine;
  Outcome mOutcome = Outcome::NeedMore;
  int mError = 0;
  int mStatus = 0;
  char mMinorVersion = 0;     // of the final response's "HTTP/1.x"
  qint64 mBytesAfterEnd = 0;  // received after the response had ended
  QList<QPair<QByteArray, QByteArray>> mHeaders;
  qint64 mRemaining = 0;  // bytes left of the fixed body or of the current chunk
  QByteArray mBody;
  qint64 mBodyTaken = 0;
  qint64 mMaxBodyBytes;
  BodyUse mUse;
};
