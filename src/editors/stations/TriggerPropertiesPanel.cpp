#include "TriggerPropertiesPanel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

#include "LivePreview.h"
#include "PlatformFonts.h"
#include "PropertyPanelParts.h"
#include "StationCommands.h"
#include "TestPress.h"
#include "TriggerPropertiesPanelTexts.h"
#include "TriggerResource.h"
#include "base/RecordNumberField.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/TestFeedbackLabel.h"
#include "controller/Vestro.h"
#include "EditorWindow.h"
#include "editor/ShowWindowLists.h"
#include "help/HelpRegionControl.h"
#include "live/LiveRecords.h"
#include "panels/CollapseGroup.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/VSKeycapButton.h"
#include "view/VSRuleView.h"

namespace {
// The colour word of a state without a colour of its own.
constexpr quint32 kTriggerPanelDefaultColour = 0xFF000000;

// The words beside Test while a press is on its way, and when the controller refused it.
QString TriggerPanelTestSending() { return QStringLiteral("Sending\u2026"); }
QString TriggerPanelTestRefused() { return QStringLiteral("Not taken by the controller."); }

// Shows a stored text in a field without raising its change events. Letter case counts: a record
// whose name differs from the field's text only in case still shows its own.
void TriggerPanelShowText(SuperTextField* field, const QString& text) {
  if (field->text() == text) return;
  const QSignalBlocker quiet(field);
  field->setText(text);
}

// The design's measures: the title at 12,8, captions from 36 in a column up to the fields at 144,
// rows 32 apart, the note 157×54 (up to 240 wide) at the right of the first two rows, the function and the rule
// rows from 36 with their buttons 8 from the right margin.
namespace TriggerPanelLayout {
constexpr int kMargin = 12;
constexpr int kTopMargin = 8;
constexpr int kCaptionIndent = 24;
constexpr int kCaptionColumn = 100;
constexpr int kColumnGap = 8;
constexpr int kRowGap = 10;
constexpr int kNumberWidth = 72;
constexpr int kZoneWidth = 175;
constexpr int kIndicatorHeight = 20;
constexpr QSize kKeycapSize(120, 62);
constexpr QSize kTestSize(60, 22);
constexpr QSize kAddFirstSize(96, 20);
constexpr int kAddFirstIndent = 20;
constexpr int kNarrowestNoteWidth = 120;
constexpr int kWidestNoteWidth = 240;
constexpr int kNoteHeight = 54;
// The room the rule rows keep at their right for their add and delete buttons.
constexpr int kRuleButtonsRoom = 24;
enum Column : int { kCaption = 0, kField = 1, kRest = 2, kNoteButtonColumn = 3, kNoteColumn = 4 };
enum Row : int { kNumberRow = 0, kNameRow = 1, kZoneRow = 2, kIndicatorRow = 3, kKeycapRow = 4 };
}  // namespace TriggerPanelLayout
}  // namespace

TriggerPropertiesPanel::TriggerPropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, const QString& inheritedZone,
                                               QWidget* parent)
    : QWidget(parent),
      mVestro(vestro),
      mEditorWindow(editorWindow),
      mPageZone(inheritedZone),
      mLists(std::make_unique<ShowWindowLists>(editorWindow)) {
  CreateControls();
  resize(kDesignWidth, sizeHint().height());
}

