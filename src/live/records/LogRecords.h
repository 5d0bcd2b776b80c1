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
#include <optional>

struct LogRecordFrame {
  static constexpr qsizetype kHeadSize = 272;
  quint32 session = 0;
  QByteArray cursor;
  // The record itself, shared rather than copied (its text may be megabytes), and the bytes of
  // its text, which starts at kHeadSize.
  QByteArray record;
  qsizetype textLength = 0;
  QByteArrayView text() const { return QByteArrayView(record).sliced(kHeadSize, textLength); }

  static std::optional<LogRecordFrame> Read(const QByteArray& record);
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
