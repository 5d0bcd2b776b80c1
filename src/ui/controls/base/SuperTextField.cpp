#include "base/SuperTextField.h"

#include <QRegularExpression>

#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "ShowValueNotations.h"
#include "base/SystemBeep.h"

namespace {
// Raises a counter for a scope, lowering it however the scope ends.
class Raise {
 public:
  explicit Raise(qint64& counter) : mCounter(counter) { ++mCounter; }
  ~Raise() { --mCounter; }
  Raise(const Raise&) = delete;
  Raise& operator=(const Raise&) = delete;

 private:
  qint64& mCounter;
};

// The leading numeric part of a text in the given base, truncated toward zero; 0 when none.
qint64 LeadingNumber(const QString& text, bool hexadecimal) {
  if (!hexadecimal) return StringConversions::LeadingInteger(text);
  const QString trimmed = text.trimmed();
  qsizetype end = 0;
  while (end < trimmed.size() && end < 16 && QStringLiteral("0123456789abcdefABCDEF").contains(trimmed[end])) ++end;
  return qint64(trimmed.left(end).toULongLong(nullptr, 16));
}
}  // namespace

SuperTextField::SuperTextField(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
  connect(this, &QLineEdit::selectionChanged, this, [this] { OnSelectionChanged(); });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { OnSelectionChanged(); });
}

qint64 SuperTextField::SelectionStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
qint64 SuperTextField::SelectionLength() const { return hasSelectedText() ? selectionLength() : 0; }

bool SuperTextField::LimitBelow(qint64 value) const { return pinMin != 0 && value < pinMin; }
bool SuperTextField::LimitAbove(qint64 value) const { return pinMax != 0 && value > pinMax; }

qint64 SuperTextField::ReadNumber(const QString& text) const { return LeadingNumber(text, allowHexadecimal); }

QString SuperTextField::WriteNumber(qint64 value) const {
  return allowHexadecimal ? QString::number(value, 16).toUpper() : QString::number(value);
}

void SuperTextField::setMText(const QString& value) {
  Raise quietText(mDisableTextChange);
  Raise quietSelection(mDisableSelChange);
  if (text().compare(value, Qt::CaseInsensitive) == 0) return;
  setText(value);
  // A key refused from now on brings back this text, not one the field held before it.
  mLastGoodText = text();
  mLastSelStart = mSelStart = SelectionStart();
  mLastSelLength = mSelLength = SelectionLength();
}

qint64 SuperTextField::numericValue() const {
  const qint64 value = ReadNumber(text());
  if (LimitBelow(value)) return pinMin;
  if (LimitAbove(value)) return pinMax;
  return value;
}

void SuperTextField::setNumericValue(qint64 value) { setMText(WriteNumber(value)); }

void SuperTextField::setUncommittedText(const QString& value) {
  mUncommittedText = value;
  mHasUncommittedText = true;
}

QColor SuperTextField::UncommittedColour(const QColor& background) {
  return ColorExtensions::Legible(QColor(255, 0, 0), background);
}

void SuperTextField::ClearUncommittedText() {
  mHasUncommittedText = false;
  mUncommittedText.clear();
}

bool SuperTextField::ShouldCommitText(const QString& value) {
  if (text().compare(value, Qt::CaseInsensitive) == 0) {
    ClearUncommittedText();
    mLastCommittedText = value;
    return true;
  }
  setUncommittedText(text());
  return false;
}

void SuperTextField::SetTextColour(const std::optional<QColor>& colour) {
  if (!colour) {
    // The appearance's own text colour (fixed black would vanish on a dark field).
    setPalette(QPalette());
    return;
  }
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, *colour);
  setPalette(palette);
}

void SuperTextField::SetTextWithUncommittedOverride(const QString& value) {
  if (mHasUncommittedText) {
    setMText(mUncommittedText);
    SetTextColour(UncommittedColour(palette().color(QPalette::Base)));
  } else {
    setMText(value);
    SetTextColour(std::nullopt);
  }
}

