#pragma once
// The command-language lines the cue stack editor sends: playing a cue, recalling a preset,
// telling the controller to reload cues, a zone or the stack and zone lists, and capturing its
// live levels into a cue or preset as a snapshot or a recorded stream.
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
// The stack or zone name between quotes, when the stack dialogs would allow it; none otherwise.
std::optional<QString> QuotedName(const QString& name);

// Snapshot capture: "Update Stack \"Main\" All Playback 2 Cue 12.5" (cue stack) or
// "Update Zone \"Stage\" Preset 7" (zone). `channelMode` is the channel-mode tag (0 all,
// 1 selected, 2 existing, 3 active, 4 none, 5 merge active, 6 merge selected), `source` the
// source tag (0 input, 1 and up a playback, 254 live, 255 output). No line without a source
// (a negative tag) or with a name that cannot be quoted.
std::optional<QString> Snapshot(bool cueStack, const QString& name, qint64 channelMode, qint64 source, qint64 resID);
// Stream recording into a cue: "Update Stack \"Main\" " then "Channel " + the trigger channel
// and "Time " + the length as typed, each only when given, then "Stream " + the cue number, with
// no blank after the channel or the length ("Channel 12Time 30Stream 5": the controller's own
// form). Nothing for a name that cannot be quoted, or a typed text holding a character that is
// neither a digit nor a point (it could carry another statement).
std::optional<QString> StreamStart(const QString& stackName, const QString& triggerChannel, const QString& length,
                                   qint64 resID);
inline const QString kRecordStop = QStringLiteral("Record Stop");
inline const QString kLoadStacks = QStringLiteral("LOAD STACKS");
inline const QString kLoadZones = QStringLiteral("LOAD ZONES");
}  // namespace CueCommandLines
