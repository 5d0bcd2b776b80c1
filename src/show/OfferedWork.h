#pragma once
// The work left in working folders, as it is offered back: what WorkingFolders finds, less the
// folders whose project file holds exactly what they hold. A pack replaces the file before it
// records that the show is in it; a program that ends between the two (quit while a pack ended,
// a power cut) leaves a folder marked changed beside a file that holds it all, and offering that
// as unsaved work would be untrue.
#include <QString>

#include "WorkingFolders.h"

namespace OfferedWork {
// WorkingFolders::LookFor(projectFile), where each left folder whose file was written or replaced
// since its record (or whose record keeps nothing of the file) is compared with the file: one
// that holds nothing the file does not is removed and not answered. Reads the whole file of each
// such folder: runs off the interface thread.
WorkingFolders::Look Find(const QString& projectFile = QString());

// Whether the project file holds exactly the show folder's files and folders as a pack takes them
// (hidden files left out, what hidden folders hold kept): the same names, kinds, bytes and link
// targets. False also when either cannot be read whole.
bool FileHoldsShow(const QString& projectFile, const QString& showFolder);
}  // namespace OfferedWork
