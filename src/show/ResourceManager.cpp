#include "ResourceManager.h"

#include <QSet>
#include <algorithm>
#include <utility>

#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "ListedFile.h"
#include "SentUnanswered.h"
#include "StringHelpers.h"
#include "transport/ListenerErrors.h"

namespace {
// Runs `action` with the manager when it still exists.
template <typename Action>
auto Guarded(const std::shared_ptr<ResourceManager*>& self, Action action) {
  return [weak = std::weak_ptr<ResourceManager*>(self), action](auto&&... args) {
    if (const auto self = weak.lock()) action(**self, std::forward<decltype(args)>(args)...);
  };
}
}  // namespace

ResourceManager::ResourceManager(EditorWindow& editorWindow, const QString& directory)
    : mEditorWindow(&editorWindow), mDirectory(directory) {}

void ResourceManager::Subscribe(ResourceListDelegate* delegate) {
  if (delegate && !mDelegates.contains(delegate)) mDelegates.append(delegate);
  if (mListState != kNotListed) {
    if (delegate) delegate->ResourceListChanged(kAdded, mList);
    return;
  }
  if (delegate) delegate->ResourceListChanged(kNotListedYet, ResourceList());
  Refresh();
}

void ResourceManager::Unsubscribe(ResourceListDelegate* delegate) { mDelegates.removeAll(delegate); }

void ResourceManager::Refresh() {
  if (mListState == kListing) return;
  mOldEntries.clear();
  mFoundMoved.clear();
  mStateBeforeListing = mListState;
  mListState = kListing;
  ++mListing;
  mListAdd.clear();
  mListRemove.clear();
  mListUpdate.clear();
  mListLoading.clear();
  mRereads.clear();
  mSnapshotsAsked.clear();
  for (const std::shared_ptr<Resource>& resource : mList) {
    resource->visited = false;
    mSnapshotsAsked.append({resource, resource->mOriginal});
  }
  QueueListing();
}

void ResourceManager::Flush() {
  mOldEntries.clear();
  mFoundMoved.clear();
  mList.clear();
  mListAdd.clear();
  mListRemove.clear();
  mListUpdate.clear();
  mListLoading.clear();
  mRereads.clear();
  mSnapshotsAsked.clear();
  mReadAgain.clear();
  mMadeHere.clear();
  mUndecided.clear();
  mUpdatesHeldBeside.clear();
  mListAgain = false;
  mListState = kNotListed;
  mCreateDirectoryFailed = false;
  ++mListing;  // whatever is still queued for the old list changes nothing
}

void ResourceManager::AddResource(const std::shared_ptr<Resource>& resource, bool store) {
  if (!resource) return;
  // A listing running now may have passed the resource's path before it was added; it is no
  // vanished resource.
  resource->visited = true;
  if (!resource->mOriginal) mMadeHere.append(resource);
  mList.append(resource);
  Sort(mList);
  Notify(kAdded, ResourceList{resource});
  if (store) resource->Store();
}

void ResourceManager::RemoveResource(std::shared_ptr<Resource> resource) {
  if (!resource) return;
  mList.removeAll(resource);
  mMadeHere.removeIf([&resource](const std::weak_ptr<Resource>& made) { return made.lock() == resource; });
  Notify(kRemoved, ResourceList{resource});
  resource->Delete();
}

void ResourceManager::RevertResource(const std::shared_ptr<Resource>& resource) {
  if (!resource) return;
  resource->Revert();
  Notify(kUpdated, ResourceList{resource});
}

std::shared_ptr<AsyncItem> ResourceManager::GetEnumeratorItem(ResourceEnumeratedDelegate delegate) {
  return AsyncItem::GetDirectory(mDirectory, std::move(delegate), QVariant());
}

QString ResourceManager::ListedPath(const Resource& resource) const { return resource.StoredPath(); }

void ResourceManager::QueueListing() {
  const quint64 listing = mListing;
  mEditorWindow->AsyncAdd(
      AsyncItem::Run([this, listing](const AsyncItem::Then& then) { return ListingStep(listing, then); }));
}

