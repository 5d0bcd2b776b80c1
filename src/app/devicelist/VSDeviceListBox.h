#pragma once
// The navigator's list of the devices the device manager knows: one row per device, sorted by
// name, and below a controller's row, while it is expanded, one row per show stored on it (listed
// from the controller's "shows/" folder over its file channel). The list follows the device
// manager as its delegate, draws each device's state (status icon, badges, address warnings, the
// firmware-upgrade offer, the active show in bold, a spinner while a controller connects), asks
// for a controller's password when it refuses the listing, and marks the controller under a
// dragged project as the drop target.
//
// Requests carry the device they are about, never a row number: rows move whenever devices come
// and go or the list is sorted. A show name listed by a controller becomes a row only when it is
// usable as a show name (ShowNames), so it can later go into a command line.
#include <QDragMoveEvent>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "devicelist/NavigatorListBox.h"
#include "discovery/DeviceManagerDelegate.h"
#include "transport/VSWebDAVListener.h"

class Device;
class DeviceManager;
class Vestro;

// One row's data, kept as the row's tag and made on first access.
struct VSDeviceListRowData {
  // The device of a device row; none on a show row.
  QPointer<Device> device;
  // A show row: the show is its controller's active show (brought up to date as the row is drawn).
  bool isActive = false;
  bool isShow = false;
  // A show row due to be removed when the listing of its controller ends.
  bool markedForDelete = false;
  bool rowUsesBackgroundDrawing = false;
  // A show row: the listed path, "shows/" + name + "/".
  QString showPath;
  // A device row seen in the device manager's list during the current pass.
  bool visited = false;
  // A controller row that may be expanded into its shows (its controller is online).
  bool expandable = false;
};
using VSDeviceListRowDataPtr = std::shared_ptr<VSDeviceListRowData>;
Q_DECLARE_METATYPE(VSDeviceListRowDataPtr)

class VSDeviceListBox : public NavigatorListBox, public VSWebDAVListener, public DeviceManagerDelegate {
  Q_OBJECT

 public:
  // The columns, in order.
  enum Column : qint64 { kStatus = 0, kName = 1, kAddress = 2, kSerial = 3, kModel = 4, kVersion = 5 };
  static constexpr int kSpinnerPeriodMs = 125;
  static constexpr int kSpinnerFrames = 8;
  // Width of the disclosure triangle at the start of a controller's status cell.
  static constexpr qint64 kDisclosureWidth = 14;

  // manager: the device manager followed; none takes the application's when the list opens.
  explicit VSDeviceListBox(DeviceManager* manager = nullptr, QWidget* parent = nullptr);
  ~VSDeviceListBox() override;

  // Sorts by name, tells the host (ListOpening), starts the spinner and follows the device manager.
  // Runs once, when the list is first shown, or earlier when called.
  void Open();
  // Stops following the device manager and tells the host (ListClosing). Runs once.
  void Close();

  // ---- Rows and devices
  // Gives the devices rows, each in its sorted place after the rows that sort equal to it: the
  // devices sorted among themselves, then merged into the list in one walk over it.
  void AddDevicesToList(const QList<Device*>& fresh);
  // The row's data, made on first use; none for a row outside the list.
  VSDeviceListRowDataPtr rowData(qint64 row);
  void setRowData(qint64 row, const VSDeviceListRowDataPtr& data);
  // The device row (not a show row) of this very device object; -1 when none.
  qint64 RowForDevice(const Device* device);
  // The device a row belongs to: its own on a device row, its controller's on a show row.
  Device* FindParentDeviceForRow(qint64 row);
  // The device of the first device row with this address or serial number (letter case ignored).
  Device* FindDeviceByIPAddress(const QString& address);
  Device* FindDeviceBySerial(const QString& serial);
  // A device row: collapsed, removed, and its device removed from the device manager. A show
  // row: the host is asked to delete the show (DeleteShow).
  void HandleRemoveRow(qint64 row);
  // A device that stopped answering: collapsed, its active editor told it is offline, redrawn.
  void HandleRowTimeout(qint64 row);
  // Marks every show row of the controller for the sweep at the end of its next listing.
  void MarkRowsForDelete(const Vestro* vestro);
  // Removes the marked show rows of the controller, bottom up; other controllers' rows stay.
  void DeleteMarkedRows(const Vestro* vestro);
  // Stores every column's text of the row anew (GetCellText).
  void RefreshRow(qint64 row);
  QString GetCellText(const VSDeviceListRowData& data, qint64 column) const;
  // A show row: whether it is its controller's running show (letter case ignored); the row's
  // isActive is brought up to date.
  bool RefreshActiveShow(qint64 row);

  // ---- Shows of a controller
  // Lists "shows/" of the row's controller, with the controller as the request's context.
  void RequestGetShowDirectoryListing(qint64 row);
  // Marks the controller's shows and lists them anew: vanished shows go, new ones are added.
  void UpdateShowListForVestro(Vestro* vestro);
  // The row of the controller's show of that name (letter case ignored); -1 when none.
  qint64 FindShowForDevice(const Vestro* vestro, const QString& name);
  // Where a new show row of the controller at controllerRow goes to keep its shows sorted.
  qint64 FindSortRowForNewShow(qint64 controllerRow, const QString& name);

