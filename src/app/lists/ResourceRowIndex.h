#pragma once
// The index of a resource list's rows: each row's data filed under its number and category, under
// its category alone and under the record it holds, so that the list finds a row without
// walking its rows. The list files a row when it takes it in and takes it out when it goes; a row
// whose key changes refiles itself (VSResourceListRowData's setters).
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class SuperListRow;
class Resource;
class VSResourceListRowData;

class ResourceRowIndex {
 public:
  ResourceRowIndex() = default;
  ~ResourceRowIndex();
  ResourceRowIndex(const ResourceRowIndex&) = delete;
  ResourceRowIndex& operator=(const ResourceRowIndex&) = delete;

  // Files the row data of `item`; data filed for another item (or another index) moves here.
  void File(VSResourceListRowData& data, const SuperListRow* item);
  // Takes the row out; nothing when it is not filed here.
  void Unfile(VSResourceListRowData& data);
  void Clear();

  // The item a filed row data belongs to; none when it is not filed here.
  const SuperListRow* ItemOf(const VSResourceListRowData& data) const;
  // The row data filed for an item; none when the item carries none.
  VSResourceListRowData* DataOf(const SuperListRow* item) const { return mByItem.value(item); }
  // Every row data with that number and category, in no particular order.
  QList<VSResourceListRowData*> WithID(const QString& category, qint64 id) const;
  // Every row data holding that very record.
  QList<VSResourceListRowData*> WithResource(const Resource* res) const { return mByResource.values(res); }
  // How many rows filed here are not visited; makes every row filed here unvisited.
  qsizetype Unvisited() const { return mUnvisited; }
  void UnvisitAll();
  // Every row data of that category, category rows and resource rows alike.
  QList<VSResourceListRowData*> WithCategory(const QString& category) const {
    return mByCategory.value(category).values();
  }

 private:
  friend class VSResourceListRowData;
  struct Key {
    QString category;
    qint64 id = 0;
    friend bool operator==(const Key&, const Key&) = default;
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.category, key.id); }
  };
  // Takes the row out of the index, its visit kept as its own.
  void Release(VSResourceListRowData& data);
  void Add(VSResourceListRowData& data);
  void Remove(VSResourceListRowData& data);

  QHash<const SuperListRow*, VSResourceListRowData*> mByItem;
  QHash<const VSResourceListRowData*, const SuperListRow*> mItems;
  QMultiHash<Key, VSResourceListRowData*> mByKey;
  QMultiHash<const Resource*, VSResourceListRowData*> mByResource;
  // A set per category: the rows of a flat list all share the empty one.
  QHash<QString, QSet<VSResourceListRowData*>> mByCategory;
  qsizetype mUnvisited = 0;
  // A row is visited in the round it was visited in; a new round leaves every row unvisited.
  quint64 mRound = 0;
};
