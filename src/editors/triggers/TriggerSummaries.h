#pragma once
// The Details line of a trigger in its list, and what that column sorts by.
#include "SummaryText.h"

class DMXTrigResource;
class MIDIResource;
class SerialResource;
class TriggerResource;

namespace TriggerSummaries {
// "Channel: ‹1›, Range: ‹128›…‹255›, Rules: ‹2›", "Channel: ‹5›, Submaster: ‹1›, Inverted",
// "Channel: ‹10›, Act: ‹Button 1 On›, Delay: ‹500›"; nothing for an unknown type.
SummaryText DMX(const DMXTrigResource& trigger);
// Channel first, then the type's letter and values: "00001 R 128 255 002", "00005 S 01 I"; empty
// for the other types.
QString DMXSortKey(const DMXTrigResource& trigger);
// "Channel: ‹Any›, Command: ‹Note 60 (C4) On›, Action: ‹Button 1 On›"; a Program Change reads
// "Program Change 5", an unknown command nothing.
SummaryText MIDI(const MIDIResource& trigger);
// "Port: ‹COM3›, Trigger: ‹GO›, Action: ‹Button 1 On›".
SummaryText Serial(const SerialResource& trigger);
// A shared control: "Function: ‹Turn On Channel 12›, Rules: ‹2›"; a control without a function
// reads "Function: _None_", the rules only when it has some.
SummaryText Control(const TriggerResource& control);
}  // namespace TriggerSummaries
