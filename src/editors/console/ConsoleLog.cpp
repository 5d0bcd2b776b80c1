#include "ConsoleLog.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace {
// Replies are looked for this far back from the end: further back they are appended at the end.
constexpr int kConsoleReplySearch = 2000;

QTextCharFormat ConsoleFormat(const QColor& colour, bool bold = false) {
  QTextCharFormat format;
  format.setForeground(colour);
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return format;
}
}  // namespace

ConsoleLog::ConsoleLog(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setMaximumBlockCount(kConsoleLogLines);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setFrameShape(QFrame::NoFrame);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, QColor(0x22, 0x22, 0x22));
  colours.setColor(QPalette::Text, QColor(0x8E, 0x8E, 0x8E));
  colours.setColor(QPalette::Highlight, QColor(0x3A, 0x5F, 0x8F));
  colours.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
  setPalette(colours);
  mWriter.setSingleShot(true);
  mWriter.setInterval(0);
  connect(&mWriter, &QTimer::timeout, this, [this] {
    WriteQueued(kSliceMs);
    if (!mQueue.empty()) mWriter.start();
  });
}

void ConsoleLog::AppendCommand(qint64 id, const QString& line) { Enqueue({id, Bounded(line), true, false}); }

void ConsoleLog::AppendReply(qint64 id, const QString& text, bool failed) {
  Enqueue({id, Bounded(text), false, failed});
}

QString ConsoleLog::Bounded(const QString& text) {
  QStringView kept = QStringView(text).first(std::min(text.size(), kLongestEntry));
  // Neither the cut nor a break parts the two halves of a character outside the basic plane.
  if (kept.size() < text.size() && !kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
  QString bounded;
  bounded.reserve(kept.size() + kept.size() / kLongestLine + 64);
  qsizetype run = 0;
  for (const QChar c : kept) {
    if (c == u'\n') {
      run = 0;
    } else if (run >= kLongestLine && !c.isLowSurrogate()) {
      bounded += u'\n';
      run = 1;
    } else {
      ++run;
    }
    bounded += c;
  }
  if (kept.size() < text.size())
    bounded += QStringLiteral("\n\u2026 (%1 more characters not shown)").arg(text.size() - kept.size());
  return bounded;
}

void ConsoleLog::Enqueue(Entry entry) {
  if (entry.command) ++mQueuedCommands;
  mQueue.push_back(std::move(entry));
  // Whatever lies before the last kConsoleLogLines commands would be pushed out of the log by
  // them: it is dropped unwritten.
  if (mQueuedCommands <= kConsoleLogLines) {
    if (!mWriter.isActive()) mWriter.start();
    return;
  }
  while (mQueuedCommands > kConsoleLogLines) {
    if (mQueue.front().command) --mQueuedCommands;
    mQueue.pop_front();
  }
  // So are the replies to the commands dropped.
  while (!mQueue.front().command) mQueue.pop_front();
  if (!mWriter.isActive()) mWriter.start();
}

void ConsoleLog::WriteQueued(qint64 budgetMs) const {
  if (mQueue.empty()) return;
  QElapsedTimer spent;
  spent.start();
  // One edit block: the field lays out and scrolls once for the whole slice.
  QTextCursor batch(document());
  batch.beginEditBlock();
  while (!mQueue.empty() && (budgetMs < 0 || spent.elapsed() < budgetMs)) {
    const Entry entry = std::move(mQueue.front());
    mQueue.pop_front();
    if (entry.command) --mQueuedCommands;
    Write(entry);
  }
  batch.endEditBlock();
  ScrollIfAsked();
}

void ConsoleLog::Write(const Entry& entry) const {
  if (entry.command) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty()) cursor.insertBlock();
    cursor.block().setUserState(int(entry.id));
    // The prompt is a shade lighter than the design's grey, to stay readable on the dark ground.
    cursor.insertText(QStringLiteral("# "), ConsoleFormat(QColor(0x8E, 0x8E, 0x8E), true));
    cursor.insertText(entry.text, ConsoleFormat(QColor(0x00, 0xFF, 0x00)));
    return;
  }
  QTextBlock block = document()->lastBlock();
  for (int looked = 0; block.isValid() && looked < kConsoleReplySearch; ++looked, block = block.previous()) {
    if (block.userState() == entry.id) break;
  }
  QTextCursor cursor(document());
  if (entry.id > 0 && block.isValid() && block.userState() == entry.id) {
    cursor = QTextCursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
  } else {
    cursor.movePosition(QTextCursor::End);
  }
  const bool red = entry.failed || entry.text.startsWith(QStringLiteral("Error:"), Qt::CaseInsensitive);
  cursor.insertText(QStringLiteral(" \u2192 "), ConsoleFormat(QColor(0x8E, 0x8E, 0x8E)));
  // Red lightened from the design's to read on the dark ground.
  cursor.insertText(entry.text, ConsoleFormat(red ? QColor(0xFF, 0x5C, 0x5C) : QColor(0xAA, 0xAA, 0xAA)));
}

void ConsoleLog::Flush() const { WriteQueued(-1); }

QString ConsoleLog::AllText() const {
  Flush();
  return toPlainText();
}

void ConsoleLog::Clear() {
  mQueue.clear();
  mQueuedCommands = 0;
  clear();
}

void ConsoleLog::ScrollIfAsked() const {
  if (autoScroll) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
