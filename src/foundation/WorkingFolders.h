#pragma once
// The working folders of offline projects. A project file is unpacked into a working folder, and
// what its editor applies is written there: until it is packed back into the file, that folder is
// the only copy of the work. So it is kept where it survives an abnormal end (the user's data
// folder, not the system's temporary one), and a folder no running program holds is found again
// and offered back rather than deleted.
//
// Layout: "Vestro Studio/Working Projects" in the user's data folder (mode 0700), and in it one
// folder of a random name (0700) per open project, holding
//   in-use.lock   the lock file of the program that made the folder (or found it with none), as
//                 QLockFile writes one (process, program, computer), which older programs look
//                 at; a program that takes a left folder keeps the one there, which says who left
//                 the work;
//   project.json  which project file the show came from, since when the show has held what that
//                 file holds, and the file's size and time then (written once the unpack ended,
//                 and again after each pack);
//   changed       a mark, made before the first change after each record reaches the show and
//                 removed by the next record: while it is there the show holds work the file
//                 does not (file times cannot tell: the clock may have been set back meanwhile);
//   <file name>/  the unpacked show, named after the project file;
// and beside the folders, while a program looks for a project's folders or holds one it made or
// found for the project, the project's claim "claim-<hash of the project's real path>.lock", held
// with the system's lock.
// A folder is held by the program that holds the system's lock (flock) on the folder itself, or
// on its lock file (older programs): the system drops it when the program ends, however it ends,
// so whatever the lock file says, no other program holds a folder whose locks are free.
//
// Entries of these folders are opened without following links and without waiting (a FIFO put in
// place of one answers at once). Every function may run on any thread; the locks this program
// holds are kept under a lock of their own. Failures raise FileExtensions::FileError where said,
// and are otherwise reported by the result.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "FileHelpers.h"

class QObject;

