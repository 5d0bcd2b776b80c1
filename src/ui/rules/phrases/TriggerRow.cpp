// The rows of a button, contact or shared-control function (no heading): the function line, the
// indicator line of the level functions, the fade-time line and the press/hold line. Its More menu
// adds or removes the level, the fade time and one of the two press/hold options.
#include "RecordActions.h"
#include "TriggerResource.h"
#include "model/ActionPhrase.h"
#include "model/TriggerFunctionMapping.h"
#include "view/VSRuleView.h"

namespace {
const char kIndicatorModes[] = "0|Is Non-Zero\n1|Is Zero\n2|Is At Value\n3|Is Not At Value";
const char kGroupIndicatorModes[] = "0|Is Non-Zero\n1|Is Zero\n2|Is At Value\n3|Is Not At Value\n128|Is RGB Value";
constexpr qint64 kHoldOptions = RecordActions::kHoldRecordOption | RecordActions::kHoldAdjustOption;
}  // namespace

void VSRuleView::AddPartsForTrigger() {
  using namespace ActionPhrase;
  try {
    Append(VSRulePart::MakeMenu(this, mTriggerPhrase, kFunction, TriggerFunctionMapping::FunctionMenu(), 0));
    const TriggerResource& record = *mTrigger;
    const quint8 fn = record.fn;
    const qint64 options = record.optionFlags;
    if (fn >= 1 && fn <= 11) {
      Append(VSRulePart::MakeMenu(this, mTriggerPhrase, kTarget,
                                  std::make_shared<RuleMenu>(BuildTargetMenuForTrigger(record)), 0));
      AddTextField(mTriggerPhrase, kParam);
      AddLevelAndPlayback(mTriggerPhrase, fn, record.UsesValue() && (options & RecordActions::kLevelOption),
                          record.UsesPlaybackIndex());
    } else if (fn == 51) {
      AddScriptButton(mTriggerPhrase, kParam);
    } else if (fn == 52 || fn == 53 || (fn >= 91 && fn <= 93)) {
      AddTextField(mTriggerPhrase, kParam);
    }
    if (fn != 0 && fn < 51)
      Append(VSRulePart::MakeRowButton(this, 0, VSRulePart::More, mTriggerPhrase->Param(kFunction)));
    if (TriggerFunctionMapping::IsIndicatorVisibleForTrigger(record)) {
      Part spacer = VSRulePart::MakeSpacer(this, 24);
      spacer->newLine = true;
      Append(spacer);
      AddLabel("Indicator", VSRulePart::Bold);
      AddLabel("turns on when");
      Append(VSRulePart::MakeStaticText(this, record.TargetName(), VSRulePart::Bold, false));
      const char* modes = record.target == RecordActions::kGroup ? kGroupIndicatorModes : kIndicatorModes;
      Append(VSRulePart::MakeMenu(this, mTriggerPhrase, kIndicator, QString::fromLatin1(modes), 0));
    }
    if (options & RecordActions::kFadeOption) AddFadeTimeLine(mTriggerPhrase);
    if (options & kHoldOptions) {
      Part spacer = VSRulePart::MakeSpacer(this, 24);
      spacer->newLine = true;
      Append(spacer);
      const char* label = "Raises/Lowers Level";
      if (options & RecordActions::kHoldRecordOption) {
        const bool channels = record.target == RecordActions::kCue ||
                              (record.target == RecordActions::kPreset && !(options & RecordActions::kLevelOption));
        label = channels ? "Records Channels" : "Records Level";
      }
      AddLabel(label, VSRulePart::Bold);
      AddLabel("when held for");
      AddTextField(mTriggerPhrase, kHold);
      AddLabel("seconds");
      Append(VSRulePart::MakeRowButton(this, kHold, VSRulePart::Delete, QString()));
    }
  } catch (const std::exception&) {
    AddErrorPart(nullptr, 0);
  }
}

RuleMenu VSRuleView::BuildMoreMenuForTrigger(const TriggerResource& trigger) const {
  RuleMenu menu;
  menu.title = QStringLiteral("More");
  menu.items.append(RuleMenuItem::Heading(QStringLiteral("Additional Options:")));
  auto option = [&](const char* caption, qint64 bit, bool enabled) {
    RuleMenuItem item{QString::fromUtf8(caption), bit, true, enabled};
    item.checked = trigger.optionFlags & bit;
    menu.items.append(item);
  };
  // The level shows no tick while it cannot be given.
  option("    Add Level\u2026", RecordActions::kLevelOption, trigger.UsesValue());
  menu.items.back().checked = menu.items.back().checked && menu.items.back().enabled;
  option("    Add Fade Time\u2026", RecordActions::kFadeOption, trigger.UsesFadeTime());
  option("    Add Press/Hold to Record\u2026", RecordActions::kHoldRecordOption, trigger.UsesPushHoldRecord());
  option("    Add Press/Hold to Adjust Level\u2026", RecordActions::kHoldAdjustOption, trigger.UsesPushHoldAdjust());
  return menu;
}

void VSRuleView::HandleMoreMenuForTrigger(const RuleMenuItem& item, TriggerResource& trigger) {
  qint64& options = trigger.optionFlags;
  switch (item.tag) {
    case RecordActions::kLevelOption:
      options ^= RecordActions::kLevelOption;
      if (options & RecordActions::kLevelOption) trigger.value = 255;
      break;
    case RecordActions::kFadeOption:
      options ^= RecordActions::kFadeOption;
      if (options & RecordActions::kFadeOption) {
        trigger.fadeUpTime = 1.0f;
        trigger.fadeDownTime = 1.0f;
      }
      break;
    case RecordActions::kHoldRecordOption:
    case RecordActions::kHoldAdjustOption: {
      // The two press/hold options exclude each other; a hold time carries over.
      options ^= item.tag;
      if (options & item.tag) {
        if (trigger.recordHoldTime == 0) trigger.recordHoldTime = 3;
        options &= ~(kHoldOptions & ~item.tag);
      }
      break;
    }
    default:
      break;
  }
  mTriggerPhrase = TriggerFunctionMapping::ConvertTriggerToPhrase(trigger);
}
