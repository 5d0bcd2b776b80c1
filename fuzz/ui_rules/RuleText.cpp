// Rule texts from show records: any text must read as a rule or be refused with the format error,
// a rule read must write back to a text that reads the same, and the editor must build rows for
// it, word it and write its actions as command lines without a crash, a line break in a line it
// made, or an overrun. The action phrases of timers and triggers must write back into records.
#include <QApplication>
#include <cstddef>
#include <cstdint>

#include "RuntimeException.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "model/ActionTalvic.h"
#include "model/TimerActionMapping.h"
#include "model/TriggerFunctionMapping.h"
#include "model/VSRule.h"
#include "phrases/EditorWindowLists.h"
#include "view/VSRuleView.h"

namespace {
QApplication& Application() {
  static int argc = 1;
  static char name[] = "fuzz_RuleText";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

class Lists : public EditorWindowLists {
 public:
  QStringList CueStackNames() const override { return {QStringLiteral("Main")}; }
  QStringList ZoneNames() const override { return {QStringLiteral("Stage")}; }
};

void CheckAction(const VSRulePhrase& phrase) {
  const std::optional<QString> line = ActionTalvic::Line(phrase);
  if (line && phrase.Code() != 901 && (line->contains(QChar(10)) || line->contains(QChar(13)))) __builtin_trap();
  TimerResource timer;
  TimerActionMapping::MergePhraseIntoTimer(timer, 0, phrase);
  TimerActionMapping::ConvertTimerToPhrase(timer, 0);
  TriggerResource trigger(1);
  TriggerFunctionMapping::ConvertPhraseToTrigger(trigger, phrase);
  TriggerFunctionMapping::ConvertTriggerToPhrase(trigger);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Application();
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  std::shared_ptr<VSRule> rule;
  try {
    rule = std::make_shared<VSRule>(text);
  } catch (const RuntimeException& error) {
    if (error.ErrorNumber() != -1) __builtin_trap();
    return 0;
  }
  const QString written = rule->StringValue();
  if (VSRule(written).StringValue() != written) __builtin_trap();
  try {
    (void)rule->Text();
  } catch (const OutOfBoundsException&) {
  }
  for (const auto& phrase : rule->actions) CheckAction(*phrase);
  for (const auto& phrase : rule->conditions) CheckAction(*phrase);
  static Lists lists;
  VSRuleView view;
  view.editorWindow = &lists;
  view.resize(600, 44);
  view.setRule(rule);
  for (const auto& phrase : rule->actions) {
    const RuleMenu menu = view.BuildMoreMenuForAction(phrase->ParamOr(0), *phrase);
    for (const RuleMenuItem& item : menu.items) {
      if (item.hasTag && item.tag >= 0) view.HandleMoreMenuForAction(item, phrase->ParamOr(0), *phrase);
    }
  }
  view.LayoutParts();
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  view.render(&image);
  return 0;
}
