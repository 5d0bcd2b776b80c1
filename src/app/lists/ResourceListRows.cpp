#include "lists/ResourceListRows.h"

#include <QDateTime>
#include <QSignalBlocker>
#include <algorithm>

#include "ModalAnswer.h"
#include "Resource.h"
#include "lists/RecordRereads.h"
#include "lists/VSResourceListBox.h"

ResourceListRows::ResourceListRows(VSResourceListBox& list) : mList(list) {}

void ResourceListRows::Attach(Keeper& keeper) {
  mKeeper = &keeper;
  Keeper* road = &keeper;
  VSResourceListBox& list = mList;
  list.MakeNewResource = [road](qint64 id, qint64) { return road->Placeholder(RecordKey::Number(id)); };
  list.IsResourceUnsaved = [road](const std::shared_ptr<Resource>& record) { return road->HoldsUnsaved(record); };
  list.LoadWaits = [this, road](const std::shared_ptr<Resource>& record) {
    const VSResourceListRowDataPtr rd = mList.rowData(mList.RowWithResource(record));
    return road->LoadWaits(record, rd && rd->listed.modified.isValid());
  };
  list.HasNothingToDelete = [road](const std::shared_ptr<Resource>& record) { return road->NothingToDelete(record); };
  list.WritesOverListedFile = [road](const std::shared_ptr<Resource>& record) {
    return road->WritesOverListedFile(record);
  };
  list.NothingStoredAt = [road](const std::shared_ptr<Resource>& record) { return road->NothingStoredAt(record); };
  list.KeepRefusedPaste = [road](const std::shared_ptr<Resource>& record, PendingStore& ticket, qint64 result) {
    return road->KeepRefusedCopy(record, ticket, result);
  };
  list.FreeNumber = [road] { return road->FreeNumber(); };
  list.CutAsked = [road](const std::shared_ptr<Resource>& record) { return road->DeletionAsked(record); };
  list.CutNotDone = [road](const QString& path, const std::shared_ptr<Resource>& record, bool heldEdits,
                            qint64 result, PendingStore& ticket) {
    return road->DeletionNotDone(path, record, heldEdits, result, ticket);
  };
  list.SelectionWillChange = [road](qint64 current, qint64) { return road->SelectionWillChange(current); };
  list.NotReadToCopy = [road, &list](const std::shared_ptr<Resource>& record) {
    if (!road->Unreadable(*record)) return QString();
    return VSResourceListBox::NotCopiedUnread(list.resourceName + u' ' + record->IDString());
  };
  connect(&list, &SuperListBox::UserChanged, this, [road] { road->SelectionChanged(); });
  connect(&list, &VSResourceListBox::DirectoryUpdated, this, [this, road] {
    if (mListingsBeforeWhole > 0) --mListingsBeforeWhole;
    road->ListingEnded();
  });
  connect(&list, &VSResourceListBox::Loading, this, [this, road](bool loading) {
    if (!loading && !mList.listingInProgress()) road->ListingStopped();
  });
  connect(&list, &VSResourceListBox::RecordCut, this,
          [road](const QString& path, const std::shared_ptr<Resource>& record, bool sent) {
            road->RecordCut(path, record, sent);
          });
  connect(&list, &VSResourceListBox::UnstoredRecordCut, this,
          [road](const std::shared_ptr<Resource>& record) { road->UnstoredRecordCut(record); });
  connect(&list, &VSResourceListBox::PasteStored, this,
          [road](const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& replaced,
                 const std::shared_ptr<Resource>& listed) { road->PasteStored(record, replaced, listed); });
}

qint64 ResourceListRows::RowCount() const { return mList.RowCount(); }

VSResourceListRowDataPtr ResourceListRows::rowData(qint64 row) { return mList.rowData(row); }

qint64 ResourceListRows::RowWithResource(const std::shared_ptr<Resource>& record) const {
  return mList.RowWithResource(record);
}

qint64 ResourceListRows::RowWithKey(const RecordKey& key) const {
  return key.isNone() ? -1 : mList.RowWithID(key.number(), QString(), mList.recordType);
}

void ResourceListRows::RefreshRow(qint64 row, bool sortOnly) { mList.RefreshRow(row, sortOnly); }

void ResourceListRows::RefreshRecord(const std::shared_ptr<Resource>& record) {
  mList.RefreshRowWithResource(record, false);
}

void ResourceListRows::Sort() { mList.SortWithNoUpdates(); }

void ResourceListRows::AddRecord(const RecordKey& key, const std::shared_ptr<Resource>& record) {
  mList.AddResourceWithID(key.number(), record, QString(), mList.recordType, QDateTime());
}

void ResourceListRows::RemoveRow(qint64 row) { mList.RemoveRow(row); }

