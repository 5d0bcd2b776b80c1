#include "bundle/ProcessingLogScanner.h"

namespace {
constexpr QByteArrayView kDone = "[done]";
constexpr QByteArrayView kError = "[error]";
constexpr qsizetype kKeep = kError.size() - 1;

// True when `marker` occurs in `text` ending after position `oldBytes` (a match wholly inside the
// kept tail was reported with the piece before).
bool EndsInNewBytes(QByteArrayView text, QByteArrayView marker, qsizetype oldBytes) {
  const qsizetype from = qMax<qsizetype>(0, oldBytes - marker.size() + 1);
  return text.indexOf(marker, from) >= 0;
}
}  // namespace

ProcessingLogScanner::Piece ProcessingLogScanner::Feed(QByteArrayView piece) {
  Piece result;
  result.empty = piece.isEmpty();
  if (result.empty) return result;
  const qsizetype oldBytes = mTail.size();
  const QByteArray text = mTail + piece.toByteArray().toLower();
  result.done = EndsInNewBytes(text, kDone, oldBytes);
  result.error = EndsInNewBytes(text, kError, oldBytes);
  mTail = text.right(kKeep);
  mSawDone = mSawDone || result.done;
  mSawError = mSawError || result.error;
  return result;
}
