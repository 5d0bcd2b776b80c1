#include "CuePropertiesPanel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

#include "CueFieldTexts.h"
#include "CueResource.h"
#include "DialogPresenter.h"
#include "PlatformFonts.h"
#include "PropertyPanelParts.h"
#include "ShowValueNotations.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "help/HelpRegionControl.h"
#include "panels/CollapseGroup.h"
#include "popovers/VSFadeWindow.h"

namespace {
constexpr QChar kSectionSeparator = QChar(0x1D);
constexpr QChar kParameterSeparator = QChar(0x1F);
// The design's measures: the heading at 12,8, captions from 36 in a column up to the fields at
// 124, rows 32 apart, the note 163×54 beside the number and name rows, rule rows 12 apart with
// their add and delete buttons 8 from the right margin.
constexpr int kMargin = 12;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 24;
constexpr int kCaptionIndent = 24;
constexpr int kCaptionColumn = 80;
constexpr int kColumnGap = 8;
constexpr int kRowGap = 10;
constexpr int kFieldWidth = 80;
constexpr int kModeWidth = 150;
constexpr int kSpriteButton = 16;
constexpr int kNoteWidth = 163;
constexpr int kNarrowestNoteWidth = 120;
constexpr int kNoteHeight = 54;
constexpr int kRuleRowGap = 12;
constexpr int kRuleButtonsGap = 8;
constexpr int kAddFirstIndent = 20;
// The form's columns and rows.
enum Column : int { kCaption = 0, kField = 1, kBeside = 2, kRest = 3, kNoteButtonColumn = 4, kNoteColumn = 5 };
enum Row : int { kNumberRow = 0, kNameRow = 1, kFadeRow = 2, kFollowRow = 3, kLinkRow = 4 };

// The fade row's caption: "Fade:" in the captions' column, or the stream cue's longer caption
// across the column of the fade field it stands in for.
void PlaceFadeCaption(QGridLayout& form, QLabel& caption, const QString& text, bool wide) {
  caption.setText(text);
  form.removeWidget(&caption);
  form.addWidget(&caption, kFadeRow, kCaption, 1, wide ? 2 : 1);
}

// Shows a stored value; an entry the user has not finished stays, in red. The value shown is the
// one the field puts back when it loses the focus.
void ShowValue(SuperTextField& field, const QString& text) {
  field.SetTextWithUncommittedOverride(text);
  if (!field.hasUncommittedText()) field.ShouldCommitText(text);
}
}  // namespace

CuePropertiesPanel::RuleViewMaker& CuePropertiesPanel::RuleViews() {
  static RuleViewMaker maker;
  return maker;
}

QString CuePropertiesPanel::NewRuleText() {
  return QStringLiteral("W:113") + kParameterSeparator + u'0' + kSectionSeparator + kSectionSeparator +
         QStringLiteral("T:");
}

bool CuePropertiesPanel::IsWellFormedRule(const QString& text) { return text.count(kSectionSeparator) == 2; }

CuePropertiesPanel::CuePropertiesPanel(bool cueIdiom, EditorWindow* editorWindow, QWidget* parent)
    : QWidget(parent), mCueIdiom(cueIdiom), mEditorWindow(editorWindow) {
  CreateControls();
  resize(580, sizeHint().height());
}

qint64 CuePropertiesPanel::contentHeight() const {
  QLayout* panel = layout();
  return panel->hasHeightForWidth() ? panel->totalHeightForWidth(width()) : panel->totalMinimumSize().height();
}

