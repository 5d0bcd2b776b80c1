// The children of the "Cues" and "Presets" items: one per folder under "cues/" (a cue stack) and
// "presets/" (a zone), kept in step with the show by a pair of listings stamped with generation
// numbers, so that replies of a superseded listing change nothing. The name lists the other
// editors read (stackList, zoneList) are replaced whole when a listing ends, so they never show a
// listing half read.
#include <QTimer>
#include <algorithm>

#include "AsyncItem.h"
#include "NaturalOrder.h"
#include "ResourcePictures.h"
#include "StringHelpers.h"
#include "controller/Vestro.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "panels/VSEditorPanel.h"
#include "sourcelist/SourceList.h"
#include "transport/ListenerErrors.h"

namespace {
const QString kCuesFolder = QStringLiteral("cues/");
const QString kPresetsFolder = QStringLiteral("presets/");
// The zone listing's generation lies this far above the stack listing's, so the two never meet.
constexpr qint64 kPresetsGenerationOffset = 8192;

// Inserts the name at its natural-order place.
void InsertSorted(QStringList& names, const QString& name) {
  qsizetype at = names.size();
  while (at > 0 && NaturalOrder::NaturalSort(names.at(at - 1), name) > 0) --at;
  names.insert(at, name);
}

bool RemoveFirst(QStringList& names, const QString& name) {
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
      names.removeAt(i);
      return true;
    }
  }
  return false;
}

// The folder name of a path below prefix ("cues/Main/" gives "Main"); empty when the path is not
// one folder directly below it.
QString FolderBelow(const QString& path, const QString& prefix) {
  if (!path.startsWith(prefix, Qt::CaseInsensitive) || !path.endsWith(u'/')) return QString();
  const QString name = path.mid(prefix.size()).chopped(1);
  return name.contains(u'/') ? QString() : name;
}

QPixmap ChildIcon(bool zone) {
  static const QPixmap stack = QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Nav_Resource_Stack")));
  static const QPixmap folder = QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Nav_Resource_Zone")));
  return zone ? folder : stack;
}
}  // namespace

void ShowEditorWindow::RefreshCueStacks() {
  ++mCuesTag;
  mPresetsTag = mCuesTag + kPresetsGenerationOffset;
  mPendingStacks.clear();
  mPendingZones.clear();
  ListStacksOrZones(false);
}

