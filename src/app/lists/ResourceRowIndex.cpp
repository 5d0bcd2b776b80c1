#include "lists/ResourceRowIndex.h"

#include "lists/VSResourceListRowData.h"

ResourceRowIndex::~ResourceRowIndex() { Clear(); }

void ResourceRowIndex::File(VSResourceListRowData& data, QTreeWidgetItem* item) {
  if (data.mIndex && (data.mIndex != this || ItemOf(data) != item)) data.mIndex->Unfile(data);
  if (VSResourceListRowData* previous = mByItem.value(item); previous && previous != &data) Unfile(*previous);
  if (data.mIndex == this) return;
  data.mIndex = this;
  mByItem.insert(item, &data);
  mItems.insert(&data, item);
  Add(data);
}

void ResourceRowIndex::Unfile(VSResourceListRowData& data) {
  if (data.mIndex != this) return;
  Remove(data);
  mByItem.remove(mItems.take(&data));
  data.mIndex = nullptr;
}

void ResourceRowIndex::Clear() {
  for (VSResourceListRowData* data : std::as_const(mByItem)) data->mIndex = nullptr;
  mByItem.clear();
  mItems.clear();
  mByKey.clear();
  mByResource.clear();
  mByCategory.clear();
}

QTreeWidgetItem* ResourceRowIndex::ItemOf(const VSResourceListRowData& data) const { return mItems.value(&data); }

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
