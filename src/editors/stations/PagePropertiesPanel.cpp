#include "PagePropertiesPanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "DialogPresenter.h"
#include "ModalAnswer.h"
#include "PageResource.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "EditorWindow.h"
#include "editor/ShowWindowLists.h"
#include "help/HelpRegionControl.h"
#include "lists/VSPageMenu.h"
#include "view/VSRuleView.h"

namespace {
constexpr qint64 kPageNumberMin = 1;
constexpr qint64 kPageNumberMax = 999;
// The design's measures: headings at 12, captions from 36 in a column up to the fields at 124,
// rows 32 apart, the PIN field beside its check box, rules from 36 with their buttons at the right
// margin.
constexpr int kPageFormMargin = 12;
constexpr int kPageFormTopMargin = 8;
constexpr int kPageFormIndent = 24;
constexpr int kPageFormCaptionColumn = 80;
constexpr int kPageFormColumnGap = 8;
constexpr int kPageFormRowGap = 10;
constexpr int kPageFormNumberWidth = 48;
constexpr int kPageFormZoneWidth = 220;
constexpr int kPageFormPINWidth = 76;
constexpr int kPageFormPINGap = 6;
constexpr int kPageFormRulesGap = 12;
constexpr int kPageFormAddFirstIndent = 20;

// Shows the record's text exactly (the quiet setter keeps a text that differs only in case) and
// makes it the text a refused keystroke goes back to.
void PageShowText(SuperTextField& field, const QString& text) {
  if (field.text() != text) {
    field.setMText(QString());
    field.setMText(text);
  }
  field.StoreTextChanges();
}
}  // namespace

PagePropertiesPanel::PagePropertiesPanel(Vestro* vestro, EditorWindow* editorWindow, VSPageMenu* pageMenu,
                                         const QString& stationZone, QWidget* parent)
    : QWidget(parent),
      mVestro(vestro),
      mEditorWindow(editorWindow),
      mRuleLists(std::make_unique<ShowWindowLists>(editorWindow)),
      mPageMenu(pageMenu),
      mStationZone(stationZone) {
  CreateControls();
  CreateRuleControls();
  LayOutControls();
  resize(kDesignWidth, qMax(kDesignHeight, sizeHint().height()));
  setTabOrder(mNumberField, mNameField);
  setTabOrder(mNameField, mZoneMenu);
  setTabOrder(mZoneMenu, mPINCheckBox);
  setTabOrder(mPINCheckBox, mPINField);
  setTabOrder(mPINField, mRuleAddFirstButton);
}

