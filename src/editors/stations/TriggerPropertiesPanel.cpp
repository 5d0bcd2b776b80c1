#include "TriggerPropertiesPanel.h"

#include <QKeyEvent>
#include <QPainter>
#include <QLabel>
#include <QSignalBlocker>

#include "LivePreview.h"
#include "PlatformFonts.h"
#include "PropertyPanelParts.h"
#include "editor/ShowWindowLists.h"
#include "StationCommands.h"
#include "TestPress.h"
#include "TriggerPropertiesPanelTexts.h"
#include "TriggerResource.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "editor/ShowEditorWindow.h"
#include "help/HelpRegionControl.h"
#include "live/LiveRecords.h"
#include "panels/CollapseGroup.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/VSKeycapButton.h"
#include "view/VSRuleView.h"

namespace {
// The colour word of a state without a colour of its own.
constexpr quint32 kTriggerPanelDefaultColour = 0xFF000000;

// Shows a stored text in a field without raising its change events. Letter case counts: a record
// whose name differs from the field's text only in case still shows its own.
void TriggerPanelShowText(SuperTextField* field, const QString& text) {
  if (field->text() == text) return;
  const QSignalBlocker quiet(field);
  field->setText(text);
}

// Where a control follows the panel's right edge when the panel is wider than designed.
enum class TriggerPanelAnchor { LeftRight, Right };
}  // namespace

