#pragma once
// The command-language lines the station editor and its panels send to the controller.
#include <QString>
#include <optional>

namespace StationCommands {
// Makes the controller read its stations again after their files changed.
inline constexpr const char* kLoadStations = "LOAD STATIONS";

// Makes the controller read one saved page layout again: "Load Page 7.2". None for a station
// without pages (page below 1), whose layout no page command names.
std::optional<QString> LoadPage(qint64 station, qint64 page);

// What a definition's Test button presses and releases: a button of a station (on its page when
// the page is above 0), a contact of a station, or a shared control. `press` chooses " PRESS" or
// " RELEASE". Empty for a kind that is none of the three.
QString TestLine(qint64 kind, qint64 station, qint64 page, qint64 number, bool press);
}  // namespace StationCommands
