#include "base/TimecodeTextField.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <array>
#include <functional>
#include <optional>

#include "TimeTexts.h"
#include "base/SuperTextField.h"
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
  // Dropped text, and text composed by an input method, would be inserted past the typing rules.
  setAcceptDrops(false);
  setAttribute(Qt::WA_InputMethodEnabled, false);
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

  if (c == QChar(127) && n > 0) {
    // Forward delete, like backspace, zeroes a selection; alone it has nothing to zero.
    zeroSelection();
    setText(t);
    Select(a, 0);
  } else if (c == QChar(8)) {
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
      qint64 p = a;
      if (p < t.size() && t[p] == QLatin1Char(':')) ++p;
      // Hours go to 23: a first hour digit above 2 can never become valid, so it is refused as typed.
      if (p == 0 && c > QLatin1Char('2')) {
        SystemBeep::Beep();
        return;
      }
      zeroSelection();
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

bool TimecodeTextField::IsValid(const QString& text) const {
  const std::optional<Parts> edited = ReadParts(text);
  if (!edited) return false;
  const Parts stored = Unpack(mTimecode);
  // A part the program set beyond the range stays valid while it is left alone.
  for (int i = 0; i < 4; ++i)
    if ((*edited)[i] > kLargest[i] && (*edited)[i] != stored[i]) return false;
  return true;
}

void TimecodeTextField::SetUncommitted(bool uncommitted) {
  if (uncommitted == mUncommitted) return;
  mUncommitted = uncommitted;
  if (!uncommitted) {
    // The appearance's own text colour again.
    setPalette(QPalette());
    return;
  }
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, SuperTextField::UncommittedColour(palette.color(QPalette::Base)));
  setPalette(palette);
}

void TimecodeTextField::Commit(const QString& before) {
  if (text() == before) return;
  if (!IsValid(text())) {
    SetUncommitted(true);
    return;
  }
  SetUncommitted(false);
  setTimecode(StringToTimecode(text()));
  emit UserChanged();
}

void TimecodeTextField::Edit(const QString& key) {
  const QString before = text();
  InsertKey(key);
  Commit(before);
}

void TimecodeTextField::PasteText(const QString& pasted) {
  static const QRegularExpression accepted(QStringLiteral("^[0-9:]*$"));
  if (pasted.isEmpty() || !accepted.match(pasted).hasMatch()) {
    SystemBeep::Beep();
    return;
  }
  const QString before = text();
  for (const QChar c : pasted) InsertKey(QString(c));
  Commit(before);
}

bool TimecodeTextField::EditPaste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  PasteText(data && data->hasText() ? data->text() : QString());
  return true;
}

bool TimecodeTextField::EditCut() {
  if (!hasSelectedText()) return true;
  QGuiApplication::clipboard()->setText(selectedText());
  return EditClear();
}

bool TimecodeTextField::EditClear() {
  if (hasSelectedText()) Edit(QString(QChar(127)));
  return true;
}

void TimecodeTextField::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    EditPaste();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    EditCut();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mUncommitted) {
    // Committing an invalid timecode is refused: it stays for the user to correct, and the
    // window's default button is not pressed with it.
    SystemBeep::Beep();
    return;
  }
  if (IsNavigationKey(event->key()) || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) emit EntryEnded();
    return;
  }
  const QChar c = KeyCharacter(*event);
  if (c.isNull()) {
    // Modifier and function keys type nothing: not the field's.
    event->ignore();
    return;
  }
  Edit(QString(c));
}

void TimecodeTextField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (mUncommitted) {
    // Leaving commits the text: an invalid one is refused and the stored value shown again.
    SystemBeep::Beep();
    SetUncommitted(false);
    setTimecode(mTimecode);
  }
  emit EntryEnded();
}

void TimecodeTextField::contextMenuEvent(QContextMenuEvent* event) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool selection = hasSelectedText();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const auto add = [menu](const QString& name, const QString& text, const QKeySequence& keys, bool enabled,
                          const std::function<void()>& action) {
    QAction* item = menu->addAction(text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
    item->setObjectName(name);
    item->setEnabled(enabled);
    connect(item, &QAction::triggered, menu, action);
  };
  add(QStringLiteral("edit-cut"), tr("Cu&t"), QKeySequence::Cut, selection, [this] { EditCut(); });
  add(QStringLiteral("edit-copy"), tr("&Copy"), QKeySequence::Copy, selection, [this] { copy(); });
  add(QStringLiteral("edit-paste"), tr("&Paste"), QKeySequence::Paste, data && data->hasText(), [this] { EditPaste(); });
  add(QStringLiteral("edit-delete"), tr("Delete"), QKeySequence(), selection, [this] { EditClear(); });
  menu->addSeparator();
  add(QStringLiteral("select-all"), tr("Select All"), QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); });
  menu->popup(event->globalPos());
}

void TimecodeTextField::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    PasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TimecodeTextField::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  setText(StringConversions::LTCString(mTimecode));
}
