#pragma once
// Packs a show folder into a project data file (".vs2") and unpacks project data files and plugin
// packages (".v2p"), which share one container: a text header line starting "Vestro 2", a NUL
// byte and a GNU tar archive. A file starting "BZ" is read as a bzip2-compressed tar archive.
//
// Both operations keep no state, never raise, show nothing, report failures to the debug log
// ("PackProject: " or "UnpackProject: " and the reason) and answer false; each caller tells the
// person in its own words. They use neither the process's working directory nor any shared state,
// so several may run at once on different threads.
#include <sys/types.h>

#include <QByteArray>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <optional>

#include "ProjectBounds.h"

namespace VestroProjectArchiver {
// What an archive may decompress to beyond its files' bytes: each entry's headers, long names
// and padding, and the archive's end.
constexpr qint64 kEntryOverheadBytes = 8 * 1024;
constexpr qint64 kArchiveOverheadBytes = 1024 * 1024;

// What one unpack may write, a project's bounds unless the caller has narrower ones. They are
// checked before each entry is made and each block is written, so an unpack that stops at one
// has made no more than it allows.
struct UnpackBounds {
  qint64 entryBytes = ProjectBounds::kMaxEntryBytes;  // one file
  qint64 totalBytes = ProjectBounds::kMaxTotalBytes;  // every file together
  // Every entry (files, folders, links, "./" included) and every folder made for an entry whose
  // folder the archive does not list.
  qint64 entries = ProjectBounds::kMaxEntries;
  // What the headers of every entry take together, as the tar reader consumes them.
  qint64 headerBytes = ProjectBounds::kMaxHeaderTotalBytes;

  // What the archive may decompress to, every entry's data and headers counted; counted as it
  // is decompressed, whatever is written.
  qint64 decompressedBytes() const { return totalBytes + entries * kEntryOverheadBytes + kArchiveOverheadBytes; }
};

// Why an unpack failed, for a caller that words it in its own terms.
struct UnpackFailure {
  enum class Kind {
    Other,           // the system failed: the file could not be read, or its files not written
    EntryTooLarge,   // one file would pass `entryBytes`
    TotalTooLarge,   // the files together would pass `totalBytes`
    TooManyEntries,  // the archive holds more than `entries` entries
    Refused,         // what the file holds is refused: no tar archive, a damaged one, one past a
                     // bound of names, headers or decompressed bytes, or an entry no project has
    NotRecognised,   // neither a project data file nor a bzip2 archive
    NoRoom,          // the disk has too little free room for what the archive holds
    Cancelled,       // the caller's cancel flag was raised
  };
  Kind kind = Kind::Other;
  QByteArray entry;  // the archive's name of the file too large; empty for the other kinds
  QString reason;    // the text logged after "UnpackProject: ", in words a person can read
};

// The failure as one sentence for the person who chose the file ("Entry "…" lies more than 32
// folders deep."); for a file of no format it knows, "The format of this Vestro file is not
// recognized.  It cannot be opened.".
QString FailureSentence(const UnpackFailure& failure);

// What an unpack took in and made, counted as it went (also when it failed): for a caller, and a
// test, that counts the work rather than timing it.
struct UnpackWork {
  // Read from the file: its header line and the archive after it, and what of a plain archive the
  // survey read for its headers.
  qint64 readBytes = 0;
  // The tar archive as far as it was read (decompressed once, however often it was read).
  qint64 decompressedBytes = 0;
  // What of a compressed archive was kept for its second reading and read back.
  qint64 replayedBytes = 0;
  qint64 headerBytes = 0;   // what the entries' headers took, as far as they were read
  qint64 made = 0;          // files, folders and links made on the disk
  qint64 writtenBytes = 0;  // written into files
};

// Called on the unpacking thread after each entry is extracted; tests fill the disk there.
std::function<void()>& AfterUnpackedEntryForTests();
// Called on the unpacking thread after each block read from the file, with what was read so far
// (UnpackWork::readBytes); tests raise the cancel flag there.
std::function<void(qint64 readBytes)>& AfterReadBlockForTests();

// The free room of the disk an unpack writes to, as the unpack counts it.
struct DiskFreeRoom {
  qint64 bytes = 0;
  qint64 files = -1;  // of its files (inodes); -1 when the disk does not count them
  qint64 block = 0;   // the disk's block, the room a folder or link is counted at
};
// Asked, on the unpacking thread, in place of the disk holding the folder `folder`, whenever an
// unpack looks at its free room: tests give a disk of the room they choose. None: the disk does
// not say.
std::function<std::optional<DiskFreeRoom>(int folder)>& FreeRoomForTests();

// What a pack takes in from a show folder, counted and held to a project's bounds with the checks
// the pack makes. PackProject surveys the folder with one before it writes anything; an upload
// into an offline project surveys the project's folder and adds what it brings, so that what no
// project file could hold is refused before anything is copied. Every answer is nothing while a
// project file can hold what was counted, else why not; once refused, a tally counts no further.
class ProjectTally {
 public:
  struct Refusal {
    // EntryTooLarge, TotalTooLarge or TooManyEntries; Refused for a name, link or special file
    // (as an unpack refuses them) and for names whose headers together pass what a project file
    // may hold; Other when the folder could not be read.
    UnpackFailure::Kind kind = UnpackFailure::Kind::Other;
    QString sentence;  // for a person, as PackProject's refusal says it
  };

