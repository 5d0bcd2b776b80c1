#include "RecordHeaderPanel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

#include "DialogPresenter.h"
#include "ListEditorTexts.h"
#include "ResourcePictures.h"
#include "Resource.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"

namespace {
constexpr int kHeaderRow = 22;
constexpr int kHeaderPitch = 28;
// Beside the number and the name rows, clear of the rule view that starts just under them.
constexpr int kNoteHeight = kHeaderPitch + kHeaderRow - 6;

QLabel* HeaderLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}
}  // namespace

RecordHeaderPanel::RecordHeaderPanel(const QString& word, const QString& noteOwner, QWidget* parent)
    : QWidget(parent), mNoteOwner(noteOwner) {
  mNumberLabel = HeaderLabel(QStringLiteral("Number:"), this);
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
  mNameLabel = HeaderLabel(QStringLiteral("Name:"), this);
  mNameField = new SuperTextField(this);
  mNameField->setAccessibleName(word + QStringLiteral(" name"));
  connect(mNameField, &SuperTextField::TextChanged, this, [this] {
    if (!mRecord) return;
    SetName(*mRecord, mNameField->mText());
    Changed(false);
  });
  mNoteButton = new SuperSpriteButton(this);
  mNoteButton->setAccessibleName(word + QStringLiteral(" note button"));
  connect(mNoteButton, &SuperSpriteButton::Action, this, &RecordHeaderPanel::NoteButton_Action);
  mNoteArea = new SuperTextArea(this);
  mNoteArea->setAccessibleName(word + QStringLiteral(" note"));
  mNoteArea->setTabChangesFocus(true);
  mNoteArea->installEventFilter(this);
  mNoteArea->setFrameShape(QFrame::NoFrame);
  connect(mNoteArea, &SuperTextArea::TextChanged, this, [this] {
    if (!mRecord) return;
    SetNote(*mRecord, mNoteArea->mText());
    mNoteEdited = true;
    Changed(true);
  });
  ApplyNoteColours();
  // Laid out by the subclass once its own controls exist.
  mNoteArea->hide();
  mNoteButton->setSprite(ResourcePictures::Picture(QStringLiteral("Note_Sprite_Normal")));
  mNoteButton->setDarkSprite(ResourcePictures::Picture(QStringLiteral("Note_Sprite_Normal_Dark")));
  mNoteButton->setToolTip(QStringLiteral("Click to Add a Note"));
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
  ShowNoteField(false);
  ShowMore(nullptr);
  setEnabled(false);
  Relayout();
}

void RecordHeaderPanel::CopyToFields(const std::shared_ptr<Resource>& record, bool refresh) {
  if (!refresh) {
    mRecord = record;
    mNoteEdited = false;
  }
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
  ShowNoteField(!NoteOf(*mRecord).isEmpty() || mNoteEdited);
  ShowMore(mRecord.get());
  Relayout();
}

void RecordHeaderPanel::ShowNoteField(bool open) {
  mNoteOpen = open;
  mNoteArea->setVisible(open);
  const QString sprite = open ? QStringLiteral("Note_Sprite_Selected") : QStringLiteral("Note_Sprite_Normal");
  mNoteButton->setSprite(ResourcePictures::Picture(sprite));
  mNoteButton->setDarkSprite(ResourcePictures::Picture(sprite + QStringLiteral("_Dark")));
  mNoteButton->setToolTip(open ? QStringLiteral("Click to Remove this Note") : QStringLiteral("Click to Add a Note"));
  Relayout();
}

void RecordHeaderPanel::NoteButton_Action() {
  if (!mRecord) return;
  if (!mNoteOpen) {
    ShowNoteField(true);
    mNoteArea->setFocus();
    return;
  }
  if (!mNoteArea->mText().isEmpty() && !(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("Are you sure you want to remove the note from this ") + mNoteOwner + u'?';
    dialog.actionCaption = QStringLiteral("Remove");
    dialog.cancelVisible = true;
    DialogPresenter* presenter = DialogPresenter::Current();
    if (!presenter || presenter->ShowModal(dialog) != DialogPresenter::Button::Action) return;
  }
  ShowNoteField(false);
  SetNote(*mRecord, QString());
  mNoteEdited = false;
  Changed(true);
}

void RecordHeaderPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ApplyNoteColours();
}

// The note reads as a note in both appearances: pale yellow, or dark amber.
void RecordHeaderPanel::ApplyNoteColours() {
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  QPalette colours = mNoteArea->palette();
  colours.setColor(QPalette::Base, dark ? QColor(112, 95, 42) : QColor(255, 251, 230));
  colours.setColor(QPalette::Text, palette().color(QPalette::WindowText));
  if (colours != mNoteArea->palette()) mNoteArea->setPalette(colours);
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
  constexpr int kButton = 16;
  constexpr int kNoteWidth = 180;
  const int right = width() - 12;
  const int noteLeft = right - kNoteWidth;
  mNumberLabel->setGeometry(kLabelLeft, 8, kFieldLeft - kLabelLeft - 8, kHeaderRow);
  mNumberField->setGeometry(kFieldLeft, 8, 80, kHeaderRow);
  mNameLabel->setGeometry(kLabelLeft, 8 + kHeaderPitch, kFieldLeft - kLabelLeft - 8, kHeaderRow);
  if (mNoteOpen) {
    mNoteArea->setGeometry(noteLeft, 8, kNoteWidth, kNoteHeight);
    mNoteButton->setGeometry(noteLeft - kButton - 4, 8 + kHeaderPitch + 3, kButton, kButton);
    mNameField->setGeometry(kFieldLeft, 8 + kHeaderPitch, std::max(60, noteLeft - 12 - kButton - 8 - kFieldLeft), kHeaderRow);
  } else {
    mNoteButton->setGeometry(right - kButton, 8 + kHeaderPitch + 3, kButton, kButton);
    mNameField->setGeometry(kFieldLeft, 8 + kHeaderPitch, std::max(60, right - kButton - 8 - kFieldLeft), kHeaderRow);
  }
  const int top = 8 + 2 * kHeaderPitch;
  const int total = std::max(top + LayoutMore(top), 8 + kNoteHeight) + 8;
  if (height() != total) {
    resize(width(), total);
    emit SizeChanged();
  }
}
