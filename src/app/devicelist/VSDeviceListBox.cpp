// The device list's rows: device rows following the device manager, their look-ups, removal,
// time-outs, sorting, expansion, keys and the drop target under a dragged project.
#include "devicelist/VSDeviceListBox.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>

#include "App.h"
#include "FileHelpers.h"
#include "ResourcePictures.h"
#include "base/ListBoxExtensions.h"
#include "catalogue/Device.h"
#include "controller/Vestro.h"
#include "devicelist/DeviceContext.h"
#include "discovery/DeviceManager.h"
#include "transport/VSWebDAVSocket.h"

VSDeviceListBox::VSDeviceListBox(DeviceManager* manager, QWidget* parent)
    : NavigatorListBox({QStringLiteral("Status"), QStringLiteral("Name"), QStringLiteral("Address"),
                        QStringLiteral("Serial"), QStringLiteral("Model"), QStringLiteral("Version")},
                       parent),
      mManager(manager) {
  setObjectName(QStringLiteral("DeviceList"));
  connect(this, &SuperListBox::Opening, this, &VSDeviceListBox::Open);
  connect(this, &SuperListBox::RowExpanding, this, &VSDeviceListBox::RowExpandingHandler);
  connect(this, &SuperListBox::RowCollapsing, this, &VSDeviceListBox::RowCollapsingHandler);
  // Sorted by the clicked heading, the device rows keep their shows below them.
  RowComparison = [this](qint64 first, qint64 second, qint64 column, qint64& result) {
    result = CompareRows(first, second, column);
    return true;
  };
}

VSDeviceListBox::~VSDeviceListBox() {
  if (mManager) mManager->RemoveDeviceManagerDelegate(this);
  // Replies still on their way must not reach a list that is gone.
  VSWebDAVSocket::CancelRequestsForListener(this);
}

