#include "ZoneListPanel.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>

#include "panels/PanelTitle.h"
#include "AsyncItem.h"
#include "ChannelGroups.h"
#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ListControlFillerBar.h"
#include "NaturalOrder.h"
#include "OptionKey.h"
#include "PendingStore.h"
#include "PlainTextControls.h"
#include "PresetsListPanel.h"
#include "StringHelpers.h"
#include "ZoneFolders.h"
#include "ZoneResource.h"
#include "base/SuperListBox.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "VSShowConfig.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "popovers/NewCueStackWindow.h"
#include "transport/ListenerErrors.h"

namespace {
QVariant ZoneRequest(int kind, const QString& text = QString()) {
  return QVariantMap{{QStringLiteral("kind"), kind}, {QStringLiteral("text"), text}};
}
int ZoneRequestKind(const QVariant& userData) { return userData.toMap().value(QStringLiteral("kind")).toInt(); }
QString ZoneRequestText(const QVariant& userData) { return userData.toMap().value(QStringLiteral("text")).toString(); }

// A zone folder's path as the creations are kept by: ending in "/".
QString ZoneFolderKey(const QString& folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + u'/'; }

SuperSpriteButton* ZoneListButton(QWidget* parent, const QString& sprite, const QString& tip) {
  auto* button = new SuperSpriteButton(parent);
  button->setSprites(sprite);
  button->setMinimumSize(26, 21);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  button->setToolTip(tip);
  return button;
}

// A folder whose zone record was not stored would be listed as a zone that never reads: the next
// step of the creation's run takes it away again while it holds nothing. One holding anything stays
// as it is (offline a creation takes a folder that was there already); one not there needs nothing.
// `ended` hears what the user is to read of the folder, whether it is known to hold no zone (found
// empty, or not there), and whether it is (or may be) still there.
std::shared_ptr<AsyncItem> UndoEmptyFolder(
    const QString& folder, const AsyncItem::Then& then,
    const std::function<void(const QString& detail, bool none, bool stays)>& ended) {
  auto empty = std::make_shared<bool>(true);
  return AsyncItem::GetDirectory(
      folder,
      [folder, then, ended, empty](const QString& name, const QDateTime&, qint64, bool, const QVariant&,
                                   qint64 result) {
        if (result == AsyncItem::kResultSuccess) {
          if (!name.isEmpty()) *empty = false;
          return;
        }
        if (result == ListenerErrors::kNotFound) {
          ended(QString(), true, false);
          return;
        }
        if (result == AsyncItem::kResultEndOfListing && !*empty) {
          ended(QStringLiteral("Its folder \"%1\" stays.").arg(folder), false, true);
          return;
        }
        if (result != AsyncItem::kResultEndOfListing) {
          ended(result == ListenerErrors::kNoAnswer
                    ? QStringLiteral("The listing of its folder \"%1\" was not answered in time, so it was left as it is.")
                          .arg(folder)
                    : QStringLiteral("Its folder \"%1\" could not be listed, so it was left as it is.").arg(folder),
                false, true);
          return;
        }
        then(AsyncItem::DeleteFile(folder, QVariant(), [folder, ended](const QString&, qint64 deleted, const QVariant&) {
          ended(deleted == AsyncItem::kResultSuccess ? QString()
                : deleted == ListenerErrors::kNoAnswer
                    ? QStringLiteral("Its empty folder \"%1\" may not have been taken away.").arg(folder)
                    : QStringLiteral("Its empty folder \"%1\" could not be taken away.").arg(folder),
                true, deleted != AsyncItem::kResultSuccess);
        }));
      },
      QVariant());
}

// What a creation refused over a folder already there tells of it: a zone, a folder without one,
// or a folder whose record could not be looked for.
QString FolderInTheWay(const QString& name, qint64 looked) {
  if (looked == AsyncItem::kResultSuccess) return NewCueStackWindow::TakenWords(false, name);
  if (looked == ListenerErrors::kNotFound) return ZoneFolders::NoRecordHere(name);
  return QStringLiteral("A folder ") + StringExtensions::PathInQuotes(ZoneFolders::FolderShown(name)) +
         QStringLiteral(" is there already.");
}

// A file of the zone's name directly in "presets/", where its folder would be.
QString FileInTheWay(const QString& name) {
  return QStringLiteral("A file ") +
         StringExtensions::PathInQuotes(QString::fromLatin1(ZoneFolders::kPresetsFolder) + name) +
         QStringLiteral(" is where the zone's folder would be.");
}
const QString kFileInTheWayEnd = QStringLiteral("A zone of that name can be made once that file is gone.");

// What stands in "presets/" under the zone's name, in any letter case (the controller's card does
// not tell names apart by case, though a project folder or Apache do): `looked` hears 0 and the
// entry (a folder or not, its name in its own letters) when one is there, kNotFound when none is
// (or "presets/" is not), else the listing's error.
using PlaceLooked = std::function<void(qint64 looked, bool folder, const QString& found)>;
std::shared_ptr<AsyncItem> LookInPresets(const QString& name, const PlaceLooked& looked) {
  struct Found {
    bool any = false;
    bool folder = false;
    QString name;
  };
  auto found = std::make_shared<Found>();
  return AsyncItem::GetDirectory(
      QString::fromLatin1(ZoneFolders::kPresetsFolder),
      [name, looked, found](const QString& entry, const QDateTime&, qint64, bool isDirectory, const QVariant&,
                            qint64 result) {
        if (result == AsyncItem::kResultSuccess) {
          const QString leaf = entry.endsWith(u'/') ? entry.chopped(1) : entry;
          // Its own name first: a project folder may hold the name in more than one letter case.
          if (leaf.compare(name, Qt::CaseInsensitive) == 0 && (!found->any || leaf == name))
            *found = {true, isDirectory, leaf};
        } else if (result == AsyncItem::kResultEndOfListing) {
          looked(found->any ? AsyncItem::kResultSuccess : ListenerErrors::kNotFound, found->folder, found->name);
        } else {
          looked(result, false, QString());
        }
      },
      QVariant());
}

// A folder found under the zone's name where, a step before, none was.
QString FolderMadeMeanwhile(const QString& found) {
  return QStringLiteral("A folder ") + StringExtensions::PathInQuotes(ZoneFolders::FolderShown(found)) +
         QStringLiteral(" has been made in its place meanwhile.");
}
}  // namespace

void ZoneListPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kZoneList),
                                [](const QVariant&) { return new ZoneListPanel(); });
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kPresetsList),
                                [](const QVariant&) { return new PresetsListPanel(); });
}

ZoneListPanel::ZoneListPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(620, 500);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(8);

  PanelTitle::Add(layout, this, QStringLiteral("Zone List"), QStringLiteral("zones"), QStringLiteral("Nav_Resource_Zones"));

  auto* listBlock = new QVBoxLayout();
  listBlock->setSpacing(0);
  mList = new SuperListBox(this);
  mList->setObjectName(QStringLiteral("ZoneList"));
  mList->setColumnCount(4);
  mList->setHeaderHidden(false);
  mList->setHeaderLabels(
      {QStringLiteral(" Name"), QStringLiteral("Presets"), QStringLiteral("Playback"), QStringLiteral("Channels")});
  mList->header()->setSectionsClickable(true);
  mList->SetDefaultRowHeight(std::max(20, QFontMetrics(font()).height() + 4));
  mList->setSelectionMode(QAbstractItemView::SingleSelection);
  const int numberWidth = std::max(64, QFontMetrics(font()).horizontalAdvance(QStringLiteral("Playback")) + 16);
  mList->SetColumnWidths(QStringLiteral("20%,%1,%1,*").arg(numberWidth));
  mList->PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PaintCellText(g, row, column, x, y);
  };
  // An empty list says what its caption says, as every other editor's list does.
  mList->setEmptyText(ZoneFolders::Caption(0));
  mList->KeyDown = [this](const QString& key) {
    if (key != QString(QChar(13)) && key != QString(QChar(3))) return false;
    OpenSelectedZone();
    return true;
  };
  connect(mList, &SuperListBox::UserChanged, this, &ZoneListPanel::EnableControls);
  connect(mList, &SuperListBox::DoublePressed, this, &ZoneListPanel::OpenSelectedZone);
  // Only the names sort: the other cells are drawn from the rows.
  connect(mList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column != 0) return;
    const Qt::SortOrder order =
        mList->header()->sortIndicatorOrder() == Qt::AscendingOrder && mList->header()->isSortIndicatorShown()
            ? Qt::DescendingOrder
            : Qt::AscendingOrder;
    mList->header()->setSortIndicatorShown(true);
    mList->header()->setSortIndicator(0, order);
    std::stable_sort(mRows.begin(), mRows.end(), [order](const ZoneListRowData& a, const ZoneListRowData& b) {
      const qint64 compared = NaturalOrder::NaturalSort(a.name, b.name);
      return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    ShowRows();
  });
  listBlock->addWidget(mList, 1);

  auto* bar = new QHBoxLayout();
  bar->setSpacing(0);
  mNewButton = ZoneListButton(this, QStringLiteral("List_Add_Sprite"), QStringLiteral("New Zone"));
  connect(mNewButton, &SuperSpriteButton::Action, this, &ZoneListPanel::DoNewZone);
  bar->addWidget(mNewButton);
  mDeleteButton = ZoneListButton(this, QStringLiteral("List_Remove_Sprite"), QStringLiteral("Delete Zone"));
  connect(mDeleteButton, &SuperSpriteButton::Action, this, [this] { DeleteSelectedZone(!OptionKey::Held()); });
  bar->addWidget(mDeleteButton);
  mSettingsButton = ZoneListButton(this, QStringLiteral("List_Settings_Sprite"), QString());
  mSettingsButton->setEnabled(false);
  bar->addWidget(mSettingsButton);
  mCaption = new ListControlFillerBar(this);
  mCaption->setMinimumHeight(21);
  mCaption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bar->addWidget(mCaption, 1);
  listBlock->addLayout(bar);
  layout->addLayout(listBlock, 1);

  MenuDispatcher::AddHandler(this, QStringLiteral("FileNew"), [this] {
    DoNewZone();
    return true;
  });
  MenuDispatcher::SetMenuBarSelected(this, [] {
    if (QAction* item = MainMenuBar::FileNew()) {
      item->setEnabled(true);
      item->setText(QStringLiteral("New Zone…"));
    }
  });
  EnableControls();
}

