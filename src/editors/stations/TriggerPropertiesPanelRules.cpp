// The lower half of the definition panel: the additional rule rows, the indicator colours with
// their live preview, and the note's button.
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

#include "DebugExtensions.h"
#include "LivePreview.h"
#include "ModalAnswer.h"
#include "PropertyPanelParts.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerPropertiesPanelTexts.h"
#include "TriggerResource.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "editor/ShowWindowLists.h"
#include "help/HelpRegionControl.h"
#include "panels/CollapseGroup.h"
#include "popovers/ColorPropertyButton.h"
#include "view/VSRuleView.h"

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
    mRules->removeItem(row.layout);
    delete row.layout;
  }
  mRows.clear();
  mShownRules.clear();
}

void TriggerPropertiesPanel::ShowRuleRows(const QStringList& rules) {
  // Rows of the same texts stay: the row being edited keeps the keyboard and its open menus.
  if (!mRows.isEmpty() && rules == mShownRules) return;
  CloseRuleRows();
  const auto makeButton = [this](const QString& sprite) {
    auto* button = new SuperSpriteButton(this);
    button->setFixedSize(kSpriteButton, kSpriteButton);
    button->setSprites(sprite);
    KeyboardReachable(button);
    return button;
  };
  for (qsizetype i = 0; i < rules.size(); ++i) {
    const qint64 member = i + 1;
    RuleRow row;
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(kRuleButtonsGap);
    QWidget* shown = nullptr;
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
      view->setRule(rule);
      view->installEventFilter(this);
      connect(view, &VSRuleView::UserChanged, this,
              [this, member](bool refresh) { RuleViewTemplate_UserChanged(member, refresh); });
      connect(view, &VSRuleView::SizeChanged, this, [this] { Relayout(); });
      row.view = view;
      shown = view;
      row.add = makeButton(QStringLiteral("Add_Sprite"));
      row.add->setToolTip(QStringLiteral("Add a Rule after Rule %1").arg(member));
      connect(row.add, &SuperSpriteButton::Action, this, [this, member] { RuleAddButtonTemplate_Action(member); });
      buttons->addWidget(row.add);
    } else {
      // A rule without its three sections cannot be edited; it can be deleted.
      row.error = PropertyPanelParts::UnreadableRule(this, member);
      shown = row.error;
    }
    row.remove = makeButton(QStringLiteral("Delete_Sprite"));
    row.remove->setToolTip(QStringLiteral("Delete Rule %1").arg(member));
    connect(row.remove, &SuperSpriteButton::Action, this, [this, member] { DeleteRule(member); });
    buttons->addWidget(row.remove);
    buttons->addStretch(1);
    // The view (or its error) grows with the panel; the buttons stand at its right.
    row.layout = new QHBoxLayout;
    row.layout->setSpacing(kRuleButtonsGap);
    row.layout->addWidget(shown, 1);
    row.layout->addLayout(buttons);
    mRules->insertLayout(int(i), row.layout);
    shown->show();
    if (row.add) row.add->show();
    row.remove->show();
    mRows.append(row);
  }
  mShownRules = rules;
  ChainFocus();
}

void TriggerPropertiesPanel::Relayout() {
  const bool none = !mTrigger || mTrigger->rules.isEmpty();
  mNoRulesLabel->setVisible(none);
  mRuleAddFirstButton->setVisible(none);
  mRuleAddFirstButton->setEnabled(mTrigger != nullptr);
  emit SizeChanged(this);
}

std::unique_ptr<QMenu> TriggerPropertiesPanel::RuleAddMenu(qint64 row) {
  // Of no parent: a panel freed while the menu is up must not take the menu along.
  auto menu = std::make_unique<QMenu>();
  QAction* whenever = menu->addAction(QStringLiteral("Add Whenever…"));
  QAction* state = menu->addAction(QStringLiteral("Add Set…"));
  // Queued: the menu (and the row that opened it) may go with the refill the new rule causes.
  connect(
      whenever, &QAction::triggered, this, [this, row] { AddRule(row); }, Qt::QueuedConnection);
  connect(
      state, &QAction::triggered, this, [this, row] { AddState(row); }, Qt::QueuedConnection);
  return menu;
}

void TriggerPropertiesPanel::RuleAddButtonTemplate_Action(qint64 row) {
  SuperSpriteButton* button = RuleAddButton(row);
  if (!button) return;
  std::unique_ptr<QMenu> menu = RuleAddMenu(row);
  const QPoint where = button->mapToGlobal(QPoint(0, button->height() + 3));
  // The panel may be freed while the menu is up; its actions reach it queued, only while it exists.
  ModalAnswer::About(this, [&menu, where] { menu->exec(where); });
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
  if (!PropertyPanelParts::ConfirmRuleDelete(this, row)) return;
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

void TriggerPropertiesPanel::NoteButton_Action() {
  if (!mTrigger) return;
  if (!mNoteField->isVisibleTo(this)) {
    ShowNoteField(true);
    mNoteField->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!mNoteField->mText().isEmpty() &&
      !PropertyPanelParts::ConfirmNoteRemoval(this, TriggerPanelTexts::KindWord(mTrigger->resType)))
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
