// The resource list box: its listing cycle, its rows in sorted order, its index and look-ups, and
// the loading of dirty rows.
#include "lists/VSResourceListBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <typeinfo>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "PendingStore.h"
#include "Resource.h"
#include "ShowValueNotations.h"
#include "StringHelpers.h"
#include "base/ListBoxExtensions.h"
#include "base/SuperListRows.h"
#include "controller/Vestro.h"
#include "lists/ListPaths.h"
#include "lists/ListingState.h"
#include "lists/LoadRetry.h"
#include "lists/PacedCalls.h"
#include "lists/RowTagData.h"
#include "lists/TreeRows.h"
#include "transport/GuardedWebDAVListener.h"
#include "transport/ListenerErrors.h"

using ListBoxExtensions::kRowTagRole;
using namespace StringExtensions;

namespace {
VSResourceListRowDataPtr SharedTagData(const SuperListRow* item) {
  return item ? item->data(0, kRowTagRole).value<VSResourceListRowDataPtr>() : nullptr;
}

VSResourceListRowData* ResourceTagData(const SuperListRow* item) { return SharedTagData(item).get(); }

// The record's folder in a list of `path`: the category's sub-folder when there is one.
QString RecordFolder(const QString& path, const QString& category) {
  return category.isEmpty() ? path : path + category + u'/';
}
}  // namespace

// Takes the replies of one cycle's requests and hands them to the list in their paced order,
// tagged with the cycle they belong to.
class VSResourceListBox::CycleReplies : public QObject, public VSWebDAVListener {
 public:
  CycleReplies(VSResourceListBox* list, quint64 generation) : QObject(list), mList(list), mGeneration(generation) {}

  // A cycle's requests are listings; the folder it makes is a queued item's.
  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override {
    if (path.isEmpty()) {
      mList->InCycle(mGeneration, [list = mList, userData] { list->ApplyEnd(userData); });
    } else {
      mList->InCycle(mGeneration,
                     [list = mList, path, modified, size, isDirectory] {
                       list->ApplyEntry(path, modified, size, isDirectory);
                     });
    }
  }
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override {
    mList->InCycle(mGeneration, [list = mList, code, path, userData] { list->ApplyError(code, path, userData); });
  }
  void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override {}

 private:
  VSResourceListBox* mList;
  quint64 mGeneration;
};

VSResourceListBox::VSResourceListBox(QWidget* parent)
    : VSFileListbox(parent),
      mPaced(new PacedCalls(this)),
      mListing(new ListingState(*this)),
      mLoadRetry(new LoadRetry([this](VSWebDAVListener* listener) { RequestNextDirtyRow(listener); }, this)),
      mListingRetry(new LoadRetry(
          [this](VSWebDAVListener*) {
            if (mCycle && !mCycle->unsent.isEmpty()) ListForCycle(std::exchange(mCycle->unsent, QString()));
          },
          this)) {
  QAbstractItemModel* rows = model();
  connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
    if (!parent.isValid()) RowsInserted(first, last);
  });
  // Rows put in another order: a walk of the rows under way looks at them all again from the top,
  // a step at a time as before (it may have passed rows moved below it).
  connect(rows, &QAbstractItemModel::layoutChanged, this, [this] {
    if (mSweepLeft <= 0) return;
    mSweepRow = 0;
    mSweepLeft = RowCount();
  });
  // One row moved: the walk under way keeps to its rows as if the row had gone and come again.
  connect(rows, &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex& parent, int from, int, const QModelIndex&, int destination) {
            if (!parent.isValid()) RowMoved(from, destination > from ? destination - 1 : destination);
          });
  connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex& parent, int first, int last) {
            if (!parent.isValid()) RowsRemoving(first, last);
          });
  connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    mIndex.Clear();
    mSorted = true;
    mOutOfPlace.clear();
    mOutOfPlaceSet.clear();
    mMarked.clear();
    mLoadCursor = 0;
    mSweepLeft = 0;
  });
  connect(rows, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
            if (topLeft.parent().isValid()) return;
            if (topLeft.column() == 0 && (roles.isEmpty() || roles.contains(kRowTagRole)))
              TagsChanged(topLeft.row(), bottomRight.row());
            const int sortColumn = std::max(0, header()->sortIndicatorSection());
            const bool texts = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
            if (texts && !mPlacingRows && topLeft.column() <= sortColumn && sortColumn <= bottomRight.column()) {
              for (int row = topLeft.row(); row <= bottomRight.row(); ++row) CheckPlace(row);
            }
          });
  connect(this, &SuperListBox::RowExpanding, this, [this](qint64 row) { HandleRowExpanding(row); });
  connect(this, &SuperListBox::RowCollapsing, this, [this](qint64 row) { HandleRowCollapsing(row); });
  AddEditHandlers();
}

VSResourceListBox::~VSResourceListBox() {
  // The base list clears its rows after this part has gone: nothing may reach it then.
  model()->disconnect(this);
  // The rows' data may outlive the list (an owner keeps a reference): none keeps pointing here.
  mIndex.Clear();
}

QEvent::Type VSResourceListBox::PlaceRowsEvent() {
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}

bool VSResourceListBox::event(QEvent* event) {
  if (event->type() != PlaceRowsEvent()) return VSFileListbox::event(event);
  mPlacePosted = false;
  PlaceOutOfPlaceRows();
  return true;
}

void VSResourceListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  const QModelIndex current = currentIndex();
  const auto removed = [&](const QModelIndex& index) {
    return index.parent() == parent && index.row() >= start && index.row() <= end;
  };
  if (current.isValid() && removed(current) && !selectionModel()->isRowSelected(current.row(), current.parent())) {
    QModelIndex kept;
    for (const QModelIndex& index : selectionModel()->selectedRows())
      if (!removed(index)) {
        kept = index;
        break;
      }
    selectionModel()->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
  }
  VSFileListbox::rowsAboutToBeRemoved(parent, start, end);
}

// ---------------------------------------------------------------------------------------------
// Listing cycle

