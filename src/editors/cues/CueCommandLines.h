#pragma once
// The command-language lines the cue stack editor sends: playing a cue, recalling a preset and
// telling the controller to reload cues, a zone or the stack and zone lists.
//
// A stack or zone name goes into the line between double quotes. Names come from the controller's
// folder listing, so a name that could not stand there ("/", "..", a double quote or a control
// character) gives no line at all rather than a line that says something else.
#include <QString>
#include <optional>

namespace CueCommandLines {
// "P2 STACK \"Main\" Q1.5G": the prefix "L " when the playback lies above the show's playback
// count, "P<n> " for a playback from 1, none for playback 0.
std::optional<QString> PlayCue(const QString& stackName, qint64 cueID, qint64 playback, qint64 playbackCount);
// "ZONE \"Stage\" PR5ON" at level 100, else "ZONE \"Stage\" PR5@40".
std::optional<QString> PlayPreset(const QString& zoneName, qint64 preset, qint64 level);
// "LOAD CUES" for a cue stack, "LOAD ZONE \"name\"" for a zone.
std::optional<QString> Reload(bool cueStack, const QString& name);
inline const QString kLoadStacks = QStringLiteral("LOAD STACKS");
inline const QString kLoadZones = QStringLiteral("LOAD ZONES");
}  // namespace CueCommandLines
