// The registry of open show editor windows and of the shows on their way to one.
#include <QWidget>
#include <algorithm>

#include "App.h"
#include "FileHelpers.h"
#include "StringHelpers.h"
#include "controller/Vestro.h"

bool App::EditorWindowEntry::Holds(const QString& serial, const QString& path, bool localShow) const {
  if (serialNumber.compare(serial, Qt::CaseInsensitive) != 0) return false;
  // The same path in any letter case, or, for a project on this computer, the same file reached
  // another way.
  const auto same = [&](const QString& held) {
    return !held.isEmpty() &&
           (held.compare(path, Qt::CaseInsensitive) == 0 || (localShow && FileExtensions::SameFile(held, path)));
  };
  return same(showPath) || same(savingTo);
}

App::EditorWindowEntry App::EntryFor(Vestro* vestro, const QString& showPath) {
  EditorWindowEntry entry;
  entry.serialNumber = vestro ? vestro->serialNumber : QString();
  entry.pingInterface = vestro ? vestro->pingInterface : 0;
  entry.showPath = showPath;
  entry.local = vestro && !vestro->isRealDevice();
  return entry;
}

QWidget* App::EditorWindowForShow(Vestro* vestro, const QString& showPath, const QString& newShowPath) {
  if (!vestro) return nullptr;
  for (EditorWindowEntry& entry : mEditorWindowList) {
    if (entry.serialNumber.compare(vestro->serialNumber, Qt::CaseInsensitive) != 0 ||
        entry.showPath.compare(showPath, Qt::CaseInsensitive) != 0)
      continue;
    if (!newShowPath.isEmpty()) entry.showPath = newShowPath;
    return entry.editorWindow;
  }
  return nullptr;
}

void App::HandleEditorWindowClosed(QWidget* window) {
  for (qsizetype i = mEditorWindowList.size() - 1; i >= 0; --i) {
    if (mEditorWindowList.at(i).editorWindow == window) mEditorWindowList.removeAt(i);
  }
  EditorRegistryChanged();
}

bool App::ProjectFileTaken(const QString& file, const QWidget* except) const {
  const auto takes = [&](const EditorWindowEntry& entry) {
    return entry.local &&
           (FileExtensions::SameFile(entry.showPath, file) || FileExtensions::SameFile(entry.savingTo, file));
  };
  return std::any_of(mEditorWindowList.cbegin(), mEditorWindowList.cend(),
                     [&](const EditorWindowEntry& entry) { return entry.editorWindow != except && takes(entry); }) ||
         std::any_of(mPendingShows.cbegin(), mPendingShows.cend(), takes);
}

bool App::ShowTaken(Vestro* vestro, const QString& showName) const {
  if (!vestro) return false;
  if (!vestro->isRealDevice())
    return ProjectFileTaken(StringExtensions::PathStripTrailingSlash(vestro->localFile), nullptr);
  // A controller's show by its folder's name, however the path to it was written.
  const auto takes = [&](const EditorWindowEntry& entry) {
    return !entry.local && entry.serialNumber.compare(vestro->serialNumber, Qt::CaseInsensitive) == 0 &&
           StringExtensions::PathLeaf(StringExtensions::PathStripTrailingSlash(entry.showPath))
                   .compare(showName, Qt::CaseInsensitive) == 0;
  };
  return std::any_of(mEditorWindowList.cbegin(), mEditorWindowList.cend(), takes) ||
         std::any_of(mPendingShows.cbegin(), mPendingShows.cend(), takes);
}

void App::SetEditorWindowSavingTo(QWidget* window, const QString& file) {
  for (EditorWindowEntry& entry : mEditorWindowList) {
    if (entry.editorWindow == window) entry.savingTo = file;
  }
}

void App::DropPending(const QString& serialNumber, const QString& showPath) {
  mPendingShows.removeIf([&](const EditorWindowEntry& entry) {
    return entry.serialNumber == serialNumber && entry.showPath == showPath;
  });
  EditorRegistryChanged();
}

void App::EditorRegistryChanged() const {
  if (NavigatorWindowBase* navigator = OpenNavigatorWindow()) navigator->RefreshDeviceList();
}
