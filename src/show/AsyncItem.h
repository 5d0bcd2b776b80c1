#pragma once
// One queued file operation of an editor window. The window's queue runs its items one at a
// time: an item makes its request through its window (a renumbered record's store two, one after
// the other), with itself as listener, reports the outcome to its delegate and then lets the queue
// go on, after a failure as well.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "transport/VSWebDAVListener.h"

class AsyncRun;
class EditorWindow;
class Resource;
class ShowFolder;

class AsyncItem : public VSWebDAVListener {
 public:
  using CallbackDelegate = std::function<void(const QVariant& userData)>;
  using LoadFileDelegate =
      std::function<void(const QString& path, const QByteArray& contents, const QVariant& userData, qint64 result)>;
  using StoreFileDelegate = std::function<void(const QString& path, qint64 result, const QVariant& userData)>;
  using CreateDirectoryDelegate = std::function<void(const QString& path, const QVariant& userData, qint64 result)>;
  using DeleteFileDelegate = std::function<void(const QString& path, qint64 result, const QVariant& userData)>;
  using GetDirectoryDelegate = std::function<void(const QString& name, const QDateTime& modified, qint64 size,
                                                  bool isDirectory, const QVariant& userData, qint64 result)>;
  using MovePathDelegate = std::function<void(const QString& srcPath, const QString& dstPath, qint64 result)>;
  using CopyFileDelegate = MovePathDelegate;
  using FolderDelegate = std::function<void(qint64 result)>;
  using StoreResourceDelegate =
      std::function<void(const std::shared_ptr<Resource>& resource, qint64 result, const QVariant& userData)>;
  using StoreRecordDelegate = std::function<void(const std::shared_ptr<Resource>& resource, qint64 stored,
                                                 qint64 removed, const QStringList& gone)>;
  // The copies of a record that requests still in doubt sent to its files, asked as each replaced
  // file's turn comes (StoreRecord): by then the requests ahead of the store are answered.
  using SentCopies = std::function<QList<std::shared_ptr<Resource>>()>;
  // Hands a run the step that is to follow the one reporting now (Run).
  using Then = std::function<void(std::shared_ptr<AsyncItem> next)>;

  // Result codes handed to the delegates besides the file channel's error numbers.
  static constexpr qint64 kResultSuccess = 0;
  // A failure the channel reported with the number 0 (a socket's "connection refused" is 0):
  // 0 means success to every delegate, so such a failure is passed on under this number.
  static constexpr qint64 kResultFailedWithoutCode = -2;
  // Handed to a listing's delegate, with an empty name, after its last entry.
  static constexpr qint64 kResultEndOfListing = -1;
  // The local file a store was to send could not be read.
  static constexpr qint64 kResultLocalFileUnreadable = -3;

