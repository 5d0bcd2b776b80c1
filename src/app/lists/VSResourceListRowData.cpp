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

bool VSResourceListRowData::visited() const { return mVisited && (!mIndex || mRound == mIndex->mRound); }

void VSResourceListRowData::setVisited(bool visited) {
  const bool was = this->visited();
  mVisited = visited;
  if (!mIndex) return;
  mRound = mIndex->mRound;
  if (was != visited) mIndex->mUnvisited += visited ? -1 : 1;
}

void VSResourceListRowData::Revisit(const QDateTime& modified, qint64 size) {
  setVisited(true);
  if (!listed.ChangedTo(modified, size)) return;
  listed = {modified, size};
  dirty = true;
}
