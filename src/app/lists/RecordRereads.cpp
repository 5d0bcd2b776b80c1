#include "lists/RecordRereads.h"

#include <QDateTime>
#include <QVariant>
#include <algorithm>

#include "EditorWindow.h"
#include "Resource.h"
#include "ShowFolder.h"
#include "lists/VSResourceListRowData.h"
#include "transport/ListenerErrors.h"

bool RecordRereads::Ask(EditorWindow& window, const std::shared_ptr<Resource>& record, VSWebDAVListener* listener) {
  DropGone();
  const std::shared_ptr<Resource> copy = record->Clone();
  if (!window.folder().RequestLoadResource(copy, listener, QVariant::fromValue(record))) return false;
  mOnTheirWay.append({copy, record});
  return true;
}

bool RecordRereads::OnItsWay(const Resource* record) const {
  return record && std::any_of(mOnTheirWay.cbegin(), mOnTheirWay.cend(),
                               [record](const Reread& reread) {
                                 return !reread.copy.expired() && reread.record.lock().get() == record;
                               });
}

void RecordRereads::Drop(const Resource* record) {
  if (record)
    mOnTheirWay.removeIf([record](const Reread& reread) { return reread.record.lock().get() == record; });
}

void RecordRereads::DropFirst(const Resource* record) {
  const auto first = std::find_if(mOnTheirWay.cbegin(), mOnTheirWay.cend(),
                                  [record](const Reread& reread) { return record && reread.record.lock().get() == record; });
  if (first != mOnTheirWay.cend()) mOnTheirWay.erase(first);
}

void RecordRereads::DropGone() {
  mOnTheirWay.removeIf([](const Reread& reread) { return reread.copy.expired() || reread.record.expired(); });
}

bool RecordRereads::Take(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& rowRecord,
                         VSResourceListRowData* row, bool edited) {
  if (!Arrived(copy) || !row || row->res() != rowRecord || edited) return false;
  if (row->resCopy && !rowRecord->IsEqualTo(row->resCopy.get())) return false;
  row->setRes(copy);
  row->resCopy = copy->Clone();
  row->dirty = false;
  row->loading = false;
  return true;
}

bool RecordRereads::TakeUnderEdits(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& rowRecord,
                                   VSResourceListRowData* row) {
  if (!Arrived(copy) || !row || row->res() != rowRecord || row->loading) return false;
  row->resCopy = copy;
  row->dirty = false;
  return true;
}

bool RecordRereads::Taken(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& asked,
                          const std::shared_ptr<Resource>& held, bool edited) {
  return Arrived(copy) && asked && asked == held && !edited;
}

bool RecordRereads::TakenUnderEdits(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& asked,
                                    const std::shared_ptr<Resource>& held) {
  return Arrived(copy) && asked && asked == held;
}

bool RecordRereads::Arrived(const std::shared_ptr<Resource>& copy) {
  return copy && mOnTheirWay.removeIf([&copy](const Reread& reread) { return reread.copy.lock() == copy; }) > 0;
}

void RecordRereads::Failed(const std::shared_ptr<Resource>& rowRecord, VSResourceListRowData* row, qint64 code) {
  Drop(rowRecord.get());
  if (!row || row->res() != rowRecord) return;
  row->dirty = false;
  if (code == ListenerErrors::kNotFound || code == ListenerErrors::kNoAnswer) row->listed = {};
}