std::shared_ptr<AsyncItem> ResourceManager::ListingStep(quint64 listing, const AsyncItem::Then& then) {
  return GetEnumeratorItem(
      Guarded(mSelf, [listing, then](ResourceManager& manager, const QString& name, const QDateTime& modified,
                                     qint64 size, bool isDirectory, const QVariant&, qint64 result) {
        manager.EnumerationCallback(listing, name, modified, size, isDirectory, result, then);
      }));
}

void ResourceManager::EnumerationCallback(quint64 listing, const QString& name, const QDateTime& modified, qint64 size,
                                          bool isDirectory, qint64 result, const AsyncItem::Then& then) {
  if (listing != mListing || mListState != kListing) return;
  if (result == ListenerErrors::kNotFound && !mCreateDirectoryFailed) {
    // Create the directory, then list it again, in the listing's run: ahead of everything waiting.
    mCreateDirectoryFailed = true;
    then(AsyncItem::CreateDirectory(
        mDirectory,
        Guarded(mSelf, [listing, then](ResourceManager& manager, const QString&, const QVariant&,
                                       qint64) { then(manager.ListingStep(listing, then)); }),
        QVariant()));
    return;
  }
  if (result == AsyncItem::kResultEndOfListing) {
    // The files under the old names of records that moved are other records now; the others are
    // the records' own still. Their reads are queued ahead of the listing's end.
    for (const OldEntry& entry : std::exchange(mOldEntries, {})) {
      const std::shared_ptr<Resource> record = entry.record.lock();
      const bool moved = record && std::any_of(mFoundMoved.cbegin(), mFoundMoved.cend(),
                                               [&record](const auto& r) { return r.lock() == record; });
      if (record && !moved) {
        Listed(record, entry.modified, entry.size);
        continue;
      }
      const std::shared_ptr<Resource> left = LoadEntry(listing, entry.name, entry.modified, entry.size, entry.isDirectory);
      if (!record) continue;
      // Whether the file under the new name is the record's is known once read: the old file is
      // read as the record's too, for the case it stays so.
      for (Reread& reread : mRereads)
        if (reread.moved && reread.record.lock() == record) reread.left = left;
      ReadAgain(record, entry.modified, entry.size, true);
    }
    mFoundMoved.clear();
    mEditorWindow->AsyncAdd(AsyncItem::Callback(Guarded(mSelf,
                                                        [listing](ResourceManager& manager, const QVariant&) {
                                                          if (listing == manager.mListing)
                                                            manager.EnumerationFinishedCallback();
                                                        }),
                                                QVariant()));
    return;
  }
  if (result != AsyncItem::kResultSuccess) {
    if (result != ListenerErrors::kNotFound)
      DebugExtensions::Log(QStringLiteral("GetDirectoryCallback Error %1").arg(result));
    ListingFailed();
    return;
  }
  const auto match = FindListed(mDirectory + name);
  if (match != mList.cend()) {
    const std::shared_ptr<Resource>& resource = *match;
    if (!MayHaveMoved(*resource)) {
      Listed(resource, modified, size);
      return;
    }
    // Whether its store reached the new name is known once the listing has ended.
    mOldEntries.append({resource, name, modified, size, isDirectory});
    return;
  }
  const QString path = StringExtensions::PathStripTrailingSlash(mDirectory + name);
  const auto moved = std::find_if(mList.cbegin(), mList.cend(), [this, &path](const std::shared_ptr<Resource>& r) {
    return MayHaveMoved(*r) &&
           StringExtensions::PathStripTrailingSlash(r->Path()).compare(path, Qt::CaseInsensitive) == 0;
  });
  if (moved != mList.cend()) {
    // A store not answered in time made the file under the name the record was given: it is the
    // record's, read again under its edits.
    const std::shared_ptr<Resource> resource = *moved;
    resource->visited = true;
    mFoundMoved.append(resource);
    ReadAgain(resource, modified, size, true, true);
    // Until its read says the file is the record's, it is listed as a record of its own, as any
    // file found: read or not, the same at every listing.
    const std::shared_ptr<Resource> found = LoadEntry(listing, name, modified, size, isDirectory);
    for (Reread& reread : mRereads)
      if (reread.moved && reread.record.lock() == resource) reread.found = found;
    return;
  }
  LoadEntry(listing, name, modified, size, isDirectory);
}

