// The show rows below a controller: the active-show file read when the row is opened, the listing
// of "shows/", the mark-and-sweep that follows the controller's shows, and the password prompt
// when the controller refuses them. Every request names the controller it is for.
#include <QSet>
#include <QTimer>
#include <algorithm>

#include "App.h"
#include "DebugExtensions.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "controller/Vestro.h"
#include "devicelist/DeviceContext.h"
#include "devicelist/VSDeviceListBox.h"
#include "dialogs/PasswordWindow.h"

namespace {
const QString kShowsFolder = QStringLiteral("shows/");
const QString kActiveShowFile = QStringLiteral(".activeshow");
// Show rows put into the list in one turn of the event loop: a listing of thousands of shows
// goes in over several turns, each a few milliseconds, so the window keeps painting and taking
// input meanwhile.
constexpr qsizetype kShowRowsPerTurn = 1500;
}  // namespace

void VSDeviceListBox::RequestGetShowDirectoryListing(qint64 row) {
  const VSDeviceListRowDataPtr data = rowData(row);
  if (!data || data->isShow) return;
  auto* vestro = qobject_cast<Vestro*>(data->device.data());
  if (!vestro) return;
  vestro->GetDirectoryListingFromPath(QString(), kShowsFolder, this, DeviceContexts::Of(vestro));
}

void VSDeviceListBox::UpdateShowListForVestro(Vestro* vestro) {
  const qint64 row = RowForDevice(vestro);
  if (row < 0) return;
  MarkRowsForDelete(vestro);
  RequestGetShowDirectoryListing(row);
}

qint64 VSDeviceListBox::FindShowForDevice(const Vestro* vestro, const QString& name) {
  const qint64 controllerRow = RowForDevice(vestro);
  if (controllerRow < 0) return -1;
  const qint64 at = FindSortRowForNewShow(controllerRow, name);
  // The shows are kept sorted, letter case ignored: an equal name stands just above the place a
  // new one would go.
  if (at - 1 > controllerRow && CellText(at - 1, kName).compare(name, Qt::CaseInsensitive) == 0) return at - 1;
  return -1;
}