  // Factories; each returns a new item that is not queued yet. A delegate may be empty.
  // Calls callback(userData) when its turn comes, then lets the queue go on.
  static std::shared_ptr<AsyncItem> Callback(CallbackDelegate callback, const QVariant& userData);
  // Reads srcPath; delegate(srcPath, contents, userData, 0), or (srcPath, empty, userData, error).
  static std::shared_ptr<AsyncItem> LoadFile(const QString& srcPath, LoadFileDelegate delegate,
                                             const QVariant& userData);
  // Writes the bytes to dstPath; delegate(dstPath, 0, userData), or (dstPath, error, userData).
  static std::shared_ptr<AsyncItem> StoreFile(const QString& dstPath, const QByteArray& data, const QVariant& userData,
                                              StoreFileDelegate delegate);
  // Writes the local file at localPath to dstPath, reading it only when the item's turn comes,
  // so a queue of many files holds none of them in memory; delegate(dstPath, 0, userData), or
  // (dstPath, error or kResultLocalFileUnreadable, userData).
  static std::shared_ptr<AsyncItem> StoreLocalFile(const QString& localPath, const QString& dstPath,
                                                   const QVariant& userData, StoreFileDelegate delegate);
  // Creates the directory; delegate(reply path, userData, 0 or error). The request carries no
  // context: the item hands its own userData on.
  static std::shared_ptr<AsyncItem> CreateDirectory(const QString& path, CreateDirectoryDelegate delegate,
                                                    const QVariant& userData);
  // Deletes a file, or a folder with everything in it; delegate(reply path, 0 or error, userData).
  static std::shared_ptr<AsyncItem> DeleteFile(const QString& path, const QVariant& userData,
                                               DeleteFileDelegate delegate);
  // Lists `path` (a folder path ending in "/"; "/" for the show folder). The delegate gets every
  // entry with its name relative to `path` and result 0 (never the folder's own entry), then
  // (empty name, no date, 0, false, userData, kResultEndOfListing); or once, on a failure,
  // (path, no date, 0, false, userData, error).
  static std::shared_ptr<AsyncItem> GetDirectory(const QString& path, GetDirectoryDelegate delegate,
                                                 const QVariant& userData);
  // Moves or renames srcPath to dstPath; the delegate, when given, hears (srcPath, dstPath,
  // 0 or error), so that a failed move need not go unnoticed. Without `replace` a file or folder
  // at dstPath stays (another client may have made it since the folder was listed) and the move
  // answers ListenerErrors::kNameTaken; `replace` is for a program's own staging names.
  static std::shared_ptr<AsyncItem> MovePath(const QString& srcPath, const QString& dstPath,
                                             MovePathDelegate delegate = nullptr, bool replace = false);
  // A folder made at `path` (MakeFolder) or the folder srcPath renamed `dstPath` (RenameFolder;
  // both paths ending in "/", below a folder of the show: "cues/Main/"), never onto a name its
  // folder holds already: at its turn the item
  // lists the folder it is to stand in, and when an entry there has its name (letter case ignored:
  // the controller's card does not tell names apart by case) it asks nothing more and answers
  // ListenerErrors::kNameTaken; otherwise it asks for the new folder or the move and answers with
  // the outcome. A listing that fails asks nothing and answers its error (an offline project lists
  // a missing folder as empty). delegate(0 or error).
  static std::shared_ptr<AsyncItem> MakeFolder(const QString& path, FolderDelegate delegate);
  static std::shared_ptr<AsyncItem> RenameFolder(const QString& srcPath, const QString& dstPath,
                                                 FolderDelegate delegate);
  // Whether a file may be made at `path` ("functions/dim.code") without writing over another: at
  // its turn the item lists the folder it is to stand in, as MakeFolder does, and answers
  // ListenerErrors::kNameTaken when an entry there has its name (letter case ignored) and is none
  // of `own` in its very letters (the files the change replaces: the record's own), else 0; a
  // listing that fails answers its error. It changes nothing: the step after it in a run does.
  static std::shared_ptr<AsyncItem> NameFree(const QString& path, const QStringList& own, FolderDelegate delegate);
  // Copies the file srcPath to dstPath on the controller; delegate(srcPath, dstPath, 0 or error).
  static std::shared_ptr<AsyncItem> CopyFile(const QString& srcPath, const QString& dstPath, CopyFileDelegate delegate);
  // Writes the record's file; delegate(res, 0 or error, userData).
  static std::shared_ptr<AsyncItem> StoreResource(const std::shared_ptr<Resource>& res, const QVariant& userData,
                                                  StoreResourceDelegate delegate);
  // What an editor's Apply stores: `res`, a copy of the record as applied, written to its file
  // (its Path(), under the number or name applied). The files it replaces (its old one when its
  // number was changed, and those of its earlier stores still out: ReplacedFiles) are deleted one
  // after the other once the store has been acknowledged, before the queue goes on: the one road
  // by which a record changes its file. A store that fails deletes nothing, so the record is never
  // lost; a replaced file naming the stored one (letter case ignored: the controller's card does
  // not tell names apart by case) is not deleted. delegate(res, stored, removed, gone): stored 0 or
  // the store's error; removed 0 (also when there was nothing to delete, or the store failed and
  // nothing was tried) or the first deletion's error, the record then being under both files;
  // gone the replaced files the deletions took away (or found gone), none that was kept.
  // Just before each deletion the store asks, for its own old file as for any other, whether an
  // operation of the window made after it (a paste, a copy, a move, an upload, or a later step
  // of a run queued ahead of the store) has put a file there: that file is kept, the deletion being
  // only for what the operations asked for before it put there. `claimed`, when given, is asked
  // as well: a file it names is kept, another record having taken it while the store waited
  // (EarlierFilesClaimed). A replaced file that one of `sentThere` names (copies of the record that
  // requests still in doubt at its turn sent there) may be another's: it is read first, and deleted
  // only when it holds what one of them sent (SentUnanswered); found gone it is counted gone, unreadable
  // it is kept and ListenerErrors::kOldFileUnread (kOldFileUnanswered for a read not answered in
  // time) answered as `removed` (the first, like a deletion's error: no deletion was asked for).
  // A replaced file that is the stored one's in other letters is not read but looked for in a
  // listing of its folder after the store: deleted (read first where one of `sentThere` went
  // there) only where the folder lists it beside the stored file, each in its own letters, as a
  // controller that tells case apart does; else it is the stored file itself on a controller blind
  // to case, and stays. A listing that fails leaves it and answers
  // ListenerErrors::kOtherLettersUnlisted as `removed`.
  static std::shared_ptr<AsyncItem> StoreRecord(const std::shared_ptr<Resource>& res, const QStringList& replacedFiles,
                                                StoreRecordDelegate delegate,
                                                std::function<bool(const QString& path)> claimed = nullptr,
                                                SentCopies sentThere = nullptr);
  // So for a record stored under a name its file did not have (new, or renamed): never onto a
  // file its folder holds that is not one it replaces, listed or not (another client's made since
  // the page listed). A name found taken (NameFree) writes nothing and answers
  // ListenerErrors::kNameTaken as `stored`; a check whose listing failed writes nothing either
  // and answers ListenerErrors::kNameUnread (the listing's error is logged). A file found under
  // the name that one of `sentThere` names is read first, under the name that one was sent to (the
  // check ignores letter case): holding what it sent, it is the record's own (a store of it not
  // answered in time made it), and the store goes onto it, replacing it where its letters differ;
  // not there, the file found is another's (kNameTaken); not read, nothing is written and
  // ListenerErrors::kNameUnread answered.
  static std::shared_ptr<AsyncItem> StoreRecordOntoFreeName(const std::shared_ptr<Resource>& res,
                                                            const QStringList& replacedFiles,
                                                            StoreRecordDelegate delegate,
                                                            std::function<bool(const QString& path)> claimed = nullptr,
                                                            const QList<std::shared_ptr<Resource>>& sentThere = {});
  // Steps that run one after another as one item of the queue, nothing queued meanwhile coming
  // between them: a change whose later steps follow from the answers to the earlier ones (a station
  // change, a zone's folder and its record, a list's missing folder made before it is listed
  // again). `first` is asked for the first step as the run is made and handed `then`; while a step
  // reports, its delegate may call `then` with the step that follows it (the last call counts). A
  // step that reports without one ends the run, and the queue goes on. No item is put ahead of the
  // queue's others: what has to follow a step at once comes through its run. `then` called once
  // the run has ended does nothing.
  static std::shared_ptr<AsyncItem> Run(const std::function<std::shared_ptr<AsyncItem>(const Then& then)>& first);
  // The files a record's store replaces: its own old file (`oldPath`, none when empty) and those
  // the record's stores still out replace (`earlier`), since they may yet be refused and leave
  // them there; but none that `claimed` says another record listed now has as its file (it took
  // that name or number since), and none twice.
  static QStringList ReplacedFiles(const QString& oldPath, const QList<QStringList>& earlier,
                                   const std::function<bool(const QString& path)>& claimed);
  // What a page's records answer at each deletion of a record's store (StoreRecord): whether
  // `claimed` names the file now, but never for the record's own old file (`oldPath`): a record
  // listed there by then may be only a listing's view of the old file itself, read while the
  // store waited, or a paste queued behind the store, written after the deletion; what a later
  // operation put there before the deletion the store itself knows. The files of its earlier
  // stores may have been taken by another record since (renumbered to that number between the
  // stores).
  static std::function<bool(const QString& path)> EarlierFilesClaimed(const QString& oldPath,
                                                                      std::function<bool(const QString& path)> claimed);

