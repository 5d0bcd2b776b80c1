// The row of one timer action (no heading): the function, and for the level functions the target,
// an optional level and the playback; a script, macro or definition number otherwise; a second
// line with the action's own fade time. Its More menu adds or removes the level and the fade time.
#include "RecordActions.h"
#include "RuntimeException.h"
#include "TimerResource.h"
#include "model/ActionPhrase.h"
#include "model/TimerActionMapping.h"
#include "view/VSRuleView.h"

namespace {
const char kTimerFunctions[] =
    "255|None\n-\n1|Turn On\n2|Turn Off\n3|Toggle\n8|Increment\n9|Decrement\n-\n51|Perform Talvic\n52|Perform "
    "Macro\n-\n"
    "92|Point to Button Definition\n93|Point to Contact Definition\n91|Point to Shared Control Definition";

void CheckSlot(qint64 slot) {
  if (slot != 0 && slot != 1) throw OutOfBoundsException(QStringLiteral("Timer action slot %1").arg(slot));
}
}  // namespace

void VSRuleView::AddPartsForTimer() {
  using namespace ActionPhrase;
  try {
    Append(VSRulePart::MakeMenu(this, mTimerPhrase, kFunction, QString::fromLatin1(kTimerFunctions), 0));
    CheckSlot(resIndex);
    const TimerResource& record = *mTimer;
    const int i = int(resIndex);
    const quint8 fn = record.fn[i];
    const quint8 options = record.optionFlags[i];
    if (fn >= 1 && fn <= 11) {
      Append(VSRulePart::MakeMenu(this, mTimerPhrase, kTarget,
                                  std::make_shared<RuleMenu>(BuildTargetMenuForTimer(record)), 0));
      AddTextField(mTimerPhrase, kParam);
      AddLevelAndPlayback(mTimerPhrase, fn, record.UsesValue(i) && (options & RecordActions::kLevelOption),
                          record.UsesPlaybackIndex(i));
    } else if (fn == 51) {
      AddScriptButton(mTimerPhrase, kParam);
    } else if (fn == 52 || fn == 53 || (fn >= 91 && fn <= 93)) {
      AddTextField(mTimerPhrase, kParam);
    }
    if (fn != 0 && fn < 51)
      Append(VSRulePart::MakeRowButton(this, 0, VSRulePart::More, mTimerPhrase->Param(kFunction)));
    if (options & RecordActions::kFadeOption) AddFadeTimeLine(mTimerPhrase);
  } catch (const std::exception&) {
    AddErrorPart(nullptr, 0);
  }
}

RuleMenu VSRuleView::BuildMoreMenuForTimer(const TimerResource& timer) const {
  CheckSlot(resIndex);
  const int i = int(resIndex);
  RuleMenu menu;
  menu.title = QStringLiteral("More");
  menu.items.append(RuleMenuItem::Heading(QStringLiteral("Additional Options:")));
  RuleMenuItem level{QStringLiteral("    Add Level\u2026"), RecordActions::kLevelOption, true, timer.UsesValue(i)};
  level.checked = level.enabled && (timer.optionFlags[i] & RecordActions::kLevelOption);
  menu.items.append(level);
  RuleMenuItem fade{QStringLiteral("    Add Fade Time\u2026"), RecordActions::kFadeOption, true, timer.UsesFadeTime(i)};
  fade.checked = timer.optionFlags[i] & RecordActions::kFadeOption;
  menu.items.append(fade);
  return menu;
}

void VSRuleView::HandleMoreMenuForTimer(const RuleMenuItem& item, TimerResource& timer) {
  CheckSlot(resIndex);
  const int i = int(resIndex);
  quint8& options = timer.optionFlags[i];
  if (item.tag == RecordActions::kLevelOption) {
    options ^= RecordActions::kLevelOption;
    if (options & RecordActions::kLevelOption) timer.value[i] = 255;
  } else if (item.tag == RecordActions::kFadeOption) {
    options ^= RecordActions::kFadeOption;
    if (options & RecordActions::kFadeOption) {
      timer.fadeUpTime[i] = 1.0f;
      timer.fadeDownTime[i] = 1.0f;
    }
  }
  mTimerPhrase = TimerActionMapping::ConvertTimerToPhrase(timer, resIndex);
}