CuePropertiesPanel::~CuePropertiesPanel() {
  if (mOpened) AppearanceListeners::Remove(this);
  if (mFadeWindow) mFadeWindow->disconnect(this);
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void CuePropertiesPanel::CreateControls() {
  const auto help = [this](QLabel* caption, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setUri(topic);
    region->Cover(caption);
    return region;
  };
  const auto label = [this](const QString& text, bool bold = false) {
    return PropertyPanelParts::Label(this, text, bold);
  };
  // Number and time fields keep the design width; the name field grows with the panel.
  const auto field = [this](bool numeric, bool designWidth = true) {
    auto* control = new SuperTextField(this);
    control->selectAllOnFocus = true;
    control->allowNumbersOnly = numeric;
    control->allowDecimals = numeric;
    if (designWidth) control->setFixedWidth(kFieldWidth);
    return control;
  };
  const auto spriteButton = [this] {
    auto* button = new SuperSpriteButton(this);
    button->setFixedSize(kSpriteButton, kSpriteButton);
    return button;
  };

  mPropertiesLabel = label(QStringLiteral("Properties"), true);
  mNumberLabel = label(QStringLiteral("Number:"));
  mNumberField = field(true);
  connect(mNumberField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::NumberField_TextChanged);
  connect(mNumberField, &QLineEdit::returnPressed, this, [this] { emit NumberEntryEnded(this); });
  connect(mNumberField, &SuperTextField::FocusLost, this, [this] { emit NumberEntryEnded(this); });
  mNameLabel = label(QStringLiteral("Name:"));
  mNameField = field(false, false);
  mNameField->setMinimumWidth(kFieldWidth);
  connect(mNameField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::NameField_TextChanged);
  mFadeLabel = label(QStringLiteral("Fade:"));
  mFadeField = field(false);
  mFadeField->installEventFilter(this);
  connect(mFadeField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::FadeField_TextChanged);
  // Leaving the field puts the stored fade back; the entry that was not taken is dropped.
  connect(mFadeField, &SuperTextField::FocusLost, this, [this] { mEditedFadeTimes = QStringLiteral("*"); });
  mFadeMoreButton = spriteButton();
  mFadeMoreButton->setToolTip(QStringLiteral("Fade Times"));
  mFadeMoreButton->setSprites(QStringLiteral("More_Sprite"));
  connect(mFadeMoreButton, &SuperSpriteButton::Action, this, &CuePropertiesPanel::FadeMoreButton_Action);
  mModePopupMenu = new SuperPopupMenu(this);
  mModePopupMenu->setMinimumWidth(kModeWidth);
  mModePopupMenu->itemList = QStringLiteral("2|None\r1|Loop\r0|Follow\r3|Release");
  mModePopupMenu->BuildMenu(mModePopupMenu->itemList);
  mModePopupMenu->setItemIndex(-1);
  connect(mModePopupMenu, &SuperPopupMenu::UserChanged, this, &CuePropertiesPanel::ModePopupMenu_UserChanged);
  mFollowLabel = label(QStringLiteral("Follow:"));
  mFollowField = field(true);
  connect(mFollowField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::FollowField_TextChanged);
  mLinkLabel = label(QStringLiteral("Link:"));
  mLinkField = field(true);
  connect(mLinkField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::LinkField_TextChanged);

  mNumberHelpRegion = help(mNumberLabel, QStringLiteral("cue-number"));
  mNameHelpRegion = help(mNameLabel, QStringLiteral("cue-name"));
  mFadeHelpRegion = help(mFadeLabel, QStringLiteral("cue-fade"));
  mFollowHelpRegion = help(mFollowLabel, QStringLiteral("cue-follow"));
  mLinkHelpRegion = help(mLinkLabel, QStringLiteral("cue-link"));

  mNoteButton = spriteButton();
  connect(mNoteButton, &SuperSpriteButton::Action, this, &CuePropertiesPanel::NoteButton_Action);
  mNoteField = new SuperTextArea(this);
  mNoteField->setFont(PlatformFonts::SmallSystem());
  mNoteField->setTabChangesFocus(true);
  mNoteField->setAllowAutomaticTextSubstitution(false);
  mNoteField->installEventFilter(this);
  mNoteField->setMinimumSize(kNarrowestNoteWidth, kNoteHeight);
  mNoteField->setMaximumWidth(kNoteWidth);
  mNoteField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(mNoteField, &SuperTextArea::TextChanged, this, &CuePropertiesPanel::NoteField_TextChanged);

  mRulesLabel = label(QStringLiteral("Rules"), true);
  mRulesLabel->setIndent(kCaptionIndent / 3);
  mNoRulesLabel = label(mCueIdiom ? QStringLiteral("No rules are defined for this cue.")
                                  : QStringLiteral("No rules are defined for this preset."));
  mNoRulesLabel->setWordWrap(true);
  mNoRulesLabel->hide();
  mRuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
  // The design size, or what the caption needs in the font.
  mRuleAddFirstButton->setMinimumSize(mRuleAddFirstButton->sizeHint().expandedTo(QSize(80, 20)));
  mRuleAddFirstButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mRuleAddFirstButton->setAutoDefault(false);
  mRuleAddFirstButton->hide();
  connect(mRuleAddFirstButton, &QPushButton::clicked, this, [this] { AddRule(0); });

  // The form: captions in their column, fields beside them; the fade row's more button or stream
  // menu beside its field; the note button at the end of the name row and the note, when open,
  // beside the number and name rows.
  auto* panel = new QVBoxLayout(this);
  panel->setContentsMargins(kMargin, kTopMargin, kMargin, kBottomMargin);
  panel->setSpacing(0);
  panel->addWidget(mPropertiesLabel);
  mForm = new QGridLayout;
  mForm->setContentsMargins(kCaptionIndent, kRowGap, 0, kRowGap);
  mForm->setHorizontalSpacing(kColumnGap);
  mForm->setVerticalSpacing(kRowGap);
  mForm->setColumnMinimumWidth(kCaption, kCaptionColumn);
  mForm->setColumnStretch(kRest, 1);
  mForm->addWidget(mNumberLabel, kNumberRow, kCaption);
  mForm->addWidget(mNumberField, kNumberRow, kField);
  mForm->addWidget(mNameLabel, kNameRow, kCaption);
  mForm->addWidget(mNameField, kNameRow, kField, 1, kNoteButtonColumn - kField);
  mForm->addWidget(mNoteButton, kNameRow, kNoteButtonColumn, Qt::AlignVCenter);
  mForm->addWidget(mNoteField, kNumberRow, kNoteColumn, 2, 1, Qt::AlignTop);
  mForm->addWidget(mFadeLabel, kFadeRow, kCaption);
  mForm->addWidget(mFadeField, kFadeRow, kField);
  mForm->addWidget(mFadeMoreButton, kFadeRow, kBeside, Qt::AlignLeft | Qt::AlignVCenter);
  mForm->addWidget(mModePopupMenu, kFadeRow, kBeside, 1, kNoteButtonColumn - kBeside, Qt::AlignLeft);
  mForm->addWidget(mFollowLabel, kFollowRow, kCaption);
  mForm->addWidget(mFollowField, kFollowRow, kField);
  mForm->addWidget(mLinkLabel, kLinkRow, kCaption);
  mForm->addWidget(mLinkField, kLinkRow, kField);
  panel->addLayout(mForm);
  panel->addWidget(mRulesLabel);
  mRules = new QVBoxLayout;
  mRules->setContentsMargins(kCaptionIndent, kRuleRowGap, kRuleButtonsGap, 0);
  mRules->setSpacing(kRuleRowGap);
  mRules->addWidget(mNoRulesLabel);
  auto* addFirst = new QHBoxLayout;
  addFirst->addSpacing(kAddFirstIndent);
  addFirst->addWidget(mRuleAddFirstButton);
  addFirst->addStretch(1);
  mRules->addLayout(addFirst);
  panel->addLayout(mRules);
  panel->addStretch(1);

  mFollowLinkGroup = new CollapseGroup(this);
  mFollowLinkGroup->Hold({mFollowLabel, mFollowField, mLinkLabel, mLinkField, mFollowHelpRegion, mLinkHelpRegion});

  setTabOrder(mNumberField, mNameField);
  setTabOrder(mNameField, mFadeField);
  setTabOrder(mFadeField, mModePopupMenu);
  setTabOrder(mModePopupMenu, mFollowField);
  setTabOrder(mFollowField, mLinkField);
  setTabOrder(mLinkField, mRuleAddFirstButton);
  setTabOrder(mRuleAddFirstButton, mNoteField);

  ShowNoteField(false);
  ClearFields();
}

void CuePropertiesPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  // A preset has neither follow time nor link: the rules move up into their rows.
  if (!mCueIdiom) mFollowLinkGroup->setVisible(false);
  AppearanceListeners::Add(this);
}

