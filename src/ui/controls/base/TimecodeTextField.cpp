#include "base/TimecodeTextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <array>
#include <optional>

#include "TimeTexts.h"
#include "base/SystemBeep.h"

namespace {
using Parts = std::array<quint32, 4>;

// Largest hours, minutes, seconds and frames of a timecode (30 frames a second at most).
constexpr Parts kLargest = {23, 59, 59, 29};
constexpr int kLength = 11;

// Hours, minutes, seconds and frames of a text of four parts; each part's leading digits, held
// at the largest 32-bit value rather than wrapped.
std::optional<Parts> ReadParts(const QString& text) {
  const QStringList split = text.split(QLatin1Char(':'));
  if (split.size() != 4) return std::nullopt;
  Parts parts{};
  for (int i = 0; i < 4; ++i) {
    quint64 value = 0;
    for (const QChar c : split[i]) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
      value = qMin<quint64>(value * 10 + quint64(c.unicode() - '0'), 0xFFFFFFFFu);
    }
    parts[i] = quint32(value);
  }
  return parts;
}

Parts Unpack(quint32 value) { return {value >> 24, value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF}; }

// The character a key stands for; a null character for keys that type nothing.
QChar KeyCharacter(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Backspace) return QChar(8);
  if (event.key() == Qt::Key_Delete) return QChar(127);
  return event.text().isEmpty() ? QChar() : event.text().front();
}

// Keys whose caret movement, focus change or dialog action stays the platform's.
bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}
}  // namespace

TimecodeTextField::TimecodeTextField(QWidget* parent) : QLineEdit(parent) {
  // Dropped text would be inserted, which the fixed form never allows.
  setAcceptDrops(false);
  setText(StringConversions::LTCString(mTimecode));
}

quint32 TimecodeTextField::StringToTimecode(const QString& text) {
  const std::optional<Parts> parts = ReadParts(text);
  if (!parts) return 0;
  const Parts& p = *parts;
  return quint32(p[0] << 24) | quint32(p[1] << 16) | quint32(p[2] << 8) | p[3];
}

QString TimecodeTextField::AddColons(const QString& digits) {
  return digits.mid(0, 2) + QLatin1Char(':') + digits.mid(2, 2) + QLatin1Char(':') + digits.mid(4, 2) +
         QLatin1Char(':') + digits.right(2);
}

QString TimecodeTextField::RemoveColons(const QString& text) {
  QString result = text;
  return result.remove(QLatin1Char(':'));
}

QString TimecodeTextField::ReplaceChar(const QString& text, const QString& replacement, qint64 position) {
  if (position < 1) return text;
  return text.left(position - 1) + replacement + text.mid(position);
}

QString TimecodeTextField::ReplaceString(const QString& text, const QString& replacement, qint64 count, qint64 length) {
  const qint64 first = qMax<qint64>(0, count);
  return text.left(first) + replacement + text.mid(first + qMax<qint64>(0, length));
}

qint64 TimecodeTextField::SelectionStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
qint64 TimecodeTextField::SelectionLength() const { return hasSelectedText() ? selectionLength() : 0; }

void TimecodeTextField::Select(qint64 start, qint64 length) {
  const qint64 from = qBound<qint64>(0, start, text().size());
  const qint64 count = qBound<qint64>(0, length, text().size() - from);
  if (count == 0) {
    setCursorPosition(int(from));
  } else {
    setSelection(int(from), int(count));
  }
}

void TimecodeTextField::setTimecode(quint32 value) {
  mTimecode = value;
  const qint64 start = SelectionStart();
  const qint64 length = SelectionLength();
  setText(StringConversions::LTCString(value));
  Select(start, length);
}

void TimecodeTextField::InsertKey(const QString& key) {
  const QChar c = key.isEmpty() ? QChar() : key.front();
  const qint64 a = SelectionStart();
  const qint64 n = SelectionLength();
  QString t = text();
  const auto zeroSelection = [&] {
    for (qint64 i = a; i < a + n && i < t.size(); ++i) {
      if (t[i] != QLatin1Char(':')) t[i] = QLatin1Char('0');
    }
  };

  if (c == QChar(8)) {
    if (n == 0 && a > 0) {
      qint64 p = a - 1;
      if (t[p] == QLatin1Char(':')) --p;
      if (p >= 0) t[p] = QLatin1Char('0');
      setText(t);
      Select(qMax<qint64>(p, 0), 0);
    } else {
      zeroSelection();
      setText(t);
      Select(a, 0);
    }
  } else if (c == QLatin1Char(':')) {
    Select(qMin<qint64>((a / 3 + 1) * 3, kLength), 0);
  } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
    if (a == 0 && n == kLength) {
      setText(QStringLiteral("00:00:00:0") + c);
      Select(kLength, 0);
    } else if (a < kLength) {
      zeroSelection();
      qint64 p = a;
      if (p < t.size() && t[p] == QLatin1Char(':')) ++p;
      setText(ReplaceChar(t, QString(c), p + 1));
      Select(p + 1, 0);
    } else {
      setText(AddColons(RemoveColons(t).right(7) + c));
      Select(kLength, 0);
    }
  } else {
    SystemBeep::Beep();
  }
}

void TimecodeTextField::Commit(const QString& before, qint64 start, qint64 length) {
  if (text() == before) return;
  const Parts old = Unpack(mTimecode);
  const Parts edited = ReadParts(text()).value_or(Parts{});
  for (int i = 0; i < 4; ++i) {
    if (edited[i] != old[i] && edited[i] > kLargest[i]) {
      SystemBeep::Beep();
      setText(before);
      Select(start, length);
      return;
    }
  }
  setTimecode(StringToTimecode(text()));
  emit UserChanged();
}

bool TimecodeTextField::EditPaste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const QString pasted = data && data->hasText() ? data->text() : QString();
  static const QRegularExpression accepted(QStringLiteral("^[0-9:]*$"));
  if (pasted.isEmpty() || !accepted.match(pasted).hasMatch()) {
    SystemBeep::Beep();
    return true;
  }
  const QString before = text();
  const qint64 start = SelectionStart();
  const qint64 length = SelectionLength();
  for (const QChar c : pasted) InsertKey(QString(c));
  Commit(before, start, length);
  return true;
}

void TimecodeTextField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    EditPaste();
    return;
  }
  if (IsNavigationKey(event->key()) || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
      event->matches(QKeySequence::SelectAll)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QChar c = KeyCharacter(*event);
  if (c.isNull()) {
    // Modifier and function keys type nothing: not the field's.
    event->ignore();
    return;
  }
  const QString before = text();
  const qint64 start = SelectionStart();
  const qint64 length = SelectionLength();
  InsertKey(QString(c));
  Commit(before, start, length);
}

void TimecodeTextField::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  setText(StringConversions::LTCString(mTimecode));
}