void VSResourceListBox::RefreshListing(qint64 selectID) {
  if (!vestro()) {
    DebugExtensions::Assert(QStringLiteral("vestro is nil"));
    return;
  }
  if (mCycle) {
    // The folder changed under a running listing of the whole list: that listing is of no use.
    if (mCycle->whole && mCycle->listedPath != path) {
      AbandonCycle();
    } else {
      mRerunWhole = true;
      if (selectID != -1) mRerunSelectID = selectID;
      return;
    }
  }
  UnvisitAllRows();
  const int column = int(std::max<qint64>(columnToSort, 0));
  // A sort the user chose by a heading stays.
  if (sortColumn() < 0 &&
      (header()->sortIndicatorSection() != column || header()->sortIndicatorOrder() != Qt::AscendingOrder)) {
    header()->setSortIndicator(column, Qt::AscendingOrder);
    mSorted = RowCount() < 2;
  }
  if (selectID != -1) selectIDAfterRefresh = selectID;
  StartCycle(path, QVariant(), true);
}

void VSResourceListBox::RefreshCategoryListing(const QString& categoryPath, qint64 selectID,
                                               const QString& selectCategory) {
  if (!vestro()) {
    DebugExtensions::Assert(QStringLiteral("vestro is nil"));
    return;
  }
  if (mCycle) {
    for (CategoryRequest& waiting : mWaitingCategories) {
      if (waiting.path != categoryPath) continue;
      if (selectID != -1) waiting = {categoryPath, selectID, selectCategory};
      return;
    }
    mWaitingCategories.append({categoryPath, selectID, selectCategory});
    return;
  }
  UnvisitAllRows();
  if (selectID != -1) {
    selectIDAfterRefresh = selectID;
    selectCategoryAfterRefresh = selectCategory;
  }
  StartCycle(categoryPath, categoryPath, false);
}

QString VSResourceListBox::listingProblem() const { return mListing->problem(); }

void VSResourceListBox::setVestro(Vestro* vestro) {
  if (Vestro* before = VSFileListbox::vestro()) disconnect(before, &Vestro::FileConnectionFreed, this, nullptr);
  VSFileListbox::setVestro(vestro);
  if (vestro) connect(vestro, &Vestro::FileConnectionFreed, this, [this] { mLoadRetry->ConnectionFreed(); });
}

GuardedWebDAVListener* VSResourceListBox::NewCycleListener() {
  return GuardedWebDAVListener::Create(mCycle->replies, mCycle->replies);
}

void VSResourceListBox::StartCycle(const QString& listedPath, const QVariant& userData, bool whole) {
  mLoadRetry->Reset();
  mListingRetry->Reset();
  mCycle = Cycle{whole, listedPath, userData, false, ++mGeneration, nullptr, QString()};
  mCycle->replies = new CycleReplies(this, mCycle->generation);
  const quint64 generation = mCycle->generation;
  const QPointer<VSResourceListBox> alive(this);
  emit Loading(true);
  // A handler of Loading may have started another cycle or ended the list.
  if (!alive || !mCycle || mCycle->generation != generation) return;
  if (listedPath.isEmpty()) {
    // Nothing to list: the cycle ends at once rather than leaving the owner loading.
    EndCycle(false);
    return;
  }
  ListForCycle(listedPath);
}

void VSResourceListBox::ListForCycle(const QString& folder) {
  GuardedWebDAVListener* listener = NewCycleListener();
  if (mEditorWindow && mEditorWindow->GetDirectoryListingFromPath(folder, listener, mCycle->userData)) return;
  listener->Discard();
  DebugExtensions::Log(QStringLiteral("Listing of ") + folder + QStringLiteral(" not sent"));
  if (mEditorWindow && mListingRetry->Schedule(nullptr)) {
    mCycle->unsent = folder;
    return;
  }
  ApplyError(ListenerErrors::kRequestNotAccepted, folder, mCycle->userData);
}

void VSResourceListBox::InCycle(quint64 generation, std::function<void()> step) {
  mPaced->Run([this, generation, step = std::move(step)] {
    if (!mCycle || mCycle->generation != generation) return;
    const QScopedValueRollback<bool> batching(mBatchingRows, true);
    step();
  });
}

void VSResourceListBox::EndCycle(bool complete) {
  if (!mCycle) return;
  mCycle->replies->deleteLater();
  mCycle.reset();
  if (!complete) {
    const QPointer<VSResourceListBox> alive(this);
    emit Loading(false);
    if (!alive || mCycle) return;
  }
  StartWaitingCycle();
}

void VSResourceListBox::AbandonCycle() {
  if (!mCycle) return;
  mCycle->replies->deleteLater();
  mCycle.reset();
}

void VSResourceListBox::StartWaitingCycle() {
  if (mRerunWhole) {
    mRerunWhole = false;
    const qint64 selectID = std::exchange(mRerunSelectID, -1);
    RefreshListing(selectID);
  } else if (!mWaitingCategories.isEmpty()) {
    const CategoryRequest request = mWaitingCategories.takeFirst();
    RefreshCategoryListing(request.path, request.selectID, request.selectCategory);
  }
}

void VSResourceListBox::ApplyEntry(const QString& entryPath, const QDateTime& modified, qint64 size,
                                   bool isDirectory) {
  if (isDirectory) {
    if (!showHierarchical) return;
    const QString name = PathStripTrailingSlash(ListPaths::WithoutFirst(entryPath, path));
    if (name.isEmpty() || name.contains(u'/')) return;
    AddCategory(name, nullptr);
    return;
  }
  const QString relative = ListPaths::WithoutFirst(entryPath, PathForceTrailingSlash(path));
  if (relative.isEmpty()) return;
  const QString folder = PathDir(relative);
  QString category;
  if (showHierarchical) {
    // A file directly in the listed folder has no category row to go under.
    category = PathStripTrailingSlash(folder);
    if (category.isEmpty() || category.contains(u'/')) return;
  } else if (!folder.isEmpty()) {
    return;
  }
  if (!ValidateFilePath || !ValidateFilePath(relative)) return;
  QString baseName = PathFileNoExtension(relative);
  if (const qsizetype dot = baseName.indexOf(u'.'); dot >= 0) baseName.remove(dot, 1);
  const qint64 number = StringConversions::LeadingInteger(baseName);
  if (!ListPaths::IsListedNumber(number)) return;
  const qint64 type = ResTypeFromPath ? ResTypeFromPath(relative) : 0;
  AddResourceWithID(number, nullptr, category, type, modified, size);
  // The row's record reads and writes the file as it was listed ("3.DMXTRIG"), not a twin in the
  // record's own letter case.
  if (const VSResourceListRowData* data = DataWithID(number, category, type); data && data->res())
    data->res()->KeepListedName(PathLeaf(relative));
}