void ShowEditorWindow::ListStacksOrZones(bool zones) {
  const qint64 generation = zones ? mPresetsTag : mCuesTag;
  mStackListingOut = GetDirectoryListingFromPath(zones ? kPresetsFolder : kCuesFolder, this, generation);
  if (mStackListingOut || mClosing || !mVestro) return;
  // Not started for want of a free connection: it is still to come, and starts after the answer
  // that frees one (not from within that answer's own release).
  mStackListingOut = true;
  connect(
      mVestro, &Vestro::FileConnectionFreed, this,
      [this, zones, generation] {
        if (mClosing || generation != (zones ? mPresetsTag : mCuesTag)) return;
        ListStacksOrZones(zones);
      },
      static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void ShowEditorWindow::FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool isDirectory,
                                                 const QVariant& userData) {
  if (mClosing) return;
  const qint64 generation = userData.toLongLong();
  const bool zones = generation == mPresetsTag;
  if (generation != mCuesTag && !zones) return;
  const SourceListItemPtr parent = zones ? mPresetsItem : mCuesItem;
  if (!parent) return;
  if (!isDirectory) {
    if (path.isEmpty()) ListingEnded(parent, zones, generation);
    return;
  }
  const QString prefix = zones ? kPresetsFolder : kCuesFolder;
  QString name = StringExtensions::PathNormalize(path);
  const qsizetype at = name.indexOf(prefix, 0, Qt::CaseInsensitive);
  if (at >= 0) name.remove(at, prefix.size());
  name = StringExtensions::PathStripTrailingSlash(name);
  if (name.isEmpty() || name.contains(u'/')) return;

  if (const SourceListItemPtr child = parent->ChildWithName(name)) {
    child->Tag = generation;
  } else {
    auto item = std::make_shared<SourceListItem>();
    item->Name = name;
    item->Icon = ChildIcon(zones);
    item->Tag = generation;
    mSourceList->AppendItemSorted(item, parent);
    parent->setExpanded(true);
    // New rows show at the next turn of the event loop, once for a whole batch of entries.
    if (!mRebuildScheduled) {
      mRebuildScheduled = true;
      QTimer::singleShot(0, this, [this] {
        if (!mRebuildScheduled) return;
        mRebuildScheduled = false;
        RebuildKeepingSelection();
      });
    }
  }
  InsertSorted(zones ? mPendingZones : mPendingStacks, name);
}

void ShowEditorWindow::ListingEnded(const SourceListItemPtr& parent, bool zones, qint64 generation) {
  bool removed = false;
  const QList<SourceListItemPtr> children = parent->Children();
  for (const SourceListItemPtr& child : children) {
    if (child->Tag.toLongLong() == generation) continue;
    mSourceList->RemoveItem(child);
    removed = true;
  }
  if (zones)
    zoneList = mPendingZones;
  else
    stackList = mPendingStacks;
  // Before a page of a renamed folder leaves with its item, its records learn where they are.
  SettleFolderMoves(zones, generation, zones ? &zoneList : &stackList);
  mRebuildScheduled = false;
  RebuildKeepingSelection();
  if (removed) PrunePanelCache();
  SelectStackAfterRefreshIn(zones ? mPresetsItem : mCuesItem);
  if (removed) LeaveGoneStack(parent);
  if (zones) {
    selectStackAfterRefresh.clear();
    mStackListingOut = false;
  } else {
    ListStacksOrZones(true);
  }
}

void ShowEditorWindow::SelectStackAfterRefreshIn(const SourceListItemPtr& parent) {
  if (selectStackAfterRefresh.isEmpty() || !parent) return;
  const SourceListItemPtr child = parent->ChildWithName(selectStackAfterRefresh);
  if (!child) return;
  selectStackAfterRefresh.clear();
  mSourceList->SelectItem(child);
}

void ShowEditorWindow::RebuildKeepingSelection() {
  mSourceList->Rebuild();
  ReadKeptItems();
  // The item shown keeps its highlight, or the item a section switch waits to show; selecting it
  // again raises nothing new.
  const SourceListItemPtr kept = mLeavingSection && mLeaveTarget ? mLeaveTarget : mSelectedSourceListItem;
  if (kept && mSourceList->RowNumberOfItem(kept) >= 0) mSourceList->SelectItem(kept);
}

void ShowEditorWindow::ReadKeptItems() {
  const SourceListItemPtr resources = mSourceList->GetSection(QStringLiteral("RESOURCES"));
  if (!resources) return;
  mCuesItem = resources->ChildWithName(QStringLiteral("Cues"));
  mPresetsItem = resources->ChildWithName(QStringLiteral("Presets"));
}

void ShowEditorWindow::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  if (mClosing) return;
  // A show without a "cues/" folder still has its zones listed; the items stay as they were.
  if (userData.toLongLong() == mPresetsTag && path.startsWith(kPresetsFolder, Qt::CaseInsensitive)) {
    mStackListingOut = false;
    SettleFolderMoves(true, mPresetsTag, nullptr);
  }
  if (userData.toLongLong() == mCuesTag && path.startsWith(kCuesFolder, Qt::CaseInsensitive)) {
    Q_UNUSED(code);
    SettleFolderMoves(false, mCuesTag, nullptr);
    ListStacksOrZones(true);
  }
}

void ShowEditorWindow::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}

void ShowEditorWindow::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant&) {
  if (mClosing) return;
  if (ackType == kAckCreateDirectory) {
    RefreshCueStacks();
    return;
  }
  if (ackType != kAckMove) return;
  const QStringList paths = path.split(u',');
  if (paths.size() < 2) return;
  for (const bool zones : {false, true}) {
    const QString& prefix = zones ? kPresetsFolder : kCuesFolder;
    const QString oldName = FolderBelow(paths.at(0), prefix);
    const QString newName = FolderBelow(paths.at(1), prefix);
    if (oldName.isEmpty() || newName.isEmpty()) continue;
    const SourceListItemPtr parent = zones ? mPresetsItem : mCuesItem;
    const SourceListItemPtr child = parent ? parent->ChildWithName(oldName) : nullptr;
    if (!child) return;
    child->Name = newName;
    mSourceList->RemoveItem(child);
    mSourceList->AppendItemSorted(child, parent);
    RebuildKeepingSelection();
    QStringList& names = zones ? zoneList : stackList;
    if (RemoveFirst(names, oldName)) InsertSorted(names, newName);
    return;
  }
}

void ShowEditorWindow::RemoveChildNamed(const SourceListItemPtr& parent, const QString& name) {
  const SourceListItemPtr child = parent ? parent->ChildWithName(name) : nullptr;
  if (!child) return;
  mSourceList->RemoveItem(child);
  RebuildKeepingSelection();
  PrunePanelCache();
  LeaveGoneStack(parent);
}

void ShowEditorWindow::LeaveGoneStack(const SourceListItemPtr& parent) {
  // A close under way takes the page with the window.
  if (!parent || closing()) return;
  // The item shown, or the one a section switch waits to show; a removed item keeps its parent.
  const SourceListItemPtr wanted = mLeavingSection ? mLeaveTarget : mSelectedSourceListItem;
  if (!wanted || wanted->Parent() != parent || parent->Children().contains(wanted)) return;
  mSourceList->SelectItem(parent);
}