void CuePropertiesPanel::AppearanceChanged() {
  PropertyPanelParts::ColourNote(mNoteField);
  PropertyPanelParts::ColourDisabledFields(this);
}

void CuePropertiesPanel::EnableCaptions(bool enabled) {
  for (QLabel* caption :
       {mPropertiesLabel, mNumberLabel, mNameLabel, mFadeLabel, mFollowLabel, mLinkLabel, mRulesLabel})
    caption->setEnabled(enabled);
}

// ---------------------------------------------------------------------------------------------
// Binding

void CuePropertiesPanel::CopyToFields(const std::shared_ptr<CueResource>& record, bool refresh) {
  if (!refresh) {
    mCue = record;
    mEditedFadeTimes = QStringLiteral("*");
    mNoteEdited = false;
    for (SuperTextField* field : {mNumberField, mFollowField, mLinkField, mFadeField}) field->ClearUncommittedText();
  }
  if (record)
    PopulateUIWithData();
  else
    ClearFields();
  // A record shown anew shows a long name from its beginning; a redisplay leaves the typing place.
  if (!refresh) mNameField->setCursorPosition(0);
}

void CuePropertiesPanel::PopulateUIWithData() {
  if (!mCue || !mCue->valid) {
    ClearFields();
    return;
  }
  const CueResource& cue = *mCue;
  EnableCaptions(true);
  mNumberField->setEnabled(true);
  mNumberField->allowDecimals = mCueIdiom;
  ShowValue(*mNumberField, CueFieldTexts::NumberDisplay(cue.newResID >= 0 ? cue.newResID : cue.resID, mCueIdiom));
  mNumberHelpRegion->setUri(mCueIdiom ? QStringLiteral("cue-number") : QStringLiteral("preset-number"));

  mNameField->setEnabled(true);
  mNameField->setMText(cue.name);
  mNameHelpRegion->setUri(mCueIdiom ? QStringLiteral("cue-name") : QStringLiteral("preset-name"));

  mNoteButton->setEnabled(true);
  ShowNoteField(!cue.note.isEmpty() || mNoteEdited);
  mNoteField->setMText(cue.note);

  if (cue.type == CueResource::kCue || cue.type == CueResource::kPreset) {
    if (mEditedFadeTimes != QLatin1String("*")) {
      mFadeField->setUncommittedText(mEditedFadeTimes);
      mFadeField->SetTextWithUncommittedOverride(mEditedFadeTimes);
    } else {
      mFadeField->ClearUncommittedText();
      ShowValue(*mFadeField, CueFieldTexts::FadeDisplay(StringConversions::FadeTimeString(cue.fadeTimes())));
    }
    mFadeField->show();
    mFadeField->setPlaceholderText(QStringLiteral("None"));
    mFadeField->setEnabled(true);
    mFadeMoreButton->setEnabled(true);
    mFadeMoreButton->show();
    PlaceFadeCaption(*mForm, *mFadeLabel, QStringLiteral("Fade:"), false);
    mFadeHelpRegion->setUri(mCueIdiom ? QStringLiteral("cue-fade") : QStringLiteral("preset-fade"));
    mModePopupMenu->hide();
  } else if (cue.type == CueResource::kStreamCue) {
    mFadeField->hide();
    PlaceFadeCaption(*mForm, *mFadeLabel, QStringLiteral("End of Stream Action:"), true);
    mFadeHelpRegion->setUri(QStringLiteral("cue-stream-end"));
    mFadeMoreButton->hide();
    // The menu builds its rows when shown: the selection comes after.
    mModePopupMenu->show();
    mModePopupMenu->setItemIndex(cue.streamMode);
  }

  if (cue.type == CueResource::kCue || cue.type == CueResource::kStreamCue) {
    ShowValue(*mFollowField, CueFieldTexts::FollowDisplay(cue.followTime));
    mFollowField->setPlaceholderText(QStringLiteral("None"));
    mFollowField->setEnabled(true);
    ShowValue(*mLinkField, CueFieldTexts::LinkDisplay(cue.linkCue));
    mLinkField->setPlaceholderText(QStringLiteral("Next Cue"));
    mLinkField->setEnabled(true);
  }

  LayoutRules(&mCue->rules);
  emit SizeChanged(this);
}