  // Every entry below `folder` as a pack finds it, but those at the paths in `leftOut` (relative
  // to the folder, "web/site") and what they hold. `cancelled`, when given and raised, stops the
  // walk before its next entry, having counted a part only.
  std::optional<Refusal> AddFolderContents(const QString& folder, const QSet<QString>& leftOut = {},
                                           const std::atomic<bool>* cancelled = nullptr);
  // The entry at `relativePath` below `folder` ("plugins/Dimmer") and what it holds, as a pack of
  // the folder finds them; `cancelled` as above.
  std::optional<Refusal> AddEntry(const QString& folder, const QString& relativePath,
                                  const std::atomic<bool>* cancelled = nullptr);
  // One entry more at `relativePath` ("web/site/a.png"): a folder, or a regular file of `size`
  // bytes.
  std::optional<Refusal> Add(const QString& relativePath, bool isFolder, qint64 size);
  // What another tally counted, as if its entries came here; its refusal, if it has one.
  std::optional<Refusal> Add(const ProjectTally& part);

  // As the pack meets them: an entry named as the archive holds it ("./" and its path) at `depth`
  // folders below the show, with its type (S_IFMT bits), size and link target; and a folder the
  // unpack makes for the entries inside it.
  std::optional<Refusal> Admit(const QByteArray& name, mode_t type, qint64 size, const QByteArray& linkTarget,
                               size_t depth);
  std::optional<Refusal> AdmitEntry();

  // The bytes of the files counted so far, and what a pack writes for their headers.
  qint64 bytes() const { return mBytes; }
  qint64 headerBytes() const { return mHeaderBytes; }
  // The entries counted so far.
  qint64 entries() const { return mEntries; }

