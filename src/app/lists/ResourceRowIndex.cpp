#include "lists/ResourceRowIndex.h"

#include "lists/VSResourceListRowData.h"

ResourceRowIndex::~ResourceRowIndex() { Clear(); }

void ResourceRowIndex::File(VSResourceListRowData& data, const SuperListRow* item) {
  if (data.mIndex && (data.mIndex != this || ItemOf(data) != item)) data.mIndex->Unfile(data);
  if (VSResourceListRowData* previous = mByItem.value(item); previous && previous != &data) Unfile(*previous);
  if (data.mIndex == this) return;
  // A row visited before it was filed stays visited in the running round.
  data.mIndex = this;
  data.mRound = mRound;
  mByItem.insert(item, &data);
  mItems.insert(&data, item);
  if (!data.mVisited) ++mUnvisited;
  Add(data);
}

void ResourceRowIndex::Unfile(VSResourceListRowData& data) {
  if (data.mIndex != this) return;
  Remove(data);
  mByItem.remove(mItems.take(&data));
  if (!data.visited()) --mUnvisited;
  Release(data);
}

void ResourceRowIndex::Release(VSResourceListRowData& data) {
  data.mVisited = data.visited();
  data.mIndex = nullptr;
}

void ResourceRowIndex::UnvisitAll() {
  ++mRound;
  mUnvisited = mItems.size();
}

void ResourceRowIndex::Clear() {
  for (VSResourceListRowData* data : std::as_const(mByItem)) Release(*data);
  mByItem.clear();
  mItems.clear();
  mByKey.clear();
  mByResource.clear();
  mByCategory.clear();
  mUnvisited = 0;
}

const SuperListRow* ResourceRowIndex::ItemOf(const VSResourceListRowData& data) const { return mItems.value(&data); }

QList<VSResourceListRowData*> ResourceRowIndex::WithID(const QString& category, qint64 id) const {
  return mByKey.values(Key{category, id});
}

void ResourceRowIndex::Add(VSResourceListRowData& data) {
  mByKey.insert(Key{data.mCategory, data.mResID}, &data);
  mByCategory[data.mCategory].insert(&data);
  if (data.mRes) mByResource.insert(data.mRes.get(), &data);
}

void ResourceRowIndex::Remove(VSResourceListRowData& data) {
  mByKey.remove(Key{data.mCategory, data.mResID}, &data);
  const auto category = mByCategory.find(data.mCategory);
  if (category != mByCategory.end()) {
    category->remove(&data);
    if (category->isEmpty()) mByCategory.erase(category);
  }
  if (data.mRes) mByResource.remove(data.mRes.get(), &data);
}
