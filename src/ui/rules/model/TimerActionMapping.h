#pragma once
// One action of a timer as the editor's action phrase, and the edited phrase written back. A timer
// keeps its two actions (slot 0 when it starts, slot 1 when it ends) in parallel per-slot fields;
// only the slot given is read or written.
#include <memory>

#include "VSRulePhrase.h"

class TimerResource;

namespace TimerActionMapping {
// "*:" and six parameters: function, target kind, target text, level text, playback from 1 and
// the fade-time text, all present whatever the function uses. Raises OutOfBoundsException for a
// slot other than 0 and 1.
std::shared_ptr<VSRulePhrase> ConvertTimerToPhrase(const TimerResource& timer, qint64 slot);

// Writes the phrase into the slot, field by field as the new function and target use them; fields
// the action does not use are cleared. A level text that would not read back as typed (a
// percentage beyond 0-100, a "$" value above FF) leaves the stored level as it was. A parameter
// the phrase lacks reads as the empty text. Raises OutOfBoundsException for a slot other than 0
// and 1.
void MergePhraseIntoTimer(TimerResource& timer, qint64 slot, const VSRulePhrase& phrase);
}  // namespace TimerActionMapping