TriggerPropertiesPanel::~TriggerPropertiesPanel() {
  // A press still held is let go: a definition is never left pressed on the controller.
  if (mPress) mPress->Release();
  if (mOpened) {
    if (mVestro) mVestro->WebSocketObserverRemove(this, {LiveRecords::kSTAT});
    AppearanceListeners::Remove(this);
  }
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void TriggerPropertiesPanel::CreateControls() {
  using namespace TriggerPanelLayout;
  const auto help = [this](QLabel* caption) {
    auto* region = new HelpRegionControl(this);
    region->Cover(caption);
    return region;
  };
  const auto label = [this](const QString& text, bool bold = false) {
    return PropertyPanelParts::Label(this, text, bold);
  };

  mTitleLabel = label(QStringLiteral("Button"), true);
  mNumberLabel = label(QStringLiteral("Number:"));
  mNumberField = new RecordNumberField(this);
  mNumberField->setMinimumWidth(kNumberWidth);
  mNumberField->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mNumberField->selectAllOnFocus = true;
  connect(mNumberField, &SuperTextField::TextChanged, this, &TriggerPropertiesPanel::NumberField_TextChanged);
  mNameLabel = label(QStringLiteral("Name:"));
  mNameField = new SuperTextField(this);
  mNameField->setMinimumWidth(kNumberWidth);
  connect(mNameField, &SuperTextField::TextChanged, this, &TriggerPropertiesPanel::NameField_TextChanged);
  mZoneLabel = label(QStringLiteral("Zone:"));
  mZoneMenu = new SuperPopupMenu(this);
  mZoneMenu->setMinimumWidth(kZoneWidth);
  mZoneMenu->BuildMenu(QStringLiteral("0|None  (→Station)"));
  mZoneMenu->setItemIndex(ZoneMenus::kInherit);
  connect(mZoneMenu, &SuperPopupMenu::UserChanged, this, &TriggerPropertiesPanel::ZoneMenu_UserChanged);

  mIndicatorLabel = label(QStringLiteral("Indicators:"));
  mIndicatorColors = new ColorPropertyButton(this);
  mIndicatorColors->setMinimumHeight(kIndicatorHeight);
  mIndicatorColors->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  mIndicatorColors->allowsDefault = true;
  mIndicatorColors->disableFlash = false;
  mIndicatorColors->offColor = QColor(0x00, 0x00, 0x3F);
  mIndicatorColors->useInternalTimer = true;
  // The button lists "On" first; the record keeps the user states first.
  mIndicatorColors->propertyIndices = {4, 5, 6, 7, 8, 0, 1, 2, 3};
  mIndicatorColors->propertyNames = {QStringLiteral("On"),     QStringLiteral("Off"),      QStringLiteral("Mixed"),
                                     QStringLiteral("Locked"), QStringLiteral("Recorded"), QStringLiteral("User 1"),
                                     QStringLiteral("User 2"), QStringLiteral("User 3"),   QStringLiteral("User 4")};
  *mIndicatorColors->propertyColors = QList<quint32>(IndicatorStates::kCount, kTriggerPanelDefaultColour);
  connect(mIndicatorColors, &ColorPropertyButton::UserChanged, this,
          &TriggerPropertiesPanel::IndicatorColors_UserChanged);

  mKeycapLabel = label(QStringLiteral("Soft Keycap:"));
  mKeycapButton = new VSKeycapButton(this);
  mKeycapButton->setFixedSize(kKeycapSize);
  connect(mKeycapButton, &VSKeycapButton::UserChanged, this, &TriggerPropertiesPanel::KeycapButton_UserChanged);

  mActionLabel = label(QStringLiteral("Function"), true);
  mTestButton = new SuperPushButton(QStringLiteral("Test"), this);
  mTestButton->setMinimumSize(mTestButton->sizeHint().expandedTo(kTestSize));
  mTestButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mTestButton->setAutoDefault(false);
  // Down and up arrive separately (mouse or space bar): the definition is pressed while held.
  connect(mTestButton, &QAbstractButton::pressed, this, &TriggerPropertiesPanel::TestButton_MouseDown);
  connect(mTestButton, &QAbstractButton::released, this, &TriggerPropertiesPanel::TestButton_MouseUp);
  mTestResult = new TestFeedbackLabel({TriggerPanelTestSending(), TriggerPanelTestRefused()}, this);
  mActionView = new VSRuleView(this);
  mActionView->cueIdiom = false;
  mActionView->editorWindow = mLists.get();
  mActionView->setAccessibleName(QStringLiteral("Function"));
  mActionView->TestScript = [this](const QString& line) { return TestScript && TestScript(this, line); };
  mActionView->installEventFilter(this);
  connect(mActionView, &VSRuleView::UserChanged, this, &TriggerPropertiesPanel::ActionView_UserChanged);
  // A function that gains or loses a row moves the rules below it.
  connect(mActionView, &VSRuleView::SizeChanged, this, [this] { Relayout(); });

  mRulesLabel = label(QStringLiteral("Additional Rules"), true);
  mNoRulesLabel = label(QStringLiteral("No additional rules are defined."));
  // The sentence wraps when the panel is narrower than it.
  mNoRulesLabel->setWordWrap(true);
  mNoRulesLabel->hide();
  mRuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
  // The design size, or what the caption needs in the font.
  mRuleAddFirstButton->setMinimumSize(mRuleAddFirstButton->sizeHint().expandedTo(kAddFirstSize));
  mRuleAddFirstButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mRuleAddFirstButton->setAutoDefault(false);
  mRuleAddFirstButton->hide();
  connect(mRuleAddFirstButton, &QPushButton::clicked, this, [this] { AddRule(0); });

  mNoteButton = new SuperSpriteButton(this);
  mNoteButton->setFixedSize(kSpriteButton, kSpriteButton);
  KeyboardReachable(mNoteButton);
  connect(mNoteButton, &SuperSpriteButton::Action, this, &TriggerPropertiesPanel::NoteButton_Action);
  mNoteField = new SuperTextArea(this);
  mNoteField->setFont(PlatformFonts::SmallSystem());
  mNoteField->setTabChangesFocus(true);
  mNoteField->setAllowAutomaticTextSubstitution(false);
  mNoteField->installEventFilter(this);
  mNoteField->setMinimumSize(kNarrowestNoteWidth, kNoteHeight);
  mNoteField->setMaximumSize(kWidestNoteWidth, kNoteHeight);
  mNoteField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(mNoteField, &SuperTextArea::TextChanged, this, &TriggerPropertiesPanel::NoteField_TextChanged);

  mNumberHelpRegion = help(mNumberLabel);
  mNameHelpRegion = help(mNameLabel);
  mZoneHelpRegion = help(mZoneLabel);
  mIndicatorHelpRegion = help(mIndicatorLabel);
  mKeycapHelpRegion = help(mKeycapLabel);
  mActionHelpRegion = help(mActionLabel);
  mRulesHelpRegion = help(mRulesLabel);

  // The form: captions in their column, fields beside them; the note button at the end of the
  // first row and the note, when open, beside the first two rows. Below, the function with Test
  // at its right, and the additional rules, each row with its add and delete buttons at the right.
  auto* panel = new QVBoxLayout(this);
  panel->setContentsMargins(kMargin, kTopMargin, kMargin, kMargin);
  panel->setSpacing(0);
  panel->addWidget(mTitleLabel);
  mForm = new QGridLayout;
  mForm->setContentsMargins(kCaptionIndent, kRowGap, 0, kRowGap);
  mForm->setHorizontalSpacing(kColumnGap);
  mForm->setVerticalSpacing(kRowGap);
  mForm->setColumnMinimumWidth(kCaption, kCaptionColumn);
  mForm->setColumnStretch(kRest, 1);
  mForm->addWidget(mNumberLabel, kNumberRow, kCaption);
  mForm->addWidget(mNumberField, kNumberRow, kField, Qt::AlignLeft);
  mForm->addWidget(mNameLabel, kNameRow, kCaption);
  mForm->addWidget(mNoteField, kNumberRow, kNoteColumn, 2, 1, Qt::AlignTop);
  mForm->addWidget(mZoneLabel, kZoneRow, kCaption);
  mForm->addWidget(mZoneMenu, kZoneRow, kField, 1, 2, Qt::AlignLeft);
  mForm->addWidget(mIndicatorLabel, kIndicatorRow, kCaption);
  mForm->addWidget(mKeycapLabel, kKeycapRow, kCaption, Qt::AlignTop);
  mForm->addWidget(mKeycapButton, kKeycapRow, kField, 1, 2, Qt::AlignLeft);
  panel->addLayout(mForm);
  auto* function = new QHBoxLayout;
  function->setContentsMargins(0, 0, kRuleButtonsRoom, kRowGap);
  function->addWidget(mActionLabel);
  function->addStretch(1);
  function->addWidget(mTestResult);
  function->addWidget(mTestButton);
  panel->addLayout(function);
  auto* functionRow = new QHBoxLayout;
  functionRow->setContentsMargins(kCaptionIndent, 0, kRuleButtonsRoom, kRowGap);
  functionRow->addWidget(mActionView);
  panel->addLayout(functionRow);
  panel->addWidget(mRulesLabel);
  mRules = new QVBoxLayout;
  mRules->setContentsMargins(kCaptionIndent, kRuleRowGap, 0, 0);
  mRules->setSpacing(kRuleRowGap);
  mRules->addWidget(mNoRulesLabel);
  auto* addFirst = new QHBoxLayout;
  addFirst->addSpacing(kAddFirstIndent);
  addFirst->addWidget(mRuleAddFirstButton);
  addFirst->addStretch(1);
  mRules->addLayout(addFirst);
  panel->addLayout(mRules);
  panel->addStretch(1);

  // A definition that cannot be renumbered, or has no soft keycap, folds the row; the layout
  // closes the gap.
  mNumberGroup = new CollapseGroup(this);
  mNumberGroup->Hold({mNumberLabel, mNumberField, mNumberHelpRegion});
  mKeycapGroup = new CollapseGroup(this);
  mKeycapGroup->Hold({mKeycapLabel, mKeycapButton, mKeycapHelpRegion});
  PlaceNameRow();

  SetHelpURIs(TriggerResource::kButton);
  ClearFields();
}

QList<HelpRegionControl*> TriggerPropertiesPanel::HelpRegions() const {
  return {mNumberHelpRegion, mNameHelpRegion,   mZoneHelpRegion, mIndicatorHelpRegion,
          mKeycapHelpRegion, mActionHelpRegion, mRulesHelpRegion};
}

void TriggerPropertiesPanel::SetHelpURIs(qint64 kind) {
  static const QStringList rows{QStringLiteral("number"),    QStringLiteral("name"),   QStringLiteral("zone"),
                                QStringLiteral("indicator"), QStringLiteral("keycap"), QStringLiteral("function"),
                                QStringLiteral("rules")};
  const QList<HelpRegionControl*> regions = HelpRegions();
  for (qsizetype i = 0; i < regions.size(); ++i)
    if (const std::optional<QString> topic = TriggerPanelTexts::HelpTopic(kind, rows.at(i)))
      regions.at(i)->setUri(*topic);
}

void TriggerPropertiesPanel::KeyboardReachable(SuperSpriteButton* button) {
  button->setFocusPolicy(Qt::StrongFocus);
  button->installEventFilter(this);
}

void TriggerPropertiesPanel::ChainFocus() {
  QList<QWidget*> chain{mNumberField, mNameField, mZoneMenu, mIndicatorColors, mKeycapButton, mActionView};
  for (const RuleRow& row : std::as_const(mRows)) {
    if (row.view) chain << row.view;
    if (row.add) chain << row.add;
    if (row.remove) chain << row.remove;
  }
  chain << mRuleAddFirstButton << mNoteButton << mNoteField << mTestButton;
  for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain.at(i - 1), chain.at(i));
}

void TriggerPropertiesPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  // A status record the controller already holds arrives at once.
  if (mVestro) mVestro->WebSocketObserverAdd(this, window(), {LiveRecords::kSTAT});
  AppearanceListeners::Add(this);
}

// The number row, when shown, holds the note button at its end and the name takes the whole row
// below; without it the button ends the name row. The note, when open, stands beside the first two
// rows shown, and only then has a column of its own: the colours reach the right margin either way.
void TriggerPropertiesPanel::PlaceNameRow() {
  using namespace TriggerPanelLayout;
  const bool numberRow = mNumberGroup->Visible();
  const bool noteOpen = !mNoteField->isHidden();
  const int top = numberRow ? kNumberRow : kNameRow;
  for (QWidget* control : {static_cast<QWidget*>(mNameField), static_cast<QWidget*>(mNoteButton),
                           static_cast<QWidget*>(mNoteField), static_cast<QWidget*>(mIndicatorColors)})
    mForm->removeWidget(control);
  mForm->addWidget(mNameField, kNameRow, kField, 1, (numberRow ? kNoteButtonColumn + 1 : kNoteButtonColumn) - kField);
  mForm->addWidget(mNoteButton, top, kNoteButtonColumn, Qt::AlignVCenter);
  if (noteOpen) mForm->addWidget(mNoteField, top, kNoteColumn, 2, 1, Qt::AlignTop);
  mForm->addWidget(mIndicatorColors, kIndicatorRow, kField, 1, (noteOpen ? kNoteColumn + 1 : kNoteColumn) - kField);
}

