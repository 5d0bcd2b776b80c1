// The lower half of the definition panel and its note: the additional rule rows, the indicator
// colours with their live preview, the note, and the vertical layout.
#include <QLabel>
#include <QMenu>

#include "DebugExtensions.h"
#include "LivePreview.h"
#include "PropertyPanelParts.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerPropertiesPanelTexts.h"
#include "TriggerResource.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "panels/CollapseGroup.h"
#include "popovers/ColorPropertyButton.h"
#include "view/VSRuleView.h"
#include "editor/ShowWindowLists.h"
#include "help/HelpRegionControl.h"

namespace {
constexpr int kTriggerRulesGap = 12;
constexpr int kTriggerRulesDeleteBelowAdd = 24;
constexpr int kTriggerRulesHeadingToRows = 32;
constexpr int kTriggerRulesLabelToButton = 25;
}  // namespace

VSRuleView* TriggerPropertiesPanel::RuleRowView(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).view.data() : nullptr;
}

QWidget* TriggerPropertiesPanel::RuleRowError(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).error.data() : nullptr;
}

SuperSpriteButton* TriggerPropertiesPanel::RuleAddButton(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).add.data() : nullptr;
}

SuperSpriteButton* TriggerPropertiesPanel::RuleDeleteButton(qint64 row) const {
  return row >= 1 && row <= mRows.size() ? mRows.at(row - 1).remove.data() : nullptr;
}

void TriggerPropertiesPanel::CloseRuleRows() {
  // A row may be closed from inside its own event: its widgets go once the event has returned.
  for (const RuleRow& row : std::as_const(mRows)) {
    for (QWidget* widget : {static_cast<QWidget*>(row.view.data()), static_cast<QWidget*>(row.error.data()),
                            static_cast<QWidget*>(row.add.data()), static_cast<QWidget*>(row.remove.data())}) {
      if (!widget) continue;
      widget->disconnect(this);
      widget->hide();
      widget->deleteLater();
    }
  }
  mRows.clear();
  mShownRules.clear();
}

void TriggerPropertiesPanel::ShowRuleRows(const QStringList& rules) {
  // Rows of the same texts stay: the row being edited keeps the keyboard and its open menus.
  if (!mRows.isEmpty() && rules == mShownRules) return;
  CloseRuleRows();
  const auto makeButton = [this](SuperSpriteButton* templ, const QString& sprite) {
    auto* button = new SuperSpriteButton(this);
    button->setGeometry(templ->geometry());
    button->setSprites(sprite);
    KeyboardReachable(button);
    button->show();
    return button;
  };
  for (qsizetype i = 0; i < rules.size(); ++i) {
    const qint64 member = i + 1;
    RuleRow row;
    std::shared_ptr<VSRule> rule;
    try {
      rule = std::make_shared<VSRule>(rules.at(i));
    } catch (const std::exception&) {
      rule.reset();
    }
    if (rule) {
      auto* view = new VSRuleView(this);
      view->cueIdiom = false;
      view->editorWindow = mLists.get();
      view->setAccessibleName(QStringLiteral("Rule %1").arg(member));
      view->TestScript = [this](const QString& line) { return TestScript && TestScript(this, line); };
      view->setGeometry(mRuleViewTemplate->geometry());
      view->setRule(rule);
      view->installEventFilter(this);
      connect(view, &VSRuleView::UserChanged, this,
              [this, member](bool refresh) { RuleViewTemplate_UserChanged(member, refresh); });
      connect(view, &VSRuleView::SizeChanged, this, [this] { Relayout(); });
      view->show();
      row.view = view;
      row.add = makeButton(mRuleAddButtonTemplate, QStringLiteral("Add_Sprite"));
      row.add->setToolTip(QStringLiteral("Add a Rule after Rule %1").arg(member));
      connect(row.add, &SuperSpriteButton::Action, this, [this, member] { RuleAddButtonTemplate_Action(member); });
    } else {
      // A rule without its three sections cannot be edited; it can be deleted.
      QLabel* error = PropertyPanelParts::UnreadableRule(
          this, member, QRect(mRuleViewTemplate->x(), mRuleViewTemplate->y(), mRuleViewTemplate->width(), 40));
      error->show();
      row.error = error;
    }
    row.remove = makeButton(mRuleDeleteButtonTemplate, QStringLiteral("Delete_Sprite"));
    row.remove->setToolTip(QStringLiteral("Delete Rule %1").arg(member));
    connect(row.remove, &SuperSpriteButton::Action, this, [this, member] { DeleteRule(member); });
    mRows.append(row);
  }
  mShownRules = rules;
  ChainFocus();
}

