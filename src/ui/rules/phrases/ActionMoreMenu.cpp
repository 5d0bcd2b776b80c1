// The More menu of an action row: its optional parameters, each ticked while present, then "Test
// this Action" and "Convert to Talvic"; and the handling of the choice. Testing and converting use
// the action's command line, and only a line the command language reads as written.
#include "base/SystemBeep.h"
#include "model/ActionOptions.h"
#include "model/ActionTalvic.h"
#include "model/RuleNumbers.h"
#include "view/VSRuleView.h"

namespace {
constexpr qint64 kTestTag = -2;
constexpr qint64 kConvertTag = -1;
constexpr qint64 kPerformTalvic = 901;
}  // namespace

RuleMenu VSRuleView::BuildMoreMenuForAction(const QString& codeText, const VSRulePhrase& phrase) {
  const qint64 code = RuleNumbers::Integer(codeText);
  RuleMenu menu;
  menu.title = QStringLiteral("More");
  menu.items.append(RuleMenuItem::Heading(QStringLiteral("Additional Parameters:")));
  for (const ActionOptions::Option& option : ActionOptions::For(code)) {
    RuleMenuItem item{option.caption, option.tag};
    item.checked = ActionOptions::Present(phrase, option.param);
    menu.items.append(item);
  }
  if (menu.items.size() == 1) menu.items.append(RuleMenuItem::Heading(QStringLiteral("    (none)")));
  menu.items.append(RuleMenuItem::Separator());
  const bool hasLine = AcceptedLine(phrase).has_value();
  RuleMenuItem test{QStringLiteral("Test this Action"), kTestTag};
  // The empty line only asks whether a test can be made now.
  test.enabled = TestScriptHandler(QString()) && hasLine;
  menu.items.append(test);
  RuleMenuItem convert{QStringLiteral("Convert to Talvic"), kConvertTag};
  convert.enabled = code != kPerformTalvic && hasLine;
  menu.items.append(convert);
  return menu;
}

void VSRuleView::HandleMoreMenuForAction(const RuleMenuItem& item, const QString& codeText, VSRulePhrase& phrase) {
  const qint64 code = RuleNumbers::Integer(codeText);
  if (item.tag != kTestTag && item.tag != kConvertTag) {
    ActionOptions::Toggle(phrase, code, item.tag);
    return;
  }
  const std::optional<QString> line = AcceptedLine(phrase);
  if (!line) {
    SystemBeep::Beep();
    return;
  }
  if (item.tag == kTestTag) {
    TestScriptHandler(*line);
    return;
  }
  phrase.param.resize(2);
  phrase.param[0] = QString::number(kPerformTalvic);
  phrase.param[1] = *line;
}

std::optional<QString> VSRuleView::AcceptedLine(const VSRulePhrase& phrase) const {
  const std::optional<QString> line = ActionTalvic::Line(phrase);
  // A script is the user's own text; an action without a line has only the empty one.
  if (!line || phrase.Code() == kPerformTalvic || line->isEmpty()) return line;
  return ActionTalvic::ReadsAsWritten(*line) ? line : std::nullopt;
}
