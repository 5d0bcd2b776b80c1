#include "RulesEditorPanel.h"

#include "ListWords.h"
#include "RecordSummaries.h"
#include "RulePropertiesPanel.h"
#include "ScrollContainer.h"
#include "editor/ShowWindowLists.h"
#include "TextResources.h"
#include "TimersEditorPanel.h"
#include "editor/EditorPanelRegistry.h"
#include "model/VSRulePhrase.h"

namespace {
ListEditorPanel::Kind RulesKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("Global Rules");
  kind.helpTopic = QStringLiteral("rules");
  kind.icon = QStringLiteral("Nav_Trigger_Rules");
  kind.folder = QStringLiteral("rules/");
  kind.extension = QStringLiteral("rule");
  kind.className = QStringLiteral("RuleResource");
  kind.resourceName = QStringLiteral("Rule");
  kind.columnWidths = QStringLiteral("30,72,40%");
  // The key's spelling is the one stored in users' preference files.
  kind.splitterKey = QStringLiteral("SplitterPosiitonRule");
  kind.caption = {ListWords::Empty(QStringLiteral("Rules"), QStringLiteral("Rule")), QStringLiteral(" global rule"),
                  QStringLiteral(" global rules")};
  kind.reloadLine = QStringLiteral("LOAD STATIONS");
  kind.liveCodes = {ListEditorPanel::Code("STAT")};
  return kind;
}

std::shared_ptr<RuleResource> AsRule(const std::shared_ptr<Resource>& record) {
  return std::dynamic_pointer_cast<RuleResource>(record);
}
}  // namespace

void RulesEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kRules),
                                [](const QVariant&) { return new RulesEditorPanel(); });
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kTimers),
                                [](const QVariant&) { return new TimersEditorPanel(); });
}

RulesEditorPanel::RulesEditorPanel(QWidget* parent) : ListEditorPanel(RulesKind(), parent) {}

RulesEditorPanel::~RulesEditorPanel() = default;

std::shared_ptr<Resource> RulesEditorPanel::MakeRecord(qint64 id) const { return std::make_shared<RuleResource>(id); }

std::shared_ptr<Resource> RulesEditorPanel::NewRecord(qint64 id, bool example) const {
  auto rule = std::make_shared<RuleResource>();
  rule->resID = id;
  rule->name = example ? QStringLiteral("Example Rule") : QStringLiteral("Untitled Rule");
  if (example) {
    using RuleText::kGS;
    using RuleText::kUS;
    rule->ruleStr = QStringLiteral("W:102") + kUS + u'1' + kGS + kGS + QStringLiteral("T:901") + kUS +
                    QStringLiteral("Channel 512 @ FL");
  }
  return rule;
}

QString RulesEditorPanel::RecordName(qint64 id) const { return QStringLiteral("Rule ") + QString::number(id); }

QString RulesEditorPanel::NameOf(const Resource& record) const {
  const auto* rule = dynamic_cast<const RuleResource*>(&record);
  return rule ? rule->name : QString();
}

void RulesEditorPanel::CreateEditors() {
  mProperties = new RulePropertiesPanel();
  mLists = std::make_unique<ShowWindowLists>(editorWindow());
  mProperties->setEditorWindow(mLists.get());
  connect(mProperties, &RecordHeaderPanel::DataChanged, this,
          [this](const std::shared_ptr<Resource>& record, bool refresh) { DataChangedHandler(record, refresh); });
  connect(mProperties, &RecordHeaderPanel::RequestApply, this, [this] { DoApply(SelectedRow()); });
  mProperties->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  ScrollView()->EmbedPanel(mProperties, 0, 0, true);
}

void RulesEditorPanel::ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) {
  if (mProperties) mProperties->CopyToFields(AsRule(record), refresh);
}

void RulesEditorPanel::ClearEditors() {
  if (mProperties) mProperties->ClearFields();
}

SuperTextField* RulesEditorPanel::NameField() const { return mProperties ? mProperties->NameField() : nullptr; }

RecordNumberField* RulesEditorPanel::NumberField() const { return mProperties ? mProperties->NumberField() : nullptr; }

SummaryText RulesEditorPanel::Summary(const Resource& record) const {
  const auto* rule = dynamic_cast<const RuleResource*>(&record);
  return rule ? RecordSummaries::Rule(rule->ruleStr) : SummaryText();
}

// A status record hides the live column: a rule has nothing to play.
void RulesEditorPanel::LiveMessage(quint32) { ShowLiveColumn(false); }
