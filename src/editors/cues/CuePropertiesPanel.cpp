#include "CuePropertiesPanel.h"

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
// Where the form's rows lie, as the layout needs them.
constexpr int kRowGap = 12;
constexpr int kDeleteBelowAdd = 24;
constexpr int kBottomMargin = 24;
// The form's right margin, and the room the rule rows leave for their add and delete buttons.
constexpr int kFormRightMargin = 12;
constexpr int kRuleButtonsWidth = 36;
// The note area's left edge in the form, and how far left it may move to stay this wide.
constexpr int kNoteLeft = 405;
constexpr int kNarrowestNoteWidth = 120;
constexpr int kNarrowestNoteLeft = 200;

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
  resize(580, 311);
  CreateControls();
}

CuePropertiesPanel::~CuePropertiesPanel() {
  if (mOpened) AppearanceListeners::Remove(this);
  if (mFadeWindow) mFadeWindow->disconnect(this);
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void CuePropertiesPanel::CreateControls() {
  const auto help = [this](int top, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setGeometry(36, top, 76, 20);
    region->setUri(topic);
    return region;
  };
  const auto label = [this](const QString& text, int left, int top, int width, bool bold = false) {
    return PropertyPanelParts::Label(this, text, QRect(left, top, width, 20), bold);
  };
  const auto field = [this](int top, int width, bool numeric) {
    auto* control = new SuperTextField(this);
    control->setGeometry(124, top, width, 22);
    control->selectAllOnFocus = true;
    control->allowNumbersOnly = numeric;
    control->allowDecimals = numeric;
    return control;
  };

  mLinkHelpRegion = help(168, QStringLiteral("cue-link"));
  mFollowHelpRegion = help(136, QStringLiteral("cue-follow"));
  mFadeHelpRegion = help(104, QStringLiteral("cue-fade"));
  mNameHelpRegion = help(72, QStringLiteral("cue-name"));
  mNumberHelpRegion = help(40, QStringLiteral("cue-number"));
  // The rule rows take their left, width and right anchoring from this hidden template.
  mRuleViewTemplate = new QWidget(this);
  mRuleViewTemplate->setGeometry(36, 225, 496, 65);
  mRuleViewTemplate->hide();
  mRulesLabel = label(QStringLiteral("Rules"), 20, 200, 100, true);
  mNoRulesLabel = label(mCueIdiom ? QStringLiteral("No rules are defined for this cue.")
                                  : QStringLiteral("No rules are defined for this preset."),
                        36, 225, 288);
  mNoRulesLabel->hide();
  mRuleDeleteButtonTemplate = new SuperSpriteButton(this);
  mRuleDeleteButtonTemplate->setGeometry(544, 249, 16, 16);
  mRuleDeleteButtonTemplate->hide();
  mRuleAddButtonTemplate = new SuperSpriteButton(this);
  mRuleAddButtonTemplate->setGeometry(544, 225, 16, 16);
  mRuleAddButtonTemplate->hide();
  mRuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
  // The design size, or what the caption needs in the font.
  mRuleAddFirstButton->setGeometry(QRect(QPoint(56, 250), mRuleAddFirstButton->sizeHint().expandedTo(QSize(80, 20))));
  mRuleAddFirstButton->setAutoDefault(false);
  mRuleAddFirstButton->hide();
  connect(mRuleAddFirstButton, &QPushButton::clicked, this, [this] { AddRule(0); });

  mNameLabel = label(QStringLiteral("Name:"), 36, 72, 42);
  mPropertiesLabel = label(QStringLiteral("Properties"), 12, 8, 100, true);
  mNameField = field(72, 269, false);
  connect(mNameField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::NameField_TextChanged);
  mFadeLabel = label(QStringLiteral("Fade:"), 36, 104, 150);
  mFollowLabel = label(QStringLiteral("Follow:"), 36, 136, 60);
  mFollowField = field(136, 80, true);
  connect(mFollowField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::FollowField_TextChanged);
  mLinkLabel = label(QStringLiteral("Link:"), 36, 168, 60);
  mLinkField = field(168, 80, true);
  connect(mLinkField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::LinkField_TextChanged);
  mNumberLabel = label(QStringLiteral("Number:"), 36, 40, 70);
  mNumberField = field(40, 80, true);
  connect(mNumberField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::NumberField_TextChanged);

  mModePopupMenu = new SuperPopupMenu(this);
  mModePopupMenu->setGeometry(188, 105, 150, 20);
  mModePopupMenu->itemList = QStringLiteral("2|None\r1|Loop\r0|Follow\r3|Release");
  mModePopupMenu->BuildMenu(mModePopupMenu->itemList);
  mModePopupMenu->setItemIndex(-1);
  connect(mModePopupMenu, &SuperPopupMenu::UserChanged, this, &CuePropertiesPanel::ModePopupMenu_UserChanged);
  mFadeField = field(104, 80, false);
  mFadeField->installEventFilter(this);
  connect(mFadeField, &SuperTextField::TextChanged, this, &CuePropertiesPanel::FadeField_TextChanged);
  // Leaving the field puts the stored fade back; the entry that was not taken is dropped.
  connect(mFadeField, &SuperTextField::FocusLost, this, [this] { mEditedFadeTimes = QStringLiteral("*"); });
  mFadeMoreButton = new SuperSpriteButton(this);
  mFadeMoreButton->setGeometry(208, 107, 16, 16);
  mFadeMoreButton->setToolTip(QStringLiteral("Fade Times"));
  mFadeMoreButton->setSprites(QStringLiteral("More_Sprite"));
  connect(mFadeMoreButton, &SuperSpriteButton::Action, this, &CuePropertiesPanel::FadeMoreButton_Action);

  mFollowLinkGroup = new CollapseGroup(this);
  mFollowLinkGroup->setGeometry(0, 128, 8, 64);
  // Rule rows are placed from the "Rules" heading, never moved by the group.
  mFollowLinkGroup->ShouldIgnore = [this](QWidget* control) {
    for (const auto& row : std::as_const(mRows)) {
      if ((row->view && control == row->view->widget()) || control == row->error || control == row->add ||
          control == row->remove)
        return true;
    }
    return false;
  };

  mNoteButton = new SuperSpriteButton(this);
  mNoteButton->setGeometry(386, 41, 16, 16);
  connect(mNoteButton, &SuperSpriteButton::Action, this, &CuePropertiesPanel::NoteButton_Action);
  mNoteField = new SuperTextArea(this);
  mNoteField->setGeometry(kNoteLeft, 40, 163, 54);
  mNoteField->setFont(PlatformFonts::SmallSystem());
  mNoteField->setTabChangesFocus(true);
  mNoteField->setAllowAutomaticTextSubstitution(false);
  mNoteField->installEventFilter(this);
  connect(mNoteField, &SuperTextArea::TextChanged, this, &CuePropertiesPanel::NoteField_TextChanged);

  setTabOrder(mNumberField, mNameField);
  setTabOrder(mNameField, mFadeField);
  setTabOrder(mFadeField, mModePopupMenu);
  setTabOrder(mModePopupMenu, mFollowField);
  setTabOrder(mFollowField, mLinkField);
  setTabOrder(mLinkField, mRuleAddFirstButton);
  setTabOrder(mRuleAddFirstButton, mNoteField);

  mRuleAddButtonTemplate->setSprites(QStringLiteral("Add_Sprite"));
  mRuleDeleteButtonTemplate->setSprites(QStringLiteral("Delete_Sprite"));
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

// The panel spans its host's width. The note area, the rule rows and their buttons follow the
// panel's right edge, as in a panel of the form's 580 points; a host narrower than the form moves
// the note area left rather than letting it run past the edge.
void CuePropertiesPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int right = width() - kFormRightMargin;
  const int noteLeft = qBound(kNarrowestNoteLeft, right - kNarrowestNoteWidth, kNoteLeft);
  mNoteField->setGeometry(noteLeft, mNoteField->y(), qMax(0, right - noteLeft), mNoteField->height());
  mRuleViewTemplate->resize(qMax(100, right - kRuleButtonsWidth - mRuleViewTemplate->x()), mRuleViewTemplate->height());
  mRuleAddButtonTemplate->move(right - mRuleAddButtonTemplate->width() - 8, mRuleAddButtonTemplate->y());
  mRuleDeleteButtonTemplate->move(mRuleAddButtonTemplate->x(), mRuleDeleteButtonTemplate->y());
  ShowNoteField(mNoteField->isVisibleTo(this));
  for (const std::shared_ptr<RuleRow>& row : std::as_const(mRows)) {
    if (QWidget* view = row->view ? row->view->widget() : row->error.data())
      view->resize(mRuleViewTemplate->width(), view->height());
    if (row->add) row->add->move(mRuleAddButtonTemplate->x(), row->add->y());
    if (row->remove) row->remove->move(mRuleDeleteButtonTemplate->x(), row->remove->y());
  }
}

bool CuePropertiesPanel::event(QEvent* event) {
  if (event->type() == QEvent::ParentAboutToChange && parentWidget()) parentWidget()->removeEventFilter(this);
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange && parentWidget()) {
    parentWidget()->installEventFilter(this);
    FollowHostWidth();
  }
  return handled;
}