qint64 VSDeviceListBox::FindSortRowForNewShow(qint64 controllerRow, const QString& name) {
  const VSDeviceListRowDataPtr data = rowData(controllerRow);
  if (!data || !qobject_cast<Vestro*>(data->device.data())) return -1;
  qint64 end = controllerRow + 1;
  while (end < RowCount() && RowDepth(end) > 0) ++end;
  // The first show row whose name sorts after the new one: a long listing stays quick.
  qint64 low = controllerRow + 1;
  qint64 high = end;
  while (low < high) {
    const qint64 middle = low + (high - low) / 2;
    if (CellText(middle, kName).compare(name, Qt::CaseInsensitive) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void VSDeviceListBox::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void VSDeviceListBox::FILE_ReceiveObjectData(const QVariant&, const QVariant& userData) {
  // The active-show file was read (its content is not needed): the controller lets us in.
  if (Vestro* vestro = DeviceContexts::VestroOf(userData)) RequestGetShowDirectoryListing(RowForDevice(vestro));
}

void VSDeviceListBox::FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool,
                                                const QVariant& userData) {
  Vestro* vestro = DeviceContexts::VestroOf(userData);
  if (!vestro) return;
  if (path.isEmpty()) {
    // The listing has ended: its shows become rows, and the controller's shows that were not
    // listed again go.
    ApplyListing(vestro, mListings.take(vestro));
    return;
  }
  if (!path.startsWith(kShowsFolder)) return;
  const QString entry = path.mid(kShowsFolder.size());
  if (entry.isEmpty() || entry.startsWith(QLatin1Char('.'))) return;
  const QString name = StringExtensions::PathStripTrailingSlash(entry);
  // A name the controller lists goes into command lines later: one that cannot be quoted there,
  // or that would lead out of "shows/", never becomes a row.
  if (!ShowNames::IsUsable(name)) {
    DebugExtensions::Log(QStringLiteral("Show name refused: ") + ShowNames::Problem(name));
    return;
  }
  // The sort key is made as the entries arrive, not all at the listing's end.
  mListings[vestro].append({name, path, name.toCaseFolded()});
}

void VSDeviceListBox::ApplyListing(Vestro* vestro, const QList<ListedShow>& listed) {
  const qint64 controllerRow = RowForDevice(vestro);
  if (controllerRow < 0) return;
  // The controller's show rows are sorted by name, letter case ignored; a listing of a thousand
  // shows is merged into them in one pass rather than searched once per show.
  QStringList names;
  for (qint64 row = controllerRow + 1; row < RowCount() && RowDepth(row) > 0; ++row) names << ShowKey(row);
  QList<ListedShow> added;
  QSet<QString> seen;
  for (const ListedShow& show : listed) {
    const auto found = std::lower_bound(names.cbegin(), names.cend(), show.key);
    if (found != names.cend() && *found == show.key) {
      rowData(controllerRow + 1 + (found - names.cbegin()))->markedForDelete = false;
    } else if (!seen.contains(show.key)) {
      seen.insert(show.key);
      added.append(show);
    }
  }
  std::stable_sort(added.begin(), added.end(), [](const ListedShow& a, const ListedShow& b) { return a.key < b.key; });
  // A listing of the controller still going in is replaced by this one, which holds every show.
  const quint64 generation = ++mInsertionGeneration;
  mInsertions.insert(vestro, ShowInsertion{std::move(added), 0, generation});
  InsertListedShows(vestro, generation);
}

void VSDeviceListBox::InsertListedShows(Vestro* vestro, quint64 generation) {
  const auto insertion = mInsertions.constFind(vestro);
  if (insertion == mInsertions.cend() || insertion->generation != generation) return;
  const qint64 controllerRow = RowForDevice(vestro);
  if (controllerRow < 0) {
    mInsertions.remove(vestro);
    return;
  }
  // Copies (the list is shared, not copied): inserting rows may run other code.
  const QList<ListedShow> shows = insertion->shows;
  qsizetype next = insertion->next;
  qint64 end = controllerRow + 1;
  while (end < RowCount() && RowDepth(end) > 0) ++end;
  qsizetype budget = kShowRowsPerTurn;
  while (budget > 0 && next < shows.size()) {
    // The place of the next show, after every row whose name sorts before it or equal to it
    // (found anew in each batch: the rows may have changed between turns).
    const QString& key = shows.at(next).key;
    qint64 low = controllerRow + 1;
    qint64 high = end;
    while (low < high) {
      const qint64 middle = low + (high - low) / 2;
      if (ShowKey(middle) <= key)
        low = middle + 1;
      else
        high = middle;
    }
    // The shows that go in at the same place go in together, made whole before they join the list.
    const QString following = low < end ? ShowKey(low) : QString();
    qsizetype last = next + 1;
    while (last < shows.size() && last - next < budget && (low == end || shows.at(last).key < following)) ++last;
    QList<QStringList> rows;
    QVariantList tags;
    rows.reserve(last - next);
    tags.reserve(last - next);
    for (qsizetype i = next; i < last; ++i) {
      auto data = std::make_shared<VSDeviceListRowData>();
      data->isShow = true;
      data->showPath = shows.at(i).path;
      rows.append(QStringList{QString(), shows.at(i).name});
      tags.append(QVariant::fromValue(VSDeviceListRowDataPtr(data)));
    }
    InsertRows(low, rows, 1, tags);
    end += last - next;
    budget -= last - next;
    next = last;
  }
  const auto still = mInsertions.find(vestro);
  if (still == mInsertions.end() || still->generation != generation) return;
  if (next < shows.size()) {
    still->next = next;
    const QPointer<Vestro> device(vestro);
    QTimer::singleShot(0, this, [this, device, generation] {
      if (device) InsertListedShows(device, generation);
    });
    return;
  }
  // Every show is in: the controller's shows that were not listed again go.
  mInsertions.erase(still);
  DeleteMarkedRows(vestro);
  emit ToolbarItemsMayNeedUpdating();
}

QString VSDeviceListBox::ShowKey(qint64 row) const { return CellText(row, kName).toCaseFolded(); }

void VSDeviceListBox::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  // A listing that failed ends without its end item: what it brought so far is dropped.
  if (path == kShowsFolder) mListings.remove(DeviceContexts::VestroOf(userData));
  if (code != 401 || (path != kActiveShowFile && path != kShowsFolder)) return;
  // The prompt is for the controller that refused, whichever row was opened last.
  if (Vestro* vestro = DeviceContexts::VestroOf(userData)) ShowPasswordPrompt(vestro);
}

void VSDeviceListBox::ShowPasswordPrompt(Vestro* vestro) {
  if (mPrompting.contains(vestro)) return;
  mPrompting.append(vestro);
  auto* prompt = new PasswordWindow(vestro, QString(), DeviceContexts::Of(vestro), window());
  // Discovery pauses while the user types, so no row times out behind the prompt.
  new TimerSemaphoreHold(prompt);
  const QPointer<VSDeviceListBox> list(this);
  const QPointer<Vestro> device(vestro);
  connect(prompt, &QObject::destroyed, this, [this, device] { mPrompting.removeAll(device); });
  prompt->RetryPassword = [list](const QVariant& context) {
    Vestro* target = DeviceContexts::VestroOf(context);
    if (list && target) list->RequestGetShowDirectoryListing(list->RowForDevice(target));
    return true;
  };
  connect(prompt, &PasswordWindow::WasCancelled, this, [this, device] {
    if (device) Collapse(RowForDevice(device));
  });
  prompt->open();
}
