#pragma once
// Keeps a sorted, in-memory list of the folder resources of one directory of a show in step with
// the controller: lists the directory through the editor window's queue, makes and loads a
// resource for each new entry, reads again the resources whose file changed, drops vanished ones
// and tells its subscribers. A missing directory is created once and listed again.
//
// A resource whose file changed (ListedFile) is read into a copy, never into the listed record:
// the record takes the copy's content when the listing ends, unless it was stored meanwhile (a
// store still to come may take it: Resource::TakeReadBehindStores) or holds edits by then (typed
// on a page, kept by the window after a refused store, being typed in a subscriber's field). Its
// own edits stay, over what the file holds now, which its fields not typed take and a Revert goes
// back to; one whose edits are held beside it keeps its time, and a listing after they have gone
// reads it. A record is matched to the file it was read from or
// stored to, whatever name it has been given since, and one with edits that the listing does not
// find (never stored, or its file gone) stays listed with them. So does one whose snapshot was
// replaced since the listing was asked for: a store may have made its file after the folder was
// read. Other new snapshots (a store that changed nothing on disk, one refused that keeps its
// snapshot, a plugin reading its configuration) keep a row too; the next listing ends it if its
// file is not there.
//
// Everything runs on the UI thread; the queue's order replaces locks: the loads of a listing are
// queued before the callback item that settles it.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "AsyncItem.h"
#include "Resource.h"

class EditorWindow;

class ResourceManager {
 public:
  using ResourceList = QList<std::shared_ptr<Resource>>;

  // Notification codes of ResourceListDelegate::ResourceListChanged.
  enum Code : qint64 {
    kAdded = 1,         // new resources (sorted), or the whole list for a new subscriber
    kNotListedYet = 2,  // the first listing is starting; no resources
    kUnchanged = 3,     // a listing found nothing to report; the whole list
    kRemoved = 4,       // resources no longer listed, or removed with RemoveResource
    kUpdated = 5,       // listed resources that took what was read again, their date having changed
  };

  // A subscriber. The lists passed are the manager's own and change later: keep a copy of the
  // entries when they are needed afterwards.
  class ResourceListDelegate {
   public:
    virtual ~ResourceListDelegate() = default;
    virtual void ResourceListChanged(qint64 code, const ResourceList& resources) = 0;
    // Whether the subscriber holds edits of the record not in it yet (a cell being typed) or a
    // page's pending edits of it: a reread leaves it as it is.
    virtual bool HoldsEditsOf(const Resource& record) const {
      (void)record;
      return false;
    }
  };

  // Lists `directory` (ending in "/") of the window's show.
  ResourceManager(EditorWindow& editorWindow, const QString& directory);
  virtual ~ResourceManager() = default;
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;

  // Registers the subscriber (once; null registers nobody) and brings it up to date: the cached
  // list when listing or listed, else kNotListedYet and a first listing.
  virtual void Subscribe(ResourceListDelegate* delegate);
  virtual void Unsubscribe(ResourceListDelegate* delegate);
  // Lists the directory again; ignored while a listing runs.
  virtual void Refresh();
  // Forgets the list; the next Subscribe or Refresh lists from scratch. Nobody is told.
  virtual void Flush();
  virtual bool IsValid() const { return mListState == kListed; }
  // A listing is on its way (not failed, not yet asked for).
  bool Listing() const { return mListState == kListing; }
  // The cached list, sorted.
  virtual const ResourceList& List() const { return mList; }
  // Adds a resource made by the caller, tells every subscriber (kAdded) and, with `store`, stores it.
  virtual void AddResource(const std::shared_ptr<Resource>& resource, bool store);
  // Drops a resource, tells every subscriber (kRemoved) and deletes it on the controller. Taken
  // by value: the caller may pass an element of List(), which this drops.
  virtual void RemoveResource(std::shared_ptr<Resource> resource);
  // Takes the resource's edits back (Resource::Revert) and tells every subscriber (kUpdated), so
  // that a page showing it shows what was last stored.
  void RevertResource(const std::shared_ptr<Resource>& resource);
  // A change of the record's file not answered in time may have been made or not: the next
  // listing reads the file again whatever its date, and where the record holds edits by then the
  // read becomes its snapshot (what is stored), the edits staying over it. A record renamed since it
  // was stored takes the file under its new name when the listing finds one there: that change
  // was made when that file holds what the request sent (`sent`, the record as sent), and a file
  // left under the old name is listed as a record of its own. Holding anything else it is
  // another's, listed as its own, and the record stays renamed where it was stored.
  // `settled`, when set, is told once when that read finds the change made (the file holds what
  // was sent, not what the record had as stored): who the asker tells of a change it made hears of
  // it as of one answered in time.
  using Settled = std::function<void(const Resource* before, const Resource& now, bool oldFileLeft)>;
  void ReadAgainAtNextListing(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& sent,
                              Settled settled = nullptr);
  // The subscriber's edits held beside the record have ended (its cell closed, what was typed
  // taken into the record or dropped): a listing's change of the record that was not shown while
  // they were held is told now (kUpdated), so that the page shows what the record holds.
  void EditsBesideEnded(const Resource& record);
  // A change that may have taken the record's file away was not answered in time (a deletion
  // given up, the record kept with its edits): only a listing asked after it tells what became of
  // the file. Listed, the record keeps its stored copy (read again under its edits where the file
  // changed); not listed, the file is gone and the record becomes one never stored, all of it
  // edits (Resource::FileTakenAway): its subscribers hear so (kUpdated), then `gone` is told;
  // reverted meanwhile, nothing of it is kept. Until then its file is in doubt
  // (Resource::FileInDoubt): a store of it is checked at its turn. A listing running as this is
  // asked was asked before it: another follows it; one that fails leaves the doubt to the next.
  // What a listing cannot know: a deletion that reaches the controller only after the listing
  // read the folder. The file then counts as listed, the stored copy stays, and a later store
  // goes onto that name unchecked, over whatever another client has made there since.
  using Gone = std::function<void(const Resource& record)>;
  void DecideAtListingAfter(const std::shared_ptr<Resource>& record, Gone gone);
  // Whether the record was added here (AddResource) and has no snapshot yet: it has never been
  // stored, so all of it is edits. A listed record whose file could not be read is none.
  bool NeverStored(const Resource& record) const;
  // What the record's requests not answered in time sent (ReadAgainAtNextListing), until a listing
  // has read it again.
  QList<std::shared_ptr<Resource>> UnansweredSent(const Resource& record) const;
  // A change of the record answered in time took these files away (or found them gone): what its
  // requests not answered in time sent there is on the controller no more.
  void SentFilesGone(const Resource& record, const QStringList& gone);