void CuePropertiesPanel::FollowHostWidth() {
  if (QWidget* host = parentWidget()) resize(qMax(0, host->width() - x()), height());
}

void CuePropertiesPanel::AppearanceChanged() {
  PropertyPanelParts::ColourNote(mNoteField);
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
    mFadeLabel->setText(QStringLiteral("Fade:"));
    mFadeHelpRegion->setUri(mCueIdiom ? QStringLiteral("cue-fade") : QStringLiteral("preset-fade"));
    mModePopupMenu->hide();
  } else if (cue.type == CueResource::kStreamCue) {
    mFadeField->hide();
    mFadeLabel->setText(QStringLiteral("End of Stream Action:"));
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
  for (SuperTextField* field : {mNumberField, mNameField}) {
    field->setEnabled(false);
    field->ClearUncommittedText();
    field->setMText(QString());
  }
  ShowNoteField(false);
  mNoteButton->setEnabled(false);
  mNoteField->setMText(QString());
  mFadeLabel->setText(QStringLiteral("Fade:"));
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
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    FollowHostWidth();
    return false;
  }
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
  static const QList<int> editing = {Qt::Key_Backspace, Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Escape,
                                     Qt::Key_Left,      Qt::Key_Right, Qt::Key_Up,      Qt::Key_Down,
                                     Qt::Key_Home,      Qt::Key_End,  Qt::Key_Enter,   Qt::Key_Return};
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
  const int fieldLeft = mNoteField->x();
  const int fieldRight = mNoteField->geometry().right() + 1;
  if (show) {
    mNoteButton->move(fieldLeft - mNoteButton->width() - 4, mNoteButton->y());
    mNoteButton->setToolTip(QStringLiteral("Click to Remove this Note"));
    mNameField->resize(fieldLeft - 12 - mNameField->x(), mNameField->height());
  } else {
    mNoteButton->move(fieldRight - mNoteButton->width(), mNoteButton->y());
    mNoteButton->setToolTip(QStringLiteral("Click to Add a Note"));
    // The note button stays to the right of the name field.
    mNameField->resize(mNoteButton->x() - 8 - mNameField->x(), mNameField->height());
  }
}