qint64 TriggerPropertiesPanel::LayoutControlsAndReturnHeight() {
  int y = mActionView->y() + mActionView->height() + kTriggerRulesGap;
  mRulesLabel->move(mRulesLabel->x(), y);
  mRulesHelpRegion->move(mRulesHelpRegion->x(), y);
  if (!mTrigger || mTrigger->rules.isEmpty()) {
    y += kTriggerRulesHeadingToRows;
    mNoRulesLabel->move(mNoRulesLabel->x(), y);
    mNoRulesLabel->show();
    y += kTriggerRulesLabelToButton;
    mRuleAddFirstButton->move(mRuleAddFirstButton->x(), y);
    mRuleAddFirstButton->show();
    mRuleAddFirstButton->setEnabled(mTrigger != nullptr);
    return mRuleAddFirstButton->y() + mRuleAddFirstButton->height() + kTriggerRulesGap;
  }
  mNoRulesLabel->hide();
  mRuleAddFirstButton->hide();
  y += kTriggerRulesHeadingToRows;
  for (const RuleRow& row : std::as_const(mRows)) {
    QWidget* view = row.view ? static_cast<QWidget*>(row.view.data()) : row.error.data();
    if (!view) continue;
    view->setGeometry(mRuleViewTemplate->x(), y, mRuleViewTemplate->width(), view->height());
    if (row.add) row.add->move(mRuleAddButtonTemplate->x(), y);
    if (row.remove) row.remove->move(mRuleDeleteButtonTemplate->x(), y + (row.add ? kTriggerRulesDeleteBelowAdd : 0));
    y += view->height() + kTriggerRulesGap;
  }
  return y;
}

void TriggerPropertiesPanel::Relayout() {
  resize(width(), int(LayoutControlsAndReturnHeight()));
  emit SizeChanged(this);
}

std::unique_ptr<QMenu> TriggerPropertiesPanel::RuleAddMenu(qint64 row) {
  auto menu = std::make_unique<QMenu>(this);
  QAction* whenever = menu->addAction(QStringLiteral("Add Whenever…"));
  QAction* state = menu->addAction(QStringLiteral("Add Set…"));
  // Queued: the menu (and the row that opened it) may go with the refill the new rule causes.
  connect(whenever, &QAction::triggered, this, [this, row] { AddRule(row); }, Qt::QueuedConnection);
  connect(state, &QAction::triggered, this, [this, row] { AddState(row); }, Qt::QueuedConnection);
  return menu;
}

void TriggerPropertiesPanel::RuleAddButtonTemplate_Action(qint64 row) {
  SuperSpriteButton* button = RuleAddButton(row);
  if (!button) return;
  std::unique_ptr<QMenu> menu = RuleAddMenu(row);
  menu->exec(button->mapToGlobal(QPoint(0, button->height() + 3)));
}

void TriggerPropertiesPanel::AddRule(qint64 position) { InsertRule(position, false); }

void TriggerPropertiesPanel::AddState(qint64 position) { InsertRule(position, true); }

