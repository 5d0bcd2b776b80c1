#pragma once
// The rows of a resource list (VSResourceListBox) as a record road keeps its records in them: the
// list lists its folder itself, numbers its rows by the files' names, reads their records through
// its loads and rereads for the page's listener, and pastes and cuts records of its own. The road
// hears the list through the list's owner hooks and signals, which these rows set.
#include <QObject>

#include "lists/RecordRows.h"

class VSResourceListBox;

class ResourceListRows : public QObject, public RecordRows {
  Q_OBJECT
 public:
  explicit ResourceListRows(VSResourceListBox& list);

  void Attach(Keeper& keeper) override;

  qint64 RowCount() const override;
  VSResourceListRowDataPtr rowData(qint64 row) override;
  qint64 RowWithResource(const std::shared_ptr<Resource>& record) const override;
  qint64 RowWithKey(const RecordKey& key) const override;
  std::shared_ptr<Resource> StoredCopy(const VSResourceListRowData& row) const override { return row.resCopy; }
  void SetStoredCopy(VSResourceListRowData& row, std::shared_ptr<Resource> copy) override {
    row.resCopy = std::move(copy);
  }
  RecordKey KeyOfRow(const VSResourceListRowData& row) const override { return RecordKey::Number(row.resID()); }
  void KeyChanged(VSResourceListRowData& row, const RecordKey& key) override { row.setResID(key.number()); }
  void RefreshRow(qint64 row, bool sortOnly) override;
  void RefreshRecord(const std::shared_ptr<Resource>& record) override;
  void Sort() override;
  void AddRecord(const RecordKey& key, const std::shared_ptr<Resource>& record) override;
  void RemoveRow(qint64 row) override;
  void RevertRecord(qint64 row) override;
  void AwaitListing(qint64 row) override;
  void Clear() override;

  qint64 SelectedRow() const override;
  void SelectQuietly(qint64 row) override;
  void ChooseRow(qint64 row) override;
  void ChooseAfterListing(const RecordKey& key) override;

  QString folder() const override;
  void setFolder(const QString& to) override;
  void Relist() override;
  bool listingInProgress() const override;
  bool RefuseNewKey(const QString& alsoWhy) override;
  bool Whole() const override { return mListingsBeforeWhole == 0; }
  qint64 HighestNumber() const override;
  void ReadAgainAtNextListing(const RecordKey& key, const Resource* writer) override;

  bool ApplyRead(qint64 row, const std::shared_ptr<Resource>& copy, Take take) override;
  void LoadDirty(VSWebDAVListener* listener) override;
  bool Reread(EditorWindow& window, const std::shared_ptr<Resource>& record, VSWebDAVListener* listener) override;
  bool ReadFailed(const std::shared_ptr<Resource>& record, qint64 code) override;
  void DropReads(const Resource& record) override;

  std::function<bool()> PasteRefused(const std::shared_ptr<Resource>& record) const override;
  void DeleteRecordFile(const std::shared_ptr<Resource>& record,
                        const std::function<void(const QString& path, qint64 result, bool sent)>& done) override;
  std::shared_ptr<const DeletionAnswer> DeletionOut(const std::shared_ptr<Resource>& record,
                                                    const QString& path) const override;
  bool DeletionOut(const std::shared_ptr<Resource>& record) const override;

  std::optional<bool> AskToMove(const Resource& record, const QString& currentName, const QString& newName) override;
  std::optional<bool> AskToCopy(const RecordKey& key, const QString& sourceName, const QString& targetName) override;

 private:
  VSResourceListBox& mList;
  Keeper* mKeeper = nullptr;
  // The listings still to end before the rows are a whole listing of the folder: the one the page
  // asks for as it becomes active, and one before it still running then.
  int mListingsBeforeWhole = 1;
};