void CuePropertiesPanel::ClearFields() {
  // With no record the whole form reads as disabled, its captions too.
  EnableCaptions(false);
  for (SuperTextField* field : {mNumberField, mNameField}) {
    field->setEnabled(false);
    field->ClearUncommittedText();
    field->setMText(QString());
  }
  ShowNoteField(false);
  mNoteButton->setEnabled(false);
  mNoteField->setMText(QString());
  PlaceFadeCaption(*mForm, *mFadeLabel, QStringLiteral("Fade:"), false);
  for (SuperTextField* field : {mFadeField, mFollowField, mLinkField}) {
    field->setEnabled(false);
    field->ClearUncommittedText();
    field->setMText(QString());
    field->setPlaceholderText(QString());
  }
  mFadeField->show();
  mFadeMoreButton->setEnabled(false);
  mFadeMoreButton->show();
  mModePopupMenu->hide();
  LayoutRules(nullptr);
}

void CuePropertiesPanel::FocusPanel() { mNumberField->setFocus(Qt::OtherFocusReason); }

void CuePropertiesPanel::Changed(bool refresh) { emit DataChanged(this, mCue, refresh); }

// ---------------------------------------------------------------------------------------------
// Field edits

void CuePropertiesPanel::LonePointToZero(SuperTextField& field) {
  if (field.text() == QLatin1String(".") && field.cursorPosition() == 1 && !field.hasSelectedText()) {
    field.setMText(QStringLiteral("0."));
    field.setCursorPosition(2);
    field.StoreTextChanges();
  }
}