std::shared_ptr<Resource> ResourceManager::LoadEntry(quint64 listing, const QString& name, const QDateTime& modified,
                                                     qint64 size, bool isDirectory) {
  const std::shared_ptr<Resource> resource = CreateResource(name, modified, size, isDirectory);
  if (!resource) return nullptr;
  resource->resSize = size;
  mListLoading.append(resource);
  resource->Load(
      Guarded(mSelf, [listing, weak = std::weak_ptr<Resource>(resource)](ResourceManager& manager, Resource&) {
        const std::shared_ptr<Resource> loaded = weak.lock();
        if (!loaded || listing != manager.mListing) return;
        manager.mListLoading.removeAll(loaded);
        // Its read comes behind the window's changes queued since the folder was read: a file one
        // of them took away (a deletion, a rename's store) is listed no more, where the record's
        // read reports it gone (a function's does; the other kinds' reads leave fileGone unset).
        if (!loaded->fileGone) manager.mListAdd.append(loaded);
      }));
  return resource;
}

void ResourceManager::Listed(const std::shared_ptr<Resource>& resource, const QDateTime& modified, qint64 size) {
  resource->visited = true;
  const bool again = ToReadAgain(*resource);
  if (!again && !ListedFile{resource->resModified, resource->resSize}.ChangedTo(modified, size)) return;
  ReadAgain(resource, modified, size, again);
}

bool ResourceManager::ToReadAgain(const Resource& resource) const {
  return std::any_of(mReadAgain.cbegin(), mReadAgain.cend(),
                     [&resource](const ToRead& r) { return r.record.lock().get() == &resource; });
}

bool ResourceManager::MayHaveMoved(const Resource& resource) const {
  return resource.mOriginal && ToReadAgain(resource) &&
         StringExtensions::PathStripTrailingSlash(resource.Path())
                 .compare(StringExtensions::PathStripTrailingSlash(ListedPath(resource)), Qt::CaseInsensitive) != 0;
}

void ResourceManager::ReadAgainAtNextListing(const std::shared_ptr<Resource>& record,
                                             const std::shared_ptr<Resource>& sent, Settled settled) {
  if (!record) return;
  mReadAgain.removeIf([](const ToRead& r) { return r.record.expired(); });
  const auto known = std::find_if(mReadAgain.begin(), mReadAgain.end(),
                                  [&record](const ToRead& r) { return r.record.lock() == record; });
  ToRead& entry = known != mReadAgain.end() ? *known : mReadAgain.emplace_back(ToRead{record, {}, nullptr});
  if (sent) entry.sent << sent;
  // Every request of the record tells the same asker: one hook, told once, whichever was made.
  if (settled) entry.settled = std::move(settled);
}

void ResourceManager::ReadAgain(const std::shared_ptr<Resource>& resource, const QDateTime& modified, qint64 size,
                                bool underEdits, bool atOwnPath) {
  // Edits are not read over. Under the record's own (or a change not answered in time), the copy
  // is of what was stored, at the file it was stored to (or, moved, at the one it was being stored
  // to): it becomes what a Revert goes back to. One never stored has nothing of the file's under
  // its edits; one whose edits are held beside it (a cell being typed) keeps its time, so that a
  // listing after they have gone reads it.
  const bool edited = HoldsEdits(*resource);
  if (edited && (!resource->mOriginal || (!underEdits && !resource->Touched()))) return;
  const std::shared_ptr<Resource> copy = (edited && !atOwnPath ? resource->mOriginal : resource)->Clone();
  if (!copy) return;
  copy->resModified = modified;
  copy->resSize = size;
  mRereads.append({copy, resource, resource->mOriginal, underEdits, atOwnPath && edited, nullptr, nullptr});
  // Read before the callback item that ends the listing, which is queued after it.
  copy->Load(nullptr);
}