void TriggerPropertiesPanel::ShowNoteField(bool show) {
  mNoteField->setVisible(show);
  PlaceNameRow();
  mNoteButton->setSprites(show ? QStringLiteral("Note_Sprite_Selected") : QStringLiteral("Note_Sprite_Normal"));
  mNoteButton->setToolTip(show ? QStringLiteral("Click to Remove this Note") : QStringLiteral("Click to Add a Note"));
}

void TriggerPropertiesPanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  auto* button = qobject_cast<SuperSpriteButton*>(focusWidget());
  if (!button || !button->hasFocus() || !button->isVisible()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(button->geometry()).adjusted(-2, -2, 2, 2), 4, 4);
}

void TriggerPropertiesPanel::AppearanceChanged() { PropertyPanelParts::ColourNote(mNoteField); }

void TriggerPropertiesPanel::WebSocketMessage(quint32, const QByteArray&) {
  // A window without a controller runs no show.
  if (!mEditorWindow || !mEditorWindow->vestro()) return;
  const bool show = mEditorWindow->isActive();
  if (mTestButton->isVisibleTo(this) == show) return;
  // A button that goes away while held lets go of the definition.
  if (!show && mPress) TestButton_MouseUp();
  mTestButton->setVisible(show);
  mTestResult->setVisible(show);
}

