// The parts of action rows after the action menu (scripts, macros, cues and playbacks, channels
// and groups, presets, indicators, outputs, strings and variables) and of the to rows of indicator
// rules. An optional parameter shows its label and field only while it is present (not "*").
#include "model/ActionOptions.h"
#include "view/VSRuleView.h"

namespace {
bool Present(const VSRulePhrase& phrase, qsizetype i) {
  // Read as the row reads it: a phrase stored without the slot fails the row.
  return phrase.Param(i) != QLatin1String(ActionOptions::kAbsent);
}
}  // namespace

void VSRuleView::AddActionParts(const Phrase& phrase, qint64 code) {
  // A label and a field for parameter i while it is present.
  auto optional = [&](qint64 i, const char* label) {
    if (!Present(*phrase, i)) return;
    AddLabel(label);
    AddTextField(phrase, i);
  };
  // The stack or zone of parameter 2 as a menu of the show's names, red when the show lacks it.
  auto names = [&](const char* label, bool stacks) {
    if (!Present(*phrase, 2)) return;
    AddLabel(label);
    bool missing = false;
    const QString current = phrase->Param(2);
    const QString menu = stacks ? BuildStacksMenu(current, missing) : BuildZonesMenu(current, missing);
    Append(VSRulePart::MakeMenu(this, phrase, 2, menu,
                                qint64(VSRulePart::PlainNames) | (missing ? qint64(VSRulePart::Invalid) : 0)));
  };
  switch (code) {
    case 901:
      AddScriptButton(phrase, 1);
      break;
    case 902:
    case 915:
      AddTextField(phrase, 1);
      break;
    case 910:
      AddTextField(phrase, 1);
      optional(2, "in playback");
      break;
    case 911:
    case 912:
      optional(1, "in playback");
      break;
    case 913:
      if (Present(*phrase, 1)) AddTextField(phrase, 1);
      break;
    case 914:  // the optional playback reads before the level
      optional(2, "of playback");
      AddLabel("to");
      AddTextField(phrase, 1);
      optional(3, "with time");
      break;
    case 916:
      AddTextField(phrase, 1);
      names("in stack", true);
      break;
    case 920:
    case 922:
      AddTextField(phrase, 1);
      AddLabel("to");
      AddTextField(phrase, 2);
      optional(3, "in playback");
      optional(4, "with time");
      break;
    case 921:
    case 923:
      AddTextField(phrase, 1);
      optional(2, "in playback");
      break;
    case 930:
    case 931:
    case 932:
    case 933:
      AddTextField(phrase, 1);
      names("in zone", false);
      break;
    case 940:
    case 941:
      AddTextField(phrase, 1);
      AddLabel("to");
      AddTextField(phrase, 2);
      optional(3, "of station");
      break;
    case 942:
    case 943:
      AddTextField(phrase, 1);
      AddLabel("to");
      AddTextField(phrase, 2);
      break;
    case 801:
    case 802:
    case 803:
    case 804:
      AddTextField(phrase, 1);
      break;
    default:
      break;
  }
}
