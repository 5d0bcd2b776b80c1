#include "folders/UploadQueue.h"

#include <QDir>
#include <QFileInfo>

#include "StringHelpers.h"
#include "TransferPaths.h"

void UploadQueue::AddFolder(const QString& localFolder) {
  const QFileInfo folder(StringExtensions::PathStripTrailingSlash(localFolder));
  QSet<QString> enclosing;
  AddTree(folder, mDeviceFolder + folder.fileName() + u'/', enclosing);
}

void UploadQueue::AddFile(const QString& localFile) {
  const QFileInfo file(localFile);
  Append({file.filePath(), mDeviceFolder + file.fileName(), false}, file.size());
}

qsizetype UploadQueue::RemoveInside(const QString& devicePath) {
  return mItems.removeIf([&](const Item& item) { return item.devicePath.startsWith(devicePath); });
}

bool UploadQueue::Append(Item item, qint64 size) {
  if (mRefusal) return false;
  if (mBound) {
    const QString reason = mBound(item, size);
    if (!reason.isEmpty()) {
      mRefusal = Refusal{StringExtensions::PathStripTrailingSlash(item.devicePath), reason};
      return false;
    }
  }
  mItems.append(std::move(item));
  return true;
}

void UploadQueue::AddTree(const QFileInfo& folder, const QString& devicePath, QSet<QString>& enclosing) {
  const QString canonical = folder.canonicalFilePath();
  if (!Append({StringExtensions::PathForceTrailingSlash(folder.filePath()), devicePath, true}, 0)) return;
  if (canonical.isEmpty() || enclosing.contains(canonical)) return;
  enclosing.insert(canonical);
  const QFileInfoList children =
      QDir(folder.filePath())
          .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  QFileInfoList subfolders;
  for (const QFileInfo& child : children) {
    if (IsSkipped(child.fileName())) continue;
    if (child.isDir()) {
      subfolders.append(child);
    } else if (child.isFile() && !Append({child.filePath(), devicePath + child.fileName(), false}, child.size())) {
      return;
    }
  }
  for (const QFileInfo& subfolder : std::as_const(subfolders)) {
    // A link back to a folder that holds it would repeat the tree for ever.
    if (enclosing.contains(subfolder.canonicalFilePath())) continue;
    AddTree(subfolder, devicePath + subfolder.fileName() + u'/', enclosing);
    if (mRefusal) return;
  }
  enclosing.remove(canonical);
}

bool UploadQueue::IsSkipped(const QString& name) const {
  return mRule == HiddenRule::ShowTransfer ? TransferPaths::IsSkippedInShowTransfer(name)
                                           : TransferPaths::IsSkippedInFileUpload(name);
}