  ~AsyncItem() override = default;
  AsyncItem(const AsyncItem&) = delete;
  AsyncItem& operator=(const AsyncItem&) = delete;

  // One line naming the operation.
  virtual QString Description() const;
  // True for the kinds that change the show's files (stores, deletions, moves, new folders): a
  // leave of the window waits for them.
  virtual bool Modifies() const { return false; }
  // Starts the operation; true when its request was accepted. A request that was not accepted is
  // reported to the delegate as ListenerErrors::kRequestNotAccepted and the queue goes on, so a
  // refused request never stalls the queue.
  virtual bool Execute();

  // Replies of the item's request; the base ignores them, and so does an item that has finished.
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

  // The window whose queue runs the item; set by EditorWindow::AsyncAdd.
  EditorWindow* editorWindow() const { return mEditorWindow; }
  void setEditorWindow(EditorWindow* window) { mEditorWindow = window; }
  // True once the item has reported its outcome and handed the queue on.
  bool finished() const { return mFinished; }
  // The item whose request is on its way while this one runs: itself, or a run's step.
  virtual AsyncItem* Running() { return this; }

 protected:
  AsyncItem();

  // Cancels what the item's request still has running, runs `report` (the delegate call) and
  // then AsyncContinue(true) on the window, the first time only: an item finishes exactly once,
  // and no reply of its request reaches it afterwards. The window may release the item in that
  // call, so a caller touches nothing of it after Finish.
  void Finish(const std::function<void()>& report);
  // For Execute of the request kinds: when the request was not accepted, reports that through
  // the kind's own FILE_ReceiveError. Returns `accepted`.
  bool RequestStarted(bool accepted, const QString& path, const QVariant& userData);
  // The item's operation puts a file (or a folder, `path` ending in "/") at `path`: noted as it
  // asks, for the record stores made before the item that wait to delete (StoreRecord).
  void NoteWritten(const QString& path) const;
  // The count of items made up to this one: a later item has a higher one.
  quint64 made() const { return mMade; }
  // The show folder of the item's window (none before AsyncAdd): the requests that change the
  // show, and reads into a record, are made through it, at the item's turn in the queue.
  ShowFolder* folder() const;
  // A failure's number as the delegates get it: never 0.
  static qint64 FailureCode(qint64 code) { return code == kResultSuccess ? kResultFailedWithoutCode : code; }
  // A move's failure: a destination that was there (made since it was listed, which a move that
  // may not replace leaves as it is) is a name taken, as the listing before it would have said.
  static qint64 MoveFailure(qint64 code);

