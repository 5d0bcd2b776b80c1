#include "RulePropertiesPanel.h"

#include <QLabel>

#include "TextResources.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "view/VSRuleView.h"

RulePropertiesPanel::RulePropertiesPanel(QWidget* parent) : RecordHeaderPanel(QStringLiteral("Rule"), QStringLiteral("Global Rule"), parent) {
  mRuleLabel = new QLabel(QStringLiteral("Rule:"), this);
  mRuleLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
  mRuleView = new VSRuleView(this);
  mRuleView->setAccessibleName(QStringLiteral("Rule"));
  mRuleView->TestScript = [this](const QString& line) { return TestScript && TestScript(line); };
  connect(mRuleView, &VSRuleView::UserChanged, this, [this](bool) {
    auto* rule = dynamic_cast<RuleResource*>(record().get());
    if (!rule || !mRuleView->rule()) return;
    rule->ruleStr = mRuleView->rule()->StringValue();
    Changed(false);
  });
  connect(mRuleView, &VSRuleView::SizeChanged, this, [this] { Relayout(); });
  mUnreadable = new QLabel(QStringLiteral("This rule cannot be read; it is kept as it is."), this);
  mUnreadable->hide();
  // The rule sits between the name and the note in the keyboard order.
  setTabOrder(NameField(), mRuleView);
  setTabOrder(mRuleView, NoteArea());
  Relayout();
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

int RulePropertiesPanel::LayoutMore(int top) {
  const int fieldWidth = std::max(60, width() - kFieldLeft - 12);
  // The view starts a row's gap below the name field, its frame clear of the field's; the label
  // stands beside its first row.
  mRuleLabel->setGeometry(kLabelLeft, top + VSRuleView::kMargin, kFieldLeft - kLabelLeft - 8, 20);
  if (mUnreadable->isVisible()) {
    mUnreadable->setGeometry(kFieldLeft, top + VSRuleView::kMargin, fieldWidth, 22);
    return 30 + VSRuleView::kMargin;
  }
  mRuleView->setGeometry(kFieldLeft, top, fieldWidth, mRuleView->height());
  return mRuleView->height();
}
