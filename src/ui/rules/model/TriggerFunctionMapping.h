#pragma once
// The function of a button, contact or shared-control trigger as the editor's action phrase, and
// the edited phrase written back.
#include <QString>
#include <memory>

#include "VSRulePhrase.h"

class TriggerResource;

namespace TriggerFunctionMapping {
// "*:" and eight parameters: function, target kind, target text, level text, playback from 1,
// fade-time text, indicator mode and hold time, all present whatever the function uses.
std::shared_ptr<VSRulePhrase> ConvertTriggerToPhrase(const TriggerResource& trigger);

// Writes the phrase into the trigger, field by field as the new function and target use them;
// fields the function does not use are cleared, and the indicator bit follows
// IsIndicatorVisibleForTrigger. A level text that would not read back as typed leaves the stored
// level as it was. A parameter the phrase lacks reads as the empty text.
void ConvertPhraseToTrigger(TriggerResource& trigger, const VSRulePhrase& phrase);

// True while the function has a target (codes 1 to 11): only then can its indicator follow it.
bool IsIndicatorVisibleForTrigger(const TriggerResource& trigger);

// The menu of functions: "code|name" lines, "-" between their groups.
QString FunctionMenu();
// The menu's name of a function ("Turn On"); empty for a code the menu does not list.
QString FunctionName(quint8 fn);
}  // namespace TriggerFunctionMapping