  // Sorts by the chosen column; a device's show rows stay below it in their order.
  void SortWithNoUpdates() override;

  // ---- Drag and drop
  // The controller a drop would go to (the one under a dragged project); none otherwise.
  QPointer<Vestro> dropHighlightVestro;
  // The drag carries a project row ("vs2.project") or a project file or folder.
  static bool ShouldAcceptDrag(const QMimeData* data);

  // ---- Drawing
  bool enableBannerMessage() const { return mEnableBannerMessage; }
  void setEnableBannerMessage(bool enable);
  qint64 spinnerStep() const { return mSpinnerStep; }
  void SpinnerTimer();

  // DeviceManagerDelegate
  void DeviceChangedState(Device* device) override;
  void DeviceListUpdated() override;
  void DeviceTimedOut(Device* device) override;
  void DeviceUpdated(Device* device) override;
  void EnableNoDevicesMessage() override;

  // VSWebDAVListener: the active-show file, the listing of "shows/" and their errors.
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

  // The state code of a status text ("2R" is state 2 of a remote device); 0 when it has none.
  static qint64 StatusCode(const QString& statusText);

  // The two lines the list shows while it is empty: that it looks for controllers while discovery
  // has not had its time (`looking`), then that none answered; and what to do to fill it.
  static QStringList EmptyLines(bool looking);
  // Those the list shows now.
  QStringList BannerLines() const { return EmptyLines(!mEnableBannerMessage); }

 signals:
  // The list's own events for its host (named apart from the base list's Opening).
  void ListOpening();
  void ListClosing();
  void DeleteShow();
  void ListBecameEmpty(bool empty);
  void ToolbarItemsMayNeedUpdating();

 protected:
  bool HandleKeyDown(const QString& key) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool HandleCellPressed(qint64 row, qint64 column, qint64 x, qint64 y) override;
  bool HandlePaintCellBackground(QPainter& g, qint64 row, qint64 column, int width, int height) override;
  bool HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width, int height) override;
  // A drag over the list marks the controller under it as the drop target.
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Removes a device row (collapsed first) and forgets it.
  void RemoveDeviceRow(qint64 row);
  void RowExpandingHandler(qint64 row);
  void RowCollapsingHandler(qint64 row);
  // The drag moved to point: the controller there becomes the drop target.
  void DragOver(const QPoint& point);
  void ShowPasswordPrompt(Vestro* vestro);
  void RemoveShowRowsBelow(qint64 row);
  // The picture of a state code for the appearance; null for codes without one.
  QPixmap StatusPicture(qint64 code) const;
  void Collapse(qint64 row);
  void setToolTipFor(qint64 row, qint64 column, const QString& tip);
  // One show of a listing under way, with its name case-folded (its sort key) as it arrived.
  struct ListedShow {
    QString name;
    QString path;
    QString key;
  };
  // The new shows of a finished listing, sorted, going into the list a batch per turn of the
  // event loop; `generation` tells a later listing's insertion from this one.
  struct ShowInsertion {
    QList<ListedShow> shows;
    qsizetype next = 0;
    quint64 generation = 0;
  };
  // A finished listing of the controller's shows: listed ones are unmarked, and the new shows
  // are added in their sorted places (InsertListedShows), after which the controller's marked
  // rows are swept.
  void ApplyListing(Vestro* vestro, const QList<ListedShow>& listed);
  // Puts the next batch of a listing's new shows into the list; once all are in, sweeps the
  // marked rows. A later listing of the controller, or its row going, ends an insertion.
  void InsertListedShows(Vestro* vestro, quint64 generation);
  // The sort key of a show row's name.
  QString ShowKey(qint64 row) const;
  // Orders two rows (by their places before a sort) by the device rows they belong to.
  qint64 CompareRows(qint64 first, qint64 second, qint64 column);

  QPointer<DeviceManager> mManager;
  // The item of each device row, so a device's row is found without reading every row's data
  // (a reply or a time-out asks for it once per device). Items keep their place in it however
  // the rows move.
  QHash<const Device*, QTreeWidgetItem*> mDeviceRows;
  bool mOpened = false;
  bool mClosed = false;
  bool mEnableBannerMessage = false;
  QList<QPixmap> mSpinnerIcon;
  QList<QPixmap> mSpinnerIconDark;
  qint64 mSpinnerStep = 0;
  QTimer* mSpinnerTimer = nullptr;
  // Controllers whose listing is under way, so the prompt for one is not stacked.
  QList<QPointer<Vestro>> mPrompting;
  // The shows listed so far of each listing under way, by controller.
  QHash<const Vestro*, QList<ListedShow>> mListings;
  // The insertions of finished listings under way, by controller.
  QHash<const Vestro*, ShowInsertion> mInsertions;
  quint64 mInsertionGeneration = 0;
  // During a sort: the device row each row belongs to, by its place before the sort.
  QList<qint64> mSortOwners;
};
