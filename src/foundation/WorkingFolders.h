#pragma once
// The working folders of offline projects. A project file is unpacked into a working folder, and
// what its editor applies is written there: until it is packed back into the file, that folder is
// the only copy of the work. So it is kept where it survives an abnormal end (the user's data
// folder, not the system's temporary one), and a folder no running program holds is found again
// and offered back rather than deleted.
//
// Layout: "Vestro Studio/Working Projects" in the user's data folder (mode 0700), and in it one
// folder of a random name (0700) per open project, holding
//   in-use.lock   a QLockFile held by the program that uses the folder (a lock naming a process
//                 that has gone is stale: that program ended without packing);
//   project.json  which project file the show came from, and since when the show has held what
//                 that file holds (written once the unpack ended, and again after each pack);
//   changed       a mark, made before the first change after each record reaches the show and
//                 removed by the next record: while it is there the show holds work the file
//                 does not (file times cannot tell: the clock may have been set back meanwhile);
//   <file name>/  the unpacked show, named after the project file.
//
// Every function may run on any thread; the locks this program holds are kept under a lock of
// their own. Failures raise FileExtensions::FileError where said, and are otherwise reported by
// the result.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QThreadPool>

namespace WorkingFolders {
// The pool the packs and unpacks of working folders run on (UnwaitedWork): the program's end
// never waits for them.
QThreadPool& Workers();

// The folder that holds every working folder, made (0700) when missing. Raises FileError when it
// cannot be made.
QString Root();

// A new working folder for `projectFile`, held by this program: the answer is its show's folder
// (existing, empty, named after the file), for the unpack to fill. Raises FileError.
QString Make(const QString& projectFile);

// Records that the show in `showFolder` holds what `projectFile` holds as of `since` (the end of
// its unpack, the start of a pack into it), and removes its mark of a change. False when
// `showFolder` is not the show of a working folder or the record cannot be written (nothing is
// written then, and the mark stays), or the mark cannot be removed.
bool Record(const QString& showFolder, const QString& projectFile, const QDateTime& since);

// Marks the show in `showFolder`, a working folder this program holds, as changed since its
// record: called before each change reaches it (only the first after a record writes anything).
// False when it is no such show or the mark cannot be made (the next call tries again).
bool MarkChanged(const QString& showFolder);

// A working folder that no running program holds, marked changed since its record: work that was
// never packed.
struct Left {
  QString showFolder;
  QString projectFile;
  QDateTime lastChange;  // the newest modification time in the show, for telling the user
};

// The working folders no running program holds, newest change first; only those of
// `projectFile` (any path to it) unless it is empty. The folders answered are held by this
// program from now on, so no other offers them meanwhile: each is given back with Release or
// Remove, or kept for an editor. On the way, a folder looked at that holds no work is removed:
// one whose unpack never ended (no record, no mark), or whose show was not marked changed since
// its record (or is gone). A marked folder whose record cannot be read is left as it is: whose
// work it holds cannot be told. Folders that another running program holds are passed over.
QList<Left> FindLeft(const QString& projectFile = QString());

// Stops holding the working folder of `showFolder`, which stays as it is: a left folder now.
void Release(const QString& showFolder);

// Removes `showFolder`, and when it is the show of a working folder that whole folder with its
// record and lock. Raises FileError when an entry cannot be removed.
void Remove(const QString& showFolder);
}  // namespace WorkingFolders
