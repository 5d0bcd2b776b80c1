#pragma once
// Names and paths that come from outside a transfer (a device's listing, a device's header, the
// local folder being sent) and the rules that decide where they may go.
#include <QString>
#include <optional>

namespace TransferPaths {
// A file name a device supplies, reduced to a plain name: its last component after "/" or "\",
// control characters dropped, blanks at the ends trimmed. Empty when nothing usable is left
// ("", ".", "..").
QString PlainFileName(const QString& name);

// The name of one entry of a listing of `folder` (a device path ending in "/"): the part of
// `entry` after the folder, without the "/" a folder entry ends in. Nothing when the entry does
// not lie directly inside the folder or its name could reach out of a local copy of the folder
// (empty, ".", "..", a "/" or "\" inside, a NUL).
std::optional<QString> ListedChildName(const QString& folder, const QString& entry);

// Why a local file cannot be sent: it is missing, no regular file, empty or cannot be read.
// Empty when it can.
QString LocalFileProblem(const QString& filePath);

// The hidden entries a show transfer leaves out: names beginning with "._" or ".DS_", letter
// case ignored (the desktop's metadata files).
bool IsSkippedInShowTransfer(const QString& name);
// The hidden entries an upload into a device folder leaves out: every name beginning with ".".
bool IsSkippedInFileUpload(const QString& name);
}  // namespace TransferPaths