TriggerPropertiesPanel::TriggerPropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, const QString& inheritedZone,
                                               QWidget* parent)
    : QWidget(parent),
      mVestro(vestro),
      mEditorWindow(editorWindow),
      mPageZone(inheritedZone),
      mLists(std::make_unique<ShowWindowLists>(dynamic_cast<ShowEditorWindow*>(editorWindow))) {
  resize(kDesignWidth, 439);
  CreateControls();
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
  const auto help = [this](int left, int top, int width) {
    auto* region = new HelpRegionControl(this);
    region->setGeometry(left, top, width, 20);
    return region;
  };
  const auto label = [this](const QString& text, int left, int top, int width, bool bold = false) {
    return PropertyPanelParts::Label(this, text, QRect(left, top, width, 20), bold);
  };
  const auto field = [this](int top, int width) {
    auto* control = new SuperTextField(this);
    control->setGeometry(144, top, width, 22);
    return control;
  };

  // Created bottom to top where they overlap: the labels lie above their help icons.
  mRulesHelpRegion = help(12, 322, 128);
  mActionHelpRegion = help(12, 232, 80);
  mKeycapHelpRegion = help(36, 168, 104);
  mIndicatorHelpRegion = help(36, 136, 104);
  mZoneHelpRegion = help(36, 104, 104);
  mNameHelpRegion = help(36, 72, 104);
  mNumberHelpRegion = help(36, 40, 104);

  mTitleLabel = label(QStringLiteral("Button"), 12, 8, 476, true);
  mNameLabel = label(QStringLiteral("Name:"), 36, 72, 100);
  mNameField = field(72, 175);
  connect(mNameField, &SuperTextField::TextChanged, this, &TriggerPropertiesPanel::NameField_TextChanged);

  // The rule rows take their left, width and right anchoring from these hidden templates.
  mRuleViewTemplate = new QWidget(this);
  mRuleViewTemplate->setGeometry(36, 354, 428, 65);
  mRuleViewTemplate->hide();
  mNoRulesLabel = label(QStringLiteral("No additional rules are defined."), 36, 354, 420);
  mNoRulesLabel->hide();
  mRuleDeleteButtonTemplate = new SuperSpriteButton(this);
  mRuleDeleteButtonTemplate->setGeometry(472, 378, 16, 16);
  mRuleDeleteButtonTemplate->setSprites(QStringLiteral("Delete_Sprite"));
  mRuleDeleteButtonTemplate->hide();
  mRuleAddFirstButton = new SuperPushButton(QStringLiteral("Add Rule"), this);
  mRuleAddFirstButton->setGeometry(56, 379, 96, 20);
  mRuleAddFirstButton->setAutoDefault(false);
  mRuleAddFirstButton->hide();
  connect(mRuleAddFirstButton, &QPushButton::clicked, this, [this] { AddRule(0); });

  mIndicatorLabel = label(QStringLiteral("Indicators:"), 36, 136, 100);
  mIndicatorColors = new ColorPropertyButton(this);
  mIndicatorColors->setGeometry(144, 136, 344, 20);
  mIndicatorColors->allowsDefault = true;
  mIndicatorColors->disableFlash = false;
  mIndicatorColors->offColor = QColor(0x00, 0x00, 0x3F);
  mIndicatorColors->useInternalTimer = true;
  // The button lists "On" first; the record keeps the user states first.
  mIndicatorColors->propertyIndices = {4, 5, 6, 7, 8, 0, 1, 2, 3};
  mIndicatorColors->propertyNames = {QStringLiteral("On"),     QStringLiteral("Off"),    QStringLiteral("Mixed"),
                                     QStringLiteral("Locked"), QStringLiteral("Recorded"), QStringLiteral("User 1"),
                                     QStringLiteral("User 2"), QStringLiteral("User 3"), QStringLiteral("User 4")};
  *mIndicatorColors->propertyColors = QList<quint32>(IndicatorStates::kCount, kTriggerPanelDefaultColour);
  connect(mIndicatorColors, &ColorPropertyButton::UserChanged, this,
          &TriggerPropertiesPanel::IndicatorColors_UserChanged);

  mRuleAddButtonTemplate = new SuperSpriteButton(this);
  mRuleAddButtonTemplate->setGeometry(472, 354, 16, 16);
  mRuleAddButtonTemplate->setSprites(QStringLiteral("Add_Sprite"));
  mRuleAddButtonTemplate->hide();

  mActionLabel = label(QStringLiteral("Function"), 12, 232, 100, true);
  mActionView = new VSRuleView(this);
  mActionView->setGeometry(36, 264, 428, 46);
  mActionView->cueIdiom = false;
  mActionView->editorWindow = mLists.get();
  mActionView->setAccessibleName(QStringLiteral("Function"));
  mActionView->TestScript = [this](const QString& line) { return TestScript && TestScript(this, line); };
  mActionView->installEventFilter(this);
  connect(mActionView, &VSRuleView::UserChanged, this, &TriggerPropertiesPanel::ActionView_UserChanged);
  // A function that gains or loses a row moves the rules below it.
  connect(mActionView, &VSRuleView::SizeChanged, this, [this] { Relayout(); });

  mNumberLabel = label(QStringLiteral("Number:"), 36, 40, 100);
  mNumberField = field(40, 72);
  mNumberField->allowNumbersOnly = true;
  mNumberField->selectAllOnFocus = true;
  connect(mNumberField, &SuperTextField::TextChanged, this, &TriggerPropertiesPanel::NumberField_TextChanged);
  mNumberGroup = new CollapseGroup(this);
  mNumberGroup->setGeometry(0, 33, 8, 32);

  mZoneLabel = label(QStringLiteral("Zone:"), 36, 104, 100);
  mZoneMenu = new SuperPopupMenu(this);
  mZoneMenu->setGeometry(144, 104, 175, 20);
  mZoneMenu->BuildMenu(QStringLiteral("0|None  (→Station)"));
  mZoneMenu->setItemIndex(ZoneMenus::kInherit);
  connect(mZoneMenu, &SuperPopupMenu::UserChanged, this, &TriggerPropertiesPanel::ZoneMenu_UserChanged);

  mRulesLabel = label(QStringLiteral("Additional Rules"), 12, 322, 128, true);
  mKeycapLabel = label(QStringLiteral("Soft Keycap:"), 36, 168, 100);
  mKeycapButton = new VSKeycapButton(this);
  mKeycapButton->setGeometry(144, 168, 120, 62);
  connect(mKeycapButton, &VSKeycapButton::UserChanged, this, &TriggerPropertiesPanel::KeycapButton_UserChanged);
  mKeycapGroup = new CollapseGroup(this);
  mKeycapGroup->setGeometry(0, 166, 8, 66);

  mNoteButton = new SuperSpriteButton(this);
  mNoteButton->setGeometry(312, 41, 16, 16);
  KeyboardReachable(mNoteButton);
  connect(mNoteButton, &SuperSpriteButton::Action, this, &TriggerPropertiesPanel::NoteButton_Action);
  mNoteField = new SuperTextArea(this);
  mNoteField->setGeometry(331, 40, 157, 54);
  mNoteField->setFont(PlatformFonts::SmallSystem());
  mNoteField->setTabChangesFocus(true);
  mNoteField->setAllowAutomaticTextSubstitution(false);
  mNoteField->installEventFilter(this);
  connect(mNoteField, &SuperTextArea::TextChanged, this, &TriggerPropertiesPanel::NoteField_TextChanged);

  mTestButton = new SuperPushButton(QStringLiteral("Test"), this);
  mTestButton->setGeometry(404, 232, 60, 22);
  mTestButton->setAutoDefault(false);
  // Down and up arrive separately (mouse or space bar): the definition is pressed while held.
  connect(mTestButton, &QAbstractButton::pressed, this, &TriggerPropertiesPanel::TestButton_MouseDown);
  connect(mTestButton, &QAbstractButton::released, this, &TriggerPropertiesPanel::TestButton_MouseUp);

  // The note stays where it is when the number row folds; rule rows are placed by the layout.
  mNumberGroup->ShouldIgnore = [this](QWidget* control) {
    if (control == mNoteButton || control == mNoteField) return true;
    for (const RuleRow& row : std::as_const(mRows))
      if (control == row.view || control == row.error || control == row.add || control == row.remove) return true;
    return false;
  };
  mKeycapGroup->ShouldIgnore = [this](QWidget* control) {
    for (const RuleRow& row : std::as_const(mRows))
      if (control == row.view || control == row.error || control == row.add || control == row.remove) return true;
    return false;
  };

  SetHelpURIs(TriggerResource::kButton);
  ClearFields();
}

