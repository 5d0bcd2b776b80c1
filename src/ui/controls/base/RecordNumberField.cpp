#include "base/RecordNumberField.h"

#include <QFocusEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "DialogPresenter.h"
#include "ShowValueNotations.h"

namespace {
QString RecordNumberRange() {
  return QStringLiteral("Numbers run from 0 to %1.").arg(RecordNumberField::kLargest);
}
}  // namespace

RecordNumberField::RecordNumberField(QWidget* parent) : SuperTextField(parent) {
  // No key is filtered out: a filter would turn "13.8" into 138 and "-4" into 4 behind the user's
  // back, where the whole text refused says what is wrong.
  // Every change, typed or written, is marked as it reads; Return ends an entry as leaving does.
  connect(this, &QLineEdit::textChanged, this, &RecordNumberField::ShowMark);
  connect(this, &QLineEdit::returnPressed, this, &RecordNumberField::Settle);
}

qint64 RecordNumberField::Read(const QString& text) {
  return StringConversions::WholeNumber(text, 0, kLargest, false).value_or(-1);
}

void RecordNumberField::setNumber(qint64 value) { setMText(QString::number(value)); }

bool RecordNumberField::TellRefusal(const QString& word) {
  if (!refused()) return false;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("\u201C%1\u201D cannot be a %2 number.").arg(text().left(40), word);
  dialog.explanation = RecordNumberRange() + QStringLiteral(" Type another number, or revert the change.");
  // The message may outlive the field (its window closing while it is up).
  if (!DialogPresenter::AskAbout(this, dialog)) return true;
  setFocus(Qt::OtherFocusReason);
  selectAll();
  return true;
}

QSize RecordNumberField::sizeHint() const {
  const QSize hint = SuperTextField::sizeHint();
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  // The line edit keeps 2 pixels beside its text on either side.
  const QMargins margins = textMargins();
  const int text = fontMetrics().horizontalAdvance(QString(9, u'0')) + 2 * 2 + margins.left() + margins.right();
  return {style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(text, hint.height()), this).width(), hint.height()};
}

void RecordNumberField::ShowMark() {
  const bool marked = refused();
  if (marked == mMarked) return;
  mMarked = marked;
  SetTextColour(marked ? std::optional<QColor>(UncommittedColour(palette().color(QPalette::Base))) : std::nullopt);
  setToolTip(marked ? RecordNumberRange() : QString());
  setAccessibleDescription(marked ? RecordNumberRange() : QString());
}

// The entry ends: the field shows the number taken, in its plain decimal form.
void RecordNumberField::Settle() {
  const qint64 value = number();
  if (value >= 0) setNumber(value);
  emit EntryEnded();
}

void RecordNumberField::focusOutEvent(QFocusEvent* event) {
  Settle();
  SuperTextField::focusOutEvent(event);
}