void VSResourceListBox::ApplyEnd(const QVariant& userData) {
  // The rows the listing added are in their places before anything is asked of them.
  mBatchingRows = false;
  PlaceOutOfPlaceRows();
  const QString category = userData.isNull() ? QString() : PathLeaf(userData.toString());
  DeleteUnvisitedRows(category);
  // The listing took rows in and found files changed, anywhere: the next load looks at them all.
  MarkAllRows();
  // Rows the list shows are a whole listing again: of every folder, or of the category's.
  mListing->Listed(mCycle->listedPath, mCycle->whole);
  if (selectIDAfterRefresh != -1) {
    if (!selectCategoryAfterRefresh.isEmpty())
      SelectRowWithIDAndCategory(selectIDAfterRefresh, selectCategoryAfterRefresh);
    else
      SelectRowWithID(selectIDAfterRefresh);
    selectIDAfterRefresh = -1;
    selectCategoryAfterRefresh.clear();
  }
  const QPointer<VSResourceListBox> alive(this);
  const quint64 generation = mCycle->generation;
  const quint64 loads = mLoadsRequested;
  emit DirectoryUpdated();
  if (!alive) return;
  // An owner that started loading the rows is still loading: the last load ends it.
  if (mLoadsRequested == loads) emit Loading(false);
  if (!alive || !mCycle || mCycle->generation != generation) return;
  EndCycle(true);
}

void VSResourceListBox::ApplyError(qint64 code, const QString& errorPath, const QVariant& userData) {
  // A missing folder is created and listed, once per cycle: a change of the show, which the
  // window counts and tells the refusal of. One the owner moved or deleted stays gone.
  const bool gone =
      code == 404 && !mLeavingFolder.isEmpty() && errorPath.compare(mLeavingFolder, Qt::CaseInsensitive) == 0;
  if (code == 404 && !mCycle->createdFolder && mEditorWindow && !gone) {
    mCycle->createdFolder = true;
    const std::shared_ptr<PendingStore> ticket =
        mEditorWindow->BeginStore(QStringLiteral("The folder ") + PathInQuotes(errorPath) + QStringLiteral(" could not be made."));
    ticket->setRefusalEnd(QStringLiteral("Its list stays empty until it can be."));
    // Queued behind the changes asked before it; its answer belongs to this cycle alone.
    mEditorWindow->AsyncAdd(
        AsyncItem::CreateDirectory(
            errorPath,
            [list = QPointer<VSResourceListBox>(this), generation = mCycle->generation, ticket](
                const QString& made, const QVariant& listed, qint64 result) {
              if (list)
                list->InCycle(generation, [list = list.data(), made, listed, result] {
                  if (result == AsyncItem::kResultSuccess)
                    list->ApplyFolderCreated(made, listed);
                  else
                    list->ApplyError(result, made, listed);
                });
              ticket->Answer(result, false);
            },
            userData));
    return;
  }
  DebugExtensions::Log(QStringLiteral("Listing of %1 failed (%2)").arg(errorPath).arg(code));
  // The rows are no whole listing now: the list says so, on itself, and offers no number as free.
  mListing->Failed(errorPath, code);
  EndCycle(false);
}

void VSResourceListBox::ApplyFolderCreated(const QString& folderPath, const QVariant& userData) {
  GuardedWebDAVListener* listener = NewCycleListener();
  if (mEditorWindow && mEditorWindow->GetDirectoryListingFromPath(folderPath, listener, userData)) return;
  listener->Discard();
  ApplyError(ListenerErrors::kRequestNotAccepted, folderPath, userData);
}

void VSResourceListBox::FILE_ReceiveACK(const QString&, qint64 ackType, const QVariant&) {
  if (ackType == kAckDelete || ackType == kAckStore) RefreshListing(-1);
}

void VSResourceListBox::FILE_ReceiveDirectoryItem(const QString& entryPath, const QDateTime& modified, qint64 size,
                                                  bool isDirectory, const QVariant& userData) {
  // Entries handed in directly belong to the running cycle.
  if (mCycle) mCycle->replies->FILE_ReceiveDirectoryItem(entryPath, modified, size, isDirectory, userData);
}

void VSResourceListBox::FILE_ReceiveError(qint64 code, const QString& errorPath, const QVariant&) {
  // A paste's store or a cut's deletion failed (the window tells it): the rows show again what
  // the device holds.
  DebugExtensions::Log(QStringLiteral("Request for %1 failed (%2)").arg(errorPath).arg(code));
  RefreshListing(-1);
}

void VSResourceListBox::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}

void VSResourceListBox::UnvisitAllRows() {
  mIndex.UnvisitAll();
  MarkAllRows();
}

void VSResourceListBox::AddCategory(const QString& category, std::shared_ptr<Resource> res) {
  if (const qint64 row = RowWithCategory(category); row >= 0) {
    DataAt(row)->setVisited(true);
    return;
  }
  auto data = std::make_shared<VSResourceListRowData>();
  const bool given = bool(res);
  if (!res && MakeNewCategoryResource) res = MakeNewCategoryResource(category);
  data->setCategory(category);
  data->folder = true;
  data->setRes(res);
  data->setResID(ListPaths::ListedFolderNumber(StringConversions::LeadingInteger(category)));
  if (res) res->directory = RecordFolder(path, category);
  data->setVisited(true);
  data->dirty = true;
  data->loading = !given;
  InsertSorted(data, -2);
}

