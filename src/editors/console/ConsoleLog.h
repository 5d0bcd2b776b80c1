#pragma once
// The log of the command-language console: each command line as "# " and the command, its reply
// behind " → " on the same line (under its own command, whatever the order in which replies
// arrive), and a failure in red in place of a reply. It keeps at most kConsoleLogLines lines and
// drops the oldest ones beyond that, so a long session keeps its memory flat.
//
// Lines are queued and written a slice at a time from the event loop (at most kSliceMs a turn,
// one scroll and one layout per slice), so that a flood of replies never holds the interface up;
// the queue itself never keeps more commands than the log could show.
#include <QPlainTextEdit>
#include <QTimer>
#include <deque>

class ConsoleLog : public QPlainTextEdit {
  Q_OBJECT
 public:
  // Lines (text blocks) kept; a reply of several lines counts each of them.
  static constexpr int kConsoleLogLines = 5000;
  // The longest a turn of the event loop spends writing queued lines.
  static constexpr int kSliceMs = 8;
  // Laying out one very long line takes time that grows faster than its length (a reply of 1 MB
  // without a line break held the interface for many seconds): a line is broken after this many
  // characters, and what a command or reply holds beyond kLongestEntry is left out, saying so.
  static constexpr qsizetype kLongestLine = 1000;
  static constexpr qsizetype kLongestEntry = 64 * 1024;

  explicit ConsoleLog(QWidget* parent = nullptr);

  bool autoScroll = true;

  // Appends the echo of a command; `id` finds it again for its reply (0: no reply expected).
  void AppendCommand(qint64 id, const QString& line);
  // Puts the reply (or, with `failed`, the failure text in red) behind the command `id`; at the end
  // of the log when that command is no longer in it.
  void AppendReply(qint64 id, const QString& text, bool failed);
  void Clear();
  // The whole log as plain text, queued lines included.
  QString AllText() const;
  // Writes every queued line now.
  void Flush() const;
  // Commands and replies not yet written.
  qsizetype queued() const { return qsizetype(mQueue.size()); }

 private:
  struct Entry {
    qint64 id;
    QString text;
    bool command;
    bool failed;
  };
  // Writes queued entries until the queue is empty or `budgetMs` has passed (-1: no limit).
  void WriteQueued(qint64 budgetMs) const;
  void Write(const Entry& entry) const;
  void Enqueue(Entry entry);
  void ScrollIfAsked() const;
  // The text as the log writes it: lines broken and the whole bounded as above.
  static QString Bounded(const QString& text);

  // Written lazily, also from the const readers: the queue is part of the log's text.
  mutable std::deque<Entry> mQueue;
  mutable qsizetype mQueuedCommands = 0;
  QTimer mWriter;
};