void CuePropertiesPanel::NumberField_TextChanged() {
  if (!mCue) return;
  const CueFieldTexts::Reading reading = CueFieldTexts::Number(mNumberField->text(), mCueIdiom);
  if (mNumberField->ShouldCommitText(reading.canonical)) mCue->newResID = reading.id == mCue->resID ? -1 : reading.id;
  Changed();
}

void CuePropertiesPanel::NameField_TextChanged() {
  if (!mCue) return;
  mCue->name = mNameField->text();
  Changed();
}

void CuePropertiesPanel::FollowField_TextChanged() {
  if (!mCue) return;
  LonePointToZero(*mFollowField);
  const CueFieldTexts::FollowReading reading = CueFieldTexts::Follow(mFollowField->text());
  if (mFollowField->ShouldCommitText(reading.canonical)) mCue->followTime = reading.seconds;
  Changed();
}

void CuePropertiesPanel::LinkField_TextChanged() {
  if (!mCue) return;
  LonePointToZero(*mLinkField);
  const CueFieldTexts::Reading reading = CueFieldTexts::Link(mLinkField->text());
  if (mLinkField->ShouldCommitText(reading.canonical)) mCue->linkCue = reading.id;
  Changed();
}

void CuePropertiesPanel::ModePopupMenu_UserChanged() {
  if (!mCue) return;
  mCue->streamMode = mModePopupMenu->itemIndex();
  Changed();
}