void VSDeviceListBox::Open() {
  if (mOpened) return;
  mOpened = true;
  SortBy(int(kName));
  emit ListOpening();
  for (int frame = 0; frame < kSpinnerFrames; ++frame) {
    mSpinnerIcon.append(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Spinner%1").arg(frame))));
    mSpinnerIconDark.append(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Spinner%1Dark").arg(frame))));
  }
  mSpinnerTimer = new QTimer(this);
  mSpinnerTimer->setInterval(kSpinnerPeriodMs);
  connect(mSpinnerTimer, &QTimer::timeout, this, &VSDeviceListBox::SpinnerTimer);
  mSpinnerTimer->start();
  if (!mManager && App::Instance()) mManager = App::Instance()->deviceManager;
  if (mManager) {
    mManager->AddDeviceManagerDelegate(this);
    // Devices the manager already knows get their rows at once rather than at its next change.
    if (!mManager->devices.isEmpty()) DeviceListUpdated();
  }
}

void VSDeviceListBox::Close() {
  if (mClosed) return;
  mClosed = true;
  if (mManager) mManager->RemoveDeviceManagerDelegate(this);
  if (mSpinnerTimer) mSpinnerTimer->stop();
  emit ListClosing();
}

// ---- Row data ----------------------------------------------------------------------------------

VSDeviceListRowDataPtr VSDeviceListBox::rowData(qint64 row) { return RowDataOf<VSDeviceListRowData>(row); }

void VSDeviceListBox::setRowData(qint64 row, const VSDeviceListRowDataPtr& data) { SetRowDataOf(row, data); }

void VSDeviceListBox::AddDevicesToList(const QList<Device*>& fresh) {
  if (fresh.isEmpty()) return;
  emit ListBecameEmpty(false);
  struct NewRow {
    QStringList cells;
    VSDeviceListRowDataPtr data;
  };
  const int column = std::max(0, header()->sortIndicatorSection());
  const bool descending = header()->isSortIndicatorShown() && header()->sortIndicatorOrder() == Qt::DescendingOrder;
  // Whether a row whose sort text is `listed` goes after one whose text is `key`.
  const auto after = [descending](const QString& listed, const QString& key) {
    const int order = listed.compare(key, Qt::CaseInsensitive);
    return descending ? order < 0 : order > 0;
  };
  QList<NewRow> rows;
  rows.reserve(fresh.size());
  for (Device* device : fresh) {
    auto data = std::make_shared<VSDeviceListRowData>();
    data->device = device;
    device->refreshTimeout = DeviceManager::kRefreshTicks;
    if (device->isRemote) {
      device->stateUnknown = true;
      device->remotePingTimeout = DeviceManager::kRemotePingTicks;
    } else {
      device->stateUnknown = false;
    }
    // A controller that is online already (found before the list opened) can be opened at once.
    data->expandable = qobject_cast<Vestro*>(device) && device->onlineState == Device::kStateAnswering;
    QStringList cells;
    for (qint64 c = 0; c < columnCount(); ++c) cells << GetCellText(*data, c);
    rows.append({cells, data});
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const NewRow& a, const NewRow& b) {
    return after(b.cells.value(column), a.cells.value(column));
  });
  // The list is sorted: each run of new rows goes before the first device row that sorts after
  // its first, as one insertion.
  qint64 row = 0;
  for (qsizetype next = 0; next < rows.size();) {
    const QString key = rows.at(next).cells.value(column);
    while (row < RowCount() && (RowDepth(row) > 0 || !after(CellText(row, column), key))) ++row;
    qsizetype end = next + 1;
    if (row < RowCount()) {
      const QString bound = CellText(row, column);
      while (end < rows.size() && after(bound, rows.at(end).cells.value(column))) ++end;
    } else {
      end = rows.size();
    }
    QList<QStringList> cells;
    QVariantList tags;
    for (qsizetype i = next; i < end; ++i) {
      cells << rows.at(i).cells;
      tags << QVariant::fromValue(rows.at(i).data);
    }
    InsertRows(row, cells, 0, tags);
    for (qsizetype i = next; i < end; ++i) mDeviceRows.insert(rows.at(i).data->device, Row(row + i - next));
    row += end - next;
    next = end;
  }
}

void VSDeviceListBox::RemoveDeviceRow(qint64 row) {
  Collapse(row);
  const SuperListRow* item = Row(row);
  if (const Device* device = rowData(row)->device; device && mDeviceRows.value(device) == item) {
    mDeviceRows.remove(device);
  } else {
    // The row of a device already deleted.
    mDeviceRows.removeIf([item](const auto& entry) { return entry.value() == item; });
  }
  RemoveRow(row);
}

qint64 VSDeviceListBox::RowForDevice(const Device* device) {
  const auto found = mDeviceRows.constFind(device);
  if (!device || found == mDeviceRows.cend()) return -1;
  const qint64 row = RowOf(*found);
  return row >= 0 && rowData(row)->device == device ? row : -1;
}

Device* VSDeviceListBox::FindParentDeviceForRow(qint64 row) {
  for (qint64 r = row; r >= 0 && r < RowCount(); --r) {
    if (Device* device = rowData(r)->device) return device;
  }
  return nullptr;
}

Device* VSDeviceListBox::FindDeviceByIPAddress(const QString& address) {
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSDeviceListRowDataPtr data = rowData(row);
    if (!data->isShow && data->device && data->device->ipAddress().compare(address, Qt::CaseInsensitive) == 0)
      return data->device;
  }
  return nullptr;
}

Device* VSDeviceListBox::FindDeviceBySerial(const QString& serial) {
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSDeviceListRowDataPtr data = rowData(row);
    if (!data->isShow && data->device && data->device->serialNumber.compare(serial, Qt::CaseInsensitive) == 0)
      return data->device;
  }
  return nullptr;
}

// ---- Removal, time-outs, marks ----------------------------------------------------------------

void VSDeviceListBox::Collapse(qint64 row) {
  if (row >= 0 && row < RowCount() && RowExpanded(row)) SetRowExpanded(row, false);
}

void VSDeviceListBox::HandleRemoveRow(qint64 row) {
  const VSDeviceListRowDataPtr data = rowData(row);
  if (!data) return;
  if (data->isShow) {
    emit DeleteShow();
    return;
  }
  const QPointer<Device> device = data->device;
  RemoveDeviceRow(row);
  if (device && mManager) mManager->RemoveDevice(device);
  if (RowCount() == 0) emit ListBecameEmpty(true);
}

void VSDeviceListBox::HandleRowTimeout(qint64 row) {
  const VSDeviceListRowDataPtr data = rowData(row);
  if (!data) return;
  Collapse(row);
  if (auto* vestro = qobject_cast<Vestro*>(data->device.data())) vestro->NotifyEditorWindowsOnline(false);
  RefreshRow(row);
}