void ShowEditorWindow::HandleCueStackPathDeleted(const QString& path) {
  const auto nameBelow = [&path](const QString& prefix) { return path.mid(prefix.size()).chopped(1); };
  const bool stack = path.startsWith(kCuesFolder, Qt::CaseInsensitive) && path.size() > kCuesFolder.size();
  const bool zone = path.startsWith(kPresetsFolder, Qt::CaseInsensitive) && path.size() > kPresetsFolder.size();
  // The user chose to delete the folder with what it held: edits of it that refused stores left
  // are gone with it, and its page leaves without asking about them.
  if (stack || zone) DiscardKeptIn(path);
  if (stack) {
    const QString name = nameBelow(kCuesFolder);
    RemoveFirst(stackList, name);
    RemoveChildNamed(mCuesItem, name);
  } else if (zone) {
    const QString name = nameBelow(kPresetsFolder);
    RemoveFirst(zoneList, name);
    RemoveChildNamed(mPresetsItem, name);
  }
  SendTalvic(QStringLiteral("LOAD STACKS"));
}

void ShowEditorWindow::FolderMoveOut(const QString& from, const QString& to,
                                     std::function<void(const QString& at)> where) {
  mFolderMoves.append({from, to, std::move(where)});
}

void ShowEditorWindow::FolderMoveAnswered(const QString& from, qint64 result) {
  for (qsizetype i = 0; i < mFolderMoves.size(); ++i) {
    FolderMove& move = mFolderMoves[i];
    if (move.awaitsListing || move.from.compare(from, Qt::CaseInsensitive) != 0) continue;
    // Not answered in time, it may have moved all the same: a listing asked for from now on tells.
    if (result == ListenerErrors::kNoAnswer) {
      move.awaitsListing = true;
      move.answeredAt = mCuesTag;
      return;
    }
    const FolderMove answered = mFolderMoves.takeAt(i);
    FolderMoveEnded(answered, result == AsyncItem::kResultSuccess ? answered.to : QString());
    return;
  }
}

bool ShowEditorWindow::FolderMovingAt(const QString& path) const {
  return std::any_of(mFolderMoves.cbegin(), mFolderMoves.cend(),
                     [&path](const FolderMove& move) { return path.startsWith(move.from, Qt::CaseInsensitive); });
}

void ShowEditorWindow::SettleFolderMoves(bool zones, qint64 generation, const QStringList* names) {
  const QString& prefix = zones ? kPresetsFolder : kCuesFolder;
  const qint64 stacksGeneration = zones ? generation - kPresetsGenerationOffset : generation;
  QList<FolderMove> settled;
  for (qsizetype i = mFolderMoves.size() - 1; i >= 0; --i) {
    const FolderMove& move = mFolderMoves.at(i);
    if (move.awaitsListing && move.answeredAt < stacksGeneration && FolderBelow(move.from, prefix).size() > 0)
      settled.prepend(mFolderMoves.takeAt(i));
  }
  for (const FolderMove& move : std::as_const(settled)) {
    // Moved when the new name is listed and the old one is not; exactly so, since a move may only
    // change the letter case.
    const bool moved = names && names->contains(FolderBelow(move.to, prefix), Qt::CaseSensitive) &&
                       !names->contains(FolderBelow(move.from, prefix), Qt::CaseSensitive);
    FolderMoveEnded(move, moved ? move.to : QString());
  }
}

void ShowEditorWindow::FolderMoveEnded(const FolderMove& move, const QString& at) {
  // The stack's page goes with its folder: its item, under the new name, finds it again with the
  // edits the window keeps of it, and no prune takes it for a gone stack's page.
  const QString from = StringExtensions::PathStripTrailingSlash(move.from).toLower();
  const QString to = StringExtensions::PathStripTrailingSlash(at).toLower();
  const auto taken = mPanelCache.constFind(to);
  if (!at.isEmpty() && (taken == mPanelCache.constEnd() || !*taken) && mPanelCache.contains(from))
    mPanelCache.insert(to, mPanelCache.take(from));
  if (move.where) move.where(at);
}

bool ShowEditorWindow::IsCueStackSelected() const {
  const SourceListItemPtr item = mSourceList->SelectedItem();
  if (!item) return false;
  const SourceListItemPtr parent = item->Parent();
  return parent && (parent == mCuesItem || parent == mPresetsItem);
}

void ShowEditorWindow::MarkZoneDirty(const QString& zoneName) {
  if (auto* zones = dynamic_cast<ZoneListControl*>(CachedPanel(QStringLiteral("Zones")))) zones->MarkZoneDirty(zoneName);
}

void ShowEditorWindow::SelectRecentlyUsedZone() {
  // The zone shown last while it is listed (a zone deleted or renamed since is not).
  if (!mLastZoneName.isEmpty() && mPresetsItem && mPresetsItem->ChildWithName(mLastZoneName))
    SelectItemByName(mLastZoneName, QStringLiteral("Presets"));
  else if (zoneList.isEmpty())
    SelectItemByName(QStringLiteral("Presets"), QStringLiteral("Resources"));
  else
    SelectItemByName(zoneList.first(), QStringLiteral("Presets"));
}
