#pragma once
// The system log's text as the log view shows it, read from the log's bytes a step at a time: the
// last lines the view keeps, each at most kMaximumLineLength bytes, cut at a character's start and
// ended by "…". A step looks at no more than the bytes it is given and makes no more characters
// than it is allowed, however long the text or its lines, so a record of megabytes never holds the
// interface for one turn: first it finds, from the end, where the lines the view keeps begin, then
// it converts them in order.
//
// Bytes added while earlier ones are still to be read continue them (the line left open goes on
// into them); where what is still to be read holds more lines than the view keeps, the lines
// before those are never looked at again and the step says that they take the place of what the
// view shows.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <algorithm>

class LogTextReader {
 public:
  static constexpr qsizetype kMaximumLineLength = 4096;

  // Keeping the last `lines` lines (at least one).
  explicit LogTextReader(qsizetype lines) : mLines(std::max<qsizetype>(lines, 1)) {}

  // Starts the text anew: whatever was still to be read is dropped, and the next bytes start a line.
  void Restart();
  // The `length` bytes of `bytes` from `from` continue the text; the bytes are shared, not copied.
  void Add(const QByteArray& bytes, qsizetype from, qsizetype length);
  void Add(const QByteArray& bytes) { Add(bytes, 0, bytes.size()); }

  struct Piece {
    QString text;
    // The text takes the place of all shown before: earlier lines were left out.
    bool replaces = false;
    // A line was cut.
    bool shortened = false;
  };
  // The next piece of the text, looking at no more than `mostBytes` bytes and making no more than
  // `mostCharacters` characters (a step too small for one character takes that one whole: up to
  // three bytes and characters more). Its text is empty while the step only looked for where the
  // lines the view keeps begin.
  Piece Step(qsizetype mostBytes, qsizetype mostCharacters);
  // All the rest at once, this reader left as it is.
  Piece Rest() const;
  // Whether every byte added has been read.
  bool AtEnd() const { return mPending.isEmpty(); }
  // The bytes the steps have looked at since the reader was made.
  qint64 bytesLooked() const { return mLooked; }

 private:
  // Bytes still to be read, and how far the search for the kept lines' start has looked through
  // them from their end: from `searchedFrom` on, with the line breaks found there, last first.
  struct Span {
    QByteArray bytes;
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype searchedFrom = 0;
    QList<qsizetype> breaks;
  };
  // Looks from the end for the line break before the lines the view keeps, within the budget;
  // true once the search is over (and the lines before it dropped). A search cut short by the
  // budget goes on where it stopped, bytes added since or not.
  bool FindStart(qsizetype& budget, Piece& piece);
  // Converts from the front, within the budgets.
  void ReadOn(qsizetype& budget, qsizetype mostCharacters, Piece& piece);

  const qsizetype mLines;
  // What is still to be read, in order.
  QList<Span> mPending;
  // The bytes of the line being read that came before what is still to be read.
  qsizetype mOpenLineBytes = 0;
  // Whether the search for where the kept lines begin is over for all that is pending.
  bool mStartFound = true;
  qint64 mLooked = 0;
};