void VSDeviceListBox::MarkRowsForDelete(const Vestro* vestro) {
  const qint64 controllerRow = RowForDevice(vestro);
  if (controllerRow < 0) return;
  for (qint64 row = controllerRow + 1; row < RowCount() && RowDepth(row) > 0; ++row)
    rowData(row)->markedForDelete = true;
}

void VSDeviceListBox::DeleteMarkedRows(const Vestro* vestro) {
  const qint64 controllerRow = RowForDevice(vestro);
  if (controllerRow < 0) return;
  qint64 end = controllerRow + 1;
  while (end < RowCount() && RowDepth(end) > 0) ++end;
  for (qint64 row = end - 1; row > controllerRow; --row) {
    if (rowData(row)->markedForDelete) RemoveRow(row);
  }
}

void VSDeviceListBox::RemoveShowRowsBelow(qint64 row) {
  qint64 end = row + 1;
  while (end < RowCount() && RowDepth(end) > 0) ++end;
  if (end == row + 1) return;
  // The shows going is no choice of the user's, but the view moves its current row off a row it
  // removes, and the selection with it, onto the next row: another device. The current row steps
  // onto the controller first; a show that was selected leaves its controller selected, and any
  // other selection, or none, stays as it was.
  bool showSelected = false;
  for (qint64 show = row + 1; show < end; ++show) showSelected = showSelected || RowSelected(show);
  if (const QModelIndex current = currentIndex(); current.isValid() && current.row() > row && current.row() < end)
    selectionModel()->setCurrentIndex(model()->index(int(row), current.column()), QItemSelectionModel::NoUpdate);
  for (qint64 show = end - 1; show > row; --show) RemoveRow(show);
  if (showSelected) setSelectedRow(row);
}

// ---- Device manager events ---------------------------------------------------------------------

void VSDeviceListBox::DeviceChangedState(Device* device) {
  const qint64 row = RowForDevice(device);
  if (row < 0) return;
  if (qobject_cast<Vestro*>(device)) {
    const VSDeviceListRowDataPtr data = rowData(row);
    const bool expandable = device->onlineState == Device::kStateAnswering;
    if (data->expandable != expandable) {
      data->expandable = expandable;
      if (!expandable) Collapse(row);
    }
  }
  RefreshRow(row);
}

void VSDeviceListBox::DeviceUpdated(Device* device) {
  const qint64 row = RowForDevice(device);
  if (row >= 0) RefreshRow(row);
}

void VSDeviceListBox::DeviceTimedOut(Device* device) {
  const qint64 row = RowForDevice(device);
  if (row >= 0) HandleRowTimeout(row);
}

void VSDeviceListBox::DeviceListUpdated() {
  if (!mManager) return;
  // One look-up table for the pass, so a long list is not searched once per device; the rows
  // are unvisited on the way.
  QHash<const Device*, VSDeviceListRowDataPtr> rows;
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSDeviceListRowDataPtr data = rowData(row);
    data->visited = false;
    if (!data->isShow && data->device && !rows.contains(data->device)) rows.insert(data->device, data);
  }
  QList<Device*> fresh;
  for (Device* device : std::as_const(mManager->devices)) {
    const auto listed = rows.constFind(device);
    if (listed == rows.cend()) {
      rows.insert(device, nullptr);
      fresh.append(device);
    } else if (*listed) {
      (*listed)->visited = true;
    }
  }
  for (qint64 row = RowCount() - 1; row >= 0; --row) {
    const VSDeviceListRowDataPtr data = rowData(row);
    if (!data->isShow && !data->visited) RemoveDeviceRow(row);
  }
  AddDevicesToList(fresh);
}

// ---- Sorting ------------------------------------------------------------------------------------

qint64 VSDeviceListBox::CompareRows(qint64 first, qint64 second, qint64 column) {
  // Rows are compared by the device row they belong to; a device's own row comes before its
  // shows, and shows keep their order. The base list turns the result round for a descending
  // sort, so only the comparison between devices may follow the direction.
  const bool descending = header()->isSortIndicatorShown() && header()->sortIndicatorOrder() == Qt::DescendingOrder;
  const qint64 a = mSortOwners.value(first, first);
  const qint64 b = mSortOwners.value(second, second);
  if (a != b) {
    const int order = CellText(a, column).compare(CellText(b, column), Qt::CaseInsensitive);
    if (order != 0) return order;
    return descending ? (a < b ? 1 : -1) : (a < b ? -1 : 1);
  }
  const qint64 within = first < second ? -1 : (first > second ? 1 : 0);
  return descending ? -within : within;
}

