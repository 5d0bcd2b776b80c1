#include "lists/RecordRereads.h"

#include <QVariant>
#include <iterator>

#include "EditorWindow.h"
#include "Resource.h"
#include "lists/VSResourceListRowData.h"

bool RecordRereads::Ask(EditorWindow& window, const std::shared_ptr<Resource>& record, VSWebDAVListener* listener) {
  const std::shared_ptr<Resource> copy = record->Clone();
  if (!window.RequestLoadResource(copy, listener, QVariant::fromValue(record))) return false;
  mOnTheirWay.insert(copy.get(), record.get());
  return true;
}

bool RecordRereads::OnItsWay(const Resource* record) const {
  for (auto reread = mOnTheirWay.cbegin(); reread != mOnTheirWay.cend(); ++reread)
    if (reread.value() == record) return true;
  return false;
}

void RecordRereads::Drop(const Resource* record) {
  for (auto reread = mOnTheirWay.begin(); reread != mOnTheirWay.end();)
    reread = reread.value() == record ? mOnTheirWay.erase(reread) : std::next(reread);
}

bool RecordRereads::Take(const std::shared_ptr<Resource>& copy, const std::shared_ptr<Resource>& rowRecord,
                         VSResourceListRowData* row, bool edited) {
  if (!mOnTheirWay.remove(copy.get()) || !row || row->res() != rowRecord || edited) return false;
  if (row->resCopy && !rowRecord->IsEqualTo(row->resCopy.get())) return false;
  row->setRes(copy);
  row->resCopy = copy->Clone();
  row->dirty = false;
  row->loading = false;
  return true;
}

void RecordRereads::Failed(const std::shared_ptr<Resource>& rowRecord, VSResourceListRowData* row) {
  Drop(rowRecord.get());
  if (row && row->res() == rowRecord) row->dirty = false;
}