QString TriggerPropertiesPanel::GetColorNameForIndex(qint64 index) {
  if (index < 0 || index >= IndicatorStates::kCount) return QString();
  return VestroUIHelpers::GetIndicatorPropertyName(index, false);
}

// ---------------------------------------------------------------------------------------------
// Binding

void TriggerPropertiesPanel::CopyToFields(const std::shared_ptr<TriggerResource>& definition, bool refreshOnly) {
  if (!refreshOnly) {
    mTrigger = definition;
    if (mTrigger) mOriginalColors = mTrigger->colors;
    mNoteEdited = false;
    // Nothing typed for another definition stays in the number.
    if (mTrigger) mNumberField->setNumber(mTrigger->newResID >= 0 ? mTrigger->newResID : mTrigger->resID);
  }
  if (!mTrigger) {
    ClearFields();
    return;
  }
  PopulateUIWithData();
  // A definition shown anew shows a long name from its beginning.
  if (!refreshOnly) mNameField->setCursorPosition(0);
}

void TriggerPropertiesPanel::PopulateUIWithData() {
  if (!mTrigger) return;
  const TriggerResource& trigger = *mTrigger;
  const qint64 kind = trigger.resType;
  mTitleLabel->setText(TriggerPanelTexts::Title(kind, trigger.resID));
  mNoRulesLabel->setText(TriggerPanelTexts::NoRules(kind));
  SetHelpURIs(kind);

  mNumberGroup->setVisible(allowButtonRenumber &&
                           (kind == TriggerResource::kButton || kind == TriggerResource::kControl));
  PlaceNameRow();
  mNumberField->setEnabled(true);
  // What is being typed stays while it gives the number shown, or is refused (and marked).
  const qint64 number = trigger.newResID >= 0 ? trigger.newResID : trigger.resID;
  if (!(mNumberField->number() == number || mNumberField->refused())) mNumberField->setNumber(number);

  mNameField->setEnabled(true);
  TriggerPanelShowText(mNameField, trigger.name);

  mNoteButton->setEnabled(true);
  ShowNoteField(!trigger.note.isEmpty() || mNoteEdited);
  mNoteField->setMText(trigger.note);

  RebuildZoneMenu();
  mZoneMenu->setEnabled(true);

  QList<quint32>& colours = *mIndicatorColors->propertyColors;
  colours.resize(IndicatorStates::kCount);
  for (int i = 0; i < IndicatorStates::kCount; ++i) colours[i] = trigger.colors.at(i).Word();
  mIndicatorColors->update();

  mKeycapGroup->setVisible(stationID == 0 && kind == TriggerResource::kButton);
  mKeycapButton->defaultStr = QString::number(resID);
  if (mKeycapButton->keycapStr() != trigger.keycapStr) mKeycapButton->setKeycapStr(trigger.keycapStr);
  mKeycapButton->update();

  mActionView->setEnabled(true);
  // The view already showing this record keeps its rows (and the part being edited).
  if (mActionRecord != mTrigger) {
    mActionRecord = mTrigger;
    mActionView->setTrigger(mTrigger);
  }

  ShowRuleRows(trigger.rules);
  Relayout();
}

