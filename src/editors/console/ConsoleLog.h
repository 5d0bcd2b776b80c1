#pragma once
// The log of the command-language console: each command line as "# " and the command, its reply
// behind " → " on the same line (under its own command, whatever the order in which replies
// arrive), and a failure in red in place of a reply. It keeps at most kConsoleLogLines lines and
// drops the oldest ones beyond that, so a long session keeps its memory flat.
#include <QPlainTextEdit>

class ConsoleLog : public QPlainTextEdit {
  Q_OBJECT
 public:
  // Lines (text blocks) kept; a reply of several lines counts each of them.
  static constexpr int kConsoleLogLines = 5000;

  explicit ConsoleLog(QWidget* parent = nullptr);

  bool autoScroll = true;

  // Appends the echo of a command; `id` finds it again for its reply (0: no reply expected).
  void AppendCommand(qint64 id, const QString& line);
  // Puts the reply (or, with `failed`, the failure text in red) behind the command `id`; at the end
  // of the log when that command is no longer in it.
  void AppendReply(qint64 id, const QString& text, bool failed);
  void Clear();
  // The whole log as plain text.
  QString AllText() const { return toPlainText(); }

 private:
  void ScrollIfAsked();
};
