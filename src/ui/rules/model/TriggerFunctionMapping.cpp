#include "TriggerFunctionMapping.h"

#include "ActionPhrase.h"
#include "RecordActions.h"
#include "RuleNumbers.h"
#include "TriggerResource.h"

namespace {}  // namespace

std::shared_ptr<VSRulePhrase> TriggerFunctionMapping::ConvertTriggerToPhrase(const TriggerResource& trigger) {
  using namespace ActionPhrase;
  auto phrase = std::make_shared<VSRulePhrase>();
  phrase->type = VSRulePhrase::Action;
  phrase->param = {QString::number(trigger.fn),
                   QString::number(trigger.target),
                   TargetText(trigger.target, trigger.param1),
                   LevelText(trigger.value, trigger.optionFlags),
                   PlaybackText(trigger.playbackIndex),
                   FadeText(trigger.fadeUpTime, trigger.fadeDownTime),
                   QString::number(trigger.indicatorMode),
                   QString::number(trigger.recordHoldTime)};
  return phrase;
}

void TriggerFunctionMapping::ConvertPhraseToTrigger(TriggerResource& trigger, const VSRulePhrase& phrase) {
  using namespace ActionPhrase;
  using namespace RecordActions;
  trigger.fn = RuleNumbers::Byte(phrase.ParamOr(kFunction));
  if (trigger.UsesTarget()) {
    trigger.target = RuleNumbers::Byte(phrase.ParamOr(kTarget));
  } else {
    trigger.target = 0;
    trigger.optionFlags = 0;
  }
  trigger.param1 = trigger.UsesParam1() ? Param1FromText(trigger.target, phrase.ParamOr(kParam)) : QStringLiteral("0");
  if (trigger.UsesValue()) {
    if (const std::optional<Level> level = ReadLevel(phrase.ParamOr(kLevel))) {
      trigger.value = level->value;
      trigger.optionFlags = (trigger.optionFlags & ~qint64(kNotationMask)) | level->notation;
    }
  } else {
    trigger.value = 0;
    trigger.optionFlags &= ~qint64(kNotationMask);
  }
  trigger.playbackIndex = trigger.UsesPlaybackIndex() ? PlaybackIndexFromText(phrase.ParamOr(kPlayback)) : 0;
  if (trigger.optionFlags & kFadeOption) {
    FadeFromText(phrase.ParamOr(kFade), trigger.fadeUpTime, trigger.fadeDownTime);
  } else {
    trigger.fadeUpTime = 0;
    trigger.fadeDownTime = 0;
  }
  trigger.indicatorMode = RuleNumbers::Byte(phrase.ParamOr(kIndicator));
  if (IsIndicatorVisibleForTrigger(trigger)) {
    trigger.optionFlags |= kIndicatorOption;
  } else {
    trigger.optionFlags &= ~qint64(kIndicatorOption);
  }
  const bool holds = ((trigger.optionFlags & kHoldRecordOption) && trigger.UsesPushHoldRecord()) ||
                     ((trigger.optionFlags & kHoldAdjustOption) && trigger.UsesPushHoldAdjust());
  if (holds) {
    trigger.recordHoldTime = RuleNumbers::Byte(phrase.ParamOr(kHold));
  } else {
    trigger.optionFlags &= ~qint64(kHoldRecordOption | kHoldAdjustOption);
    trigger.recordHoldTime = 0;
  }
}

bool TriggerFunctionMapping::IsIndicatorVisibleForTrigger(const TriggerResource& trigger) {
  return trigger.fn >= 1 && trigger.fn <= 11;
}
