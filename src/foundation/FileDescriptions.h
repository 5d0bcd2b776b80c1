#pragma once
// What a file listing shows of a file besides its name: its size and its kind.
#include <QString>

namespace StringConversions {
// The byte count in bytes, KB, MB or GB (steps of 1000, one decimal): "999 bytes", "1.5KB".
QString FileSizeString(qint64 bytes);

// The kind of file or folder the path names, from its extension: "Folder", "PNG Image",
// "CFG Document", ...
QString FileTypeFromPath(const QString& path);
}  // namespace StringConversions
