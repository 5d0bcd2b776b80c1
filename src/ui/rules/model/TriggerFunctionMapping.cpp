#include "TriggerFunctionMapping.h"

#include "ActionPhrase.h"
#include "RecordActions.h"
#include "RuleNumbers.h"
#include "TriggerResource.h"

QString TriggerFunctionMapping::FunctionMenu() {
  return QStringLiteral(
      "255|None\n-\n1|Turn On\n2|Turn Off\n3|Toggle\n4|Raise\n5|Lower\n6|Raise/Lower\n7|Momentary\n8|Increment\n"
      "9|Decrement\n10|Adjust\n11|Mimic\n-\n51|Perform Talvic\n52|Perform Macro\n53|Switch to Page\n-\n"
      "92|Point to Button Definition\n93|Point to Contact Definition\n91|Point to Shared Control Definition");
}

QString TriggerFunctionMapping::FunctionName(quint8 fn) {
  const QString code = QString::number(fn) + u'|';
  for (const QString& line : FunctionMenu().split(u'\n'))
    if (line.startsWith(code)) return line.mid(code.size());
  return QString();
}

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
