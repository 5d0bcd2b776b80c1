#pragma once
// File-system operations shared across the program: copying and deleting folder trees, the
// program's own folders, recognising projects and plugin packages, creating the folders of a path
// and opening a file whether or not it exists.
//
// A folder item is a QFileInfo: a place in the file system, file or folder, existing or not. An
// empty QFileInfo (no path) is a missing item. Nothing here keeps shared mutable state apart from
// the lock-guarded temporary folder, so every function may run on a worker thread.
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <memory>
#include <optional>

#include "RuntimeException.h"

namespace FileExtensions {
// A file or folder that could not be created, opened or removed; the message names the path.
class FileError : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

// A missing (empty) folder item handed to an operation that needs one.
class MissingItemError : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

// Copies a file into `destinationFolder`, or a folder with its whole tree into a folder of the
// same name inside it. Files whose names start with "." are left out unless `includeHidden`.
// Symbolic links inside the tree are neither followed nor copied, so a copy never reaches out of
// the source tree; a destination folder that is a link is refused. An existing file is not
// overwritten. False when a file could not be copied, a folder could not be made or read, or the
// destination lies inside the source; what was copied before stays. Missing items raise
// MissingItemError.
bool CopyFileOrFolder(const QFileInfo& source, const QFileInfo& destinationFolder, bool includeHidden);

// Copies the contents of the folder `source` into the folder `destination` itself (made when
// missing), child by child as CopyFileOrFolder does. True without copying anything when `source`
// is not a folder.
bool CopyFolderTo(const QFileInfo& source, const QFileInfo& destination, bool includeHidden);

// Removes a folder with everything in it, files of each level before its subfolders, however deep
// it nests (RemoveEntry). A symbolic link is removed as itself and never followed, also when
// `folder` is one; a plain file given as `folder` is removed. Nothing happens when the folder does
// not exist; an entry that cannot be removed raises FileError, saying which, once the rest went.
void DeleteEntireFolder(const QFileInfo& folder);

// The child `name` of the folder that holds the executable; its existence is not tested.
// Nothing when that folder cannot be found.
std::optional<QFileInfo> GetAppPeerFolderByName(const QString& name);

// "Vestro Studio" in the user's Documents folder, made when missing; nothing when there is no
// Documents folder or it cannot be made.
std::optional<QFileInfo> GetDocumentsFolder();

// The folder of the data the program ships: $VESTRO_RESOURCES when set, else
// "../share/vestro-studio" beside the executable. Looked up on every call.
QFileInfo GetResourcesFolder();

// A folder only this user can enter (mode 0700) with a random name inside the system's temporary
// folder, made on first demand, made anew should it vanish, and removed when the program ends.
// Nothing kept there outlives the program: an offline project's work goes in WorkingFolders.
// Raises FileError when it cannot be made.
QFileInfo GetTemporaryFolder();

// Whether the two paths name one file or folder, however they are written: through links, "..",
// or another letter case where the file system ignores it. Where both exist, they are the same
// device and inode; where neither does, they are one name in one existing folder.
bool SameFile(const QString& first, const QString& second);

// A folder holding "show.cfg", or anything else with the extension "vs2" (any letter case).
bool IsValidVestroProject(const QFileInfo& item);
// A folder holding "plugin.js", or anything else with the extension "v2p" (any letter case).
bool IsValidVestroPlugin(const QFileInfo& item);

// Creates every missing folder above `path` ("/"-separated, walked from the left and stopping at
// an empty component) and answers the item of `path` itself, which is not created. A failure to
// make a folder raises FileError.
QFileInfo NewFolderItemCreatePath(const QString& path);

// Opens `file` for reading and writing, creating it when missing; an existing file is never
// truncated. Raises FileError when it cannot be opened.
std::unique_ptr<QFile> OpenOrCreate(const QFileInfo& file);
}  // namespace FileExtensions