void SuperTextField::StoreTextChanges() {
  mLastGoodText = text();
  mLastSelStart = mSelStart = SelectionStart();
  mLastSelLength = mSelLength = SelectionLength();
}

bool SuperTextField::CheckKey_IPv4(const QString& key) {
  static const QString allowed = QStringLiteral("0123456789.") + QChar(8) + QChar(9) + QChar(27) + QChar(28) +
                                 QChar(29) + QChar(30) + QChar(31) + QChar(3) + QChar(13) + QChar(127);
  if (key.size() == 1 && allowed.contains(key)) return false;
  SystemBeep::Beep();
  return true;
}

void SuperTextField::OnTextChanged() {
  if (mDisableTextChange > 0) return;
  if (!allowNumbersOnly) {
    mLastSelStart = mSelStart = SelectionStart();
    mLastSelLength = mSelLength = SelectionLength();
    emit TextChanged();
    return;
  }
  QString pattern;
  if (allowHexadecimal) {
    pattern = QStringLiteral("^[0-9A-Fa-f]*$");
    // Hexadecimal digits show in upper case; the change comes back through here.
    setText(text().toUpper());
  } else if (allowNegatives && allowDecimals) {
    pattern = QStringLiteral("^[-]?[0-9]*[\\.]?[0-9]*$");
  } else if (allowNegatives) {
    pattern = QStringLiteral("^[-]?[0-9]*$");
  } else if (allowDecimals) {
    pattern = QStringLiteral("^[0-9]*[\\.]?[0-9]*$");
  } else {
    pattern = QStringLiteral("^[0-9]*$");
  }
  const QRegularExpression expression(pattern);
  if (!expression.isValid()) {
    DebugExtensions::Log(expression.errorString());
    return;
  }
  if (!expression.match(text()).hasMatch()) {
    Reject();
    return;
  }
  if (pinDuringEntry && !text().isEmpty() && (pinMin != 0 || pinMax != 0)) {
    const qint64 value = ReadNumber(text());
    if (LimitBelow(value) || LimitAbove(value)) {
      mLastGoodText = WriteNumber(LimitBelow(value) ? pinMin : pinMax);
      mLastSelStart = mLastGoodText.size();
      mLastSelLength = 0;
      Reject();
      return;
    }
  }
  mLastGoodText = text();
  mLastSelStart = mSelStart = SelectionStart();
  mLastSelLength = mSelLength = SelectionLength();
  emit TextChanged();
}

void SuperTextField::Reject() {
  SystemBeep::Beep();
  const qint64 start = mLastSelStart;
  const qint64 length = mLastSelLength;
  {
    Raise quietText(mDisableTextChange);
    Raise selection(mDisableSelChange);
    setText(mLastGoodText);
    setSelection(int(start), int(length));
    if (length == 0) setCursorPosition(int(start));
  }
  mLastSelStart = mSelStart = start;
  mLastSelLength = mSelLength = length;
  // Once, with the text brought back: the one the field held before the refused key, or a pin.
  emit TextChanged();
}

void SuperTextField::OnSelectionChanged() {
  if (mDisableSelChange > 0) return;
  const qint64 start = SelectionStart();
  const qint64 length = SelectionLength();
  if (start == mSelStart && length == mSelLength) return;
  // This platform reports a keystroke's text change before its selection change, so the
  // selection a rejected change returns to is the one last seen here.
  mLastSelStart = mSelStart = start;
  mLastSelLength = mSelLength = length;
  emit SelectionChanged();
}

void SuperTextField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  mLastCommittedText = text();
}

void SuperTextField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  mHandleMouseDown = false;
  if (mHasUncommittedText) {
    mHasUncommittedText = false;
    setMText(mLastCommittedText);
    SetTextColour(std::nullopt);
  }
  emit FocusLost();
}

void SuperTextField::mousePressEvent(QMouseEvent* event) {
  if (selectAllOnFocus && !mHandleMouseDown) {
    mHandleMouseDown = true;
    // The swallowed click still gives the field the focus with its whole text selected.
    setFocus(Qt::MouseFocusReason);
    selectAll();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void SuperTextField::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  ClearUncommittedText();
}
