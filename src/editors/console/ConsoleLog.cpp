#include "ConsoleLog.h"

#include <QScrollBar>
#include <QTextBlock>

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
}

void ConsoleLog::AppendCommand(qint64 id, const QString& line) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  if (!document()->isEmpty()) cursor.insertBlock();
  cursor.block().setUserState(int(id));
  // The prompt is a shade lighter than the design's grey, to stay readable on the dark ground.
  cursor.insertText(QStringLiteral("# "), ConsoleFormat(QColor(0x8E, 0x8E, 0x8E), true));
  cursor.insertText(line, ConsoleFormat(QColor(0x00, 0xFF, 0x00)));
  ScrollIfAsked();
}

void ConsoleLog::AppendReply(qint64 id, const QString& text, bool failed) {
  QTextBlock block = document()->lastBlock();
  for (int looked = 0; block.isValid() && looked < kConsoleReplySearch; ++looked, block = block.previous()) {
    if (block.userState() == id) break;
  }
  QTextCursor cursor(document());
  if (id > 0 && block.isValid() && block.userState() == id) {
    cursor = QTextCursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock);
  } else {
    cursor.movePosition(QTextCursor::End);
  }
  const bool red = failed || text.startsWith(QStringLiteral("Error:"), Qt::CaseInsensitive);
  cursor.insertText(QStringLiteral(" \u2192 "), ConsoleFormat(QColor(0x8E, 0x8E, 0x8E)));
  // Red lightened from the design's to read on the dark ground.
  cursor.insertText(text, ConsoleFormat(red ? QColor(0xFF, 0x5C, 0x5C) : QColor(0xAA, 0xAA, 0xAA)));
  ScrollIfAsked();
}

void ConsoleLog::Clear() { clear(); }

void ConsoleLog::ScrollIfAsked() {
  if (autoScroll) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