  // The resource for one listed entry (name relative to the directory), unloaded; none when the
  // entry is not one of this manager's. Also makes new resources for editors.
  virtual std::shared_ptr<Resource> CreateResource(const QString& name, const QDateTime& modified, qint64 size,
                                                   bool isDirectory) = 0;
  // Sort order: negative when a sorts before b, 0 when equal, positive otherwise.
  virtual int CompareResources(const Resource& a, const Resource& b) const = 0;

  const QString& directory() const { return mDirectory; }
  EditorWindow& editorWindow() const { return *mEditorWindow; }

 protected:
  using ResourceEnumeratedDelegate = AsyncItem::GetDirectoryDelegate;

  // A listing of the directory reporting to `delegate`.
  virtual std::shared_ptr<AsyncItem> GetEnumeratorItem(ResourceEnumeratedDelegate delegate);
  // A listing has ended and its list is told: what it found is what the folder holds.
  virtual void ListingEnded() {}
  // The path under which a listing reports the resource, relative to the show: by default the
  // Path() of its snapshot (where it was last read or stored), else its own. A resource kept in a
  // folder of its own answers the folder's path.
  virtual QString ListedPath(const Resource& resource) const;

 private:
  enum ListState { kNotListed = 0, kListing = 1, kListed = 2 };

  // `then` names what follows in the listing's run: a missing directory is made and listed again.
  void EnumerationCallback(quint64 listing, const QString& name, const QDateTime& modified, qint64 size,
                           bool isDirectory, qint64 result, const AsyncItem::Then& then);
  void EnumerationFinishedCallback();
  // A listed entry that is no record's yet: a new record for it, loaded before the listing ends.
  std::shared_ptr<Resource> LoadEntry(quint64 listing, const QString& name, const QDateTime& modified, qint64 size, bool isDirectory);
  // The listing found the record's file dated `modified`, `size` bytes long: read again when the
  // date or size changed or the record is to be read again whatever they are.
  void Listed(const std::shared_ptr<Resource>& resource, const QDateTime& modified, qint64 size);
  bool ToReadAgain(const Resource& resource) const;
  // The hook to tell when the record's read again finds its change made (nothing when none was set).
  Settled SettledFor(const Resource& record) const;
  // A record to be read again renamed since its file was last read or stored: its store not
  // answered in time may have put it under its new name (its own Path()).
  bool MayHaveMoved(const Resource& resource) const;
  // Ends a listing that failed: the list stays as it was, and the next Refresh lists again.
  void ListingFailed();
  void QueueListing();
  // The listing of the directory, a step of the listing's run.
  std::shared_ptr<AsyncItem> ListingStep(quint64 listing, const AsyncItem::Then& then);
  // Reads the listed resource again, into a copy, for the file listed with the new time and size;
  // one that holds edits is read from its snapshot. `underEdits` (ReadAgainAtNextListing): the
  // read settles a change not answered in time.
  // `atOwnPath`: the file read is at the record's own Path(), where its store went, not at the
  // snapshot's.
  void ReadAgain(const std::shared_ptr<Resource>& resource, const QDateTime& modified, qint64 size, bool underEdits,
                 bool atOwnPath = false);
  // Gives each record read again what its copy read, where the record may take it.
  void TakeRereads();
  // The record takes `read`, its file read again under the snapshot `before`: whole, or under
  // its edits (`underEdits`: a change not answered in time; else only where it was typed on).
  void TakeRead(const std::shared_ptr<Resource>& record, const Resource& before, Resource& read, bool underEdits);
  // A record took a reread into its fields: its page hears so at the listing's end, or once the
  // edits a subscriber holds beside it have ended (showing it anew would lose them).
  void TellTaken(const std::shared_ptr<Resource>& record);
  // Edits in the record itself or held by a subscriber. A record never read has none, unless it
  // was added here and never stored: then all of it is edits.
  bool HoldsEdits(const Resource& record) const;
  // Whether a subscriber holds edits of it beside it (a cell being typed).
  bool HeldBeside(const Resource& record) const;
  // Whether the record's snapshot was replaced since the running listing was asked for: by a store
  // or anything else that takes a new one.
  bool StoredSinceAsked(const Resource& record) const;
  void Notify(qint64 code, const ResourceList& resources);
  void Sort(ResourceList& list) const;
  ResourceList::const_iterator FindListed(const QString& path) const;

