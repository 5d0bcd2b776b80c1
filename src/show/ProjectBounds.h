#pragma once
// The one table of what a project file may hold. Unpacking refuses an archive past these bounds,
// so whatever would pass one is refused where it would enter a project (a page's request, a file
// dropped or added, an upload) and is never packed: what Save writes, Open reads.
#include <QString>
#include <QtGlobal>

namespace ProjectBounds {
// Bounds against archives that expand far beyond their own size (a few kilobytes of bzip2 can
// claim terabytes). A show with its media stays well inside.
constexpr qint64 kMaxEntryBytes = qint64(8) << 30;   // 8 GiB for one file
constexpr qint64 kMaxTotalBytes = qint64(32) << 30;  // 32 GiB for the whole archive
constexpr qint64 kMaxEntries = 500000;
// Every entry's name ("./" and the path inside the project): no more bytes and folders than a
// show or plugin uses, so that making and removing it stays cheap and its place below any
// destination keeps within the system's paths.
constexpr qsizetype kMaxNameBytes = 1024;
constexpr qsizetype kMaxDepth = 32;  // folders above the entry's own name

// Why `relativePath` (a file's or folder's path inside a project folder, "/" between its names,
// without "./") could not be read back from a project file; empty when it can. The reason reads
// after the path's name: "lies more than 32 folders deep".
QString RefusedPath(const QString& relativePath);
}  // namespace ProjectBounds
