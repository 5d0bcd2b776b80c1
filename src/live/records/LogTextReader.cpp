#include "LogTextReader.h"

#include <algorithm>
#include <limits>

#include "CutText.h"

namespace {
// A byte inside a UTF-8 character, not at its start.
bool InsideCharacter(char byte) { return (quint8(byte) & 0xC0) == 0x80; }
}  // namespace

void LogTextReader::Restart() {
  mPending.clear();
  mOpenLineBytes = 0;
  mStartFound = true;
}

void LogTextReader::Add(const QByteArray& bytes, qsizetype from, qsizetype length) {
  if (length <= 0) return;
  Span span;
  span.bytes = bytes;
  span.from = from;
  span.to = from + length;
  span.searchedFrom = span.to;
  mPending.append(std::move(span));
  // The lines kept are counted from the new end; what was searched before is remembered.
  mStartFound = false;
}

bool LogTextReader::FindStart(qsizetype& budget, Piece& piece) {
  // A final line feed ends the last line: it starts none.
  const Span& last = mPending.constLast();
  qsizetype need = mLines + (last.bytes.at(last.to - 1) == '\n' ? 1 : 0);
  for (qsizetype index = mPending.size() - 1; index >= 0; --index) {
    Span& span = mPending[index];
    // From line break to line break, not character by character: a line may be megabytes long.
    while (span.breaks.size() < need && span.searchedFrom > span.from) {
      if (budget <= 0) return false;
      const qsizetype low = std::max(span.from, span.searchedFrom - budget);
      const QByteArrayView window(span.bytes.constData() + low, span.searchedFrom - low);
      const qsizetype at = window.lastIndexOf('\n');
      const qsizetype looked = at < 0 ? window.size() : window.size() - at;
      budget -= looked;
      mLooked += looked;
      span.searchedFrom = at < 0 ? low : low + at;
      if (at >= 0) span.breaks.append(low + at);
    }
    if (span.breaks.size() >= need) {
      // The lines kept begin after this break: those before it, and all shown, go.
      const qsizetype start = span.breaks.at(need - 1) + 1;
      span.breaks.resize(need - 1);
      span.from = start;
      mPending.remove(0, index);
      if (mPending.first().from == mPending.first().to) mPending.removeFirst();
      mOpenLineBytes = 0;
      piece.replaces = true;
      mStartFound = true;
      return true;
    }
    need -= span.breaks.size();
  }
  mStartFound = true;
  return true;
}

void LogTextReader::ReadOn(qsizetype& budget, qsizetype mostCharacters, Piece& piece) {
  while (budget > 0 && !mPending.isEmpty() && piece.text.size() < mostCharacters) {
    Span& span = mPending.first();
    const QByteArrayView rest(span.bytes.constData() + span.from, span.to - span.from);
    // While the line is within its bound its bytes are converted, one past it tells that it is
    // cut; past that they are only looked through for the line's end.
    const bool converting = mOpenLineBytes <= kMaximumLineLength;
    const qsizetype room = converting ? kMaximumLineLength - mOpenLineBytes : 0;
    qsizetype window = std::min(rest.size(), budget);
    if (converting) window = std::min({window, mostCharacters - piece.text.size(), room + 1});
    const qsizetype end = rest.first(window).indexOf('\n');
    qsizetype take = end >= 0 ? end : window;
    if (converting && end < 0 && take < rest.size() && take <= room) {
      // A piece that stops inside the line stops at a character's start, so that no character is
      // converted in halves; one that would hold none takes one whole.
      qsizetype cut = take;
      while (cut > 0 && InsideCharacter(rest.at(cut))) --cut;
      if (cut > 0) {
        take = cut;
      } else {
        for (int more = 0; more < 3 && take < rest.size() && InsideCharacter(rest.at(take)); ++more) ++take;
      }
    }
    const qsizetype looked = std::max(end >= 0 ? end + 1 : window, take);
    budget -= looked;
    mLooked += looked;
    if (converting) {
      const QByteArrayView line = rest.first(take);
      piece.text += CutText::FromUtf8(line, room);
      if (line.size() > room) piece.shortened = true;
    }
    mOpenLineBytes += take;
    span.from += take;
    if (end >= 0) {
      piece.text += QLatin1Char('\n');
      mOpenLineBytes = 0;
      ++span.from;
      // The breaks the search found before the line read are behind.
      while (!span.breaks.isEmpty() && span.breaks.constLast() < span.from) span.breaks.removeLast();
    }
    if (span.from == span.to) mPending.removeFirst();
  }
}

LogTextReader::Piece LogTextReader::Step(qsizetype mostBytes, qsizetype mostCharacters) {
  Piece piece;
  qsizetype budget = mostBytes;
  if (!mStartFound && !mPending.isEmpty() && !FindStart(budget, piece)) return piece;
  mStartFound = true;
  ReadOn(budget, mostCharacters, piece);
  return piece;
}

LogTextReader::Piece LogTextReader::Rest() const {
  LogTextReader rest = *this;
  constexpr qsizetype kAll = std::numeric_limits<qsizetype>::max() / 2;
  return rest.Step(kAll, kAll);
}
