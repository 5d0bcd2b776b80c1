#pragma once
// The data of one row of a resource list, and of one row of the page and station menus: the
// row's record, a clean copy of it, its number and category, and the flags of the listing cycle.
//
// The number, the category and the record are the keys by which a list finds its rows, so they
// are read and written through accessors: a list files each of its rows under these keys, and a
// new value moves the row to its new place in the list's index at once. The other fields are
// plain.
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <memory>

#include "ListedFile.h"

class Resource;
class ResourceRowIndex;

class VSResourceListRowData {
 public:
  VSResourceListRowData() = default;
  ~VSResourceListRowData();
  VSResourceListRowData(const VSResourceListRowData&) = delete;
  VSResourceListRowData& operator=(const VSResourceListRowData&) = delete;

  // The category (sub-folder name) of a resource row, a category row's own name; empty in flat
  // lists. The menus keep the listed folder name here.
  const QString& category() const { return mCategory; }
  void setCategory(const QString& category);
  // The row's record: a placeholder until loaded, then the loaded record.
  const std::shared_ptr<Resource>& res() const { return mRes; }
  void setRes(std::shared_ptr<Resource> res);
  // The record number (for a category row the numeric value of its name).
  qint64 resID() const { return mResID; }
  void setResID(qint64 resID);

  bool dirty = false;    // the file is new or changed since it was loaded: the record must be loaded
  bool folder = false;   // a category row, not a resource
  ListedFile listed;     // the file's time and size as last listed; no time when none
  bool loading = false;  // the record is a placeholder the list made; only the sort column shows
  qint64 refreshSeed = 0;
  std::shared_ptr<Resource> resCopy;  // the record as last loaded or stored, kept by the owner
  // The file was seen by the running listing. The list's index counts the rows not seen yet (a
  // listing that saw them all has nothing to look for) and makes all of them unseen at once.
  bool visited() const;
  void setVisited(bool visited);

  // The row's file was seen again by the running listing, with this time (invalid: none) and
  // size: the row is visited, and a file changed since it was last listed (ListedFile) is kept
  // as listed and marks the record for loading again.
  void Revisit(const QDateTime& modified, qint64 size);

 private:
  friend class ResourceRowIndex;
  // Changes a key field: the row leaves its index under the old keys and is filed under the new.
  template <typename Change>
  void ChangeKey(Change change);

  QString mCategory;
  std::shared_ptr<Resource> mRes;
  qint64 mResID = 0;
  // Visited in the index's round `mRound` (filed), or for good (not filed).
  bool mVisited = false;
  quint64 mRound = 0;
  // The index that files the row; none while the row belongs to no indexed list.
  ResourceRowIndex* mIndex = nullptr;
};

using VSResourceListRowDataPtr = std::shared_ptr<VSResourceListRowData>;
Q_DECLARE_METATYPE(VSResourceListRowDataPtr)
