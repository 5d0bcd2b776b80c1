#pragma once
// The Details column of the rules and timers lists: what a rule does at a glance (its whenever
// text and how many conditions and actions it has) and when a timer runs, on which days and what
// it does.
#include <QString>

#include "SummaryText.h"

class TimerResource;

namespace RecordSummaries {
// "Turn On Channel 1", "Macro 3", "\"GO\"", ...; empty for a slot without an action (function 255).
QString ActionText(const TimerResource& timer, int slot);
// A cue parameter in hundredths as a cue number: "10", "1.5", "12.05", ".5".
QString CueNumber(const QString& hundredths);
// The timer's line (the disabled mark is drawn by the list, not written here).
SummaryText Timer(const TimerResource& timer);
// The rule's line; a rule text that does not read as a rule gives the italic "unreadable rule".
SummaryText Rule(const QString& ruleStr);
}  // namespace RecordSummaries