void TriggerPropertiesPanel::ClearFields() {
  mTrigger.reset();
  mTitleLabel->setText(TriggerPanelTexts::KindWord(TriggerResource::kControl) + QStringLiteral(" Definition"));
  mNoRulesLabel->setText(TriggerPanelTexts::NoRules(TriggerResource::kControl));
  SetHelpURIs(TriggerResource::kControl);
  mNumberField->setEnabled(false);
  mNumberField->setMText(QString());
  mNameField->setEnabled(false);
  TriggerPanelShowText(mNameField, QString());
  ShowNoteField(false);
  mNoteButton->setEnabled(false);
  mNoteField->setMText(QString());
  mZoneMenu->setEnabled(false);
  mZoneMenu->BuildMenu(QString());
  mZone = ZoneMenus::Menu();
  *mIndicatorColors->propertyColors = QList<quint32>(IndicatorStates::kCount, kTriggerPanelDefaultColour);
  mIndicatorColors->update();
  mKeycapGroup->setVisible(false);
  mActionView->setEnabled(false);
  mActionRecord.reset();
  mActionView->setTrigger(nullptr);
  ShowRuleRows({});
  Relayout();
}

void TriggerPropertiesPanel::FocusPanel() { mNameField->setFocus(Qt::OtherFocusReason); }

void TriggerPropertiesPanel::DoApply() {
  if (mTrigger) mOriginalColors = mTrigger->colors;
}

void TriggerPropertiesPanel::DoRevert() {
  if (!mTrigger || !mVestro) return;
  // Through the preview, so a revert waits for a free connection rather than being dropped, and
  // arrives after every preview colour of its state sent before it.
  LivePreview& preview = LivePreview::For(*mVestro);
  for (int i = 0; i < IndicatorStates::kCount; ++i)
    if (mTrigger->colors.at(i) != mOriginalColors.at(i))
      preview.SendStationColor(stationID, resID, GetColorNameForIndex(i), mOriginalColors.at(i));
}

