#pragma once
// A user function ("functions/") or event handler ("handlers/") of a show: one JSON ".code" file
// with the members "class", "code", "language", "name", "params" and "returns", all texts. The
// record keeps a snapshot of what was last loaded or stored, and stores only when it differs.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "Resource.h"
#include "ResourceManager.h"

class FunctionResource : public Resource, public std::enable_shared_from_this<FunctionResource> {
 public:
  enum Language : qint64 { kTalvic = 0, kJavaScript = 1 };

  // Told once a queued deletion has ended: 0 (AsyncItem::kResultSuccess) or the error number of
  // the operation that failed; `stored`: the function as stored when the deletion came, whose file
  // it deleted (a rename refused before then left it under the name before); none without a
  // snapshot (a file never read, or one its first store may have written, is deleted all the same).
  using DeletedDelegate = std::function<void(qint64 result, const FunctionResource* stored)>;
  // Told once a queued store has ended, the same way; `oldFileLeft`: the file under the new name
  // was written, and the deletion of the old one is what failed. `before`: the function as it was
  // stored before this store (an earlier store refused meanwhile is not); none for a new one.
  // `gone`: the files it replaced that its deletions took away or found gone. `sent`: the copy the
  // store sent, as a read taken in behind it left it (TakeReadBehindStores).
  using StoredDelegate = std::function<void(qint64 result, bool oldFileLeft, const FunctionResource* before,
                                            const QStringList& gone, const std::shared_ptr<Resource>& sent)>;

  explicit FunctionResource(EditorWindow& editorWindow);

  std::shared_ptr<Resource> Clone() const override;
  // Queues the deletion of the file the function has once its stores ahead are answered
  // (FilePath() then: a rename not stored, or refused, left it under the old name; one never
  // stored has none and deletes nothing); `deleteDone`, when set, hears how it ended (`stored`
  // none without a snapshot). Only for a function held by a std::shared_ptr.
  void Delete() override;
  QString FileExtension() const override { return QStringLiteral(".code"); }
  // Queues the load; the delegate is called when it has ended, also when it failed (then
  // `valid` and the fields stay as they were).
  void Load(ResourceLoadedDelegate delegate) override;
  std::shared_ptr<Resource> NewInstance() const override;
  void Revert() override;
  // Neither the snapshot nor the file a listing found it in is its own any more: stored, it is
  // stored as a new function, under a name its store checks first.
  void FileTakenAway() override;
  // While in doubt its stores are checked as a new function's are, the file found under its name
  // its own only where it holds what was stored in it.
  void FileInDoubt(bool inDoubt) override;
  // Taken by the stores applied on `before` not yet at their turn; none taken once the first of
  // them has gone out (it read nothing of `now`).
  bool TakeReadBehindStores(const std::shared_ptr<Resource>& before, const std::shared_ptr<Resource>& now) override;
  // Field by field.
  bool TakeUntypedFrom(const Resource& before, const Resource& now) override;
  // When touched, queues the store of a copy as applied (AsyncItem::StoreRecord; new, or renamed
  // from the file it has once the stores ahead are answered, StoreRecordOntoFreeName: never over a
  // file of the new name the folder holds that none of them may have made) and takes a new
  // snapshot. A renamed function's old file, and those its stores still out were to replace, are
  // deleted only after the store under the new name succeeded, so a failed store loses nothing
  // (renamed without a snapshot at its turn, it leaves the file it holds, whose content is unknown);
  // none that `claimed` says another listed function has as its file, at the Apply or when the
  // deletion comes (it must answer as long as the window's queue runs). When the store (or a
  // deletion) fails the snapshot goes back to what was stored before it (that of the last store
  // not refused), and the function counts as changed again. `done` hears how it ended (at once
  // with 0 when there was nothing to store). `sentUnanswered`: what its stores not answered in time
  // sent (FunctionResourceManager::UnansweredSent); a file of the new name holding one of them is
  // its own, and the store goes onto it.
  void Store(StoredDelegate done, const std::function<bool(const QString& path)>& claimed = nullptr,
             const QList<std::shared_ptr<Resource>>& sentUnanswered = {});
  void Store() override { Store(nullptr); }
  // True without a snapshot or when any field differs from it. Texts compare exactly: scripts and
  // names tell letter case apart, so a change of case is a change to store.
  bool Touched() const override;

  // The file's JSON text, members in their written order.
  QByteArray JSONText() const;
  // Reads the file's content into the fields; false, changing nothing, unless it is a JSON object
  // JsonReading takes (any other is logged with its reason).
  bool ReadJSON(const QByteArray& data);