void VSResourceListBox::AddResourceWithID(qint64 id, std::shared_ptr<Resource> res, const QString& category,
                                          qint64 type, const QDateTime& modified, qint64 size) {
  if (VSResourceListRowData* data = DataWithID(id, category, type)) {
    data->Revisit(modified, size);
    if (data->dirty) MarkRow(SharedTagData(mIndex.ItemOf(*data)));
    if (data->res()) data->res()->directory = RecordFolder(path, category);
    return;
  }
  qint64 parentRow = -1;
  if (showHierarchical) {
    parentRow = RowWithCategory(category);
    if (parentRow < 0) {
      DebugExtensions::Log(QStringLiteral("No category row for ") + category);
      return;
    }
    if (!RowExpanded(parentRow)) {
      mDoNoRefreshOnExpand = true;
      SetRowExpanded(parentRow, true);
      mDoNoRefreshOnExpand = false;
    }
  }
  auto data = std::make_shared<VSResourceListRowData>();
  const bool given = bool(res);
  if (!res && MakeNewResource) res = MakeNewResource(id, type);
  data->setResID(id);
  data->setRes(res);
  if (res) res->directory = RecordFolder(path, category);
  data->setCategory(category);
  data->setVisited(true);
  data->dirty = true;
  data->loading = !given;
  data->listed = {modified, size};
  InsertSorted(data, parentRow);
}

void VSResourceListBox::DeleteUnvisitedRows(const QString& category) {
  // A listing that saw every row has none to look for.
  if (mIndex.Unvisited() == 0) return;
  if (!showHierarchical) {
    RemoveRowsWhere([this](VSResourceListRowData& data) {
      return !data.visited() && !(IsResourceUnsaved && IsResourceUnsaved(data.res()));
    });
  } else if (!category.isEmpty()) {
    RemoveRowsWhere([&category](VSResourceListRowData& data) {
      return !data.visited() && !data.folder && data.category() == category;
    });
  } else {
    RemoveRowsWhere([](VSResourceListRowData& data) { return !data.visited() && data.folder; });
  }
}

// ---------------------------------------------------------------------------------------------
// Loads

bool VSResourceListBox::RequestNextDirtyRow(VSWebDAVListener* listener) {
  mLoadRetry->Stop();
  // A load whose row still waits for its record is under way; the others have ended.
  mInFlight.removeIf([this](const std::weak_ptr<VSResourceListRowData>& weak) {
    const VSResourceListRowDataPtr data = weak.lock();
    if (!data || !data->dirty || !mIndex.ItemOf(*data)) return true;
    // A read answered (its copy taken or left to the edits on the page) or dropped has ended.
    return !mRereads.OnItsWay(data->res().get());
  });
  const auto inFlight = [this](const VSResourceListRowData* data) {
    return std::any_of(mInFlight.cbegin(), mInFlight.cend(),
                       [data](const std::weak_ptr<VSResourceListRowData>& weak) { return weak.lock().get() == data; });
  };
  // Loads already under way fill the pool: this request joins their chain.
  if (mInFlight.size() >= std::max<qsizetype>(1, parallelLoads)) {
    ++mLoadsRequested;
    return true;
  }
  GatherRowsToLoad();
  bool requested = !mInFlight.isEmpty();
  if (requested) ++mLoadsRequested;
  while (!mToLoad.isEmpty() && mInFlight.size() < std::max<qsizetype>(1, parallelLoads)) {
    const VSResourceListRowDataPtr data = mToLoad.first();
    const SuperListRow* item = mIndex.ItemOf(*data);
    if (!item || !data->dirty || !data->res() || inFlight(data.get())) {
      mQueued.remove(data.get());
      mToLoad.removeFirst();
      continue;
    }
    if (LoadHeld(data->res())) {
      mHeld.append(data);
      mToLoad.removeFirst();
      continue;
    }
    mLoadCursor = RowOf(item);
    const std::shared_ptr<Resource> res = data->res();
    const QPointer<VSResourceListBox> alive(this);
    emit Loading(true);
    if (!alive) return false;
    // Read into a copy, the first read too: what the user types meanwhile stays.
    if (mEditorWindow && mRereads.Ask(*mEditorWindow, res, listener)) {
      mLoadRetry->Reset();
      mQueued.remove(data.get());
      mToLoad.removeFirst();
      mInFlight.append(data);
      ++mLoadsRequested;
      requested = true;
      continue;
    }
    // Refused (no free connection): the row stays dirty, first to load. With loads under way, it
    // is asked for again once one of their connections comes free (the answer handed over here
    // still holds its own); with none, it is asked for again a little later.
    DebugExtensions::Log(QStringLiteral("Load of ") + res->Path() + QStringLiteral(" not sent"));
    if (requested) {
      mLoadRetry->AwaitConnection(listener);
      return true;
    }
    emit Loading(false);
    if (alive) mLoadRetry->Schedule(listener);
    return false;
  }
  if (requested) return true;
  // Nothing is on its way; a walk of the rows not ended goes on in the next turn and asks for the
  // loads it finds there, as a retry does.
  const bool walking = mSweepLeft > 0;
  if (!walking) mLoadCursor = 0;
  const QPointer<VSResourceListBox> alive(this);
  emit Loading(false);
  if (alive && walking) mLoadRetry->Soon(listener);
  return false;
}

bool VSResourceListBox::LoadHeld(const std::shared_ptr<Resource>& res) const {
  if (LoadWaits) return LoadWaits(res);
  return IsResourceUnsaved && IsResourceUnsaved(res);
}

void VSResourceListBox::QueueRow(const VSResourceListRowDataPtr& data, bool first) {
  if (!data || mQueued.contains(data.get())) return;
  mQueued.insert(data.get());
  if (first)
    mToLoad.prepend(data);
  else
    mToLoad.append(data);
}

