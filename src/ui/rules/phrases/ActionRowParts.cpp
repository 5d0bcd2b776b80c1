// What the timer action row and the trigger function row share: the target menu, the level and
// playback parts after the target, and the fade-time line.
#include "RuntimeException.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "model/ActionPhrase.h"
#include "view/VSRuleView.h"

namespace {
// The target kinds in menu order; a cue cannot be raised, lowered or stepped, a variable not
// raised or lowered.
RuleMenu TargetMenu(quint8 fn) {
  RuleMenu menu;
  menu.title = QStringLiteral("Target");
  const bool noCue = fn == 4 || fn == 5 || fn == 6 || fn == 8 || fn == 9;
  const bool noVariable = fn == 4 || fn == 5 || fn == 6;
  menu.items = {RuleMenuItem{QStringLiteral("Channel"), 0},
                RuleMenuItem{QStringLiteral("Group"), 1},
                RuleMenuItem{QStringLiteral("Cue"), 3, true, !noCue},
                RuleMenuItem{QStringLiteral("Preset"), 4},
                RuleMenuItem{QStringLiteral("Submaster"), 2},
                RuleMenuItem{QStringLiteral("Variable"), 5, true, !noVariable}};
  return menu;
}
}  // namespace

RuleMenu VSRuleView::BuildTargetMenuForTimer(const TimerResource& timer) const {
  if (resIndex != 0 && resIndex != 1) throw RuntimeException(QStringLiteral("Timer action slot %1").arg(resIndex));
  return TargetMenu(timer.fn[resIndex]);
}

RuleMenu VSRuleView::BuildTargetMenuForTrigger(const TriggerResource& trigger) const { return TargetMenu(trigger.fn); }

void VSRuleView::AddLevelAndPlayback(const Phrase& phrase, quint8 fn, bool level, bool playback) {
  if (level) {
    AddLabel(fn == 8 || fn == 9 ? "by" : "@");
    AddTextField(phrase, ActionPhrase::kLevel);
  }
  if (playback) {
    AddLabel("in Playback");
    AddTextField(phrase, ActionPhrase::kPlayback);
  }
}

void VSRuleView::AddFadeTimeLine(const Phrase& phrase) {
  Part spacer = VSRulePart::MakeSpacer(this, 24);
  spacer->newLine = true;
  Append(spacer);
  AddLabel("Fade Time", VSRulePart::Bold);
  AddLabel("of");
  AddTextField(phrase, ActionPhrase::kFade);
  AddLabel("seconds");
  Append(VSRulePart::MakeRowButton(this, ActionPhrase::kFade, VSRulePart::Delete, QString()));
}