 private:
  friend class AsyncRun;
  EditorWindow* mEditorWindow = nullptr;
  // The run the item is a step of: it hears the item's end instead of the window.
  AsyncRun* mRun = nullptr;
  bool mFinished = false;
  const quint64 mMade;
};

class AsyncRun : public AsyncItem {
 public:
  QString Description() const override;
  // As the step that runs, or comes first.
  bool Modifies() const override;
  bool Execute() override;
  AsyncItem* Running() override;

 private:
  friend class AsyncItem;
  // The step has finished, its delegate has run: the step it named starts, or the run ends.
  void StepFinished(AsyncItem* step);
  // Starts the steps in turn while each finishes at once (callbacks, refused requests), in a loop
  // rather than nested calls, as the queue does.
  void Go();

  std::shared_ptr<AsyncItem> mCurrent;
  std::shared_ptr<AsyncItem> mNext;
  bool mStarting = false;
  bool mGoOn = false;
};

// Runs caller code at its place in the queue; touches no file.
class AsyncCallback : public AsyncItem {
 public:
  AsyncCallback(CallbackDelegate callback, const QVariant& userData);
  QString Description() const override;
  bool Execute() override;

 private:
  const CallbackDelegate mCallback;
  const QVariant mUserData;
};

class AsyncLoadFile : public AsyncItem {
 public:
  AsyncLoadFile(const QString& srcPath, LoadFileDelegate delegate, const QVariant& userData);
  QString Description() const override;
  bool Execute() override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 private:
  void Report(const QByteArray& contents, const QVariant& context, qint64 result);

  const QString mSrcPath;
  const LoadFileDelegate mDelegate;
  const QVariant mUserData;
};

class AsyncStoreFile : public AsyncItem {
 public:
  AsyncStoreFile(const QString& dstPath, const QByteArray& data, const QVariant& userData, StoreFileDelegate delegate);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Report(qint64 result, const QVariant& context);

  const QString mDstPath;
  const QByteArray mData;
  const QVariant mUserData;
  const StoreFileDelegate mDelegate;
};

// The local file is read on a worker thread (LocalFileCopy), so a file that does not answer or a
// large one never holds up the interface; its store is sent once it has been read.
class AsyncStoreLocalFile : public AsyncItem {
 public:
  AsyncStoreLocalFile(const QString& localPath, const QString& dstPath, const QVariant& userData,
                      StoreFileDelegate delegate);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Store(const QByteArray& data);
  void Report(qint64 result, const QVariant& context);

  const QString mLocalPath;
  const QString mDstPath;
  const QVariant mUserData;
  const StoreFileDelegate mDelegate;
  // Held by the item alone: a read that ends after the item has gone finds it expired.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

class AsyncCreateDirectory : public AsyncItem {
 public:
  AsyncCreateDirectory(const QString& path, CreateDirectoryDelegate delegate, const QVariant& userData);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Report(const QString& path, qint64 result);

  const CreateDirectoryDelegate mDelegate;
  const QString mPath;
  const QVariant mUserData;
};

class AsyncDeleteFile : public AsyncItem {
 public:
  AsyncDeleteFile(const QString& path, const QVariant& userData, DeleteFileDelegate delegate);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Report(const QString& path, qint64 result, const QVariant& context);

