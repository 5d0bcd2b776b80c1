#pragma once
// The local files and folders an upload sends, in the order it sends them, each with the device
// path it goes to. A folder comes before its files and its files before its subfolders (depth
// first); children are taken in name order. Hidden entries found inside folders are left out by
// the queue's rule; items added by themselves are always sent.
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QFileInfo;

class UploadQueue {
 public:
  // Which hidden entries inside folders are left out (TransferPaths).
  enum class HiddenRule { ShowTransfer, FileUpload };

  struct Item {
    QString localPath;   // folders end in "/"
    QString devicePath;  // folders end in "/"
    bool isFolder = false;
  };

  // Why an item may not be sent, a sentence for a person (empty when it may); `size` is a file's
  // (0 for a folder). And the first item refused.
  using Bound = std::function<QString(const Item& item, qint64 size)>;
  struct Refusal {
    QString devicePath;
    QString reason;
  };

  // deviceFolder: the device folder the items go into, ending in "/".
  UploadQueue(const QString& deviceFolder, HiddenRule rule) : mDeviceFolder(deviceFolder), mRule(rule) {}

  // Items are checked against the bound as they are found, in the order they are sent. The first
  // one it refuses ends the walk: nothing more is added, by this call or any later one, and
  // refusal() names it (a folder's path without its final "/").
  void SetBound(Bound bound) { mBound = std::move(bound); }
  const std::optional<Refusal>& refusal() const { return mRefusal; }

  // A folder and everything beneath it, into deviceFolder + its name + "/". Links are followed,
  // except a link to a folder that already holds it, which would never end.
  void AddFolder(const QString& localFolder);
  // One file, into deviceFolder + its name.
  void AddFile(const QString& localFile);

  bool isEmpty() const { return mItems.isEmpty(); }
  qsizetype size() const { return mItems.size(); }
  const QList<Item>& items() const { return mItems; }
  Item TakeFirst() { return mItems.takeFirst(); }
  // Drops the waiting items inside the device folder `devicePath` (the user chose to skip it).
  qsizetype RemoveInside(const QString& devicePath);

 private:
  void AddTree(const QFileInfo& folder, const QString& devicePath, QSet<QString>& enclosing);
  bool IsSkipped(const QString& name) const;
  // Appends the item unless the bound refuses it; false once anything was refused.
  bool Append(Item item, qint64 size);

  QString mDeviceFolder;
  HiddenRule mRule;
  QList<Item> mItems;
  Bound mBound;
  std::optional<Refusal> mRefusal;
};
