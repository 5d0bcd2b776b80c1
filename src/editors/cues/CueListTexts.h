#pragma once
// What the cells of the cue list hold and show. The list keeps a sort key in the number column
// (the record number as 8 digits, "/", the pending new number) so that its text sort puts rows in
// number order; the number column draws the number the key stands for. The timing, link and
// extras columns are read off the record.
#include <QString>
#include <optional>

class CueResource;

namespace CueListTexts {
enum Column : int { kLive = 0, kNumber = 1, kName = 2, kTiming = 3, kLink = 4, kExtras = 5 };

// The cue number of an id (cue number x 100) with "." and without trailing zeros: 150 "1.5",
// 200 "2", 1025 "10.25", 5 "0.05". Exact for every id.
QString CueNumberText(qint64 id);

// The text the list keeps in a cell of the record's row; none leaves the cell as it is (the live
// column, whose markers the live feedback writes). A record not loaded yet (not valid) shows only
// its number column.
std::optional<QString> CellText(const CueResource& record, int column);
// "00001250/-1": the record number padded to 8 digits, "/", the pending new number.
QString SortKey(qint64 resID, qint64 newResID);
// Fade and follow times ("2-3/5 (10)"), or the length of a stream cue ("01:40.00").
QString TimingText(const CueResource& record);

// What the number column shows for a sort key: the pending number when there is one, in
// parentheses, else the number; cues as cue numbers, presets as they are.
QString NumberText(const QString& sortKey, bool cueStack);

// The counts the extras column prints.
struct Extras {
  qint64 rules = 0;
  qint64 effects = 0;  // effects of every type but 0
};
Extras ExtrasOf(const CueResource& record);
// "2 rules, 1 effect"; empty when both counts are 0.
QString ExtrasText(const Extras& extras);

// The name a new cue or preset is given, which its column shows whole.
QString NewRecordName(bool cueStack);
}  // namespace CueListTexts
