#pragma once
// Reads one HTTP/1.x response as it arrives: status line, headers and a body framed by
// Content-Length, chunked transfer coding or the end of the connection. Sizes are bounded and
// every received byte is looked at a fixed number of times, so a hostile peer can neither make
// it allocate without limit nor make it slow. Body bytes that arrive after the headers are
// copied once, straight into the body.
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
  // Room made for a body before its bytes arrive, whatever length the headers state.
  static constexpr qint64 kMaxUpFrontBytes = 128 * 1024 * 1024;

  enum class Outcome { NeedMore, Complete, Failed };

  // maxBodyBytes: the largest body accepted; a larger one fails with EMSGSIZE.
  explicit HTTPResponseParser(qint64 maxBodyBytes = kMaxBodyBytes) : mMaxBodyBytes(maxBodyBytes) {}

  // Takes the next received bytes; returns how many body bytes (de-chunked) they added at the
  // end of body().
  qsizetype Consume(QByteArrayView data);
  // Consume, returning a copy of the body bytes added.
  QByteArray Feed(QByteArrayView data);
  // The peer closed the connection: a body framed by the end of the connection is complete;
  // anything else unfinished fails.
  void FinishAtClose();

  Outcome outcome() const { return mOutcome; }
  // The error number of a failure: EPROTO for a malformed response, EMSGSIZE for one beyond the
  // limits, ECONNRESET for one cut short.
  int error() const { return mError; }
  // The final status (informational 1xx responses are skipped); 0 before the status line.
  int status() const { return mStatus; }
  const QList<QPair<QByteArray, QByteArray>>& headers() const { return mHeaders; }
  // The value of the first header of that name (names compare without regard to case).
  QByteArray header(QByteArrayView name) const;
  const QByteArray& body() const { return mBody; }
  qint64 maxBodyBytes() const { return mMaxBodyBytes; }

 private:
  enum class State { StatusLine, Headers, FixedBody, ChunkSize, ChunkData, ChunkDataEnd, Trailers, UntilClose, Done };

  // The next line without its CR LF (or bare LF); false when it has not fully arrived.
  bool TakeLine(QByteArray& line);
  bool HeadersComplete();
  bool InBody() const;
  // Moves the body bytes at the start of bytes (as many as the framing allows) into the body;
  // how many it took.
  qint64 TakeBody(QByteArrayView bytes);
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
  QList<QPair<QByteArray, QByteArray>> mHeaders;
  qint64 mRemaining = 0;  // bytes left of the fixed body or of the current chunk
  QByteArray mBody;
  qint64 mMaxBodyBytes;
};
