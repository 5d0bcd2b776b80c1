#pragma once
// The one table of what a project file may hold. Unpacking refuses an archive past these bounds,
// so whatever would pass one is refused where it would enter a project (a page's request, a file
// dropped or added, an upload) and is never packed: what Save writes, Open reads.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace ProjectBounds {
// Bounds against archives that expand far beyond their own size (a few kilobytes of bzip2 can
// claim terabytes). A show with its media stays well inside.
constexpr qint64 kMaxEntryBytes = qint64(8) << 30;   // 8 GiB for one file
constexpr qint64 kMaxTotalBytes = qint64(32) << 30;  // 32 GiB for the whole archive
// Every entry, and every folder an unpack makes for entries whose folders the archive does not
// list itself. A show with thousands of fixtures, media files and plugins holds far fewer; this
// many, each 32 folders deep, still unpack in seconds.
constexpr qint64 kMaxEntries = 100000;
// Every entry's path inside the project (its name without a leading "./" or a folder's final
// "/"): no more bytes and folders than a show or plugin uses, so that making and removing it
// stays cheap and its place below any destination keeps within the system's paths.
constexpr qsizetype kMaxNameBytes = 1024;
constexpr qsizetype kMaxDepth = 32;  // folders above the entry's own name
// What reading the headers of one entry may decompress: its name, link target and extended
// header, and anything else a tar reader takes in before the entry's data (a sparse file's map
// among them). The longest name and link a project holds take a few kilobytes. Counted as the
// reader is handed blocks of 64 KB, so a header within a block of the bound may still pass.
constexpr qint64 kMaxHeaderBytes = 256 * 1024;
// What the headers of every entry may take together, as a tar reader consumes them: every entry of
// the bound with a name of a few hundred bytes, as GNU tar or a pax writer makes them. Each
// entry's headers within their own bound, 100,000 of them would otherwise take minutes to read.
// A pack counts what it writes for them against the same bound.
constexpr qint64 kMaxHeaderTotalBytes = qint64(160) << 20;

// A plugin's instance file ("plugins/<name>.conf"): the most instances a plugin has, each of the
// most values, take some 31 MB as the Plugins page indents them, 17 MB compactly. The bound counts
// the file's bytes and its instances written as compactly as JSON is, read or stored alike: a file
// longer, or whose instances would be, is neither read nor written, and a store indents them only
// where that keeps within it. So every file read can be stored back and every file stored read
// again.
constexpr qint64 kMaxInstanceFileBytes = qint64(32) << 20;

// Why `relativePath` (a file's or folder's path inside a project folder, "/" between its names,
// without "./") could not be read back from a project file; empty when it can. The reason reads
// after the path's name: "lies more than 32 folders deep".
QString RefusedPath(const QString& relativePath);

// The same for an entry's name as an archive holds it ("./media/clip.wav", "fixtures/"): the
// check packing and unpacking make. RefusedPath(path) is this for "./" + path, word for word.
QString RefusedEntryName(const QByteArray& name);
}  // namespace ProjectBounds