  const DeleteFileDelegate mDelegate;
  const QString mPath;
  const QVariant mUserData;
};

class AsyncGetDirectory : public AsyncItem {
 public:
  AsyncGetDirectory(const QString& path, GetDirectoryDelegate delegate, const QVariant& userData);
  QString Description() const override;
  bool Execute() override;
  void FILE_ReceiveDirectoryItem(const QString& name, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  const GetDirectoryDelegate mDelegate;
  const QString mPath;
  const QVariant mUserData;
};

class AsyncMovePath : public AsyncItem {
 public:
  AsyncMovePath(const QString& srcPath, const QString& dstPath, MovePathDelegate delegate, bool replace);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Report(qint64 result);

  const QString mDstPath;
  const QString mSrcPath;
  const MovePathDelegate mDelegate;
  const bool mReplace;
};

class AsyncFolderName : public AsyncItem {
 public:
  // An empty srcPath makes the folder dstPath; another one renames that folder dstPath.
  AsyncFolderName(const QString& srcPath, const QString& dstPath, FolderDelegate delegate);
  // Only whether dstPath is free, entries at `own` not counting (AsyncItem::NameFree).
  AsyncFolderName(const QString& dstPath, const QStringList& own, FolderDelegate delegate);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveDirectoryItem(const QString& name, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  // The listing found the name free: the change itself is asked for.
  void Change();
  void Report(qint64 result);

  const QString mSrcPath;
  const QString mDstPath;
  // The folder the new name stands in ("cues/"), and the name ("Main").
  const QString mParent;
  const QString mName;
  const FolderDelegate mDelegate;
  // Nothing is changed: the listing's answer is the item's.
  const bool mCheckOnly = false;
  const QStringList mOwn;
  // The listing has ended and the change was asked for: what comes now answers it.
  bool mAsked = false;
  bool mTaken = false;
};

class AsyncCopyFile : public AsyncItem {
 public:
  AsyncCopyFile(const QString& srcPath, const QString& dstPath, CopyFileDelegate delegate);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Report(qint64 result);

  const QString mSrcPath;
  const QString mDstPath;
  const CopyFileDelegate mDelegate;
};

class AsyncStoreResource : public AsyncItem {
 public:
  AsyncStoreResource(const std::shared_ptr<Resource>& res, const QVariant& userData, StoreResourceDelegate delegate);
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Report(qint64 result, const QVariant& context);

  const std::shared_ptr<Resource> mRes;
  const StoreResourceDelegate mDelegate;
  const QVariant mUserData;
};

class AsyncStoreRecord : public AsyncItem {
 public:
  AsyncStoreRecord(const std::shared_ptr<Resource>& res, const QStringList& replacedFiles, StoreRecordDelegate delegate,
                   std::function<bool(const QString& path)> claimed, SentCopies sentThere);
  ~AsyncStoreRecord() override;
  QString Description() const override;
  bool Modifies() const override { return true; }
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& name, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;

 private:
  // After the store: deletes the next replaced file, or reports once none is left.
  void RemoveNextFile();
  void Delete(const QString& path);
  // Deletes the replaced file at `path`, read first where one of mSentThere went there.
  void RemoveOrRead(const QString& path);
  // `path` is the stored file's in other letters: on a controller that tells case apart another
  // file, the one stored before in those letters; on one that does not, the file just stored.
  bool IsStoredInOtherLetters(const QString& path) const;
  // The listing of the stored file's folder has ended: the replaced file in other letters goes
  // only where it is listed beside the stored one.
  void OtherLettersListed(const QString& path);
  // An item of the window made after this store has put `path`, or a folder above it, on the
  // show.
  bool WrittenSince(const QString& path) const;
  // Those of the copies in doubt (mSentThere) that went to `path`.
  QList<std::shared_ptr<Resource>> SentTo(const QString& path) const;
  void Report(qint64 stored, qint64 removed);

  const std::shared_ptr<Resource> mRes;
  // Other files than the one stored.
  QStringList mReplaced;
  const StoreRecordDelegate mDelegate;
  const std::function<bool(const QString& path)> mClaimed;
  const SentCopies mSentThere;
  // The replaced file being read before its deletion, into a copy of what was sent there.
  std::shared_ptr<Resource> mReading;
  // The stored file's folder is being listed for the replaced file in other letters; the entries
  // of either name, in the letters listed.
  bool mListing = false;
  QStringList mListed;
  // The store has been acknowledged: what comes now answers a deletion.
  bool mStored = false;
  qsizetype mNextRemoval = 0;
  qint64 mRemoved = kResultSuccess;
  QStringList mGone;
};