  EditorWindow* mEditorWindow;
  const QString mDirectory;
  bool mCreateDirectoryFailed = false;
  QList<ResourceListDelegate*> mDelegates;
  ResourceList mList;
  ResourceList mListAdd;
  ResourceList mListRemove;
  ResourceList mListUpdate;
  // New resources whose load is under way; nothing else holds them meanwhile.
  ResourceList mListLoading;
  // Records AddResource took without a snapshot, while they live; one without a snapshot yet was
  // never stored.
  QList<std::weak_ptr<Resource>> mMadeHere;
  // The copies the running listing reads again, each with its listed record and the snapshot
  // that record had then: a store since (a new snapshot) overtakes the read.
  struct Reread {
    std::shared_ptr<Resource> copy;
    std::weak_ptr<Resource> record;
    std::shared_ptr<Resource> snapshot;
    bool underEdits = false;
    // Read under the record's new name: its own file only when it holds what was sent; the file
    // under the old name loaded meanwhile as another record (`left`) is then that record's.
    bool moved = false;
    std::shared_ptr<Resource> left;
    // The file read under the new name loaded as a record of its own, listed unless it is the
    // record's.
    std::shared_ptr<Resource> found;
  };
  QList<Reread> mRereads;
  // Records whose file the next listing reads again (ReadAgainAtNextListing), until one has, each
  // with what its requests not answered in time sent.
  struct ToRead {
    std::weak_ptr<Resource> record;
    QList<std::shared_ptr<Resource>> sent;
    Settled settled;
  };
  QList<ToRead> mReadAgain;
  // Records whose file the first listing asked after `askedAfter` (a listing's number) decides
  // about (DecideAtListingAfter), each with the snapshot it had then.
  struct Undecided {
    std::weak_ptr<Resource> record;
    std::shared_ptr<Resource> snapshot;
    quint64 askedAfter = 0;
    Gone gone;
  };
  QList<Undecided> mUndecided;
  // Records that took a listing's change while a subscriber held edits beside them, untold until
  // EditsBesideEnded or, for a subscriber that never says, the next listing's end.
  QList<std::weak_ptr<Resource>> mUpdatesHeldBeside;
  // Decides the records whose file is in doubt that the ending listing can, and tells who hears
  // of a file gone (once the lists are told).
  QList<std::function<void()>> DecideFiles();
  // A listing is to follow the running one, which was asked before a record's file came in doubt.
  bool mListAgain = false;
  // Of those that MayHaveMoved, in the running listing: the entries found at the file they were
  // stored under before, weighed once the listing has ended (a file found under the new name is
  // the record's, the old one then another record), and the records found under their new name.
  struct OldEntry {
    std::weak_ptr<Resource> record;
    QString name;
    QDateTime modified;
    qint64 size = 0;
    bool isDirectory = false;
  };
  QList<OldEntry> mOldEntries;
  QList<std::weak_ptr<Resource>> mFoundMoved;
  // Each listed record's snapshot when the running listing was asked for: one that has another
  // by its end may have been stored meanwhile, and the folder read before that store.
  struct AskedSnapshot {
    std::weak_ptr<Resource> record;
    std::shared_ptr<Resource> snapshot;
  };
  QList<AskedSnapshot> mSnapshotsAsked;
  ListState mListState = kNotListed;
  // The state the running listing started from, restored when it fails.
  ListState mStateBeforeListing = kNotListed;
  // Numbers the listings, so that replies of an abandoned one change nothing.
  quint64 mListing = 0;
  // Queued items reach the manager only while it lives.
  std::shared_ptr<ResourceManager*> mSelf = std::make_shared<ResourceManager*>(this);
};
