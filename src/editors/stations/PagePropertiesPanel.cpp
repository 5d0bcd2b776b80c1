#include "PagePropertiesPanel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

#include "DialogPresenter.h"
#include "PageResource.h"
#include "editor/ShowWindowLists.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/ShowEditorWindow.h"
#include "help/HelpRegionControl.h"
#include "lists/VSPageMenu.h"
#include "view/VSRuleView.h"

namespace {
constexpr qint64 kPageNumberMin = 1;
constexpr qint64 kPageNumberMax = 999;
// Room right of the form's fields and rows, as in the form's 400 points.
constexpr int kPageFormRightMargin = 12;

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
      mRuleLists(std::make_unique<ShowWindowLists>(dynamic_cast<const ShowEditorWindow*>(editorWindow))),
      mPageMenu(pageMenu),
      mStationZone(stationZone) {
  resize(kDesignWidth, kDesignHeight);
  CreateControls();
  CreateRuleControls();
  setTabOrder(mNumberField, mNameField);
  setTabOrder(mNameField, mZoneMenu);
  setTabOrder(mZoneMenu, mPINCheckBox);
  setTabOrder(mPINCheckBox, mPINField);
  setTabOrder(mPINField, mRuleAddFirstButton);
  if (parentWidget()) {
    parentWidget()->installEventFilter(this);
    resize(qMax(0, parentWidget()->width() - x()), height());
  }
}

PagePropertiesPanel::~PagePropertiesPanel() {
  // The controls go after this object: their last signals (a focus lost) must not reach it.
  for (QObject* child : children()) child->disconnect(this);
}

void PagePropertiesPanel::CreateControls() {
  const auto label = [this](const QString& text, int left, int top, int width, bool bold = false) {
    auto* control = new QLabel(text, this);
    control->setGeometry(left, top, width, 20);
    if (bold) {
      QFont font = control->font();
      font.setBold(true);
      control->setFont(font);
    }
    return control;
  };
  const auto help = [this](int top, const QString& topic) {
    auto* region = new HelpRegionControl(this);
    region->setGeometry(36, top, 76, 20);
    region->setUri(topic);
    return region;
  };

  mTitleLabel = label(QStringLiteral("Page"), 12, 8, 376, true);

  mNumberHelpRegion = help(40, QStringLiteral("page-number"));
  mNumberLabel = label(QStringLiteral("Number:"), 36, 40, 56);
  mNumberField = new SuperTextField(this);
  mNumberField->setGeometry(124, 39, 48, 22);
  mNumberField->allowNumbersOnly = true;
  mNumberField->pinDuringEntry = true;
  mNumberField->pinMin = kPageNumberMin;
  mNumberField->pinMax = kPageNumberMax;
  mNumberField->selectAllOnFocus = true;
  mNumberField->setAccessibleName(QStringLiteral("Number"));
  connect(mNumberField, &SuperTextField::TextChanged, this, &PagePropertiesPanel::NumberField_TextChanged);

  mNameHelpRegion = help(72, QStringLiteral("page-name"));
  mNameLabel = label(QStringLiteral("Name:"), 36, 72, 43);
  mNameField = new SuperTextField(this);
  mNameField->setGeometry(124, 71, 264, 22);
  mNameField->setAccessibleName(QStringLiteral("Name"));
  connect(mNameField, &SuperTextField::TextChanged, this, &PagePropertiesPanel::NameField_TextChanged);

  mZoneHelpRegion = help(104, QStringLiteral("page-zone"));
  mZoneLabel = label(QStringLiteral("Zone:"), 36, 104, 37);
  mZoneMenu = new SuperPopupMenu(this);
  mZoneMenu->setGeometry(124, 103, 220, 20);
  mZoneMenu->setAccessibleName(QStringLiteral("Zone"));
  connect(mZoneMenu, &SuperPopupMenu::UserChanged, this, &PagePropertiesPanel::ZoneMenu_UserChanged);
  // The menu builds its rows once more when it is first shown, which drops the selection.
  connect(mZoneMenu, &SuperPopupMenu::Opening, this, [this] { mZoneMenu->setItemIndex(mZoneMenuRows.selected); });

  mSecurityLabel = label(QStringLiteral("Security"), 12, 136, 376, true);
  mPINCheckBox = new SuperCheckbox(QStringLiteral("Require PIN to View Page"), this);
  mPINCheckBox->setGeometry(36, 168, 180, 20);
  connect(mPINCheckBox, &SuperCheckbox::UserChanged, this, &PagePropertiesPanel::PINCheckBox_UserChanged);
  mPINField = new SuperTextField(this);
  mPINField->setGeometry(222, 167, 76, 22);
  mPINField->allowNumbersOnly = true;
  mPINField->setMaxLength(PageResource::kMaxPinBytes);
  mPINField->setEchoMode(QLineEdit::Password);
  mPINField->setAccessibleName(QStringLiteral("PIN"));
  mPINField->installEventFilter(this);
  connect(mPINField, &SuperTextField::TextChanged, this, &PagePropertiesPanel::PINField_TextChanged);

  // Each label's text fits its place in the form; a wider font still shows every word.
  for (QLabel* fitting : {mNumberLabel, mNameLabel, mZoneLabel})
    fitting->resize(qMax(fitting->width(), fitting->sizeHint().width()), fitting->height());
  mPINCheckBox->resize(qMax(mPINCheckBox->width(), mPINCheckBox->sizeHint().width()), mPINCheckBox->height());
  mPINField->move(qMax(mPINField->x(), mPINCheckBox->geometry().right() + 7), mPINField->y());
  ClearFields();
  mPINField->setEnabled(false);
}

void PagePropertiesPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Anchored left and right: the headings, the name field and the rule rows follow the right edge.
  const int right = width() - kPageFormRightMargin;
  for (QLabel* heading : {mTitleLabel, mSecurityLabel})
    heading->resize(qMax(0, right - heading->x()), heading->height());
  mNameField->resize(qMax(60, right - mNameField->x()), mNameField->height());
  const int buttonLeft = right - mRuleAddButtonTemplate->width();
  mRuleAddButtonTemplate->move(buttonLeft, mRuleAddButtonTemplate->y());
  mRuleDeleteButtonTemplate->move(buttonLeft, mRuleDeleteButtonTemplate->y());
  mRuleViewTemplate->resize(qMax(100, buttonLeft - 8 - mRuleViewTemplate->x()), mRuleViewTemplate->height());
  for (const RuleRow& row : std::as_const(mRows)) {
    if (QWidget* shown = row.shown()) shown->resize(mRuleViewTemplate->width(), shown->height());
    for (SuperSpriteButton* button : {row.add.data(), row.remove.data()})
      if (button) button->move(buttonLeft, button->y());
  }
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
  const auto* window = dynamic_cast<const ShowEditorWindow*>(mEditorWindow);
  return window ? window->zoneList : QStringList();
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
  resize(width(), int(LayoutControlsAndReturnHeight()));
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
  DialogPresenter::Ask(dialog);
  mPINEnableOverride = false;
  mPINCheckBox->setSelected(false);
  mPINField->setEnabled(false);
  Changed();
  return true;
}

bool PagePropertiesPanel::event(QEvent* event) {
  // Anchored left and right: the panel keeps spanning whatever holds it.
  if (event->type() == QEvent::ParentAboutToChange && parentWidget()) parentWidget()->removeEventFilter(this);
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange && parentWidget()) {
    parentWidget()->installEventFilter(this);
    resize(qMax(0, parentWidget()->width() - x()), height());
  }
  return handled;
}

bool PagePropertiesPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    resize(qMax(0, parentWidget()->width() - x()), height());
    return false;
  }
  if (watched == mPINField && event->type() == QEvent::FocusOut) {
    // Only when the user moves on within the window: another window or a menu coming up is no
    // decision about the PIN.
    // Going to the box itself is the user's decision about it, which its click makes.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool movedOn =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
    if (movedOn && QApplication::focusWidget() != mPINCheckBox) RefuseEmptyPIN();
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
