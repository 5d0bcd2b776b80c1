#pragma once
// Texts of the rules and timers lists that do not depend on the kind of record: the number
// column's sort key and the example link of the title's help (the caption under the list is
// ListWords').
#include <QString>
#include <functional>

namespace ListEditorTexts {
// "00000012/-1": the number with eight digits, then the pending new number (-1: none); the list
// sorts by it, so text order is number order.
QString NumberSortKey(qint64 resID, qint64 newResID);
// What the number column shows for a key: "12", or "(15)" while a renumbering to 15 is pending;
// `text` writes a number in the kind's own form (a timecode), decimal without one.
QString NumberShown(const QString& sortKey, const std::function<QString(qint64)>& text = {});


// A help link that creates an example record: it ends with "//example/" (any letter case).
bool IsExampleLink(const QString& link);
}  // namespace ListEditorTexts
