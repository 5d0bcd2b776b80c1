#include "RecordHeaderPanel.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

#include "DialogPresenter.h"
#include "Resource.h"
#include "ResourcePictures.h"
#include "base/RecordNumberField.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "help/HelpRegionControl.h"

namespace {
// The design's sizes: the note beside the number and the name rows.
constexpr int kHeaderNoteWidth = 180;
constexpr int kHeaderNoteHeight = 44;
constexpr int kHeaderButton = 16;
}  // namespace

QLabel* RecordHeaderPanel::Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

RecordHeaderPanel::RecordHeaderPanel(const QString& word, const QString& noteOwner, QWidget* parent)
    : QWidget(parent), mNoteOwner(noteOwner) {
  mNumberLabel = Caption(QStringLiteral("Number:"), this);
  mNumberField = new RecordNumberField(this);
  mNumberField->setAccessibleName(word + QStringLiteral(" number"));
  connect(mNumberField, &SuperTextField::TextChanged, this, [this] {
    if (!mRecord) return;
    // A refused text leaves no number pending: the store waits until the field gives one.
    const qint64 typed = mNumberField->number();
    mRecord->newResID = typed < 0 || typed == mRecord->resID ? -1 : typed;
    Changed(false);
  });
  mNameLabel = Caption(QStringLiteral("Name:"), this);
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
  mNoteButton->setMinimumSize(kHeaderButton, kHeaderButton);
  mNoteButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  // Captions right-aligned in their column, fields beside them; the note button at the end of the
  // name row and the note, when open, beside both rows.
  mForm = new QGridLayout(this);
  mForm->setContentsMargins(kLabelLeft, 8, 12, 8);
  mForm->setHorizontalSpacing(8);
  mForm->setVerticalSpacing(6);
  mForm->setColumnMinimumWidth(0, kFieldLeft - kLabelLeft - mForm->horizontalSpacing());
  mForm->setColumnStretch(1, 1);
  mForm->addWidget(mNumberLabel, 0, 0);
  // The design's 80 pixels, or the digits' room in a larger font.
  mNumberField->setMinimumWidth(80);
  mNumberField->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mForm->addWidget(mNumberField, 0, 1, Qt::AlignLeft);
  mForm->addWidget(mNameLabel, 1, 0);
  mForm->addWidget(mNameField, 1, 1);
  mForm->addWidget(mNoteButton, 1, 2, Qt::AlignVCenter);
  mNoteArea->setMinimumSize(kHeaderNoteWidth, kHeaderNoteHeight);
  mNoteArea->setMaximumWidth(kHeaderNoteWidth);
  mNoteArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  mForm->addWidget(mNoteArea, 0, 3, 2, 1);
  mForm->setRowStretch(2, 1);
  resize(596, sizeHint().height());
  setEnabled(false);
}

void RecordHeaderPanel::AddRow(QLabel* caption, QWidget* control) {
  const int row = mMoreRow++;
  if (caption) {
    caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    mForm->addWidget(caption, row, 0);
  }
  mForm->addWidget(control, row, 1, 1, 3);
  // What is left of the panel's height stays below the last row.
  mForm->setRowStretch(row, 0);
  mForm->setRowStretch(row + 1, 1);
}

void RecordHeaderPanel::ReplaceNumberField(const QString& caption, QWidget* field) {
  mNumberLabel->setText(caption);
  mForm->removeWidget(mNumberField);
  mNumberField->hide();
  mForm->addWidget(field, 0, 1, Qt::AlignLeft);
  setTabOrder(field, mNameField);
}

void RecordHeaderPanel::AddWideRow(QWidget* control) {
  const int row = mMoreRow++;
  mForm->addWidget(control, row, 0, 1, 4);
  mForm->setRowStretch(row, 0);
  mForm->setRowStretch(row + 1, 1);
}

void RecordHeaderPanel::SetHelpTopics(const QString& prefix) {
  AddHelp(mNumberLabel, prefix + QStringLiteral("-number"));
  AddHelp(mNameLabel, prefix + QStringLiteral("-name"));
}

HelpRegionControl* RecordHeaderPanel::AddHelp(QWidget* control, const QString& topic) {
  auto* region = new HelpRegionControl(control->parentWidget());
  region->setUri(topic);
  region->Cover(control);
  return region;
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
}

void RecordHeaderPanel::CopyToFields(const std::shared_ptr<Resource>& record, bool refresh) {
  if (!refresh) {
    mRecord = record;
    mNoteEdited = false;
  }
  Show(refresh);
}

void RecordHeaderPanel::Show(bool refresh) {
  if (!mRecord) {
    ClearFields();
    return;
  }
  setEnabled(true);
  // The record shown again keeps what is being typed into its number: the number it gives, or a
  // refused text, which the field marks.
  const qint64 number = mRecord->newResID != -1 ? mRecord->newResID : mRecord->resID;
  if (!refresh || !(mNumberField->number() == number || mNumberField->refused())) mNumberField->setNumber(number);
  mNameField->setMText(NameOf(*mRecord));
  mNoteArea->setMText(NoteOf(*mRecord));
  ShowNoteField(!NoteOf(*mRecord).isEmpty() || mNoteEdited);
  ShowMore(mRecord.get());
}

void RecordHeaderPanel::ShowNoteField(bool open) {
  mNoteOpen = open;
  mNoteArea->setVisible(open);
  const QString sprite = open ? QStringLiteral("Note_Sprite_Selected") : QStringLiteral("Note_Sprite_Normal");
  mNoteButton->setSprite(ResourcePictures::Picture(sprite));
  mNoteButton->setDarkSprite(ResourcePictures::Picture(sprite + QStringLiteral("_Dark")));
  mNoteButton->setToolTip(open ? QStringLiteral("Click to Remove this Note") : QStringLiteral("Click to Add a Note"));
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
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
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
