#pragma once
// What the live web view and its page say to each other besides the page's own requests.
//
// Page to host: "touchedChanged" {"value": …}; "watchPlaybacks" {"playbacks": [numbers]}, the
// playbacks whose live records the page shows (any earlier choice is replaced); "sendCommand"
// {"line": text, "uuid": …}, one command line for the controller; "layoutSaved" {"result": n},
// the end of each "saveLayout" (0 stored, else the error number of the store).
// Host to page: "playbackState" with one object per playback record ({"playback", "name", "mode",
// "stack", "stopped", "enabled"}), and "commandResult" {"uuid", "line", "sent", "error"} for every
// "sendCommand". Values travel as JSON, never as script text.
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace LiveWebMessages {
// The most playbacks the page may watch, and the longest command line it may send.
inline constexpr qsizetype kMostWatchedPlaybacks = 255;
inline constexpr qsizetype kLongestCommand = 1024;

// "touchedChanged": the member "value" as text ("true"/"false" for a JSON boolean, the text of a
// string, empty otherwise) compared with "true" in any letter case; none without an object.
std::optional<bool> TouchedValue(const QJsonValue& argument);

// "layoutSaved": the member "result" as an error number (ListenerErrors): 0 for a stored plan, the
// number the page names when it is a positive whole one (of an int), ListenerErrors::kProtocol for anything
// else (a store the page cannot say more of).
qint64 SaveResult(const QJsonValue& argument);

// "watchPlaybacks": the playback numbers 1 to 255 the list names, each once, in order; numbers out
// of range, fractions and other values are left out, and the list is cut at kMostWatchedPlaybacks.
QList<qint64> WatchedPlaybacks(const QJsonValue& argument);

// One PLAD record as the object the page gets; none for a record that does not decode.
std::optional<QVariantMap> PlaybackState(const QByteArray& record);

// Why the line may not go to the controller: empty for one command line (no line break) that the
// command language reads as written, every token read and none out of place, no longer than
// kLongestCommand.
QString CommandRefusal(const QString& line);
}  // namespace LiveWebMessages