void VSResourceListBox::GatherRowsToLoad() {
  // The rows marked since that wait for their records; past this many, the rows are walked
  // through once, from where the last load was asked for (so the marks past them are not looked at).
  bool walk = std::exchange(mMarkedTooMany, false);
  QList<VSResourceListRowDataPtr> marked;
  QSet<const VSResourceListRowData*> seen;
  for (qsizetype i = 0; !walk && i < mMarked.size(); ++i) {
    const VSResourceListRowDataPtr& data = mMarked.at(i);
    if (!data->dirty || !data->res() || mQueued.contains(data.get()) || !mIndex.ItemOf(*data)) continue;
    if (!seen.contains(data.get())) marked.append(data);
    seen.insert(data.get());
    walk = marked.size() > kMarkedOneByOne;
  }
  mMarked.clear();
  if (walk) {
    mHeld.clear();
    mToLoad.clear();
    mQueued.clear();
    const qint64 count = RowCount();
    mSweepRow = mLoadCursor >= 0 && mLoadCursor < count ? mLoadCursor : 0;
    mSweepLeft = count;
    SweepSome();
    return;
  }
  // Else they come first, in row order; before them the rows the owner held and holds no longer.
  QList<std::pair<qint64, VSResourceListRowDataPtr>> places;
  for (const VSResourceListRowDataPtr& data : std::as_const(marked)) places.append({RowOf(mIndex.ItemOf(*data)), data});
  std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [row, data] : std::as_const(places)) QueueRow(data, true);
  for (qsizetype i = mHeld.size() - 1; i >= 0; --i) {
    const VSResourceListRowDataPtr data = mHeld.at(i);
    const bool wanted = data->dirty && data->res() && mIndex.ItemOf(*data);
    if (wanted && LoadHeld(data->res())) continue;
    mHeld.removeAt(i);
    if (wanted)
      mToLoad.prepend(data);
    else
      mQueued.remove(data.get());
  }
  SweepSome();
}

void VSResourceListBox::SweepSome() {
  // A step at a time, so that no turn walks a long list whole, and only as far as the loads ahead
  // need; each row's tag is read once, which is most of the walk's cost.
  constexpr qint64 kSweepStep = 4096;
  constexpr qsizetype kLoadsAhead = 64;
  for (qint64 step = 0; step < kSweepStep && mSweepLeft > 0 && mToLoad.size() < kLoadsAhead; ++step, --mSweepLeft) {
    const qint64 count = RowCount();
    if (count == 0) {
      mSweepLeft = 0;
      break;
    }
    if (mSweepRow >= count) mSweepRow = 0;
    const SuperListRow* item = Row(mSweepRow);
    ++mRowsRead;
    if (VSResourceListRowDataPtr data = SharedTagData(item); data && data->dirty && data->res()) QueueRow(data, false);
    mSweepRow = (mSweepRow + 1) % count;
  }
}

bool VSResourceListBox::Unswept(qint64 row, qint64 count) const {
  return mSweepLeft > 0 && count > 0 && (row - mSweepRow + count) % count < mSweepLeft;
}

// ---------------------------------------------------------------------------------------------
// Rows

VSResourceListRowData* VSResourceListBox::DataAt(qint64 row) const { return TagData(ItemAt(row)); }

VSResourceListRowData* VSResourceListBox::TagData(const SuperListRow* item) const {
  if (item) ++mRowsRead;
  return ResourceTagData(item);
}

VSResourceListRowData* VSResourceListBox::FirstData(
    const QList<VSResourceListRowData*>& candidates,
    const std::function<bool(const VSResourceListRowData&)>& matches) const {
  VSResourceListRowData* first = nullptr;
  qint64 firstRow = -1;
  for (VSResourceListRowData* data : candidates) {
    if (!matches(*data)) continue;
    // Most look-ups have one candidate: its row is only computed when there are more.
    if (!first) {
      first = data;
      continue;
    }
    if (firstRow < 0) firstRow = RowOf(mIndex.ItemOf(*first));
    const qint64 row = RowOf(mIndex.ItemOf(*data));
    if (row < firstRow) {
      first = data;
      firstRow = row;
    }
  }
  return first;
}

qint64 VSResourceListBox::FirstRow(const QList<VSResourceListRowData*>& candidates,
                                   const std::function<bool(const VSResourceListRowData&)>& matches) const {
  const VSResourceListRowData* data = FirstData(candidates, matches);
  return data ? RowOf(mIndex.ItemOf(*data)) : -1;
}

VSResourceListRowData* VSResourceListBox::DataWithID(qint64 id, const QString& category, qint64 type) const {
  if (id < 0) return nullptr;
  if (showHierarchical && category.isEmpty()) {
    // A category row: its category is its own name, which the number does not tell.
    VSResourceListRowData* first = nullptr;
    for (qint64 row = 0; row < RowCount() && !first; ++row) {
      VSResourceListRowData* data = DataAt(row);
      if (data && data->folder && data->resID() == id && data->res() && data->res()->resType == type) first = data;
    }
    return first;
  }
  return FirstData(mIndex.WithID(category, id), [type](const VSResourceListRowData& data) {
    return !data.folder && data.res() && data.res()->resType == type;
  });
}

QString VSResourceListBox::GetCellText(const std::shared_ptr<Resource>& res, qint64 column) {
  if (!GetCellTextEvent) return QString();
  return GetCellTextEvent(res, column).value_or(QString());
}

QStringList VSResourceListBox::CellTexts(const VSResourceListRowData& data, bool sortColumnOnly, qint64 kept) {
  QStringList texts;
  for (int column = 0; column < columnCount(); ++column) {
    if ((sortColumnOnly && column != columnToSort) || !GetCellTextEvent || !data.res()) {
      texts.append(QString());
      continue;
    }
    // A cell the owner cannot fill keeps its text; the other cells are still filled.
    std::optional<QString> text;
    try {
      text = GetCellTextEvent(data.res(), column);
    } catch (...) {
      DebugExtensions::Log(QStringLiteral("Cell text of column %1 failed").arg(column));
    }
    texts.append(text ? *text : CellText(kept, column));
  }
  return texts;
}

void VSResourceListBox::RefreshRow(qint64 row, bool sortColumnOnly) {
  if (!ItemAt(row)) return;
  const QStringList texts = CellTexts(*rowData(row), sortColumnOnly, row);
  // The row's cells change as one: told once, and its place checked once.
  bool changed = false;
  {
    const QSignalBlocker untold(&rows());
    for (int column = 0; column < texts.size(); ++column) {
      if (CellText(row, column) == texts.at(column)) continue;
      rows().SetText(row, column, texts.at(column));
      changed = true;
    }
  }
  if (changed) rows().TellChanged(row, row, {Qt::DisplayRole, Qt::EditRole});
  // Cells an owner draws from the record change with it while their texts stay the same.
  viewport()->update(RowRect(row));
}