void VSDeviceListBox::SortWithNoUpdates() {
  mSortOwners.resize(RowCount());
  qint64 owner = 0;
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (RowDepth(row) == 0) owner = row;
    mSortOwners[row] = owner;
  }
  SuperListBox::SortWithNoUpdates();
  mSortOwners.clear();
}

// ---- Expansion ----------------------------------------------------------------------------------

void VSDeviceListBox::RowExpandingHandler(qint64 row) {
  const VSDeviceListRowDataPtr data = rowData(row);
  if (!data || !data->device) return;
  App* app = App::Instance();
  if (app && !app->IsDeviceReachable(data->device)) {
    Collapse(row);
    return;
  }
  if (auto* vestro = qobject_cast<Vestro*>(data->device.data())) {
    vestro->RequestLoadFile(QStringLiteral("shows/"), QStringLiteral(".activeshow"), this, DeviceContexts::Of(vestro));
  }
}

void VSDeviceListBox::RowCollapsingHandler(qint64 row) { RemoveShowRowsBelow(row); }

// ---- Keys and clicks ----------------------------------------------------------------------------

bool VSDeviceListBox::HandleKeyDown(const QString& key) {
  if (ListBoxExtensions::IsRemoveKey(key)) {
    for (qint64 row = 0; row <= RowCount() - 1; ++row) {
      if (RowSelected(row)) HandleRemoveRow(row);
    }
    return true;
  }
  return SuperListBox::HandleKeyDown(key);
}

void VSDeviceListBox::keyPressEvent(QKeyEvent* event) {
  // Right opens the selected controller into its shows, Left closes it (or moves from a show
  // to its controller).
  const qint64 row = selectedRow();
  if (row >= 0 && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) &&
      event->modifiers() == Qt::NoModifier) {
    const VSDeviceListRowDataPtr data = rowData(row);
    if (event->key() == Qt::Key_Right) {
      if (data->expandable && !RowExpanded(row)) SetRowExpanded(row, true);
    } else if (data->isShow) {
      qint64 controller = row;
      while (controller > 0 && RowDepth(controller) > 0) --controller;
      forceUserChanged = true;
      setSelectedRow(controller);
    } else {
      Collapse(row);
    }
    return;
  }
  SuperListBox::keyPressEvent(event);
}

bool VSDeviceListBox::HandleCellPressed(qint64 row, qint64 column, qint64 x, qint64 y) {
  const VSDeviceListRowDataPtr data = rowData(row);
  if (data && column == kStatus && data->expandable && x < kDisclosureWidth + 4) {
    SetRowExpanded(row, !RowExpanded(row));
    return true;
  }
  return SuperListBox::HandleCellPressed(row, column, x, y);
}

// ---- Drag and drop ------------------------------------------------------------------------------

bool VSDeviceListBox::ShouldAcceptDrag(const QMimeData* data) {
  if (!data) return false;
  if (data->hasFormat(QStringLiteral("vs2.project"))) return true;
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return false;
  return FileExtensions::IsValidVestroProject(QFileInfo(urls.first().toLocalFile()));
}

void VSDeviceListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (!ShouldAcceptDrag(event->mimeData())) {
    event->ignore();
    return;
  }
  DragOver(event->position().toPoint());
  event->acceptProposedAction();
}

void VSDeviceListBox::DragOver(const QPoint& point) {
  const QModelIndex index = indexAt(point);
  Vestro* target = nullptr;
  if (index.isValid()) {
    auto* vestro = qobject_cast<Vestro*>(FindParentDeviceForRow(index.row()));
    if (vestro && vestro->model > 100) target = vestro;
  }
  if (target == dropHighlightVestro) return;
  dropHighlightVestro = target;
  InvalidateAllCells();
}

void VSDeviceListBox::dragLeaveEvent(QDragLeaveEvent* event) {
  dropHighlightVestro = nullptr;
  InvalidateAllCells();
  event->accept();
}