void ResourceManager::TakeRereads() {
  if (mRereads.isEmpty()) return;
  QSet<const Resource*> listed;
  for (const std::shared_ptr<Resource>& resource : std::as_const(mList)) listed.insert(resource.get());
  // Told once every reread is taken: what the hooks do cannot reach the lists half taken.
  QList<std::function<void()>> settledTold;
  for (const Reread& reread : std::as_const(mRereads)) {
    const std::shared_ptr<Resource> record = reread.record.lock();
    // A copy whose file could not be read has no snapshot: the record stays as it was read before.
    if (!record || !listed.contains(record.get()) || !reread.copy->mOriginal) continue;
    if (record->mOriginal != reread.snapshot) {
      // Stored since the read was asked: the stores still to come take what the file holds now.
      if (!reread.moved && record->TakeReadBehindStores(reread.snapshot, reread.copy->mOriginal)) TellTaken(record);
      continue;
    }
    const bool made = SentUnanswered::Holds(*reread.copy, UnansweredSent(*record));
    if (reread.moved && !made) {
      // Another's file under the record's new name: listed as a record of its own (found); the
      // file under the old name stays the record's, read as such below, and its rename stays an
      // edit.
      mListAdd.removeAll(reread.left);
      continue;
    }
    // The record's own: listed as the record.
    if (reread.moved) mListAdd.removeAll(reread.found);
    if (reread.underEdits) {
      // The change not answered in time was made: its asker hears of it as of one answered, unless
      // the record was already stored so (a later store told it then).
      if (const Settled settled = SettledFor(*record);
          settled && made && !reread.copy->mOriginal->IsEqualTo(reread.snapshot.get()))
        // An old file whose read found it gone (taken away since the folder was read) is not left.
        settledTold << [settled, before = reread.snapshot, now = reread.copy->mOriginal,
                        oldFileLeft = reread.left && !reread.left->fileGone] {
          settled(before.get(), *now, oldFileLeft);
        };
      mReadAgain.removeIf([&record](const ToRead& r) { return r.record.expired() || r.record.lock() == record; });
    }
    TakeRead(record, *reread.snapshot, *reread.copy, reread.underEdits);
  }
  mRereads.clear();
  for (const std::function<void()>& tell : std::as_const(settledTold)) tell();
}

void ResourceManager::TakeRead(const std::shared_ptr<Resource>& record, const Resource& before, Resource& read,
                               bool underEdits) {
  if (HoldsEdits(*record)) {
    // Held beside the record only, it is left as read before, with its time.
    if (!underEdits && !record->Touched()) return;
    // What the file holds now is what a Revert goes back to and what a store compares with: it
    // goes into every field not typed, so that a store writes only what was typed, never back
    // the older content of what another client changed; what was typed stays.
    const bool taken = record->TakeUntypedFrom(before, read);
    record->mOriginal = read.mOriginal;
    record->resModified = read.resModified;
    record->resSize = read.resSize;
    // Its page hears so when that changed what it shows, or when the record is settled (the file
    // holds just what is in it: a store not answered in time did its work, or another client
    // wrote what was typed), which may count it as changed yet (it asks the record again) -
    // unless the page holds edits beside it (a cell being typed), which showing it anew would
    // lose.
    if (taken || !record->Touched()) TellTaken(record);
    return;
  }
  record->TakeReadCopy(read);
  mListUpdate.append(record);
}

void ResourceManager::TellTaken(const std::shared_ptr<Resource>& record) {
  if (!HeldBeside(*record)) {
    if (!mListUpdate.contains(record)) mListUpdate.append(record);
  } else if (std::none_of(mUpdatesHeldBeside.cbegin(), mUpdatesHeldBeside.cend(),
                          [&record](const std::weak_ptr<Resource>& r) { return r.lock() == record; })) {
    mUpdatesHeldBeside.append(record);
  }
}

