#pragma once
// Whether a fixture profile stored with the show is outdated: made by an earlier version of the
// definition converter, or older than the definition the fixture library now holds.
#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

class DMXMode;

namespace ProfileAge {

// The converter version that writes profiles today; anything below it is outdated.
constexpr int kConverterVersion = 4;

// The number after "GDTF " in "srcType"; 0 when absent or unreadable.
int ConverterVersion(const nlohmann::ordered_json& description);
// "srcDate" ("yyyy-MM-dd HH:mm:ss"); year 1 when absent or unreadable.
QDateTime StoredDate(const nlohmann::ordered_json& description);
// A date of year 1 (or none) stands for no date.
QDateTime Revision(const DMXMode* mode);
// Outdated by the converter version whatever the library holds; otherwise only when the library's
// definition of `mode` (null when the library lacks it) was revised after the stored date.
bool IsOutdated(const nlohmann::ordered_json& description, const DMXMode* mode);
// The explanation of the update question.
QString UpdateExplanation(const nlohmann::ordered_json& description, const DMXMode& mode);

}  // namespace ProfileAge
