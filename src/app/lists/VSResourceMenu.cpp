#include "lists/VSResourceMenu.h"

#include <utility>

#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "Resource.h"
#include "StringHelpers.h"
#include "lists/ListPaths.h"
#include "lists/LoadRetry.h"
#include "lists/QueuedListing.h"
#include "transport/ListenerErrors.h"

VSResourceMenu::VSResourceMenu(QWidget* parent)
    : SuperPopupMenu(parent),
      mLoadRetry(new LoadRetry([this](VSWebDAVListener* listener) { RequestNextDirtyRow(listener); }, this)) {}

VSResourceMenu::~VSResourceMenu() = default;

template <typename Change>
void VSResourceMenu::Quietly(Change change) {
  setDisableChangeEvents(disableChangeEvents() + 1);
  try {
    change();
  } catch (...) {
    setDisableChangeEvents(disableChangeEvents() - 1);
    throw;
  }
  setDisableChangeEvents(disableChangeEvents() - 1);
}

void VSResourceMenu::SyncRowData() {
  const qint64 rows = std::max<qint64>(MenuRowCount(), 0);
  if (mRowData.size() > rows) mRowData.resize(rows);
  while (mRowData.size() < rows) mRowData.append(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Listing

void VSResourceMenu::RefreshListing(qint64 selectID) {
  if (!mVestro) {
    DebugExtensions::Assert(QStringLiteral("vestro is nil"));
    return;
  }
  // One listing at a time; a listing of a folder that is no longer the menu's is dropped.
  if (mListing && mListedPath == path) {
    mListAgain = true;
    if (selectID != -1) mListAgainSelectID = selectID;
    return;
  }
  mListing = true;
  mListedWhole = false;
  mListAgain = false;
  mListAgainSelectID = -1;
  mListedPath = path;
  const quint64 generation = ++mGeneration;
  UnvisitAllRows();
  if (selectID != -1) selectIDAfterRefresh = selectID;
  const QPointer<VSResourceMenu> alive(this);
  emit Loading(true);
  if (!alive || generation != mGeneration) return;
  if (path.isEmpty()) {
    EndListing();
    return;
  }
  if (!mEditorWindow) {
    DebugExtensions::Log(QStringLiteral("Listing of ") + path + QStringLiteral(" not sent"));
    EndListing();
    return;
  }
  // On the window's queue: a listing beside a renumbering could find the folder still at its old
  // number, and take the row of its new one away.
  QueuedListing::Add(*mEditorWindow, path, this, this, QVariant(generation));
}

void VSResourceMenu::ListBehindChange() {
  if (!mListing) return;
  // A listing of a new number: the replies of the one on its way change nothing.
  mListing = false;
  RefreshListing(std::exchange(mListAgainSelectID, -1));
}

void VSResourceMenu::FILE_ReceiveDirectoryItem(const QString& entryPath, const QDateTime&, qint64, bool isDirectory,
                                               const QVariant& userData) {
  // Replies of a dropped listing carry its number; entries handed in directly carry none.
  if (!mListing || (!userData.isNull() && userData.toULongLong() != mGeneration)) return;
  if (entryPath.isEmpty())
    ApplyEnd();
  else
    ApplyEntry(entryPath, isDirectory);
}

void VSResourceMenu::ApplyEntry(const QString& entryPath, bool isDirectory) {
  if (!isDirectory) return;
  const QString name = StringExtensions::PathStripTrailingSlash(ListPaths::WithoutFirst(entryPath, path));
  if (name.isEmpty() || name.contains(u'/')) return;
  qint64 number = 0;
  // A record is made for every listed folder; a row that exists keeps its own.
  const std::shared_ptr<Resource> record = RecordForFolder(name, entryPath, number);
  if (record && ListPaths::IsListedNumber(number)) AddResourceWithID(number, record, name, 0, QDateTime());
}

void VSResourceMenu::ApplyEnd() {
  mListedWhole = mListedPath == path;
  DeleteUnvisitedRows();
  if (selectIDAfterRefresh != -1) {
    SelectRowWithID(selectIDAfterRefresh);
    selectIDAfterRefresh = -1;
  }
  const QPointer<VSResourceMenu> alive(this);
  emit DirectoryUpdated();
  if (alive) EndListing();
}

void VSResourceMenu::EndListing() {
  mListing = false;
  const QPointer<VSResourceMenu> alive(this);
  emit Loading(false);
  if (!alive || mListing) return;
  if (mListAgain) {
    mListAgain = false;
    RefreshListing(std::exchange(mListAgainSelectID, -1));
    return;
  }
  // A listing of another folder than the menu's now ends no wait: the menu's own is asked for.
  if (!mListedWhole && !mWhenListed.isEmpty() && mListedPath != path) {
    RefreshListing(-1);
    return;
  }
  for (const std::function<void(bool)>& then : std::exchange(mWhenListed, {})) {
    if (!alive) return;
    then(mListedWhole);
  }
}

void VSResourceMenu::WhenListed(std::function<void(bool whole)> then) {
  if (!mListing && mListedWhole && mListedPath == path) {
    then(true);
    return;
  }
  mWhenListed.append(std::move(then));
  if (!mListing) RefreshListing(-1);
}

void VSResourceMenu::FILE_ReceiveError(qint64 code, const QString& errorPath, const QVariant& userData) {
  if (!mListing || userData.toULongLong() != mGeneration) return;
  // A folder not made yet (a show made without stations) holds nothing: a whole listing, empty.
  if (code == ListenerErrors::kNotFound) {
    ApplyEnd();
    return;
  }
  DebugExtensions::Log(QStringLiteral("Listing of %1 failed (%2)").arg(errorPath).arg(code));
  EndListing();
}

void VSResourceMenu::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void VSResourceMenu::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}

void VSResourceMenu::UnvisitAllRows() {
  for (qint64 row = 0; row < MenuRowCount(); ++row) rowData(row)->setVisited(false);
}

void VSResourceMenu::DeleteUnvisitedRows() {
  for (qint64 row = MenuRowCount() - 1; row >= 0; --row) {
    const VSResourceListRowDataPtr data = rowData(row);
    if (!data->visited() && !(IsResourceUnsaved && IsResourceUnsaved(data->res()))) DeleteRow(row);
  }
}

// ---------------------------------------------------------------------------------------------
// Rows

qint64 VSResourceMenu::RowToInsertID(qint64 number) const {
  for (qint64 row = 0; row < MenuRowCount(); ++row) {
    if (RowTag(int(row + rowOffset())) > number) return row;
  }
  return MenuRowCount();
}

void VSResourceMenu::AddResourceWithID(qint64 number, std::shared_ptr<Resource> record, const QString& category,
                                       qint64, const QDateTime& modified) {
  if (const VSResourceListRowDataPtr data = rowData(RowWithID(number))) {
    data->Revisit(modified, -1);
    return;
  }
  SyncRowData();
  const qint64 row = RowToInsertID(number);
  Quietly([&] {
    // The selection stays on its row; a first row added to an empty menu is not selected.
    const int selected = currentIndex();
    insertItem(int(row + rowOffset()), QString::number(number) + QStringLiteral(": "), number);
    setCurrentIndex(selected >= row + rowOffset() ? selected + 1 : selected);
  });
  auto data = std::make_shared<VSResourceListRowData>();
  data->setResID(number);
  data->setRes(record);
  data->setCategory(category);
  data->setVisited(true);
  data->dirty = true;
  data->loading = !record;
  data->listed = {modified, -1};
  mRowData.insert(row, data);
  if (record) {
    const QString directory = RecordDirectory(category);
    if (!directory.isEmpty()) record->directory = directory;
  }
  RefreshRow(row, data->loading);
}

bool VSResourceMenu::RequestNextDirtyRow(VSWebDAVListener* listener) {
  mLoadRetry->Stop();
  for (qint64 row = 0; row < MenuRowCount(); ++row) {
    const VSResourceListRowDataPtr data = rowData(row);
    if (!data->dirty || !data->res() || (IsResourceUnsaved && IsResourceUnsaved(data->res()))) continue;
    const QPointer<VSResourceMenu> alive(this);
    emit Loading(true);
    if (!alive) return false;
    if (mEditorWindow && mRereads.Ask(*mEditorWindow, data->res(), listener)) {
      mLoadRetry->Reset();
      return true;
    }
    // Refused: the row stays dirty and is asked for again a little later.
    DebugExtensions::Log(QStringLiteral("Load of ") + data->res()->Path() + QStringLiteral(" not sent"));
    emit Loading(false);
    if (alive) mLoadRetry->Schedule(listener);
    return false;
  }
  emit Loading(false);
  return false;
}

void VSResourceMenu::RefreshRow(qint64 row, bool loading) {
  if (row < 0 || row >= MenuRowCount()) return;
  const VSResourceListRowDataPtr data = rowData(row);
  const QString text = loading ? QStringLiteral("*") : (GetRowText ? GetRowText(data->res()) : QString());
  ReplaceRow(row + rowOffset(), text);
}

void VSResourceMenu::RefreshRowWithResource(const std::shared_ptr<Resource>& res, bool loading) {
  RefreshRow(RowWithResource(res), loading);
}

VSResourceListRowDataPtr VSResourceMenu::rowData(qint64 row) {
  if (row < 0 || row >= MenuRowCount()) return nullptr;
  SyncRowData();
  if (!mRowData[row]) mRowData[row] = std::make_shared<VSResourceListRowData>();
  return mRowData[row];
}

void VSResourceMenu::setRowData(qint64 row, const VSResourceListRowDataPtr& data) {
  if (row < 0 || row >= MenuRowCount()) return;
  SyncRowData();
  mRowData[row] = data;
}

qint64 VSResourceMenu::RowWithID(qint64 number, const QString&, qint64) const {
  if (number < 0) return -1;
  for (qint64 row = 0; row < MenuRowCount() && row < mRowData.size(); ++row) {
    if (mRowData[row] && mRowData[row]->resID() == number) return row;
  }
  return -1;
}

qint64 VSResourceMenu::RowWithResource(const std::shared_ptr<Resource>& res) const {
  if (!res) return -1;
  for (qint64 row = 0; row < MenuRowCount() && row < mRowData.size(); ++row) {
    if (mRowData[row] && mRowData[row]->res() == res) return row;
  }
  return -1;
}

std::shared_ptr<Resource> VSResourceMenu::GetResourceByID(qint64 number) const {
  for (const VSResourceListRowDataPtr& data : mRowData) {
    if (data && data->resID() == number) return data->res();
  }
  return nullptr;
}

qint64 VSResourceMenu::HighestID() const {
  qint64 highest = -1;
  for (qint64 row = 0; row < MenuRowCount() && row < mRowData.size(); ++row) {
    if (mRowData[row]) highest = std::max(highest, mRowData[row]->resID());
  }
  return highest;
}

void VSResourceMenu::SelectRowWithID(qint64 number) {
  const qint64 row = RowWithID(number);
  setCurrentIndex(row < 0 ? -1 : int(row + rowOffset()));
}

VSResourceListRowDataPtr VSResourceMenu::SelectedRowData() {
  if (currentIndex() < 0) return nullptr;
  return rowData(currentIndex() - rowOffset());
}

void VSResourceMenu::DeleteRow(qint64 row) {
  if (row < 0 || row >= MenuRowCount()) return;
  SyncRowData();
  Quietly([&] { removeItem(int(row + rowOffset())); });
  mRowData.removeAt(row);
}

void VSResourceMenu::RemoveAllRows() {
  Quietly([&] { clear(); });
  mRowData.clear();
}

void VSResourceMenu::SetRowNumber(qint64 row, qint64 number) {
  setItemData(int(row + rowOffset()), number);
}

void VSResourceMenu::ExchangeRows(qint64 a, qint64 b) {
  SyncRowData();
  const QVariant tag = itemData(int(a + rowOffset()));
  setItemData(int(a + rowOffset()), itemData(int(b + rowOffset())));
  setItemData(int(b + rowOffset()), tag);
  mRowData.swapItemsAt(a, b);
}