void VSResourceListBox::RefreshRowWithResource(const std::shared_ptr<Resource>& res, bool sortColumnOnly) {
  RefreshRow(RowWithResource(res), sortColumnOnly);
}

int VSResourceListBox::Compare(qint64 a, qint64 b) const {
  qint64 result = 0;
  const int column = std::max(0, header()->sortIndicatorSection());
  if (!(RowComparison && RowComparison(a, b, column, result)))
    result = rows().TextOf(a, column).compare(rows().TextOf(b, column), Qt::CaseInsensitive);
  const bool ascending = !header()->isSortIndicatorShown() || header()->sortIndicatorOrder() == Qt::AscendingOrder;
  const int order = result < 0 ? -1 : result > 0 ? 1 : 0;
  return ascending ? order : -order;
}

bool VSResourceListBox::Less(qint64 a, qint64 b) const { return Compare(a, b) < 0; }

void VSResourceListBox::InsertSorted(const VSResourceListRowDataPtr& data, qint64 parentRow) {
  // The first row is in the order the list sorts by now.
  if (RowCount() == 0 && mSorted) {
    mSortedBy = {std::max(0, header()->sortIndicatorSection()), sortAscending()};
    mSortedWithComparison = bool(RowComparison);
  }
  const bool batched = mBatchingRows && !showHierarchical && mSorted;
  // A row placed by itself is placed among rows in order.
  if (!batched && !mOutOfPlace.isEmpty()) PlaceOutOfPlaceRows();
  mPlacingRows = true;
  // Appended first, so that an owner's comparison can be asked about it by row.
  rows().Insert(RowCount(), {{data->res() ? CellTexts(*data, data->loading, -1) : QStringList(),
                              {{kRowTagRole, QVariant::fromValue(data)}}}});
  const qint64 last = RowCount() - 1;
  if (showHierarchical && parentRow >= 0) SetRowDepth(last, RowDepth(parentRow) + 1);
  if (batched) {
    MarkOutOfPlace(ItemAt(last));
    mPlacingRows = false;
    // Placed once the turn's entries are in, before the rows are painted (an update waits behind
    // the events posted before it).
    if (!mPlacePosted) {
      mPlacePosted = true;
      QCoreApplication::postEvent(this, new QEvent(PlaceRowsEvent()));
    }
    return;
  }
  qint64 place = last;
  if (!showHierarchical) {
    qint64 low = 0;
    qint64 high = last;
    while (low < high) {
      const qint64 middle = low + (high - low) / 2;
      if (Less(last, middle))
        high = middle;
      else
        low = middle + 1;
    }
    place = low;
  } else if (parentRow >= 0) {
    // Below its category row, among the rows of that category (the new row, last, is none).
    const qint64 end = std::min(TreeRows::End(*this, parentRow), last);
    place = parentRow + 1;
    while (place < end && !Less(last, place)) ++place;
  } else {
    // Among the category rows, before the first one that sorts after it.
    place = 0;
    while (place < last && (RowDepth(place) > 0 || !Less(last, place))) ++place;
  }
  if (place != last) PlaceRows({last}, {place});
  mPlacingRows = false;
}

void VSResourceListBox::RemoveRowsWhere(const std::function<bool(VSResourceListRowData& data)>& picks) {
  QList<qint64> picked;
  for (qint64 row = 0; row < RowCount(); ++row) {
    VSResourceListRowData* data = rowData(row).get();
    if (!picks(*data)) continue;
    picked.append(row);
    // A category row takes the rows below it along.
    if (data->folder) {
      const qint64 end = TreeRows::End(*this, row);
      while (row + 1 < end) picked.append(++row);
    }
  }
  if (picked.isEmpty()) return;
  // However many go and wherever they are, they go as one change of the rows.
  qsizetype next = 0;
  rows().RemoveWhere([&picked, &next](qint64 row) {
    if (next >= picked.size() || picked.at(next) != row) return false;
    ++next;
    return true;
  });
}

void VSResourceListBox::ReorderRows(const QList<qint64>& order) {
  // One new order of the rows: the selection goes along with its rows.
  mPlacingRows = true;
  rows().Reorder(order);
  mPlacingRows = false;
}

void VSResourceListBox::SortWithNoUpdates() {
  const std::pair<int, bool> by{std::max(0, header()->sortIndicatorSection()), sortAscending()};
  if (bool(RowComparison) != mSortedWithComparison || by != mSortedBy) mSorted = false;
  if (mSorted) return PlaceOutOfPlaceRows();
  mOutOfPlace.clear();
  mOutOfPlaceSet.clear();
  if (showHierarchical)
    SortCategories();
  else
    VSFileListbox::SortWithNoUpdates();
  mSorted = true;
  mSortedWithComparison = bool(RowComparison);
  mSortedBy = by;
}

void VSResourceListBox::SortCategories() {
  // Category rows in order, each followed by its own rows in order.
  struct Group {
    qint64 head;
    QList<qint64> rows;
  };
  QList<Group> groups;
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (RowDepth(row) == 0 || groups.isEmpty())
      groups.append(Group{row, {}});
    else
      groups.last().rows.append(row);
  }
  const auto less = [this](qint64 a, qint64 b) { return Less(a, b); };
  std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) { return less(a.head, b.head); });
  QList<qint64> order;
  order.reserve(RowCount());
  for (Group& group : groups) {
    std::stable_sort(group.rows.begin(), group.rows.end(), less);
    order.append(group.head);
    order.append(group.rows);
  }
  ReorderRows(order);
}

void VSResourceListBox::RemoveNilRows() {
  RemoveRowsWhere([](VSResourceListRowData& data) { return !data.res(); });
}

qint64 VSResourceListBox::HighestID(const QString& category) const {
  qint64 highest = -1;
  if (showHierarchical && !category.isEmpty()) {
    for (const VSResourceListRowData* data : mIndex.WithCategory(category)) highest = std::max(highest, data->resID());
    return highest;
  }
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSResourceListRowData* data = DataAt(row);
    if (data && (!showHierarchical || data->folder)) highest = std::max(highest, data->resID());
  }
  return highest;
}

qint64 VSResourceListBox::RowCountFolders() const {
  qint64 count = 0;
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (const VSResourceListRowData* data = DataAt(row); data && data->folder) ++count;
  }
  return count;
}