void ResourceListRows::RevertRecord(qint64 row) {
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  // In place: a store, paste or refusal on its way knows the record by its object, and what it
  // leaves must reach this row.
  if (rd && rd->res() && rd->resCopy) {
    if (const std::shared_ptr<Resource> copy = rd->resCopy->Clone()) rd->res()->TakeWholeCopy(*copy);
  }
}

void ResourceListRows::AwaitListing(qint64 row) {
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  if (!rd || !rd->res() || !mKeeper) return;
  const std::shared_ptr<Resource> placeholder = mKeeper->Placeholder(RecordKey::Number(rd->resID()));
  placeholder->directory = rd->res()->directory;
  rd->setRes(placeholder);
  rd->resCopy = nullptr;
  rd->loading = true;
  mList.RefreshRow(row, true);
}

void ResourceListRows::Clear() {
  mListingsBeforeWhole = mList.listingInProgress() ? 2 : 1;
  mList.DeleteAllRows();
}

qint64 ResourceListRows::SelectedRow() const { return mList.selectedRow(); }

void ResourceListRows::SelectQuietly(qint64 row) {
  const QSignalBlocker quiet(&mList);
  mList.setSelectedRow(row);
}

void ResourceListRows::ChooseRow(qint64 row) { mList.ChooseRow(row); }

void ResourceListRows::ChooseAfterListing(const RecordKey& key) {
  mList.selectIDAfterRefresh = key.isNone() ? -1 : key.number();
}

QString ResourceListRows::folder() const { return mList.path; }

void ResourceListRows::setFolder(const QString& to) { mList.path = to; }

void ResourceListRows::Relist() { mList.RefreshListing(-1); }

bool ResourceListRows::listingInProgress() const { return mList.listingInProgress(); }

bool ResourceListRows::RefuseNewKey(const QString& alsoWhy) { return mList.RefuseNewNumber(alsoWhy); }

qint64 ResourceListRows::HighestNumber() const { return std::max<qint64>(mList.HighestID(QString()), 0); }

void ResourceListRows::ReadAgainAtNextListing(const RecordKey& key, const Resource* writer) {
  mList.RecordRewritten(key.number(), writer);
}

bool ResourceListRows::ApplyRead(qint64 row, const std::shared_ptr<Resource>& copy, Take take) {
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  const std::shared_ptr<Resource> record = rd ? rd->res() : nullptr;
  switch (take) {
    case Take::kNothing:
      mList.rereads().Drop(record.get());
      if (rd) rd->dirty = false;
      return true;
    case Take::kUnderEdits:
      return mList.rereads().TakeUnderEdits(copy, record, rd.get());
    case Take::kWhole:
      return mList.rereads().Take(copy, record, rd.get(), mKeeper && mKeeper->HoldsUnsaved(record));
  }
  return false;
}

void ResourceListRows::LoadDirty(VSWebDAVListener* listener) { mList.RequestNextDirtyRow(listener); }

bool ResourceListRows::Reread(EditorWindow& window, const std::shared_ptr<Resource>& record,
                              VSWebDAVListener* listener) {
  return mList.rereads().Ask(window, record, listener);
}

bool ResourceListRows::ReadFailed(const std::shared_ptr<Resource>& record, qint64 code) {
  const VSResourceListRowDataPtr rd = mList.rowData(mList.RowWithResource(record));
  // A record never read is unreadable now; a reread of one read before changes nothing.
  const bool neverRead = rd && rd->loading && mList.rereads().OnItsWay(record.get());
  if (neverRead) rd->loading = false;
  mList.rereads().Failed(record, rd.get(), code);
  return neverRead;
}

void ResourceListRows::DropReads(const Resource& record) { mList.rereads().Drop(&record); }

std::function<bool()> ResourceListRows::PasteRefused(const std::shared_ptr<Resource>& record) const {
  return mList.PasteRefused(record);
}

void ResourceListRows::DeleteRecordFile(const std::shared_ptr<Resource>& record,
                                        const std::function<void(const QString& path, qint64 result, bool sent)>& done) {
  mList.DeleteRecordFile(record, done);
}

std::shared_ptr<const DeletionAnswer> ResourceListRows::DeletionOut(const std::shared_ptr<Resource>& record,
                                                                    const QString& path) const {
  return mList.DeletionOut(record, path);
}

bool ResourceListRows::DeletionOut(const std::shared_ptr<Resource>& record) const { return mList.DeletionOut(record); }

std::optional<bool> ResourceListRows::AskToMove(const Resource& record, const QString& currentName,
                                                const QString& newName) {
  return ModalAnswer::About(&mList, [&] { return mList.VerifyResourceMove(record, currentName, newName, QString()); });
}

std::optional<bool> ResourceListRows::AskToCopy(const RecordKey& key, const QString& sourceName,
                                                const QString& targetName) {
  return ModalAnswer::About(&mList,
                            [&] { return mList.VerifyResourceCopy(key.number(), sourceName, targetName, QString()); });
}