bool CuePropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == mFadeField) return FadeField_KeyDown(key->key(), key->text());
    // Enter (not Return) applies the cue; Return makes a new line of the note.
    if (watched == mNoteField && key->key() == Qt::Key_Enter) {
      emit RequestApply(this);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool CuePropertiesPanel::FadeField_KeyDown(int key, const QString& text) {
  static const QList<int> editing = {Qt::Key_Backspace, Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Escape,
                                     Qt::Key_Left,      Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down,
                                     Qt::Key_Home,      Qt::Key_End,   Qt::Key_Enter,   Qt::Key_Return};
  if (editing.contains(key)) return false;
  // Shortcuts (copy, paste, select all) are no typing.
  if (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  if (text.size() == 1 && QStringLiteral("0123456789-/.").contains(text)) return false;
  if (key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Meta) return false;
  SystemBeep::Beep();
  return true;
}

void CuePropertiesPanel::FadeField_TextChanged() {
  if (!mCue) return;
  LonePointToZero(*mFadeField);
  const QString text = mFadeField->text();
  const ResourceExtensions::FadeTimes times = StringConversions::FadeTimesFromString(text);
  if (text == CueFieldTexts::FadeDisplay(StringConversions::FadeTimeString(times))) {
    mCue->setFadeTimes(times);
    mEditedFadeTimes = QStringLiteral("*");
    mFadeField->ShouldCommitText(text);
  } else {
    mEditedFadeTimes = text;
    mFadeField->setUncommittedText(text);
  }
  Changed();
}

void CuePropertiesPanel::FadeMoreButton_Action() {
  if (!mCue) return;
  auto* popover = new VSFadeWindow(mFadeMoreButton, mCue->fadeTimes());
  mFadeWindow = popover;
  connect(popover, &VSFadeWindow::ChangeFadeTimes, this,
          [this](VSFadeWindow*, const ResourceExtensions::FadeTimes& times) {
            if (!mCue) return;
            mCue->setFadeTimes(times);
            Changed();
          });
  popover->ShowPopover();
}

// ---------------------------------------------------------------------------------------------
// Note

void CuePropertiesPanel::ShowNoteField(bool show) {
  mNoteField->setVisible(show);
  mNoteButton->setSprites(show ? QStringLiteral("Note_Sprite_Selected") : QStringLiteral("Note_Sprite_Normal"));
  mNoteButton->setToolTip(show ? QStringLiteral("Click to Remove this Note") : QStringLiteral("Click to Add a Note"));
}

void CuePropertiesPanel::NoteButton_Action() {
  if (!mCue) return;
  if (!mNoteField->isVisible()) {
    ShowNoteField(true);
    mNoteField->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!mNoteField->mText().isEmpty() &&
      !PropertyPanelParts::ConfirmNoteRemoval(this, mCue->type == CueResource::kPreset ? QStringLiteral("Preset")
                                                                                 : QStringLiteral("Cue")))
    return;
  ShowNoteField(false);
  mCue->note.clear();
  mNoteEdited = false;
  Changed();
}

void CuePropertiesPanel::NoteField_TextChanged() {
  if (!mCue) return;
  mCue->note = mNoteField->mText();
  mNoteEdited = true;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Rules

VSFadeWindow* CuePropertiesPanel::fadeWindow() const { return mFadeWindow; }

QWidget* CuePropertiesPanel::RuleRowView(qint64 row) const {
  if (row < 1 || row > mRows.size()) return nullptr;
  const RuleRow& r = *mRows.at(row - 1);
  return r.view ? r.view->widget() : r.error.data();
}

SuperSpriteButton* CuePropertiesPanel::RuleAddButton(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1)->add.data() : nullptr;
}

SuperSpriteButton* CuePropertiesPanel::RuleDeleteButton(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1)->remove.data() : nullptr;
}

void CuePropertiesPanel::LayoutRules(const QStringList* rules) {
  // A row may be closed from inside its own event: its widgets go once the event has returned.
  for (const std::shared_ptr<RuleRow>& row : std::as_const(mRows)) {
    for (QWidget* widget : {row->view ? row->view->widget() : nullptr, row->error.data(),
                            static_cast<QWidget*>(row->add.data()), static_cast<QWidget*>(row->remove.data())}) {
      if (!widget) continue;
      widget->hide();
      widget->deleteLater();
    }
    row->view.reset();
    mRules->removeItem(row->layout);
    delete row->layout;
  }
  mRows.clear();
  mNoRulesLabel->setVisible(rules && rules->isEmpty());
  mRuleAddFirstButton->setVisible(rules && rules->isEmpty());
  if (!rules) return;
  const auto makeButton = [this](const QString& sprite, qint64 member) {
    auto* button = new SuperSpriteButton(this);
    button->setFixedSize(kSpriteButton, kSpriteButton);
    button->setSprites(sprite);
    button->setProperty("member", member);
    return button;
  };
  // Each row: the rule's view (or its error) growing with the panel, its add button and the
  // delete button below at the right.
  for (qsizetype i = 0; i < rules->size(); ++i) {
    const qint64 member = i + 1;
    auto row = std::make_shared<RuleRow>();
    const QString& text = rules->at(i);
    if (IsWellFormedRule(text) && RuleViews()) {
      CueRuleRowEvents events;
      events.userChanged = [this, member](bool relayout) { RuleUserChanged(member, relayout); };
      events.testScript = [this](const QString& script) { return TestScript ? TestScript(script) : false; };
      row->view = RuleViews()(this, text, mCueIdiom, mEditorWindow, events);
    }
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(kRuleButtonsGap);
    QWidget* shown = nullptr;
    if (row->view) {
      shown = row->view->widget();
      row->add = makeButton(QStringLiteral("Add_Sprite"), member);
      connect(row->add, &SuperSpriteButton::Action, this, [this, member] { AddRule(member); });
      buttons->addWidget(row->add);
    } else {
      // A rule without its event, conditions and actions cannot be edited; it can be deleted.
      row->error = PropertyPanelParts::UnreadableRule(this, member);
      shown = row->error;
    }
    row->remove = makeButton(QStringLiteral("Delete_Sprite"), member);
    connect(row->remove, &SuperSpriteButton::Action, this, [this, member] { DeleteRule(member); });
    buttons->addWidget(row->remove);
    buttons->addStretch(1);
    row->layout = new QHBoxLayout;
    row->layout->setSpacing(kMargin);
    row->layout->addWidget(shown, 1);
    row->layout->addLayout(buttons);
    mRules->insertLayout(int(i), row->layout);
    shown->show();
    if (row->add) row->add->show();
    row->remove->show();
    mRows.append(row);
  }
}

void CuePropertiesPanel::AddRule(qint64 position) {
  if (!mCue) return;
  if (mCue->rules.size() >= CueResource::kMaxRules) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("This %1 already has %2 rules.")
                         .arg(mCueIdiom ? QStringLiteral("cue") : QStringLiteral("preset"))
                         .arg(CueResource::kMaxRules);
    dialog.explanation = QStringLiteral("A cue or preset holds at most %1 rules; delete one before adding another.")
                             .arg(CueResource::kMaxRules);
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  mCue->rules.insert(qBound<qint64>(0, position, mCue->rules.size()), NewRuleText());
  PopulateUIWithData();
  Changed();
}

void CuePropertiesPanel::DeleteRule(qint64 row) {
  if (!mCue) return;
  if (!PropertyPanelParts::ConfirmRuleDelete(this, row)) return;
  if (row >= 1 && row <= mCue->rules.size())
    mCue->rules.removeAt(row - 1);
  else
    SystemBeep::Beep();
  PopulateUIWithData();
  Changed();
}

void CuePropertiesPanel::RuleUserChanged(qint64 row, bool relayout) {
  if (!mCue || row < 1 || row > mRows.size() || row > mCue->rules.size()) return;
  const std::shared_ptr<RuleRow>& r = mRows.at(row - 1);
  if (!r->view) return;
  mCue->rules[row - 1] = r->view->ruleText();
  Changed(relayout);
}