template <typename Call>
bool ZoneListPanel::Ask(Call call) {
  EditorWindow* window = editorWindow();
  return window && call(*window, this);
}

ZoneListPanel::~ZoneListPanel() {
  // No reply may reach the page once it is gone.
  if (editorWindow()) editorWindow()->CancelRequestsForListener(this);
  if (vestro()) vestro()->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
}

void ZoneListPanel::PanelDidBecomeActive() {
  RefreshListing();
  EnableControls();
}

void ZoneListPanel::PanelDidResume() { RefreshListing(); }

// ---- Listing

void ZoneListPanel::RefreshListing() {
  for (ZoneListRowData& row : mRows) row.visited = false;
  mListing = Ask([](EditorWindow& window, VSWebDAVListener* listener) {
    return window.GetDirectoryListingFromPath(QString::fromLatin1(ZoneFolders::kPresetsFolder), listener,
                                              ZoneRequest(kListPresets));
  });
}

qsizetype ZoneListPanel::GetRowForZoneName(const QString& name) const {
  for (qsizetype row = 0; row < mRows.size(); ++row)
    if (mRows[row].name.compare(name, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

void ZoneListPanel::FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool isDirectory,
                                              const QVariant& userData) {
  switch (ZoneRequestKind(userData)) {
    case kListPresets:
      if (path.isEmpty()) {
        mListing = false;
        // The window reads its zones again once for all the zones this listing found.
        if (std::exchange(mZonesAdded, false))
          if (EditorWindow* window = editorWindow()) window->RefreshCueStacks();
        RemoveUnvisitedZones();
        RefreshDirtyZones();
      } else if (const QString name = ZoneFolders::ZoneOfListedFolder(path, isDirectory); !name.isEmpty()) {
        VisitZone(path, name);
      }
      break;
    case kListZone: {
      const QString zone = ZoneRequestText(userData);
      const qsizetype row = GetRowForZoneName(zone);
      if (path.isEmpty()) {
        if (row >= 0) {
          mRows[row].dirtyDirectory = false;
          mRows[row].listed = true;
        }
        mReading = false;
        RefreshDirtyZones();
        return;
      }
      const ZoneFolders::ZoneEntry entry = ZoneFolders::EntryOfZoneFolder(path);
      if (row >= 0 && entry.zone.compare(zone, Qt::CaseInsensitive) == 0) {
        mRows[row].presets += entry.preset;
        mRows[row].others += entry.other;
      }
      break;
    }
    default:
      break;
  }
}

void ZoneListPanel::VisitZone(const QString& path, const QString& name) {
  const qsizetype row = GetRowForZoneName(name);
  if (row >= 0) {
    mRows[row].visited = mRows[row].dirtyDirectory = mRows[row].dirtyConfig = true;
    return;
  }
  ZoneListRowData fresh;
  fresh.name = name;
  fresh.path = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
  fresh.visited = fresh.dirtyDirectory = fresh.dirtyConfig = fresh.loading = true;
  mRows.append(fresh);
  ShowRows();
  mZonesAdded = true;
}

void ZoneListPanel::RemoveUnvisitedZones() {
  mRows.removeIf([](const ZoneListRowData& row) { return !row.visited; });
  ShowRows();
  EnableControls();
}

void ZoneListPanel::RefreshDirtyZones() {
  if (mReading) return;
  for (ZoneListRowData& row : mRows) {
    const std::optional<QString> folder = ZoneFolders::FolderOf(row.name);
    if (!folder) {
      // A folder whose name no request can carry is listed, never read.
      row.dirtyDirectory = row.dirtyConfig = false;
      continue;
    }
    if (row.dirtyDirectory) {
      row.presets = row.others = 0;
      row.listed = false;
      const QString zone = row.name;
      mReading = Ask([&](EditorWindow& window, VSWebDAVListener* listener) {
        return window.GetDirectoryListingFromPath(*folder, listener, ZoneRequest(kListZone, zone));
      });
      return;
    }
    if (row.dirtyConfig) {
      auto record = std::make_shared<ZoneResource>(-1);
      record->resID = 0;
      record->directory = *folder;
      mReading = Ask([&](EditorWindow& window, VSWebDAVListener* listener) {
        return mRereads.Ask(window, record, listener);
      });
      if (mReading) {
        mRead = record;
        mReadZone = row.name;
      }
      return;
    }
  }
  if (!mListing) emit ListingSettled();
}

void ZoneListPanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  // The one reply of the page's read of a zone record, into a copy; the page edits no record.
  const std::shared_ptr<Resource> asked = userData.value<std::shared_ptr<Resource>>();
  if (!asked || asked != mRead) return;
  const auto record = std::dynamic_pointer_cast<ZoneResource>(data.value<std::shared_ptr<Resource>>());
  const bool taken = record && mRereads.Taken(record, asked, mRead, false);
  mRead.reset();
  mReading = false;
  const qsizetype row = GetRowForZoneName(mReadZone);
  if (taken && row >= 0) {
    ZoneListRowData& zone = mRows[row];
    zone.playback = qint64(record->playbackIndex) + 1;
    zone.channels = StringConversions::GroupString(record->mask, 1);
    zone.dirtyConfig = zone.loading = zone.noRecord = false;
    ShowRows();
  } else if (row >= 0) {
    mRows[row].dirtyConfig = false;
  }
  RefreshDirtyZones();
}

void ZoneListPanel::ZoneReadFailed(const QString& zone, qint64 code) {
  // The row keeps its marks; the rows below wait for the next listing.
  mReading = false;
  const qsizetype row = GetRowForZoneName(zone);
  if (row >= 0) mRows[row].dirtyDirectory = mRows[row].dirtyConfig = false;
  DebugExtensions::Log(QStringLiteral("Reading the zone %1 failed with error %2").arg(zone).arg(code));
  RefreshDirtyZones();
}

void ZoneListPanel::FILE_ReceiveError(qint64 code, const QString&, const QVariant& userData) {
  if (const std::shared_ptr<Resource> asked = userData.value<std::shared_ptr<Resource>>()) {
    mRereads.Drop(asked.get());
    if (asked != mRead) return;
    mRead.reset();
    if (const qsizetype row = GetRowForZoneName(mReadZone); row >= 0) {
      // A folder the page is making a zone in has its record yet to come: the end of the creation
      // lists the zones anew.
      const std::optional<QString> folder = ZoneFolders::FolderOf(mReadZone);
      mRows[row].noRecord = code == ListenerErrors::kNotFound && !(folder && Creating(ZoneFolderKey(*folder)));
      ShowRows();
    }
    ZoneReadFailed(mReadZone, code);
    return;
  }
  switch (ZoneRequestKind(userData)) {
    case kListPresets:
      mListing = false;
      ShowRows();
      if (EditorWindow* window = editorWindow(); window && code == ListenerErrors::kNotFound) {
        // A change of the show, which the window counts and tells the refusal of.
        const QString folder = QString::fromLatin1(ZoneFolders::kPresetsFolder);
        const std::shared_ptr<PendingStore> ticket =
            window->BeginStore(QStringLiteral("The folder ") + StringExtensions::PathInQuotes(folder) +
                               QStringLiteral(" could not be made."));
        ticket->setRefusalEnd(QStringLiteral("Zones can be made once it can be."));
        window->AsyncAdd(AsyncItem::CreateDirectory(
            folder,
            [ticket](const QString&, const QVariant&, qint64 result) {
              if (result == AsyncItem::kResultSuccess) SystemBeep::Beep();
              ticket->Answer(result, false);
            },
            QVariant()));
      }
      emit ListingSettled();
      break;
    case kListZone:
      ZoneReadFailed(ZoneRequestText(userData), code);
      break;
    default:
      break;
  }
}

// Nothing the page asks for itself changes the show: its changes are the queue's items.
void ZoneListPanel::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

// ---- Creating, deleting, opening

void ZoneListPanel::DoNewZone() {
  auto* dialog = new NewCueStackWindow(false, QWidget::window());
  // The zones listed are not offered again: the sheet says so as the name is typed.
  QStringList listed;
  for (const ZoneListRowData& row : mRows) listed << row.name;
  // The sheet may outlive the page.
  dialog->setTakenNames(listed, [self = QPointer<ZoneListPanel>(this)](const QString& taken) {
    const qsizetype row = self ? self->GetRowForZoneName(taken) : -1;
    return row >= 0 && self->mRows[row].noRecord ? ZoneFolders::NoRecordNote(taken)
                                                  : NewCueStackWindow::TakenWords(false, taken);
  });
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  connect(dialog, &NewCueStackWindow::CreateNewCueStack, this,
          [this](NewCueStackWindow*, const QString& name) { CreateNewZoneHandler(name); });
  dialog->open();
}

void ZoneListPanel::CreateNewZoneHandler(const QString& name) {
  const std::optional<QString> folder = ZoneFolders::FolderOf(name);
  if (!folder) {
    ReportZoneFailure(ZoneFolders::NameProblem(name));
    return;
  }
  if (const qsizetype listed = GetRowForZoneName(name); listed >= 0) {
    const ZoneListRowData& row = mRows[listed];
    if (row.noRecord)
      ReportZoneFailure(ZoneFolders::NoRecordHere(row.name), ZoneFolders::NoRecordRemedy());
    else
      ReportZoneFailure(NewCueStackWindow::TakenWords(false, row.name));
    return;
  }
  EditorWindow* window = editorWindow();
  if (!window) return;
  // From its folder to its record the zone is one store, which the window tells if it fails.
  const QString key = ZoneFolderKey(*folder);
  // Its row shows once it is made: until then a second creation of it is refused here, in any
  // letter case, as a listed zone is (the controller's card does not tell the names apart).
  if (Creating(key)) {
    ReportZoneFailure(QStringLiteral("The zone \"%1\" is being created already.").arg(name));
    return;
  }
  mCreations.insert(key);
  const std::shared_ptr<PendingStore> ticket =
      window->BeginStore(QStringLiteral("The zone \"%1\" could not be created.").arg(name));
  const QPointer<ZoneListPanel> self(this);
  // The ticket hears how the creation ended; the page, while it is there, lists the zones anew
  // (`relist`) once its folder was made, whatever became of it (a listing meanwhile may have seen
  // it), or was found there already: the row the user is told of is then shown.
  // Where a folder of the name stays, making the zone again is refused until it goes: `after` says
  // so in place of the window's "make them again".
  const auto end = [self, key, ticket](qint64 result, const QString& detail, bool relist, const QString& after) {
    if (!after.isEmpty()) ticket->setRefusalEnd(after);
    ticket->Answer(result, false, detail);
    if (self) self->CreationEnded(key, relist);
  };
  const QString inTheWay = QStringLiteral("A zone of that name can be made once that folder is gone.");
  auto record = std::make_shared<ZoneResource>(-1);
  record->resID = 0;
  record->directory = key;
  // The steps are one run of the queue, so that nothing comes between the look for a record in the
  // folder and the store of the new one; they go on if the page goes.
  window->AsyncAdd(AsyncItem::Run([window, end, record, name, inTheWay](const AsyncItem::Then& then) {
    // A step that failed once the folder was made: the folder goes again while it is empty, and
    // the zones are listed once that is known. A step not answered in time whose folder is then
    // known to hold no zone did not make one.
    const auto undo = [then, end, record, inTheWay](qint64 result, const QString& before) {
      then(UndoEmptyFolder(record->directory, then,
                           [end, result, before, inTheWay](const QString& detail, bool none, bool stays) {
                             end(none && result == ListenerErrors::kNoAnswer ? ListenerErrors::kUndoneAfterNoAnswer
                                                                             : result,
                                 before + (before.isEmpty() || detail.isEmpty() ? QString() : QStringLiteral(" ")) +
                                     detail,
                                 true, stays ? inTheWay : QString());
                           }));
    };
    const auto stored = [window, end, undo](const std::shared_ptr<Resource>&, qint64 result, const QVariant&) {
      if (result == AsyncItem::kResultSuccess) {
        window->SendTalvic(QStringLiteral("LOAD ZONES"));
        end(result, QString(), true, QString());
      } else {
        undo(result, QString());
      }
    };
    const auto lookedFor = [then, end, record, stored, undo, name, inTheWay](const QString&, const QByteArray&,
                                                                             const QVariant&, qint64 result) {
      if (result == ListenerErrors::kNotFound)
        then(AsyncItem::StoreResource(record, QVariant(), stored));
      else if (result == AsyncItem::kResultSuccess)
        // The folder held a zone already: it stays as it is, as the controller keeps a folder it has.
        end(ListenerErrors::kMethodNotAllowed, FolderInTheWay(name, result), true, inTheWay);
      else
        undo(result, result == ListenerErrors::kNoAnswer
                         ? QStringLiteral("The look for a zone record in its folder was not answered in time.")
                         : QStringLiteral("Whether its folder holds a zone record could not be read."));
    };
    // What stands in the folder's place, looked at after the controller refused to make it, is
    // what the user reads: a file, a folder made there meanwhile (listed, so that its row shows),
    // or nothing (`wasThere`: what the refusal found has gone since, and the zone can be made now).
    const auto placeLooked = [end, inTheWay](qint64 refused, bool wasThere) {
      return [end, inTheWay, refused, wasThere](qint64 looked, bool folder, const QString& found) {
        if (looked == AsyncItem::kResultSuccess && !folder)
          end(refused, FileInTheWay(found), false, kFileInTheWayEnd);
        else if (looked == AsyncItem::kResultSuccess)
          end(refused, FolderMadeMeanwhile(found), true, inTheWay);
        else if (looked == ListenerErrors::kNotFound && wasThere)
          end(refused, QStringLiteral("Nothing is in its place now: what was there has gone since."), true,
              QStringLiteral("A zone of that name can be made now."));
        else if (looked == ListenerErrors::kNotFound)
          end(refused, QString(), false, QString());
        else
          end(refused,
              looked == ListenerErrors::kNoAnswer
                  ? QStringLiteral("The look at what is in its place was not answered in time.")
                  : QStringLiteral("What is in its place could not be read."),
              true, QStringLiteral("A zone of that name can be made once nothing is in its place."));
      };
    };
    // A folder of the name (`found`, in its own letters) that the zone's could not be made over is
    // looked into, so that the user reads what is there: a zone, a folder without one (listed, so
    // that it is known to be a folder), or no folder at all.
    const auto refusedOver = [then, end, inTheWay, placeLooked](qint64 refused, const QString& found) {
      const QString folder = ZoneFolders::FolderShown(found);
      return AsyncItem::LoadFile(
          folder + QStringLiteral("0.zone"),
          [then, end, inTheWay, placeLooked, refused, found, folder](const QString&, const QByteArray&,
                                                                     const QVariant&, qint64 looked) {
            if (looked != ListenerErrors::kNotFound) {
              end(refused, FolderInTheWay(found, looked), true, inTheWay);
              return;
            }
            then(AsyncItem::GetDirectory(
                folder,
                [then, end, placeLooked, refused, found](const QString&, const QDateTime&, qint64, bool,
                                                         const QVariant&, qint64 listed) {
                  if (listed == AsyncItem::kResultEndOfListing)
                    end(refused, FolderInTheWay(found, ListenerErrors::kNotFound), true, ZoneFolders::NoRecordRemedy());
                  else if (listed == ListenerErrors::kNotFound)
                    then(LookInPresets(found, placeLooked(refused, true)));
                  else if (listed != AsyncItem::kResultSuccess)
                    placeLooked(refused, true)(listed, false, QString());
                },
                QVariant()));
          },
          QVariant());
    };
    const auto makeFolder = [then, end, record, name, lookedFor, refusedOver, placeLooked] {
      return AsyncItem::CreateDirectory(
          record->directory,
          [then, end, record, name, lookedFor, refusedOver, placeLooked](const QString&, const QVariant&,
                                                                          qint64 result) {
            // An existing folder is refused by the controller (405): its zone stays as it is. A
            // project folder takes it silently: a zone record in it is never replaced. A folder
            // not answered in time may have been made, by this or another client: nothing is
            // taken away, the zones are listed again. A refusal other than a forbidden one may be
            // something put in the folder's place since the look: it is looked for, and told only
            // when it is there.
            if (result == AsyncItem::kResultSuccess)
              then(AsyncItem::LoadFile(record->Path(), lookedFor, QVariant()));
            else if (result == ListenerErrors::kMethodNotAllowed)
              then(refusedOver(result, name));
            else if (result != ListenerErrors::kNoAnswer && result != ListenerErrors::kForbidden)
              then(LookInPresets(name, placeLooked(result, false)));
            else
              end(result, QString(), result == ListenerErrors::kNoAnswer, QString());
          },
          QVariant());
    };
    // "presets/" is looked into first, letter case ignored: a project folder or Apache would make
    // the zone's folder beside a file or folder whose name differs only in case, which the
    // controller's card cannot tell apart. A folder of its very name is the controller's to refuse.
    return LookInPresets(name, [then, end, name, makeFolder, refusedOver](qint64 looked, bool folder,
                                                                           const QString& found) {
      if (looked == ListenerErrors::kNotFound || (looked == AsyncItem::kResultSuccess && folder && found == name))
        then(makeFolder());
      else if (looked == AsyncItem::kResultSuccess && !folder)
        end(ListenerErrors::kNameTaken, FileInTheWay(found), false, kFileInTheWayEnd);
      else if (looked == AsyncItem::kResultSuccess)
        then(refusedOver(ListenerErrors::kNameTaken, found));
      else
        end(ListenerErrors::kNameUnread,
            looked == ListenerErrors::kNoAnswer
                ? QStringLiteral("The look into \"presets/\" was not answered in time.")
                : QString(),
            false, QString());
    });
  }));
}

bool ZoneListPanel::Creating(const QString& folder) const {
  return std::any_of(mCreations.cbegin(), mCreations.cend(),
                     [&folder](const QString& out) { return out.compare(folder, Qt::CaseInsensitive) == 0; });
}

void ZoneListPanel::CreationEnded(const QString& folder, bool relist) {
  mCreations.remove(folder);
  if (relist) RefreshListing();
}

void ZoneListPanel::DeleteSelectedZone(bool ask) {
  const qint64 row = mList->selectedRow();
  if (row < 0 || row >= mRows.size() || !editorWindow()) return;
  const ZoneListRowData zone = mRows[row];
  // A folder without a zone record is no zone: it is named as the folder it is.
  const QString folder = StringExtensions::PathInQuotes(ZoneFolders::FolderShown(zone.name));
  if (ask) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = zone.noRecord ? QStringLiteral("Do you want to delete the folder %1?").arg(folder)
                                   : QStringLiteral("Do you want to delete zone \"%1\"?").arg(zone.name);
    dialog.explanation = (zone.noRecord ? ZoneFolders::NoRecordGoes(zone.listed, zone.presets, zone.others) + u' '
                                        : QString()) +
                         QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  QPointer<ZoneListPanel> self(this);
  const std::shared_ptr<PendingStore> pending =
      editorWindow()->BeginStore(zone.noRecord ? QStringLiteral("The folder %1 could not be deleted.").arg(folder)
                                               : QStringLiteral("The zone \"%1\" could not be deleted.").arg(zone.name));
  editorWindow()->AsyncAdd(
      AsyncItem::DeleteFile(zone.path, QVariant(), [self, pending](const QString&, qint64 result, const QVariant&) {
        pending->Answer(result, false);
        if (self) self->ZoneDeleted(result);
      }));
}

void ZoneListPanel::ZoneDeleted(qint64 result) {
  // A refusal is the window's to tell; the list shows what the controller holds either way.
  if (result == 0 && vestro()) vestro()->SendTalvic(QStringLiteral("LOAD ZONES"), nullptr, QVariant(), -1);
  RefreshListing();
  if (EditorWindow* window = editorWindow()) window->RefreshCueStacks();
}

void ZoneListPanel::MarkZoneDirty(const QString& zoneName) {
  const qsizetype row = GetRowForZoneName(zoneName);
  if (row < 0) return;
  mRows[row].dirtyConfig = mRows[row].dirtyDirectory = mRows[row].loading = true;
}

void ZoneListPanel::OpenSelectedZone() {
  const qint64 row = mList->selectedRow();
  EditorWindow* window = editorWindow();
  if (row < 0 || row >= mRows.size() || !window) return;
  window->OpenZoneSettings(mRows[row].name);
}

void ZoneListPanel::ReportZoneFailure(const QString& message, const QString& explanation) {
  DebugExtensions::Log(message);
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  DialogPresenter::AskAbout(this, dialog);
}

// ---- The list

void ZoneListPanel::ShowRows() {
  const qint64 selected = mList->selectedRow();
  const QString selectedName = selected >= 0 ? mList->CellText(selected, 0) : QString();
  while (mList->RowCount() > mRows.size()) mList->RemoveRow(mList->RowCount() - 1);
  while (mList->RowCount() < mRows.size()) mList->AddRow({QString(), QString(), QString(), QString()});
  for (qsizetype row = 0; row < mRows.size(); ++row) {
    if (mList->CellText(row, 0) != mRows[row].name) mList->SetCellText(row, 0, mRows[row].name);
    const QString tip = mRows[row].noRecord ? NoRecordTip(mRows[row]) : QString();
    for (qint64 column = 0; column < mList->columnCount(); ++column)
      if (mList->CellValue(row, column, Qt::ToolTipRole).toString() != tip) mList->SetCellToolTip(row, column, tip);
  }
  if (!selectedName.isEmpty()) {
    const qsizetype now = GetRowForZoneName(selectedName);
    if (now != selected) mList->setSelectedRow(now);
  }
  mCaption->SetText(ZoneFolders::Caption(mRows.size()));
  mList->viewport()->update();
  EnableControls();
}

void ZoneListPanel::EnableControls() {
  mNewButton->setEnabled(true);
  mDeleteButton->setEnabled(mList->selectedRow() >= 0);
}

QString ZoneListPanel::PlaybackText(const ZoneListRowData& zone) const {
  if (zone.loading) return QStringLiteral("-");
  const VSShowConfig* config = editorWindow() ? editorWindow()->showConfig() : nullptr;
  const qint64 number = config ? config->ZonePlayback(zone.playback - 1) : 0;
  return number > 0 ? QString::number(number) : QStringLiteral("None");
}

QString ZoneListPanel::NoRecordTip(const ZoneListRowData& zone) {
  // The folder is named by whoever made it: a tip would read a name like "<b>Bar" as markup.
  return PlainTextControls::Literal(ZoneFolders::NoRecordNote(zone.name));
}

bool ZoneListPanel::PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  if (row < 0 || row >= mRows.size() || column < 0 || column > 3) return false;
  const ZoneListRowData& zone = mRows[row];
  QString text;
  switch (column) {
    case 0:
      text = zone.name;
      break;
    case 1:
      text = zone.loading ? QStringLiteral("-") : QString::number(zone.presets);
      break;
    case 2:
      text = PlaybackText(zone);
      break;
    default:
      text = zone.noRecord ? QStringLiteral("No zone record") : zone.loading ? QStringLiteral("-") : zone.channels;
      break;
  }
  QColor colour, background;
  mList->GetRowColors(mList->RowSelected(row), colour, background);
  if (zone.loading && !mList->RowSelected(row))
    colour = ColorExtensions::Legible(QColor(0xBB, 0xBB, 0xBB), mList->palette().color(QPalette::Base));
  g.setPen(colour);
  SuperListBox::DrawCellText(g, x, y, text);
  return true;
}
