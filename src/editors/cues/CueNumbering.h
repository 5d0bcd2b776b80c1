#pragma once
// Numbers and file paths of new cues, presets and copies. Cue records are numbered in hundredths
// of their cue number (multiplier 100), presets by their number (multiplier 1).
#include <QString>

namespace CueNumbering {
inline qint64 Multiplier(bool cueStack) { return cueStack ? 100 : 1; }
// The next whole displayed number above the highest record number, at least 1, as a record
// number: highest 1250 gives 1300 for cues, an empty list (-1) 100; highest 7 gives 8 for presets.
qint64 NextWholeID(qint64 highestID, bool cueStack);
// The path of the record numbered `id` in the folder of `viewPath`: cues/Main/12.50.cue and 1300
// give cues/Main/13.00.cue, presets/Stage/7.preset and 8 give presets/Stage/8.preset.
QString PathInFolderOf(const QString& viewPath, qint64 id, bool cueStack);
}  // namespace CueNumbering