PagePropertiesPanel::~PagePropertiesPanel() {
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void PagePropertiesPanel::CreateControls() {
  const auto label = [this](const QString& text, bool bold = false) {
    auto* control = new QLabel(text, this);
    if (bold) {
      QFont font = control->font();
      font.setBold(true);
      control->setFont(font);
    }
    return control;
  };
  const auto help = [this](QLabel* caption, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setUri(topic);
    region->Cover(caption);
    return region;
  };

  mTitleLabel = label(QStringLiteral("Page"), true);

  mNumberLabel = label(QStringLiteral("Number:"));
  mNumberHelpRegion = help(mNumberLabel, QStringLiteral("page-number"));
  mNumberField = new SuperTextField(this);
  mNumberField->setFixedWidth(kPageFormNumberWidth);
  mNumberField->allowNumbersOnly = true;
  mNumberField->pinDuringEntry = true;
  mNumberField->pinMin = kPageNumberMin;
  mNumberField->pinMax = kPageNumberMax;
  mNumberField->selectAllOnFocus = true;
  mNumberField->setAccessibleName(QStringLiteral("Number"));
  connect(mNumberField, &SuperTextField::TextChanged, this, &PagePropertiesPanel::NumberField_TextChanged);

  mNameLabel = label(QStringLiteral("Name:"));
  mNameHelpRegion = help(mNameLabel, QStringLiteral("page-name"));
  mNameField = new SuperTextField(this);
  mNameField->setMinimumWidth(kPageFormNumberWidth);
  mNameField->setAccessibleName(QStringLiteral("Name"));
  connect(mNameField, &SuperTextField::TextChanged, this, &PagePropertiesPanel::NameField_TextChanged);

  mZoneLabel = label(QStringLiteral("Zone:"));
  mZoneHelpRegion = help(mZoneLabel, QStringLiteral("page-zone"));
  mZoneMenu = new SuperPopupMenu(this);
  mZoneMenu->setMinimumWidth(kPageFormZoneWidth);
  mZoneMenu->setAccessibleName(QStringLiteral("Zone"));
  connect(mZoneMenu, &SuperPopupMenu::UserChanged, this, &PagePropertiesPanel::ZoneMenu_UserChanged);
  // The menu builds its rows once more when it is first shown, which drops the selection.
  connect(mZoneMenu, &SuperPopupMenu::Opening, this, [this] { mZoneMenu->setItemIndex(mZoneMenuRows.selected); });

  mSecurityLabel = label(QStringLiteral("Security"), true);
  mPINCheckBox = new SuperCheckbox(QStringLiteral("Require PIN to View Page"), this);
  connect(mPINCheckBox, &SuperCheckbox::UserChanged, this, &PagePropertiesPanel::PINCheckBox_UserChanged);
  mPINField = new SuperTextField(this);
  mPINField->setFixedWidth(kPageFormPINWidth);
  mPINField->allowNumbersOnly = true;
  mPINField->setMaxLength(PageResource::kMaxPinBytes);
  mPINField->setEchoMode(QLineEdit::Password);
  mPINField->setAccessibleName(QStringLiteral("PIN"));
  mPINField->installEventFilter(this);
  connect(mPINField, &SuperTextField::TextChanged, this, &PagePropertiesPanel::PINField_TextChanged);
  ClearFields();
  mPINField->setEnabled(false);
}

// The title, the number, name and zone rows, the security heading with the PIN row, and the
// rules: rows of a rule view with its add and delete buttons at the right, or the no-rules
// sentence and "Add Rule".
void PagePropertiesPanel::LayOutControls() {
  auto* panel = new QVBoxLayout(this);
  panel->setContentsMargins(kPageFormMargin, kPageFormTopMargin, kPageFormMargin, kPageFormRulesGap);
  panel->setSpacing(0);
  panel->addWidget(mTitleLabel);
  auto* form = new QGridLayout;
  form->setContentsMargins(kPageFormIndent, kPageFormRowGap, 0, kPageFormRowGap);
  form->setHorizontalSpacing(kPageFormColumnGap);
  form->setVerticalSpacing(kPageFormRowGap);
  form->setColumnMinimumWidth(0, kPageFormCaptionColumn);
  form->setColumnStretch(1, 1);
  form->addWidget(mNumberLabel, 0, 0);
  form->addWidget(mNumberField, 0, 1, Qt::AlignLeft);
  form->addWidget(mNameLabel, 1, 0);
  form->addWidget(mNameField, 1, 1);
  form->addWidget(mZoneLabel, 2, 0);
  form->addWidget(mZoneMenu, 2, 1, Qt::AlignLeft);
  panel->addLayout(form);
  panel->addWidget(mSecurityLabel);
  auto* pin = new QHBoxLayout;
  pin->setContentsMargins(kPageFormIndent, kPageFormRowGap, 0, kPageFormRowGap);
  pin->setSpacing(kPageFormPINGap);
  pin->addWidget(mPINCheckBox);
  pin->addWidget(mPINField);
  pin->addStretch(1);
  panel->addLayout(pin);
  panel->addWidget(mRulesLabel);
  mRules = new QVBoxLayout;
  mRules->setContentsMargins(kPageFormIndent, kPageFormRulesGap, 0, 0);
  mRules->setSpacing(kPageFormRulesGap);
  mRules->addWidget(mNoRulesLabel);
  auto* addFirst = new QHBoxLayout;
  addFirst->addSpacing(kPageFormAddFirstIndent);
  addFirst->addWidget(mRuleAddFirstButton);
  addFirst->addStretch(1);
  mRules->addLayout(addFirst);
  panel->addLayout(mRules);
  panel->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// Showing a page

void PagePropertiesPanel::CopyToFields(const std::shared_ptr<PageResource>& page, bool refreshOnly) {
  if (!refreshOnly) {
    mPage = page;
    mPINEnableOverride = false;
  }
  PopulateUIWithData(mPage);
}

void PagePropertiesPanel::ClearFields() {
  mNameField->setEnabled(false);
  mNameField->setMText(QString());
}

void PagePropertiesPanel::FocusPanel() { mNameField->setFocus(Qt::OtherFocusReason); }

QStringList PagePropertiesPanel::ShowZones() const {
  return mEditorWindow ? mEditorWindow->ZoneNames() : QStringList();
}

void PagePropertiesPanel::PopulateUIWithData(const std::shared_ptr<PageResource>& page) {
  if (!page) return;
  mTitleLabel->setText(QStringLiteral("Page %1").arg(page->resID));
  ShowNumber(*page);
  mNameField->setEnabled(true);
  PageShowText(*mNameField, page->name);
  ShowZone(*page);
  const bool pinOpen = !page->pin.isEmpty() || mPINEnableOverride;
  mPINCheckBox->setSelected(pinOpen);
  mPINField->setEnabled(pinOpen);
  PageShowText(*mPINField, pinOpen ? page->pin : QString());
  BuildRuleRows(page->rules);
  const bool empty = page->rules.isEmpty();
  mNoRulesLabel->setVisible(empty);
  mRuleAddFirstButton->setVisible(empty);
  emit SizeChanged(this);
}

void PagePropertiesPanel::ShowNumber(const PageResource& page) {
  const bool renumbered = page.newResID != -1;
  const qint64 shown = renumbered ? page.newResID : page.resID;
  const bool refused = renumbered && (shown < kPageNumberMin || shown > kPageNumberMax ||
                                      (mPageMenu && mPageMenu->RowWithID(shown) >= 0));
  PageShowText(*mNumberField, QString::number(shown));
  // Red as legible on the field's own background, in either appearance.
  QPalette palette;
  if (refused) palette.setColor(QPalette::Text, SuperTextField::UncommittedColour(palette.color(QPalette::Base)));
  mNumberField->setPalette(palette);
}

void PagePropertiesPanel::ShowZone(const PageResource& page) {
  mZoneMenuRows = ZoneMenus::PageZoneMenu(ShowZones(), page.zone, mStationZone);
  mZoneMenu->itemList = mZoneMenuRows.lines;
  mZoneMenu->BuildMenu(mZoneMenuRows.lines);
  mZoneMenu->setItemIndex(mZoneMenuRows.selected);
}

// ---------------------------------------------------------------------------------------------
// Field edits

void PagePropertiesPanel::Changed(bool refresh) { emit DataChanged(this, mPage, refresh); }

void PagePropertiesPanel::NumberField_TextChanged() {
  if (!mPage) return;
  // The field lets digits through only, held within 1 to 999; empty reads as 0.
  mPage->newResID = mNumberField->text().toLongLong();
  if (mPage->newResID == mPage->resID) mPage->newResID = -1;
  Changed();
}

void PagePropertiesPanel::NameField_TextChanged() {
  if (!mPage) return;
  mPage->name = mNameField->text();
  Changed();
}

void PagePropertiesPanel::ZoneMenu_UserChanged() {
  if (!mPage) return;
  mPage->zone = ZoneMenus::ZoneForTag(mZoneMenuRows, mZoneMenu->itemIndex(), false);
  Changed();
}

void PagePropertiesPanel::PINCheckBox_UserChanged() {
  if (!mPage) return;
  if (mPINCheckBox->selected()) {
    mPINField->setEnabled(true);
    mPINField->setFocus(Qt::OtherFocusReason);
    mPINEnableOverride = true;
  } else {
    mPage->pin.clear();
    mPINField->setMText(QString());
    mPINField->setEnabled(false);
    mPINEnableOverride = false;
  }
  Changed();
}

void PagePropertiesPanel::PINField_TextChanged() {
  if (!mPage) return;
  mPage->pin = mPINField->text();
  mPINCheckBox->setSelected(!mPage->pin.isEmpty());
  if (mPage->pin.isEmpty()) mPINEnableOverride = true;
  Changed();
}

bool PagePropertiesPanel::RefuseEmptyPIN() {
  if (!mPage || !mPINCheckBox->selected() || !mPage->pin.isEmpty()) return false;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = QStringLiteral("Page %1 needs a PIN of 1 to 8 digits.").arg(mPage->resID);
  dialog.explanation = QStringLiteral(
      "Without one the page can be viewed by anyone, so \"Require PIN to View Page\" is turned off again.");
  if (!DialogPresenter::AskAbout(this, dialog)) return true;
  mPINEnableOverride = false;
  mPINCheckBox->setSelected(false);
  mPINField->setEnabled(false);
  Changed();
  return true;
}

bool PagePropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mPINField && event->type() == QEvent::FocusOut) {
    // Only when the user moves on within the window: another window or a menu coming up is no
    // decision about the PIN.
    // Going to the box itself is the user's decision about it, which its click makes.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool movedOn =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
    // A page gone while the message was up takes the field with it: the event goes no further.
    if (movedOn && QApplication::focusWidget() != mPINCheckBox && !ModalAnswer::About(this, [this] { RefuseEmptyPIN(); }))
      return true;
    return false;
  }
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* button = qobject_cast<SuperSpriteButton*>(watched))
      ShowRuleFocusRing(event->type() == QEvent::FocusIn ? button : nullptr);
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The rule rows' buttons are pressed from the keyboard as push buttons are.
    auto* button = qobject_cast<SuperSpriteButton*>(watched);
    if (button && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
      emit button->Action();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
