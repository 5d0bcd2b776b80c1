#include "RecordHeaderPanel.h"

#include <QKeyEvent>
#include <QLabel>

#include "ListEditorTexts.h"
#include "Resource.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"

namespace {
constexpr int kRow = 22;
constexpr int kPitch = 28;
constexpr int kNoteHeight = 60;

QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}
}  // namespace

RecordHeaderPanel::RecordHeaderPanel(const QString& word, QWidget* parent) : QWidget(parent) {
  mNumberLabel = Label(QStringLiteral("Number:"), this);
  mNumberField = new SuperTextField(this);
  mNumberField->allowNumbersOnly = true;
  mNumberField->setAccessibleName(word + QStringLiteral(" number"));
  connect(mNumberField, &SuperTextField::TextChanged, this, [this] {
    if (!mRecord) return;
    const qint64 typed = ListEditorTexts::TypedNumber(mNumberField->mText());
    if (typed < 0) return;
    mRecord->newResID = typed == mRecord->resID ? -1 : typed;
    Changed(false);
  });
  mNameLabel = Label(QStringLiteral("Name:"), this);
  mNameField = new SuperTextField(this);
  mNameField->setAccessibleName(word + QStringLiteral(" name"));
  connect(mNameField, &SuperTextField::TextChanged, this, [this] {
    if (!mRecord) return;
    SetName(*mRecord, mNameField->mText());
    Changed(false);
  });
  mNoteLabel = Label(QStringLiteral("Note:"), this);
  mNoteArea = new SuperTextArea(this);
  mNoteArea->setAccessibleName(word + QStringLiteral(" note"));
  mNoteArea->setTabChangesFocus(true);
  mNoteArea->installEventFilter(this);
  connect(mNoteArea, &SuperTextArea::TextChanged, this, [this] {
    if (!mRecord) return;
    SetNote(*mRecord, mNoteArea->mText());
    Changed(false);
  });
  resize(596, 200);
  setEnabled(false);
}

void RecordHeaderPanel::Changed(bool refresh) {
  if (mRecord) emit DataChanged(mRecord, refresh);
}

bool RecordHeaderPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mNoteArea && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Enter && (key->modifiers() & Qt::KeypadModifier)) {
      emit RequestApply();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void RecordHeaderPanel::ClearFields() {
  mRecord.reset();
  mNumberField->setMText(QString());
  mNameField->setMText(QString());
  mNoteArea->setMText(QString());
  ShowMore(nullptr);
  setEnabled(false);
  Relayout();
}

void RecordHeaderPanel::CopyToFields(const std::shared_ptr<Resource>& record, bool refresh) {
  if (!refresh) mRecord = record;
  Show();
}

void RecordHeaderPanel::Show() {
  if (!mRecord) {
    ClearFields();
    return;
  }
  setEnabled(true);
  const qint64 number = mRecord->newResID != -1 ? mRecord->newResID : mRecord->resID;
  if (ListEditorTexts::TypedNumber(mNumberField->mText()) != number) mNumberField->setMText(QString::number(number));
  mNameField->setMText(NameOf(*mRecord));
  mNoteArea->setMText(NoteOf(*mRecord));
  ShowMore(mRecord.get());
  Relayout();
}

void RecordHeaderPanel::FocusPanel() {
  mNameField->setFocus();
  mNameField->selectAll();
}

void RecordHeaderPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void RecordHeaderPanel::Relayout() {
  const int fieldWidth = std::max(60, width() - kFieldLeft - 12);
  mNumberLabel->setGeometry(kLabelLeft, 8, kFieldLeft - kLabelLeft - 8, kRow);
  mNumberField->setGeometry(kFieldLeft, 8, 80, kRow);
  mNameLabel->setGeometry(kLabelLeft, 8 + kPitch, kFieldLeft - kLabelLeft - 8, kRow);
  mNameField->setGeometry(kFieldLeft, 8 + kPitch, fieldWidth, kRow);
  int top = 8 + 2 * kPitch;
  top += LayoutMore(top);
  mNoteLabel->setGeometry(kLabelLeft, top, kFieldLeft - kLabelLeft - 8, kRow);
  mNoteArea->setGeometry(kFieldLeft, top, fieldWidth, kNoteHeight);
  const int total = top + kNoteHeight + 8;
  if (height() != total) {
    resize(width(), total);
    emit SizeChanged();
  }
}