void TriggerPropertiesPanel::Changed(bool refresh) {
  // What a test said is stale once the definition changes.
  mTestResult->Clear();
  emit DataChanged(this, mTrigger, refresh);
}

void TriggerPropertiesPanel::RebuildZoneMenu() {
  mZone = ZoneMenus::DefinitionZoneMenu(mEditorWindow ? mEditorWindow->ZoneNames() : QStringList(), mTrigger->zone,
                                        mPageZone, pageID >= 0);
  mZoneMenu->BuildMenu(mZone.lines);
  mZoneMenu->setItemIndex(mZone.selected);
}

// ---------------------------------------------------------------------------------------------
// Field edits

void TriggerPropertiesPanel::NameField_TextChanged() {
  if (!mTrigger) return;
  mTrigger->name = mNameField->text();
  Changed();
}

void TriggerPropertiesPanel::NumberField_TextChanged() {
  if (!mTrigger) return;
  // A refused text leaves no number pending: nothing is stored while it stands.
  const qint64 number = mNumberField->number();
  mTrigger->newResID = number < 0 || number == mTrigger->resID ? -1 : number;
  Changed();
}

bool TriggerPropertiesPanel::RefuseNumber() {
  return mTrigger && mNumberField->TellRefusal(TriggerPanelTexts::KindWord(mTrigger->resType));
}

void TriggerPropertiesPanel::ZoneMenu_UserChanged() {
  if (!mTrigger) return;
  // Read back by tag: the "???: " row keeps the zone it names.
  mTrigger->zone = ZoneMenus::ZoneForTag(mZone, mZoneMenu->itemIndex(), false);
  Changed();
}

void TriggerPropertiesPanel::KeycapButton_UserChanged() {
  if (!mTrigger) return;
  mTrigger->keycapStr = mKeycapButton->keycapStr();
  Changed();
}

void TriggerPropertiesPanel::ActionView_UserChanged(bool refresh) {
  if (!mTrigger) return;
  if (std::shared_ptr<TriggerResource> edited = mActionView->trigger()) mTrigger = edited;
  Changed(refresh);
}

// ---------------------------------------------------------------------------------------------
// Test press

void TriggerPropertiesPanel::TestButton_MouseDown() {
  if (!mTrigger || !mVestro) return;
  const qint64 kind = mTrigger->resType;
  const QString press = StationCommands::TestLine(kind, stationID, pageID, resID, true);
  if (press.isEmpty()) return;
  if (mPress) mPress->Release();
  // Until the press is answered.
  mTestResult->Show(TriggerPanelTestSending(), 0);
  mPress = TestPress::Press(*mVestro, press, StationCommands::TestLine(kind, stationID, pageID, resID, false));
  // The press's answer is the sign that it went.
  connect(mPress.data(), &TestPress::PressAnswered, this, [this](bool reached) {
    mTestResult->Show(reached ? TestFeedbackLabel::SentWord() : TriggerPanelTestRefused());
  });
}

void TriggerPropertiesPanel::TestButton_MouseUp() {
  if (!mPress) return;
  mPress->Release();
  mPress.clear();
}

bool TriggerPropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  // The small picture buttons draw no focus of their own: the panel rings the one that has it.
  if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
      qobject_cast<SuperSpriteButton*>(watched))
    update(static_cast<QWidget*>(watched)->geometry().adjusted(-3, -3, 3, 3));
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter (not Return) applies; Return makes a new line of the note.
    if (watched == mNoteField && key->key() == Qt::Key_Enter) {
      emit RequestApply(this);
      return true;
    }
    if (auto* button = qobject_cast<SuperSpriteButton*>(watched);
        button && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return) && !key->isAutoRepeat()) {
      emit button->Action();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