QList<std::shared_ptr<Resource>> ResourceManager::UnansweredSent(const Resource& record) const {
  for (const ToRead& r : mReadAgain)
    if (r.record.lock().get() == &record) return r.sent;
  return {};
}

void ResourceManager::SentFilesGone(const Resource& record, const QStringList& gone) {
  for (ToRead& r : mReadAgain)
    if (r.record.lock().get() == &record)
      r.sent.removeIf(
          [&gone](const std::shared_ptr<Resource>& copy) { return gone.contains(copy->Path(), Qt::CaseInsensitive); });
}

ResourceManager::Settled ResourceManager::SettledFor(const Resource& record) const {
  for (const ToRead& r : mReadAgain)
    if (r.record.lock().get() == &record) return r.settled;
  return nullptr;
}

bool ResourceManager::HoldsEdits(const Resource& record) const {
  return (record.mOriginal ? record.Touched() : NeverStored(record)) || HeldBeside(record);
}

bool ResourceManager::HeldBeside(const Resource& record) const {
  return std::any_of(mDelegates.cbegin(), mDelegates.cend(),
                     [&record](const ResourceListDelegate* delegate) { return delegate->HoldsEditsOf(record); });
}

bool ResourceManager::StoredSinceAsked(const Resource& record) const {
  const auto asked = std::find_if(mSnapshotsAsked.cbegin(), mSnapshotsAsked.cend(),
                                  [&record](const AskedSnapshot& a) { return a.record.lock().get() == &record; });
  return asked != mSnapshotsAsked.cend() && record.mOriginal && asked->snapshot != record.mOriginal;
}

bool ResourceManager::NeverStored(const Resource& record) const {
  return !record.mOriginal && std::any_of(mMadeHere.cbegin(), mMadeHere.cend(),
                                          [&record](const auto& made) { return made.lock().get() == &record; });
}

void ResourceManager::EditsBesideEnded(const Resource& record) {
  std::shared_ptr<Resource> held;
  mUpdatesHeldBeside.removeIf([&](const std::weak_ptr<Resource>& r) {
    const std::shared_ptr<Resource> each = r.lock();
    if (each.get() == &record) held = each;
    return !each || each.get() == &record;
  });
  if (held && mList.contains(held)) Notify(kUpdated, ResourceList{held});
}

void ResourceManager::DecideAtListingAfter(const std::shared_ptr<Resource>& record, Gone gone) {
  if (!record) return;
  mUndecided.removeIf([&record](const Undecided& u) { return u.record.expired() || u.record.lock() == record; });
  mUndecided.append({record, record->mOriginal, mListing, std::move(gone)});
  record->FileInDoubt(true);
  if (mListState == kListing) mListAgain = true;
}

QList<std::function<void()>> ResourceManager::DecideFiles() {
  QList<std::function<void()>> goneTold;
  mUndecided.removeIf([&](const Undecided& u) {
    const std::shared_ptr<Resource> record = u.record.lock();
    if (!record) return true;
    const bool listed = mList.contains(record);
    if (listed && u.askedAfter >= mListing) return false;
    // Work left on it (what was typed, a cell being typed beside it, or a store applied since,
    // checked at its turn while in doubt) stays where the file is gone; reverted, it is gone with
    // its file.
    if (listed && !record->visited && (HoldsEdits(*record) || record->mOriginal != u.snapshot)) {
      record->FileTakenAway();
      mMadeHere.append(record);
      if (!mListUpdate.contains(record)) mListUpdate.append(record);
      if (u.gone) goneTold << [gone = u.gone, record] { gone(*record); };
    } else {
      record->FileInDoubt(false);
    }
    return true;
  });
  return goneTold;
}

