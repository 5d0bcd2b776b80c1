#include "RulePropertiesPanel.h"

#include <QLabel>

#include "TextResources.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "view/VSRuleView.h"

RulePropertiesPanel::RulePropertiesPanel(QWidget* parent)
    : RecordHeaderPanel(QStringLiteral("Rule"), QStringLiteral("Global Rule"), parent) {
  mRuleLabel = Caption(QStringLiteral("Rule:"), this);
  mRuleView = new VSRuleView(this);
  mRuleView->setAccessibleName(QStringLiteral("Rule"));
  mRuleView->TestScript = [this](const QString& line) { return TestScript && TestScript(line); };
  connect(mRuleView, &VSRuleView::UserChanged, this, [this](bool) {
    auto* rule = dynamic_cast<RuleResource*>(record().get());
    if (!rule || !mRuleView->rule()) return;
    rule->ruleStr = mRuleView->rule()->StringValue();
    Changed(false);
  });
  mUnreadable = new QLabel(QStringLiteral("This rule cannot be read; it is kept as it is."), this);
  mUnreadable->setWordWrap(true);
  mUnreadable->hide();
  // The caption stands beside the view's first row; the view and the notice share the place.
  mRuleLabel->setContentsMargins(0, VSRuleView::kMargin, 0, 0);
  AddRow(mRuleLabel, mRuleView);
  AddRow(nullptr, mUnreadable);
  SetHelpTopics(QStringLiteral("rule"));
  AddHelp(mRuleLabel, QStringLiteral("rule-rule"));
  // The rule sits between the name and the note in the keyboard order.
  setTabOrder(NameField(), mRuleView);
  setTabOrder(mRuleView, NoteArea());
}

void RulePropertiesPanel::setEditorWindow(EditorWindowLists* lists) { mRuleView->editorWindow = lists; }

QString RulePropertiesPanel::NameOf(const Resource& record) const {
  const auto* rule = dynamic_cast<const RuleResource*>(&record);
  return rule ? rule->name : QString();
}

void RulePropertiesPanel::SetName(Resource& record, const QString& name) {
  if (auto* rule = dynamic_cast<RuleResource*>(&record)) rule->name = name;
}

QString RulePropertiesPanel::NoteOf(const Resource& record) const {
  const auto* rule = dynamic_cast<const RuleResource*>(&record);
  return rule ? rule->note : QString();
}

void RulePropertiesPanel::SetNote(Resource& record, const QString& note) {
  if (auto* rule = dynamic_cast<RuleResource*>(&record)) rule->note = note;
}

void RulePropertiesPanel::ShowMore(Resource* record) {
  const auto* rule = dynamic_cast<const RuleResource*>(record);
  const QString text = rule ? rule->ruleStr : QString();
  // The same text on screen is not laid out again: the view keeps its focus and menus.
  if (rule && mRuleView->rule() && mRuleView->rule()->StringValue() == text) return;
  std::shared_ptr<VSRule> model;
  if (rule) {
    try {
      model = std::make_shared<VSRule>(text);
    } catch (const std::exception&) {
      model.reset();
    }
  }
  mUnreadable->setVisible(rule && !model);
  mRuleView->setVisible(!rule || model);
  mRuleView->setRule(model);
}
