#pragma once
// Where a show keeps its zones: one folder "presets/<zone>/" each, holding the zone record
// "0.zone" and the zone's presets ("<n>.preset"). Names come from users and from listings, so a
// zone name is taken only when it is one plain folder name that a command line can quote: never
// a path that leads out of "presets/".
#include <QString>
#include <optional>

namespace ZoneFolders {
inline constexpr const char* kPresetsFolder = "presets/";

// Why the name cannot be a zone's (empty, "/", "\", ".", "..", a quote, a control character);
// empty for a usable name.
QString NameProblem(const QString& name);
// "presets/<name>/" for a usable name; none otherwise.
std::optional<QString> FolderOf(const QString& name);
// "presets/<name>/" for any listed name, as the user is shown the folder.
QString FolderShown(const QString& name);

// The zone an entry of the "presets/" listing names: a folder directly in "presets/", without its
// slash. Empty for anything else (a file, "presets/" itself, another folder).
QString ZoneOfListedFolder(const QString& path, bool isDirectory);

// What an entry of a zone folder's listing is: the zone it belongs to, whether it is a preset
// (".preset" in any letter case) or another file or folder directly in the zone's folder (not the
// folder itself, nor what its sub-folders hold). The zone is empty for outside paths.
struct ZoneEntry {
  QString zone;
  bool preset = false;
  bool other = false;
};
ZoneEntry EntryOfZoneFolder(const QString& path);

// What the user reads of a folder of "presets/" without its zone record "0.zone" (no zone, though
// its name is taken), wherever it is shown or refused: `Here` says so ("The folder "presets/Bar/"
// holds no zone record ("0.zone"), so it is no zone."), `Remedy` what can be done with it.
QString NoRecordHere(const QString& name);
QString NoRecordRemedy();
// Both, as a note or tip says them.
QString NoRecordNote(const QString& name);
// What a deletion of such a folder takes with it, as its question says it, from the presets and
// other entries its listing found; `listed`: the listing of the folder is complete.
QString NoRecordGoes(bool listed, qint64 presets, qint64 others);

// "No Zones (Click "+" to add a new Zone)", "1 zone", "4 zones".
QString Caption(qsizetype zones);
}  // namespace ZoneFolders