VSResourceListRowDataPtr VSResourceListBox::rowData(qint64 row) {
  if (!ItemAt(row)) return nullptr;
  ++mRowsRead;
  // The owner may mark the row dirty: it is looked at when the next load is asked for.
  VSResourceListRowDataPtr data = RowTagData<VSResourceListRowData>(*this, row);
  MarkRow(data);
  return data;
}

void VSResourceListBox::setRowData(qint64 row, const VSResourceListRowDataPtr& data) {
  if (!ItemAt(row)) return;
  SetRowTag(row, QVariant::fromValue(data));
  MarkRow(data);
}

void VSResourceListBox::MarkRow(const VSResourceListRowDataPtr& data) {
  if (!data) return;
  // An owner that hands out its rows over and over without loading (to paint them) marks them
  // over and over: past that many, the rows are walked through once instead.
  if (mMarked.size() >= std::max<qint64>(2 * RowCount(), 64)) {
    mMarked.clear();
    mMarkedTooMany = true;
  }
  if (!mMarkedTooMany) mMarked.append(data);
}

void VSResourceListBox::MarkAllRows() {
  // Marks past the few gathered one by one only have the rows walked through: it is asked at once.
  if (RowCount() > kMarkedOneByOne) {
    mMarked.clear();
    mMarkedTooMany = true;
    return;
  }
  for (qint64 row = 0; row < RowCount(); ++row) MarkRow(SharedTagData(ItemAt(row)));
}

// ---------------------------------------------------------------------------------------------
// Look-ups

qint64 VSResourceListBox::RowWithCategory(const QString& name) const {
  if (name.isEmpty()) return -1;
  return FirstRow(mIndex.WithCategory(name), [](const VSResourceListRowData& data) { return data.folder; });
}

void VSResourceListBox::RecordRewritten(qint64 id, const Resource* writer) {
  VSResourceListRowData* data = DataWithID(id, QString(), recordType);
  if (!data || !data->res()) return;
  // A listing under way may have read the folder before the file was written: the row is not one
  // it drops for want of the file.
  if (mCycle) data->setVisited(true);
  if (data->res().get() == writer) return;
  mRereads.Drop(data->res().get());
  data->listed = {};
}

qint64 VSResourceListBox::RowWithID(qint64 id, const QString& category, qint64 type) const {
  const VSResourceListRowData* data = DataWithID(id, category, type);
  return data ? RowOf(mIndex.ItemOf(*data)) : -1;
}

qint64 VSResourceListBox::RowWithName(const QString& text) const {
  if (text.isEmpty()) return -1;
  return FirstRow(mIndex.WithCategory(text), [](const VSResourceListRowData&) { return true; });
}

qint64 VSResourceListBox::RowWithResource(const std::shared_ptr<Resource>& res) const {
  if (!res) return -1;
  return FirstRow(mIndex.WithResource(res.get()), [](const VSResourceListRowData&) { return true; });
}

qint64 VSResourceListBox::RowWithResourceItem(const std::shared_ptr<Resource>& res, const QString& category) const {
  if (!res) return -1;
  const Resource& record = *res;
  return FirstRow(mIndex.WithID(category, record.resID), [&record](const VSResourceListRowData& data) {
    const Resource* other = data.res().get();
    return other && other->resType == record.resType && typeid(*other) == typeid(record);
  });
}

