#include "TimerActionMapping.h"

#include "ActionPhrase.h"
#include "RecordActions.h"
#include "RuleNumbers.h"
#include "RuntimeException.h"
#include "TimerResource.h"

namespace {
qsizetype CheckedSlot(qint64 slot) {
  if (slot < 0 || slot > 1) throw OutOfBoundsException(QStringLiteral("Timer action slot %1").arg(slot));
  return qsizetype(slot);
}

}  // namespace

std::shared_ptr<VSRulePhrase> TimerActionMapping::ConvertTimerToPhrase(const TimerResource& timer, qint64 slot) {
  using namespace ActionPhrase;
  const qsizetype i = CheckedSlot(slot);
  auto phrase = std::make_shared<VSRulePhrase>();
  phrase->type = VSRulePhrase::Action;
  phrase->param = {QString::number(timer.fn[i]),
                   QString::number(timer.target[i]),
                   TargetText(timer.target[i], timer.param1[i]),
                   LevelText(timer.value[i], timer.optionFlags[i]),
                   PlaybackText(timer.playbackIndex[i]),
                   FadeText(timer.fadeUpTime[i], timer.fadeDownTime[i])};
  return phrase;
}

void TimerActionMapping::MergePhraseIntoTimer(TimerResource& timer, qint64 slot, const VSRulePhrase& phrase) {
  using namespace ActionPhrase;
  const qsizetype i = CheckedSlot(slot);
  timer.fn[i] = RuleNumbers::Byte(phrase.ParamOr(kFunction));
  if (timer.UsesTarget(int(i))) {
    timer.target[i] = RuleNumbers::Byte(phrase.ParamOr(kTarget));
  } else {
    timer.target[i] = 0;
    timer.optionFlags[i] = 0;
  }
  timer.param1[i] =
      timer.UsesParam1(int(i)) ? Param1FromText(timer.target[i], phrase.ParamOr(kParam)) : QStringLiteral("0");
  if (timer.UsesValue(int(i))) {
    if (const std::optional<Level> level = ReadLevel(phrase.ParamOr(kLevel))) {
      timer.value[i] = level->value;
      timer.optionFlags[i] = quint8((timer.optionFlags[i] & ~RecordActions::kNotationMask) | level->notation);
    }
  } else {
    timer.value[i] = 0;
    timer.optionFlags[i] &= quint8(~RecordActions::kNotationMask);
  }
  timer.playbackIndex[i] = timer.UsesPlaybackIndex(int(i)) ? PlaybackIndexFromText(phrase.ParamOr(kPlayback)) : 0;
  if (timer.optionFlags[i] & RecordActions::kFadeOption) {
    FadeFromText(phrase.ParamOr(kFade), timer.fadeUpTime[i], timer.fadeDownTime[i]);
  } else {
    timer.fadeUpTime[i] = 0;
    timer.fadeDownTime[i] = 0;
  }
}
