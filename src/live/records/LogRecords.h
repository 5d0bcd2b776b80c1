#pragma once
// The system log's live records and the log commands the log view sends.
//
// A LOGR record: the 8-byte header, the log session (bytes 8-11), 4 bytes not read, the position
// marker the next request continues from (bytes 16-271, opaque: kept whole, zero bytes included, and
// sent back unchanged), then the new log text up to the
// record's length. A record whose length is below 272 or beyond the bytes received is not read.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

struct LogRecordFrame {
  static constexpr qsizetype kHeadSize = 272;
  quint32 session = 0;
  QByteArray cursor;
  QByteArray text;

  static std::optional<LogRecordFrame> Read(const QByteArray& record);
};

// The log's text as the log view shows it: each line at most kMaximumLineLength bytes, cut at a
// character's start and ended by "…", so one line of megabytes is never converted or laid out.
struct LogText {
  static constexpr qsizetype kMaximumLineLength = 4096;
  QString text;
  // Whether a line was cut.
  bool shortened = false;
  // Whether lines before the ones taken were left out.
  bool earlierLeftOut = false;
  // The bytes received of the last line while it has not ended, the bytes cut off included.
  qsizetype openLineBytes = 0;

  // The last `count` lines of the text (a final line feed ends the last line), each cut.
  static LogText LastLines(QByteArrayView text, qsizetype count);
  // Text that continues a shown log whose last, unended line already had openLineBytes bytes:
  // its last `count` lines, each cut, the first one counting those bytes when it is the line
  // left open.
  static LogText Continue(QByteArrayView text, qsizetype openLineBytes, qsizetype count);
  // Where the last `count` lines of shown text begin (a final line feed ends the last line): 0 when
  // it holds no more.
  static qsizetype LinesStart(QStringView text, qsizetype count);
};

namespace LogCommands {
// The longest text "Add Text" sends into the log.
inline constexpr qsizetype kMaximumTextLength = 200;
// LOG with the text quoted; none for an empty text, one that is too long or one that cannot be
// quoted as one command line.
std::optional<QString> AddText(const QString& text);
// LOG with a quoted line of 48 hyphens.
QString Mark();
inline const char* const kClearIndicator = "LOG CLEAR";
inline const char* const kReset = "LOG RESET";
}  // namespace LogCommands
