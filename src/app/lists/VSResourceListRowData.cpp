#include "lists/VSResourceListRowData.h"

#include "lists/ResourceRowIndex.h"

VSResourceListRowData::~VSResourceListRowData() {
  if (mIndex) mIndex->Unfile(*this);
}

template <typename Change>
void VSResourceListRowData::ChangeKey(Change change) {
  ResourceRowIndex* index = mIndex;
  if (index) index->Remove(*this);
  change();
  if (index) index->Add(*this);
}

void VSResourceListRowData::setCategory(const QString& category) {
  if (category != mCategory) ChangeKey([&] { mCategory = category; });
}

void VSResourceListRowData::setRes(std::shared_ptr<Resource> res) {
  if (res != mRes) ChangeKey([&] { mRes = std::move(res); });
}

void VSResourceListRowData::setResID(qint64 resID) {
  if (resID != mResID) ChangeKey([&] { mResID = resID; });
}

void VSResourceListRowData::Revisit(const QDateTime& modified) {
  visited = true;
  const bool changed = lastModified.isValid() ? (!modified.isValid() || lastModified != modified) : modified.isValid();
  if (!changed) return;
  lastModified = modified;
  dirty = true;
}