void TriggerPropertiesPanel::InsertRule(qint64 position, bool state) {
  if (!mTrigger) return;
  const qint64 kind = mTrigger->resType;
  if (const std::optional<QString> text =
          state ? TriggerPanelTexts::NewStateRule(kind) : TriggerPanelTexts::NewWheneverRule(kind))
    mTrigger->rules.insert(qBound<qint64>(0, position, mTrigger->rules.size()), *text);
  PopulateUIWithData();
  Changed();
}

void TriggerPropertiesPanel::DeleteRule(qint64 row) {
  if (!mTrigger) return;
  if (!PropertyPanelParts::ConfirmRuleDelete(row)) return;
  if (row >= 1 && row <= mTrigger->rules.size())
    mTrigger->rules.removeAt(row - 1);
  else
    SystemBeep::Beep();
  PopulateUIWithData();
  Changed();
}

void TriggerPropertiesPanel::RuleViewTemplate_UserChanged(qint64 row, bool refresh) {
  if (!mTrigger) return;
  VSRuleView* view = RuleRowView(row);
  if (!view || !view->rule()) return;
  const QString text = view->rule()->StringValue();
  if (row - 1 < mTrigger->rules.size()) {
    mTrigger->rules[row - 1] = text;
    // The row already shows this text: a refill keeps it.
    if (row - 1 < mShownRules.size()) mShownRules[row - 1] = text;
  } else {
    DebugExtensions::Log(QStringLiteral("Failed to set mTrigger.rules(%1)").arg(row - 1));
  }
  Changed(refresh);
}

// ---------------------------------------------------------------------------------------------
// Indicator colours

void TriggerPropertiesPanel::IndicatorColors_UserChanged() {
  if (!mTrigger) return;
  const QList<quint32>& words = *mIndicatorColors->propertyColors;
  for (qsizetype i = 0; i < qMin<qsizetype>(words.size(), IndicatorStates::kCount); ++i) {
    const Color colour = Color::FromWord(words.at(i));
    if (colour == mTrigger->colors.at(i)) continue;
    mTrigger->colors[i] = colour;
    // Shown on the controller at once; the preview never takes more of the pool than its share
    // and always delivers the last colour of a state.
    if (mVestro) LivePreview::For(*mVestro).SendStationColor(stationID, resID, GetColorNameForIndex(i), colour);
  }
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Note

void TriggerPropertiesPanel::ShowNoteField(bool show) {
  mNoteField->setVisible(show);
  mNoteButton->setSprites(show ? QStringLiteral("Note_Sprite_Selected") : QStringLiteral("Note_Sprite_Normal"));
  const int fieldLeft = mNoteField->x();
  const int fieldRight = mNoteField->x() + mNoteField->width();
  int nameRight = 0;
  if (show) {
    mNoteButton->move(fieldLeft - mNoteButton->width() - 4, mNoteButton->y());
    mNoteButton->setToolTip(QStringLiteral("Click to Remove this Note"));
    nameRight = mNumberGroup->Visible() ? fieldLeft - 12 : mNoteButton->x() - 8;
  } else {
    mNoteButton->move(fieldRight - mNoteButton->width(), mNoteButton->y());
    mNoteButton->setToolTip(QStringLiteral("Click to Add a Note"));
    nameRight = mNumberGroup->Visible() ? fieldRight : mNoteButton->x() - 8;
  }
  mNameField->resize(qMax(0, nameRight - mNameField->x()), mNameField->height());
}

void TriggerPropertiesPanel::NoteButton_Action() {
  if (!mTrigger) return;
  if (!mNoteField->isVisibleTo(this)) {
    ShowNoteField(true);
    mNoteField->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!mNoteField->mText().isEmpty() &&
      !PropertyPanelParts::ConfirmNoteRemoval(TriggerPanelTexts::KindWord(mTrigger->resType)))
    return;
  ShowNoteField(false);
  mTrigger->note.clear();
  mNoteEdited = false;
  Changed();
}

void TriggerPropertiesPanel::NoteField_TextChanged() {
  if (!mTrigger) return;
  mTrigger->note = mNoteField->mText();
  mNoteEdited = true;
  Changed();
}