QList<HelpRegionControl*> TriggerPropertiesPanel::HelpRegions() const {
  return {mNumberHelpRegion,    mNameHelpRegion,   mZoneHelpRegion,  mIndicatorHelpRegion,
          mKeycapHelpRegion,    mActionHelpRegion, mRulesHelpRegion};
}

void TriggerPropertiesPanel::SetHelpURIs(qint64 kind) {
  static const QStringList rows{QStringLiteral("number"),    QStringLiteral("name"),     QStringLiteral("zone"),
                                QStringLiteral("indicator"), QStringLiteral("keycap"),   QStringLiteral("function"),
                                QStringLiteral("rules")};
  const QList<HelpRegionControl*> regions = HelpRegions();
  for (qsizetype i = 0; i < regions.size(); ++i)
    if (const std::optional<QString> topic = TriggerPanelTexts::HelpTopic(kind, rows.at(i))) regions.at(i)->setUri(*topic);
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

void TriggerPropertiesPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only the horizontal placement follows the width; the collapse groups own the tops.
  const int extra = width() - kDesignWidth;
  const auto anchor = [extra](QWidget* control, TriggerPanelAnchor how, int left, int width) {
    if (how == TriggerPanelAnchor::LeftRight)
      control->resize(qMax(0, width + extra), control->height());
    else
      control->move(left + extra, control->y());
  };
  anchor(mTitleLabel, TriggerPanelAnchor::LeftRight, 12, 476);
  anchor(mIndicatorColors, TriggerPanelAnchor::LeftRight, 144, 344);
  anchor(mActionView, TriggerPanelAnchor::LeftRight, 36, 428);
  anchor(mRuleViewTemplate, TriggerPanelAnchor::LeftRight, 36, 428);
  anchor(mNoRulesLabel, TriggerPanelAnchor::LeftRight, 36, 420);
  anchor(mNoteField, TriggerPanelAnchor::LeftRight, 331, 157);
  anchor(mRuleAddButtonTemplate, TriggerPanelAnchor::Right, 472, 16);
  anchor(mRuleDeleteButtonTemplate, TriggerPanelAnchor::Right, 472, 16);
  anchor(mTestButton, TriggerPanelAnchor::Right, 404, 60);
  ShowNoteField(mNoteField->isVisibleTo(this));
  for (const RuleRow& row : std::as_const(mRows)) {
    for (QWidget* view : {static_cast<QWidget*>(row.view.data()), static_cast<QWidget*>(row.error.data())})
      if (view) view->resize(mRuleViewTemplate->width(), view->height());
    if (row.add) row.add->move(mRuleAddButtonTemplate->x(), row.add->y());
    if (row.remove) row.remove->move(mRuleDeleteButtonTemplate->x(), row.remove->y());
  }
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

void TriggerPropertiesPanel::AppearanceChanged() {
  PropertyPanelParts::ColourNote(mNoteField);
}

void TriggerPropertiesPanel::WebSocketMessage(quint32, const QByteArray&) {
  const auto* window = dynamic_cast<const ShowEditorWindow*>(mEditorWindow);
  if (!window) return;
  const bool show = window->isActive();
  if (mTestButton->isVisibleTo(this) == show) return;
  // A button that goes away while held lets go of the definition.
  if (!show && mPress) TestButton_MouseUp();
  mTestButton->setVisible(show);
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
  mNumberField->setEnabled(true);
  TriggerPanelShowText(mNumberField, QString::number(trigger.newResID >= 0 ? trigger.newResID : trigger.resID));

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
  for (SuperTextField* field : {mNumberField, mNameField}) {
    field->setEnabled(false);
    TriggerPanelShowText(field, QString());
  }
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

void TriggerPropertiesPanel::Changed(bool refresh) { emit DataChanged(this, mTrigger, refresh); }

void TriggerPropertiesPanel::RebuildZoneMenu() {
  const auto* window = dynamic_cast<const ShowEditorWindow*>(mEditorWindow);
  mZone = ZoneMenus::DefinitionZoneMenu(window ? window->zoneList : QStringList(), mTrigger->zone, mPageZone,
                                        pageID >= 0);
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
  const qint64 number = mNumberField->numericValue();
  mTrigger->newResID = number == mTrigger->resID ? -1 : number;
  Changed();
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
  mPress = TestPress::Press(*mVestro, press, StationCommands::TestLine(kind, stationID, pageID, resID, false));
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