bool VSResourceListBox::ListsFileOfAnother(const QString& path, const Resource* except) const {
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSResourceListRowData* data = DataAt(row);
    const Resource* record = data ? data->res().get() : nullptr;
    if (record && record != except && record->Path().compare(path, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void VSResourceListBox::SelectCategoryWithID(qint64 id) {
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSResourceListRowData* data = DataAt(row);
    if (data && data->folder && data->resID() == id) {
      setSelectedRow(row);
      return;
    }
  }
  setSelectedRow(-1);
}

void VSResourceListBox::SelectRowWithID(qint64 id) {
  const qint64 row = FirstRow(mIndex.WithID(QString(), id), [](const VSResourceListRowData&) { return true; });
  setSelectedRow(row);
}

void VSResourceListBox::SelectRowWithIDAndCategory(qint64 id, const QString& category) {
  qint64 row = -1;
  if (id != 0) {
    row = FirstRow(mIndex.WithID(category, id), [](const VSResourceListRowData& data) { return !data.folder; });
  } else {
    row = FirstRow(mIndex.WithCategory(category), [](const VSResourceListRowData& data) { return data.folder; });
  }
  setSelectedRow(row);
}

// ---------------------------------------------------------------------------------------------
// Category rows

void VSResourceListBox::HandleRowExpanding(qint64 row) {
  if (mDoNoRefreshOnExpand) return;
  const VSResourceListRowData* data = DataAt(row);
  if (!data) return;
  const QString folder = data->res() ? PathDir(data->res()->Path()) : RecordFolder(path, data->category());
  if (RowSelected(row))
    RefreshCategoryListing(folder, 0, data->category());
  else
    RefreshCategoryListing(folder, -1, QString());
}

void VSResourceListBox::HandleRowCollapsing(qint64 row) { TreeRows::RemoveRowsBelow(*this, row); }

// ---------------------------------------------------------------------------------------------
// Index and order upkeep

void VSResourceListBox::RowsInserted(int first, int last) {
  // The walk of the rows under way keeps to its rows; rows put among those it has still to look
  // at are looked at too (a dirty row put anywhere is marked below besides).
  if (mSweepLeft > 0) {
    const qint64 added = last - first + 1;
    if (Unswept(first, RowCount() - added)) mSweepLeft += added;
    if (first < mSweepRow) mSweepRow += added;
  }
  for (int row = first; row <= last; ++row) {
    const SuperListRow* item = ItemAt(row);
    VSResourceListRowData* data = TagData(item);
    if (!data) continue;
    mIndex.File(*data, item);
    if (data->dirty && !mQueued.contains(data)) MarkRow(SharedTagData(item));
  }
  if (mPlacingRows) return;
  for (int row = first; row <= last; ++row) CheckPlace(row);
}

void VSResourceListBox::RowsRemoving(int first, int last) {
  if (mSweepLeft > 0) {
    const qint64 count = RowCount();
    qint64 unswept = 0;
    qint64 before = 0;
    for (qint64 row = first; row <= last; ++row) {
      if (Unswept(row, count)) ++unswept;
      if (row < mSweepRow) ++before;
    }
    mSweepLeft -= unswept;
    mSweepRow -= before;
    if (mSweepRow >= count - (last - first + 1)) mSweepRow = 0;
  }
  for (int row = first; row <= last; ++row) {
    const SuperListRow* item = ItemAt(row);
    if (mOutOfPlaceSet.remove(item)) mOutOfPlace.removeOne(item);
    if (VSResourceListRowData* data = mIndex.DataOf(item)) mIndex.Unfile(*data);
  }
}

void VSResourceListBox::RowMoved(qint64 from, qint64 to) {
  if (mSweepLeft > 0) {
    // Gone from its old place...
    const qint64 count = RowCount();
    if (Unswept(from, count)) --mSweepLeft;
    if (from < mSweepRow) --mSweepRow;
    if (mSweepRow >= count - 1) mSweepRow = 0;
    // ... and come to its new one.
    if (mSweepLeft > 0) {
      if (Unswept(to, count - 1)) ++mSweepLeft;
      if (to < mSweepRow) ++mSweepRow;
    }
  }
  const SuperListRow* item = ItemAt(to);
  if (const VSResourceListRowData* data = TagData(item); data && data->dirty && !mQueued.contains(data))
    MarkRow(SharedTagData(item));
}

void VSResourceListBox::TagsChanged(int first, int last) {
  for (int row = first; row <= last; ++row) {
    const SuperListRow* item = ItemAt(row);
    VSResourceListRowData* tagged = TagData(item);
    VSResourceListRowData* filed = mIndex.DataOf(item);
    if (tagged == filed) continue;
    if (filed) mIndex.Unfile(*filed);
    if (tagged) mIndex.File(*tagged, item);
  }
}

void VSResourceListBox::CheckPlace(qint64 row) {
  if (!mSorted) return;
  if (showHierarchical) {
    mSorted = false;
    return;
  }
  const SuperListRow* item = ItemAt(row);
  if (mOutOfPlaceSet.contains(item)) return;
  // The rows in place are in order among themselves: the row is compared with the nearest of
  // them on each side.
  const auto outOfPlace = [this](qint64 at) { return mOutOfPlaceSet.contains(ItemAt(at)); };
  qint64 before = row - 1;
  while (before >= 0 && outOfPlace(before)) --before;
  qint64 after = row + 1;
  while (after < RowCount() && outOfPlace(after)) ++after;
  if (!(before >= 0 && Less(row, before)) && !(after < RowCount() && Less(after, row))) return;
  MarkOutOfPlace(item);
}

void VSResourceListBox::MarkOutOfPlace(const SuperListRow* item) {
  if (!item || mOutOfPlaceSet.contains(item)) return;
  mOutOfPlace.append(item);
  mOutOfPlaceSet.insert(item);
}

void VSResourceListBox::PlaceOutOfPlaceRows() {
  if (mOutOfPlace.isEmpty()) return;
  // Rows not in order among themselves have no places to go to: the next sort puts them all.
  if (!mSorted) {
    mOutOfPlace.clear();
    mOutOfPlaceSet.clear();
    return;
  }
  QList<qint64> rows;
  rows.reserve(mOutOfPlace.size());
  for (const SuperListRow* item : std::as_const(mOutOfPlace)) rows.append(RowOf(item));
  mOutOfPlace.clear();
  mOutOfPlaceSet.clear();
  std::sort(rows.begin(), rows.end());
  // The rows in place, counted from the top without the rows out of place: the rank-th of them
  // stands past the rows out of place r_j whose r_j - j is at most the rank.
  QList<qint64> shifted;
  shifted.reserve(rows.size());
  for (qsizetype j = 0; j < rows.size(); ++j) shifted.append(rows.at(j) - j);
  const auto inPlaceRow = [&shifted](qint64 rank) {
    return rank + qint64(std::upper_bound(shifted.cbegin(), shifted.cend(), rank) - shifted.cbegin());
  };
  const qint64 inPlace = RowCount() - rows.size();
  // Each row goes where a stable sort of the whole list puts it: after the rows in place that
  // sort before it, or equal to it and above it; rows out of place that land between the same
  // rows in place keep their order among themselves. Taken in that order their landings only
  // grow, so each is looked for between the landings of its neighbours already found: far fewer
  // comparisons than a search of every row each (a comparison reaches rows spread through memory).
  std::stable_sort(rows.begin(), rows.end(), [this](qint64 a, qint64 b) { return Compare(a, b) < 0; });
  QList<qint64> landing(rows.size(), 0);  // rows in place before each
  const std::function<void(qsizetype, qsizetype, qint64, qint64)> land = [&](qsizetype first, qsizetype last,
                                                                             qint64 low, qint64 high) {
    if (first >= last) return;
    const qsizetype middle = first + (last - first) / 2;
    const qint64 row = rows.at(middle);
    qint64 from = low;
    qint64 to = high;
    while (from < to) {
      const qint64 rank = from + (to - from) / 2;
      const qint64 other = inPlaceRow(rank);
      const int order = Compare(other, row);
      if (order < 0 || (order == 0 && other < row))
        from = rank + 1;
      else
        to = rank;
    }
    landing[middle] = from;
    land(first, middle, low, from);
    land(middle + 1, last, from, high);
  };
  land(0, rows.size(), 0, inPlace);
  QList<std::pair<qint64, qint64>> landings;  // rows in place before it, the row
  landings.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) landings.append({landing.at(i), rows.at(i)});
  // Where any of them moves, all of them are taken out and put back: one left in its row could
  // stand on the wrong side of a row in place once the others are out.
  QList<qint64> from;
  QList<qint64> places;
  bool moves = false;
  for (qsizetype i = 0; i < landings.size(); ++i) {
    from.append(landings.at(i).second);
    places.append(landings.at(i).first + i);
    moves = moves || places.last() != from.last();
  }
  if (!moves) return;
  mPlacingRows = true;
  PlaceRows(from, places);
  mPlacingRows = false;
}
