#pragma once
// The record kinds of triggers, stations, pages, the text records and the input triggers, looked up
// by class name and by file name. Resource's factories ask here for the kinds they do not make
// themselves.
#include <QString>
#include <memory>

class Resource;

namespace ShowRecordKinds {
// A new record numbered -1 for "TriggerResource", "StationResource", "PageResource",
// "MacroResource", "ScriptResource", "RuleResource", "GroupResource", "OutputResource",
// "PortResource", "DMXTrigResource" or "TimecodeResource" (letter case ignored); none for any other
// name. MIDI and serial records are not made by class name.
std::shared_ptr<Resource> FromClassName(const QString& className);

// A new record numbered -1 of the kind that a file name (or path) names, told by the name alone:
// "station.cfg" is a station, "12.button" a button trigger (resType set), "0.page" a page, "3.group"
// a group, and so on. Timers, triggers, pages and groups share kind letters, so the content never
// decides. None for a name that none of these kinds uses; `directory` is left to the caller.
std::shared_ptr<Resource> FromFileName(const QString& fileName);
}  // namespace ShowRecordKinds