  // The snapshot as a function record; none before the first load or store.
  std::shared_ptr<FunctionResource> mOriginalResource() const;
  void setOriginalResource(const std::shared_ptr<FunctionResource>& original) { mOriginal = original; }
  // The name the function is stored under: the snapshot's name; empty without a snapshot.
  QString oldName() const;
  // The file the function has: its snapshot's, else the one it was listed under (its load failed
  // or is still out) or the one its first store may have written (not answered in time); empty
  // for a function never stored or loaded.
  QString FilePath() const;
  // Whether `path` (any letter case) is a file the function has now: the one its answered stores
  // left it under (a store still out has written nothing yet), or, with none answered, the one a
  // listing found it in.
  bool HasFile(const QString& path) const;
  // A store of it is still out, which carries its edits to the file.
  bool Storing() const { return !mStoresOut.isEmpty(); }
  // Never stored, it would be stored onto the file it was listed under (in any letters), which its
  // read could not take as a function: another tool's file, or a damaged one.
  bool StoresOntoUnreadFile() const;
  // Listed, never stored, and holding nothing of its file: its read took no function from it (a
  // read refused, not answered, or of no function). A copy of it would hold none of what the file
  // holds. (A function is listed only once its read has ended.)
  bool Unread() const { return !mOriginal && mReadFailed; }

  QString className;
  QString code;
  qint64 language = kTalvic;
  QString name;
  QString parameters;
  QString returns;
  // Told how the deletion queued by the next Delete() ended.
  DeletedDelegate deleteDone;

 protected:
  // The file image is the JSON text.
  QByteArray EncodeImage() const override { return JSONText(); }
  void DecodeImage(const QByteArray& image) override { mImageRead = ReadJSON(image); }

 private:
  void TakeSnapshot();

  // The last image assigned was a function's JSON object.
  bool mImageRead = false;
  // Its Load found the file but read no function from it.
  bool mReadFailed = false;

  // A store still out: the files it replaces, the snapshot it took and the one before it, which a
  // refusal puts back, and the files stores ahead of it that failed wrote or may have written, or
  // wrote nothing to.
  struct StoreOut {
    QStringList replaced;
    std::shared_ptr<Resource> previous;
    std::shared_ptr<Resource> snapshot;
    QStringList made;
    QStringList unwritten;
    // `previous` when its file was in doubt as the store was applied, until a listing tells.
    std::shared_ptr<Resource> doubted;
    // What it sends, and whether its turn has come: until then a reread may still change it.
    std::shared_ptr<Resource> copy;
    bool atTurn = false;
  };
  // The store's end (`stored` the write's outcome, `result` 0 or the first error): a refused one
  // puts back what was stored.
  void StoreEnded(const StoreOut& out, qint64 stored, qint64 result);
  // Whether the function may hold the file of that name (any letter case), as far as its answered
  // and unanswered stores tell: the one it is stored under, or one it was stored under before a
  // store still out, which a refusal leaves. A rename whose store was not answered in time is over
  // here and counts only under the old name, though its new file may exist: only the list knows
  // such stores, so only its question is asked (FunctionResourceManager::MayHoldName).
  bool MayHoldName(const QString& name) const;
  friend class FunctionResourceManager;

  // In the order applied.
  QList<std::shared_ptr<StoreOut>> mStoresOut;
  // The file a listing found it in, which its Load read, or one a first store wrote or may have;
  // empty for one made here and not stored.
  QString mListedPath;
  // The stored copy whose file may be gone (FileInDoubt); none while none is in doubt.
  std::shared_ptr<Resource> mDoubted;
  // Queued loads reach the record only while it lives.
  std::shared_ptr<FunctionResource*> mSelf = std::make_shared<FunctionResource*>(this);
};

class FunctionResourceManager : public ResourceManager {
 public:
  // Lists "handlers/" when eventMode is true, else "functions/".
  FunctionResourceManager(EditorWindow& editorWindow, bool eventMode);

  // By name, by character code (capitals first); the class does not take part.
  int CompareResources(const Resource& a, const Resource& b) const override;
  // A record for a ".code" file (extension in any letter case), named after the file: a handler
  // file "class.name.code" gives className "class" and name "name". None for anything else.
  std::shared_ptr<Resource> CreateResource(const QString& name, const QDateTime& modified, qint64 size,
                                           bool isDirectory) override;

  bool eventMode() const { return mEventMode; }
  // Whether the function may hold the file of that name (any letter case): its own stores say so
  // (the one it is stored under, or one a refusal of a store still out leaves), or one of them
  // not answered in time sent it there and no listing has read it again since.
  bool MayHoldName(const FunctionResource& function, const QString& name) const;
  // Whether a function other than `except` has the name (any letter case; in event mode a handler
  // of that class, the file being named by both): a listed one is named so, stored so or may hold
  // its file (MayHoldName), or one whose deletion is out is, which a deletion not made lists
  // again. What New, a copy's name, a rename and the event picker all ask.
  bool NameTaken(const QString& className, const QString& name, const Resource* except = nullptr) const;
  // A deleted function's names stay taken from its deletion's asking to its end; where it was not
  // made (`made` false: refused, or not answered in time) its file may be there still, and they
  // stay taken until a listing after that end has said what the folder holds.
  void DeletionAsked(const std::shared_ptr<FunctionResource>& function);
  void DeletionEnded(const FunctionResource& function, bool made);

 protected:
  void ListingEnded() override;

 private:
  const bool mEventMode;
  // Deleted, their deletions not answered yet; and those not made, no listing having ended since.
  QList<std::shared_ptr<FunctionResource>> mDeletionsOut;
  QList<std::shared_ptr<FunctionResource>> mDeletionsUnlisted;
};