void CuePropertiesPanel::NoteButton_Action() {
  if (!mCue) return;
  if (!mNoteField->isVisible()) {
    ShowNoteField(true);
    mNoteField->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!mNoteField->mText().isEmpty() &&
      !PropertyPanelParts::ConfirmNoteRemoval(mCue->type == CueResource::kPreset ? QStringLiteral("Preset")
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
  }
  mRows.clear();
  if (!rules) {
    mNoRulesLabel->hide();
    mRuleAddFirstButton->hide();
    return;
  }
  const auto makeButton = [this](SuperSpriteButton* templ, const QString& sprite, qint64 member) {
    auto* button = new SuperSpriteButton(this);
    button->setGeometry(templ->geometry());
    button->setSprites(sprite);
    button->setProperty("member", member);
    button->show();
    return button;
  };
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
    if (row->view) {
      QWidget* view = row->view->widget();
      view->move(mRuleViewTemplate->x(), mRuleViewTemplate->y());
      view->resize(mRuleViewTemplate->width(), view->height());
      view->show();
      row->add = makeButton(mRuleAddButtonTemplate, QStringLiteral("Add_Sprite"), member);
      connect(row->add, &SuperSpriteButton::Action, this, [this, member] { AddRule(member); });
    } else {
      // A rule without its event, conditions and actions cannot be edited; it can be deleted.
      QLabel* error = PropertyPanelParts::UnreadableRule(
          this, member, QRect(mRuleViewTemplate->x(), mRuleViewTemplate->y(), mRuleViewTemplate->width(), 40));
      error->show();
      row->error = error;
    }
    row->remove = makeButton(mRuleDeleteButtonTemplate, QStringLiteral("Delete_Sprite"), member);
    connect(row->remove, &SuperSpriteButton::Action, this, [this, member] { DeleteRule(member); });
    mRows.append(row);
  }
  mNoRulesLabel->setVisible(rules->isEmpty());
  mRuleAddFirstButton->setVisible(rules->isEmpty());
  const qint64 height = rules->isEmpty() ? mRuleAddFirstButton->geometry().bottom() + 1 + kBottomMargin
                                         : LayoutControlsAndReturnHeight() + kBottomMargin;
  resize(width(), int(height));
}

qint64 CuePropertiesPanel::LayoutControlsAndReturnHeight() {
  qint64 y = mRulesLabel->geometry().bottom() + 1 + kRowGap;
  for (const std::shared_ptr<RuleRow>& row : std::as_const(mRows)) {
    QWidget* view = row->view ? row->view->widget() : row->error.data();
    if (!view) continue;
    view->setGeometry(mRuleViewTemplate->x(), int(y), mRuleViewTemplate->width(), view->height());
    if (row->add) row->add->move(mRuleAddButtonTemplate->x(), int(y));
    if (row->remove) row->remove->move(mRuleDeleteButtonTemplate->x(), int(y) + (row->add ? kDeleteBelowAdd : 0));
    y += view->height() + kRowGap;
  }
  return y;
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
    DialogPresenter::Ask(dialog);
    return;
  }
  mCue->rules.insert(qBound<qint64>(0, position, mCue->rules.size()), NewRuleText());
  PopulateUIWithData();
  Changed();
}

void CuePropertiesPanel::DeleteRule(qint64 row) {
  if (!mCue) return;
  if (!PropertyPanelParts::ConfirmRuleDelete(row)) return;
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