namespace WorkingFolders {
// The pool the packs and unpacks of working folders run on (UnwaitedWork): the program's end
// never waits for them.
QThreadPool& Workers();

// The folder that holds every working folder, made (0700) when missing. Raises FileError, saying
// why, when it cannot be made or is not a folder of this user's own (a link, a file).
QString Root();

// Raised where another running program has the project open, or is opening it this moment; its
// message says so ("\"Gala.vs2\" is open in another Vestro Studio.").
class OpenElsewhere : public FileExtensions::FileError {
 public:
  using FileError::FileError;
};

// A new working folder for `projectFile`, held by this program: the answer is its show's folder
// (existing, empty, named after the file), for the unpack to fill. The project's claim (a lock
// kept beside the working folders, named after the project's real path) is held with the folder:
// where another running program holds it, that program has the project open or is looking for
// its folders, and OpenElsewhere is raised. Each program's look and making hold the claim, so that
// of two programs opening one project at once only one makes a folder of it. Raises FileError,
// saying why, when the folder cannot be made, or when the claim cannot be taken (its lock file
// cannot be opened or locked): unclaimed, whether another program has the project open cannot be
// told, and no folder is made.
QString Make(const QString& projectFile);

// What a project file is, enough to tell that it was written or replaced since: its size and the
// moment it was last written.
struct FileMark {
  qint64 size = 0;
  qint64 seconds = 0;
  qint64 nanoseconds = 0;
  friend bool operator==(const FileMark&, const FileMark&) = default;
};
// The file at `path` as it is now; nothing when no file is there.
std::optional<FileMark> MarkOf(const QString& path);

// Records that the show in `showFolder` holds what `projectFile` holds as of `since` (the end of
// its unpack, the start of a pack into it), and removes its mark of a change. `file` is the
// project file as the show matched it (taken before an unpack); without it, the file as it is now
// (after a pack). With `changesSeen` (Changes() as the pack started) the mark stays when a change
// was marked since: a file that arrived while the pack read the folder may not be in it. False
// when `showFolder` is not the show of a working folder or the record cannot be written (nothing
// is written then, and the mark stays), or the mark cannot be removed; `error`, when given, then
// says why in the system's words. Written through the folder this program claimed, never through
// what was put in its place: where its path leads elsewhere now, nothing is written and `error`
// says so.
bool Record(const QString& showFolder, const QString& projectFile, const QDateTime& since,
            std::optional<quint64> changesSeen = std::nullopt, std::optional<FileMark> file = std::nullopt,
            QString* error = nullptr);

// Notes in the record of the show in `showFolder`, a working folder this program holds, that a
// change written into it gave up `what` ("the configuration data of station 3"): what the project
// file still holds and this program could not read, which taking the work back loses. Told with
// the work when it is offered back; the next record (a pack) drops the notes, the file holding the
// change by then. False, `error` saying why, when it is no such show or its record cannot be read
// or written.
bool NoteGivenUp(const QString& showFolder, const QString& what, QString* error = nullptr);

// Marks the show in `showFolder`, a working folder this program holds, as changed since its
// record: called before each change reaches it (only the first after a record writes anything).
// False when it is no such show or the mark cannot be made (the next call tries again); an entry
// put in the mark's place (a link, a FIFO) is never followed, written or waited on, and counts as
// the mark.
bool MarkChanged(const QString& showFolder);
// Whether `showFolder` is, by its path, the show of a working folder (held or not): a change to it
// reaches it only once MarkChanged said yes, or a later look takes the folder for idle and removes
// it with the change.
bool IsWorkingShow(const QString& showFolder);

// How many changes were marked in the show in `showFolder` since this program took it; 0 for a
// folder it does not hold.
quint64 Changes(const QString& showFolder);

// How a project file is now, beside the one a show was recorded to hold.
enum class FileSince {
  Same,     // the file the show was recorded from or packed into
  Changed,  // written or replaced since (saved on another computer, restored from a backup)
  Gone,     // no file is there now
  Untold,   // the record keeps nothing of the file (an older program wrote it), or names another
            // file
};
// `projectFile` beside the record of the show in `showFolder`; nothing when the show is no working
// folder's or its record cannot be read (nothing was recorded to tell by).
std::optional<FileSince> SinceRecord(const QString& showFolder, const QString& projectFile);

// Whether another running program holds a working folder of `projectFile` (any path to it): it
// has the project open, and two programs packing into one file would each lose the other's work.
bool HeldByAnother(const QString& projectFile);
// The same look on the workers, as a working folder's record may lie on a slow or hung disk and
// there may be thousands of them: `answer` hears it on `context`'s thread, only while `context`
// exists (never when the program ends first).
void AskHeldByAnother(const QString& projectFile, QObject* context, std::function<void(bool held)> answer);

// Why no running program holds a left folder, as its lock tells.
enum class LeftLock {
  Ended,          // its lock names a program of this computer, which holds it no more
  OtherComputer,  // its lock names a program of another computer (`lockHost`), which holds it no more
  Missing,        // it has no lock file
  Nameless,       // its lock file was read and names no program: it is empty, or not what a lock holds
  Unreadable,     // what stands in its lock file's place is no file, or cannot be opened
  Unlockable,     // its disk takes no lock: whether another program has it open cannot be told
};

// The disk a left folder is on, where it takes no more changes.
enum class LeftDisk { Writable, Full, ReadOnly };

// A working folder that no running program holds, marked changed since its record: work that was
// never packed.
struct Left {
  QString showFolder;
  QString projectFile;
  QDateTime lastChange;  // the newest modification time in the show, for telling the user
  bool releasedHere = false;  // let go by this program (its pack failed), not left by an ended one
  LeftLock lock = LeftLock::Ended;
  QString lockHost;
  FileSince file = FileSince::Same;
  LeftDisk disk = LeftDisk::Writable;
  QStringList givenUp;  // what changes in it gave up that the project file holds (NoteGivenUp)
};

// A working folder marked changed whose project cannot be told: it is kept as it is and told of.
struct Unmatched {
  enum class Why {
    NoRecord,    // it has no record
    Unreadable,  // its record is no file, too large, or not what a record holds
    NoProject,   // its record names no project file (not a ".vs2" file by a whole, plain path)
    NoShow,      // the show its record names is not in it, but something else is
  };
  QString folder;  // the working folder
  Why why = Why::NoRecord;
};

// What a look among the working folders found.
struct Look {
  // Another running program holds a folder of the project looked for.
  bool heldByAnother = false;
  // The folders no running program holds, newest change first; held by this program from now on,
  // so that it does not offer them twice, and a look for one project holds them against other
  // programs too: each is given back with Release or Remove, or kept for an editor.
  QList<Left> left;
  // A look for every project only.
  QList<Unmatched> unmatched;
};

// Looks at the working folders of `projectFile` (any path to it), or of every project when it is
// empty, reading each folder's record once. A look for one project takes its claim (as Make does),
// kept with the folders it finds; where another program holds the claim, that program has the
// project open or is opening it, and the look answers heldByAnother at once. On the way, a folder
// looked at that holds no work is removed: one whose unpack never ended (no record, no mark), whose
// show was not marked changed since its record, or that holds nothing but its lock, record and
// mark. Folders that another running program holds are passed over.
Look LookFor(const QString& projectFile = QString());

// LookFor(projectFile).left.
QList<Left> FindLeft(const QString& projectFile = QString());

// The project files of `left`, each once (any two paths to one file are one), in their order.
QStringList ProjectsOf(const QList<Left>& left);

// Stops holding the working folder of `showFolder`, which stays as it is: a left folder now.
// `unsaved`: let go with work this program could not save (its pack failed), which is how it is
// told when it is offered again while this program runs.
void Release(const QString& showFolder, bool unsaved = false);

// Removes `showFolder`, and when it is the show of a working folder that whole folder with its
// record and lock: only what is in the folder this program claimed, whatever its path leads to by
// now. Raises FileError when an entry cannot be removed, or the path no longer leads to it.
void Remove(const QString& showFolder);

// The work the looks did since the program started, counted so that tests can tell how it grows
// with the folders: working folders listed, records read, and files whose identity was read to
// tell whether two paths reach one file.
struct Tally {
  quint64 folders = 0;
  quint64 records = 0;
  quint64 identities = 0;
};
Tally Counted();
// Called by a look with each working folder before it reads its record, on the look's thread;
// tests hold a look there. Unset in the program; set it only while no look runs.
std::function<void(const QString& folder)>& BeforeEachFolder();
// Called by a removal of a working folder with each entry before it goes, on the removal's thread;
// tests change the folder there. Unset in the program; set it only while no removal runs.
std::function<void(const QString& entry)>& BeforeEachRemoval();
}  // namespace WorkingFolders