 private:
  std::optional<Refusal> AddBelow(const QString& folder, const QString& entry, const QSet<QString>& leftOut,
                                  const std::atomic<bool>* cancelled);
  qint64 mEntries = 0;
  qint64 mBytes = 0;
  qint64 mHeaderBytes = 0;  // what a pack writes for the entries' headers
  std::optional<Refusal> mRefusal;
};

// The text before the NUL of a file written now: "Vestro 2 Data File v1.1, Created by Vestro
// Studio v" + the application's version + " on " + the local date and time in the locale's medium
// style. Informational only; nothing reads it back.
QByteArray HeaderLine();

// Writes every file and folder below `sourceFolder` (entry names "./" + relative path, folders
// before their contents, no entry for the source folder, no entry whose own name starts with ".")
// into `destinationPath`. The archive streams into a temporary file beside the destination that
// replaces it only when complete, so a failure leaves any previous file as it was. A destination
// inside the source folder is refused. The source folder is never changed. Each file's header and
// bytes come from one opening of it; a file replaced, cut, grown or written while it is read (its
// identity, size or times change) fails the pack.
// A folder holding what UnpackProject would refuse with a project's bounds (a name, depth, size or
// count past ProjectBounds, a link leading out, a device, FIFO or socket) is refused before
// anything is written; then `refusal`, when given, says why in a sentence for a person. It stays
// empty for the other failures, which only the log tells.
bool PackProject(const QString& sourceFolder, const QString& destinationPath, QString* refusal = nullptr);

// What a pack run on another thread shares with the one that follows it. `total` is set once the
// folder is surveyed (the bytes of its files), `done` counts those packed; raising `cancelled`
// stops the pack soon, leaving the destination as it was unless its file had been written whole
// by then. Stop tells which it was.
struct PackProgress {
  std::atomic<bool> cancelled{false};
  std::atomic<qint64> done{0};
  std::atomic<qint64> total{-1};  // not yet known

  // Stops the pack (raising `cancelled`) unless its file, written whole, has begun to take the
  // destination's place: true when the destination keeps what it held, false when it is being or
  // has been replaced. One answer for each pack, whichever thread comes first.
  bool Stop();
  // The pack's own step once its file is whole, just before it replaces the destination: false
  // when it was stopped or cancelled first, and then nothing is replaced.
  bool BeginReplacing();
  // The pack has begun replacing the destination: it can no longer be stopped.
  bool replacing() const { return mStage.load() == Stage::Replacing; }

 private:
  enum class Stage { Writing, Replacing, Stopped };
  std::atomic<Stage> mStage{Stage::Writing};
};
// PackProject, followed through `progress`. A cancelled pack answers false, `refusal` empty.
bool PackProjectWithProgress(const QString& sourceFolder, const QString& destinationPath, PackProgress& progress,
                             QString* refusal = nullptr);

// Unpacks the project data file or plugin package `filePath` into `destinationFolder`, which must
// exist and be empty. Entries are extracted into a private folder beside it that takes its place
// only when every entry was extracted, so the destination never shows a partial project; on
// failure the (empty) destination folder is removed. Every entry must stay inside the
// destination: names with "..", absolute names, names through a symbolic link, links leading
// out, hard links to anything but an entry extracted before, devices, FIFOs and sockets are
// refused, as are sparse files, folders and links that carry data, truncated or damaged archives
// and archives beyond `bounds`. Files get the archive's read/write/execute bits within the user's
// file-creation mask and always stay readable and writable by the user; set-id bits, ownership,
// access lists, extended attributes and file flags are not applied. Only tar archives, plain or
// bzip2-compressed, are read; entry names are bounded as ProjectBounds says, and so is what the
// headers of one entry and of all entries together may decompress to.
// Every entry's header is read before anything is made, and held to `bounds` (of entries and the
// folders they need, of sizes, names or headers): an archive past one is refused having made
// nothing, at the cost of reading up to the bound. A plain archive is walked by its headers, its
// files' data passed over; a bzip2 one is decompressed once, and what is kept of it for the
// extraction (its first 64 MB) is what is looked at first. Then the file is extracted into the
// private folder: every entry, and every folder made for one, is held to the bounds again and to
// the free room of the destination's disk before anything of it is made, and a file's bytes as
// they are written to the size its header declared (at which its room was taken). An archive
// refused there has made nothing past the bound or room, and what it made before is removed.
// `cancelled`, when given, is looked at before each block is read and each entry made: once it is
// raised the unpack stops soon and leaves nothing. On failure `failure`, when given, says why;
// `work`, when given, counts what was read and made.
bool UnpackProject(const QString& filePath, const QFileInfo& destinationFolder,
                   const UnpackBounds& bounds = UnpackBounds(), UnpackFailure* failure = nullptr,
                   const std::atomic<bool>* cancelled = nullptr, UnpackWork* work = nullptr);
}  // namespace VestroProjectArchiver