void ResourceManager::EnumerationFinishedCallback() {
  // Edits held beside a record that ended untold: it is shown as it is now.
  mUpdatesHeldBeside.removeIf([this](const std::weak_ptr<Resource>& r) {
    const std::shared_ptr<Resource> each = r.lock();
    if (each && HeldBeside(*each)) return false;
    if (each && mList.contains(each) && !mListUpdate.contains(each)) mListUpdate.append(each);
    return true;
  });
  TakeRereads();
  const QList<std::function<void()>> goneTold = DecideFiles();
  // A record stays here once stored: a refusal of its first store takes its snapshot away again.
  mMadeHere.removeIf([](const std::weak_ptr<Resource>& made) { return made.expired(); });
  // A record not listed that holds edits (one never stored, a kept one whose file went) stays
  // with them, as a reread leaves them. So does one whose snapshot was replaced since the ask: a
  // store may have made its file after the folder was read. Not every new snapshot is such a store;
  // the next listing ends the row of any whose file is not there.
  // A path listed before AddResource put a resource of its own there is not added twice. Nor is
  // a file whose record moved away from it as the folder was read and back before its read (a
  // rename applied then, and refused): what was read there is the record's own file read again.
  mListAdd.erase(std::remove_if(mListAdd.begin(), mListAdd.end(),
                                [this](const std::shared_ptr<Resource>& added) {
                                  const auto listed = FindListed(ListedPath(*added));
                                  if (listed == mList.cend()) return false;
                                  const std::shared_ptr<Resource>& record = *listed;
                                  if (!record->visited && record->mOriginal && added->mOriginal &&
                                      !StoredSinceAsked(*record)) {
                                    record->visited = true;
                                    TakeRead(record, *record->mOriginal, *added, false);
                                  }
                                  return true;
                                }),
                 mListAdd.end());
  for (const std::shared_ptr<Resource>& resource : mList)
    if (!resource->visited && !HoldsEdits(*resource) && !StoredSinceAsked(*resource)) mListRemove.append(resource);
  mSnapshotsAsked.clear();
  Sort(mListAdd);
  mList.append(mListAdd);
  Sort(mList);
  bool told = false;
  if (!mListAdd.isEmpty()) Notify(kAdded, mListAdd), told = true;
  if (!mListUpdate.isEmpty()) Notify(kUpdated, mListUpdate), told = true;
  if (!mListRemove.isEmpty()) Notify(kRemoved, mListRemove), told = true;
  for (const std::shared_ptr<Resource>& removed : std::as_const(mListRemove)) mList.removeAll(removed);
  if (!told) Notify(kUnchanged, mList);
  mListState = kListed;
  mListAdd.clear();
  mListUpdate.clear();
  mListRemove.clear();
  mListLoading.clear();
  ListingEnded();
  for (const std::function<void()>& tell : goneTold) tell();
  if (std::exchange(mListAgain, false)) Refresh();
}

void ResourceManager::ListingFailed() {
  mOldEntries.clear();
  mFoundMoved.clear();
  mListState = mStateBeforeListing;
  // The next listing is a new attempt, which may create the directory again.
  mCreateDirectoryFailed = false;
  ++mListing;
  mListAdd.clear();
  mListUpdate.clear();
  mListRemove.clear();
  mListLoading.clear();
  mRereads.clear();
  mSnapshotsAsked.clear();
}

void ResourceManager::Notify(qint64 code, const ResourceList& resources) {
  // A subscriber may unsubscribe while it is told.
  const QList<ResourceListDelegate*> delegates = mDelegates;
  for (ResourceListDelegate* delegate : delegates)
    if (mDelegates.contains(delegate)) delegate->ResourceListChanged(code, resources);
}

void ResourceManager::Sort(ResourceList& list) const {
  std::stable_sort(list.begin(), list.end(),
                   [this](const std::shared_ptr<Resource>& a, const std::shared_ptr<Resource>& b) {
                     return CompareResources(*a, *b) < 0;
                   });
}

ResourceManager::ResourceList::const_iterator ResourceManager::FindListed(const QString& path) const {
  // A folder may be listed with or without its trailing "/".
  const QString key = StringExtensions::PathStripTrailingSlash(path);
  return std::find_if(mList.cbegin(), mList.cend(), [&](const std::shared_ptr<Resource>& resource) {
    return StringExtensions::PathStripTrailingSlash(ListedPath(*resource)).compare(key, Qt::CaseInsensitive) == 0;
  });
}
