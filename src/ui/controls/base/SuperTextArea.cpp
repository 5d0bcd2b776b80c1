#include "base/SuperTextArea.h"

#include <QKeyEvent>
#include <QTextCursor>

SuperTextArea::SuperTextArea(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] { OnTextChanged(); });
  connect(this, &QPlainTextEdit::selectionChanged, this, [this] { OnSelectionChanged(); });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { OnSelectionChanged(); });
}

qint64 SuperTextArea::SelectionStart() const { return textCursor().selectionStart(); }

qint64 SuperTextArea::SelectionLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void SuperTextArea::Select(qint64 start, qint64 length) {
  QTextCursor cursor = textCursor();
  const qint64 end = cursor.document()->characterCount() - 1;
  const qint64 from = qBound<qint64>(0, start, end);
  cursor.setPosition(int(from));
  cursor.setPosition(int(qBound<qint64>(from, from + length, end)), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

void SuperTextArea::setMText(const QString& value) {
  ++mDisableTextChange;
  ++mDisableSelChange;
  if (toPlainText() != value) {
    setPlainText(value);
    Select(mLastSelStart, mLastSelLength);
  }
  --mDisableSelChange;
  --mDisableTextChange;
}

void SuperTextArea::setAllowAutomaticTextSubstitution(bool allow) {
  mAllowAutomaticTextSubstitution = allow;
  // Qt reaches the platform's corrections, substitutions and spell checking through the one
  // predictive-text hint; the other settings have no counterpart here.
  setInputMethodHints(allow ? inputMethodHints() & ~Qt::ImhNoPredictiveText
                            : inputMethodHints() | Qt::ImhNoPredictiveText);
}

void SuperTextArea::OnTextChanged() {
  if (mDisableTextChange > 0) return;
  mLastSelStart = mSeenSelStart = SelectionStart();
  mLastSelLength = mSeenSelLength = SelectionLength();
  emit TextChanged();
}

void SuperTextArea::OnSelectionChanged() {
  if (mDisableSelChange > 0) return;
  const qint64 start = SelectionStart();
  const qint64 length = SelectionLength();
  if (start == mSeenSelStart && length == mSeenSelLength) return;
  mLastSelStart = mSeenSelStart = start;
  mLastSelLength = mSeenSelLength = length;
  emit SelectionChanged();
}

bool SuperTextArea::EditClear() { return HandleEditClear && HandleEditClear(); }
bool SuperTextArea::EditCopy() { return HandleEditCopy && HandleEditCopy(); }
bool SuperTextArea::EditCut() { return HandleEditCut && HandleEditCut(); }
bool SuperTextArea::EditPaste() { return HandleEditPaste && HandleEditPaste(); }

void SuperTextArea::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy) && EditCopy()) return;
  if (event->matches(QKeySequence::Cut) && EditCut()) return;
  if (event->matches(QKeySequence::Paste) && EditPaste()) return;
  // Clear is the Delete key over a selection; without one Delete removes a character.
  if (event->matches(QKeySequence::Delete) && textCursor().hasSelection() && EditClear()) return;
  QPlainTextEdit::keyPressEvent(event);
}

void SuperTextArea::showEvent(QShowEvent* event) {
  QPlainTextEdit::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  emit Opening();
}
