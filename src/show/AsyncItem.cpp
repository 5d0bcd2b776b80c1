#include "AsyncItem.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "LocalFileCopy.h"
#include "Resource.h"
#include "SentUnanswered.h"
#include "ShowFolder.h"
#include "StringHelpers.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

namespace {
// What the window's items put on the show while a record's store waits to delete the files it
// replaces (AsyncStoreRecord::WrittenSince): by window and path in lower case (the controller's
// card does not tell names apart by case), the item that last put it there, by the count of
// items made up to it. Only the interface thread makes and runs items.
struct WrittenFiles {
  quint64 made = 0;
  std::map<const EditorWindow*, QHash<QString, quint64>> byWindow;
  // The record stores alive, by the count at which each was made; nothing is noted while there
  // is none.
  std::multiset<quint64> waiting;
};

WrittenFiles& Written() {
  static WrittenFiles written;
  return written;
}

// "cues/Main/" gives "cues/" and "Main".
std::pair<QString, QString> ParentAndName(const QString& folderPath) {
  const QString path = StringExtensions::PathStripTrailingSlash(folderPath);
  return {StringExtensions::PathDir(path), StringExtensions::PathFile(path)};
}
}  // namespace

std::shared_ptr<AsyncItem> AsyncItem::Callback(CallbackDelegate callback, const QVariant& userData) {
  return std::make_shared<AsyncCallback>(std::move(callback), userData);
}

std::shared_ptr<AsyncItem> AsyncItem::LoadFile(const QString& srcPath, LoadFileDelegate delegate,
                                               const QVariant& userData) {
  return std::make_shared<AsyncLoadFile>(srcPath, std::move(delegate), userData);
}

std::shared_ptr<AsyncItem> AsyncItem::StoreFile(const QString& dstPath, const QByteArray& data,
                                                const QVariant& userData, StoreFileDelegate delegate) {
  return std::make_shared<AsyncStoreFile>(dstPath, data, userData, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::StoreLocalFile(const QString& localPath, const QString& dstPath,
                                                     const QVariant& userData, StoreFileDelegate delegate) {
  return std::make_shared<AsyncStoreLocalFile>(localPath, dstPath, userData, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::CreateDirectory(const QString& path, CreateDirectoryDelegate delegate,
                                                      const QVariant& userData) {
  return std::make_shared<AsyncCreateDirectory>(path, std::move(delegate), userData);
}

std::shared_ptr<AsyncItem> AsyncItem::DeleteFile(const QString& path, const QVariant& userData,
                                                 DeleteFileDelegate delegate) {
  return std::make_shared<AsyncDeleteFile>(path, userData, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::GetDirectory(const QString& path, GetDirectoryDelegate delegate,
                                                   const QVariant& userData) {
  return std::make_shared<AsyncGetDirectory>(path, std::move(delegate), userData);
}

std::shared_ptr<AsyncItem> AsyncItem::MovePath(const QString& srcPath, const QString& dstPath,
                                               MovePathDelegate delegate, bool replace) {
  return std::make_shared<AsyncMovePath>(srcPath, dstPath, std::move(delegate), replace);
}

std::shared_ptr<AsyncItem> AsyncItem::MakeFolder(const QString& path, FolderDelegate delegate) {
  return std::make_shared<AsyncFolderName>(QString(), path, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::RenameFolder(const QString& srcPath, const QString& dstPath,
                                                   FolderDelegate delegate) {
  return std::make_shared<AsyncFolderName>(srcPath, dstPath, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::NameFree(const QString& path, const QStringList& own, FolderDelegate delegate) {
  return std::make_shared<AsyncFolderName>(path, own, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::StoreRecordOntoFreeName(const std::shared_ptr<Resource>& res,
                                                              const QStringList& replacedFiles,
                                                              StoreRecordDelegate delegate,
                                                              std::function<bool(const QString& path)> claimed,
                                                              const QList<std::shared_ptr<Resource>>& sentThere) {
  const SentCopies sent = [sentThere] { return sentThere; };
  return Run([res, replacedFiles, delegate, claimed, sent](const Then& then) {
    return NameFree(res->Path(), replacedFiles, [res, replacedFiles, delegate, claimed, sent, then](qint64 result) {
      // A folder not there yet holds no file.
      if (result == kResultSuccess || result == ListenerErrors::kNotFound) {
        then(StoreRecord(res, replacedFiles, delegate, claimed, sent));
        return;
      }
      // The file found under the name may be what a store of the record not answered in time
      // made there: its own when it holds what that store sent. The check ignores letter case, so
      // the file read is the one that store wrote, in its letters.
      const QList<std::shared_ptr<Resource>> sentHere = SentUnanswered::To(res->Path(), sent());
      if (result == ListenerErrors::kNameTaken && !sentHere.isEmpty()) {
        then(LoadFile(
            sentHere.first()->Path(),
            [res, replacedFiles, delegate, claimed, sent, sentHere, then](const QString&, const QByteArray& data,
                                                                          const QVariant&, qint64 loaded) {
              const std::shared_ptr<Resource> read = sentHere.first()->Clone();
              if (read && loaded == kResultSuccess) read->SetStringValue(data);
              if (read && loaded == kResultSuccess && SentUnanswered::Holds(*read, sentHere)) {
                // In other letters than the name stored now, it is the one left behind.
                then(StoreRecord(res, QStringList(replacedFiles) << sentHere.first()->Path(), delegate, claimed, sent));
                return;
              }
              // Another's, or not read, so not known to be its own: nothing is written over it. No
              // file where that store wrote: the one the check found, in other letters, is another's.
              const bool another = loaded == kResultSuccess || loaded == ListenerErrors::kNotFound;
              if (delegate)
                delegate(res, another ? ListenerErrors::kNameTaken : ListenerErrors::kNameUnread, kResultSuccess,
                         QStringList());
            },
            QVariant()));
        return;
      }
      // The check's own listing failing sent nothing to store: no store is out that may have
      // arrived.
      if (result != ListenerErrors::kNameTaken)
        DebugExtensions::Log(QStringLiteral("Whether %1 is free could not be read (error %2)").arg(res->Path()).arg(result));
      if (delegate)
        delegate(res, result == ListenerErrors::kNameTaken ? result : ListenerErrors::kNameUnread, kResultSuccess,
                 QStringList());
    });
  });
}

std::shared_ptr<AsyncItem> AsyncItem::CopyFile(const QString& srcPath, const QString& dstPath,
                                               CopyFileDelegate delegate) {
  return std::make_shared<AsyncCopyFile>(srcPath, dstPath, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::StoreResource(const std::shared_ptr<Resource>& res, const QVariant& userData,
                                                    StoreResourceDelegate delegate) {
  return std::make_shared<AsyncStoreResource>(res, userData, std::move(delegate));
}

std::shared_ptr<AsyncItem> AsyncItem::StoreRecord(const std::shared_ptr<Resource>& res,
                                                  const QStringList& replacedFiles, StoreRecordDelegate delegate,
                                                  std::function<bool(const QString& path)> claimed,
                                                  SentCopies sentThere) {
  return std::make_shared<AsyncStoreRecord>(res, replacedFiles, std::move(delegate), std::move(claimed),
                                            std::move(sentThere));
}

std::shared_ptr<AsyncItem> AsyncItem::Run(const std::function<std::shared_ptr<AsyncItem>(const Then& then)>& first) {
  auto run = std::make_shared<AsyncRun>();
  const Then then = [weak = std::weak_ptr<AsyncRun>(run)](std::shared_ptr<AsyncItem> next) {
    const std::shared_ptr<AsyncRun> run = weak.lock();
    if (run && !run->finished())
      run->mNext = std::move(next);
    else
      DebugExtensions::Log(QStringLiteral("A step named after its run had ended: ") +
                           (next ? next->Description() : QString()));
  };
  run->mNext = first ? first(then) : nullptr;
  return run;
}

QStringList AsyncItem::ReplacedFiles(const QString& oldPath, const QList<QStringList>& earlier,
                                     const std::function<bool(const QString& path)>& claimed) {
  QStringList files;
  const auto add = [&files](const QString& path) {
    if (!path.isEmpty() && !files.contains(path, Qt::CaseInsensitive)) files << path;
  };
  add(oldPath);
  for (const QStringList& store : earlier)
    for (const QString& path : store)
      if (!claimed || !claimed(path)) add(path);
  return files;
}

std::function<bool(const QString& path)> AsyncItem::EarlierFilesClaimed(
    const QString& oldPath, std::function<bool(const QString& path)> claimed) {
  if (!claimed) return nullptr;
  return [oldPath, claimed = std::move(claimed)](const QString& path) {
    return path.compare(oldPath, Qt::CaseInsensitive) != 0 && claimed(path);
  };
}

QString AsyncItem::Description() const { return QString(); }

bool AsyncItem::Execute() { return false; }

void AsyncItem::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void AsyncItem::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

void AsyncItem::FILE_ReceiveError(qint64, const QString&, const QVariant&) {}

void AsyncItem::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}

void AsyncItem::Finish(const std::function<void()>& report) {
  if (mFinished) return;
  mFinished = true;
  if (mEditorWindow) mEditorWindow->CancelRequestsForListener(this);
  if (report) report();
  // The window, or the run, may let go of this item here: nothing of it is touched afterwards.
  if (AsyncRun* run = mRun)
    run->StepFinished(this);
  else if (mEditorWindow)
    mEditorWindow->AsyncContinue(true);
}

AsyncItem::AsyncItem() : mMade(++Written().made) {}

void AsyncItem::NoteWritten(const QString& path) const {
  WrittenFiles& written = Written();
  if (written.waiting.empty() || !mEditorWindow || path.isEmpty()) return;
  written.byWindow[mEditorWindow][path.toLower()] = mMade;
}

ShowFolder* AsyncItem::folder() const { return mEditorWindow ? &mEditorWindow->folder() : nullptr; }

qint64 AsyncItem::MoveFailure(qint64 code) {
  return code == ListenerErrors::kPreconditionFailed ? ListenerErrors::kNameTaken : FailureCode(code);
}

bool AsyncItem::RequestStarted(bool accepted, const QString& path, const QVariant& userData) {
  if (!accepted && !mFinished) FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, path, userData);
  return accepted;
}

AsyncCallback::AsyncCallback(CallbackDelegate callback, const QVariant& userData)
    : mCallback(std::move(callback)), mUserData(userData) {}

QString AsyncCallback::Description() const { return QStringLiteral("Callback"); }

bool AsyncCallback::Execute() {
  Finish([this] {
    if (mCallback) mCallback(mUserData);
  });
  return true;
}

QString AsyncRun::Description() const {
  const AsyncItem* step = mCurrent ? mCurrent.get() : mNext.get();
  return QStringLiteral("Run: ") + (step ? step->Description() : QString());
}

bool AsyncRun::Modifies() const {
  const AsyncItem* step = mCurrent ? mCurrent.get() : mNext.get();
  return step && step->Modifies();
}

bool AsyncRun::Execute() {
  Go();
  return true;
}

AsyncItem* AsyncRun::Running() { return mCurrent ? mCurrent->Running() : this; }

void AsyncRun::StepFinished(AsyncItem* step) {
  if (step == mCurrent.get()) Go();
}

void AsyncRun::Go() {
  if (mStarting) {
    mGoOn = true;
    return;
  }
  mStarting = true;
  do {
    mGoOn = false;
    // The step that ended goes here, inside its own end, which touches nothing of it afterwards.
    mCurrent = std::exchange(mNext, nullptr);
    if (!mCurrent) {
      mStarting = false;
      // The queue may let go of the run here.
      Finish(nullptr);
      return;
    }
    AsyncItem& step = *mCurrent;
    step.setEditorWindow(editorWindow());
    step.mRun = this;
    if (!step.Execute() && !step.finished() && mCurrent.get() == &step) {
      DebugExtensions::Log(QStringLiteral("Step of a run started nothing: ") + step.Description());
      mGoOn = true;
    }
  } while (mGoOn);
  mStarting = false;
}

AsyncLoadFile::AsyncLoadFile(const QString& srcPath, LoadFileDelegate delegate, const QVariant& userData)
    : mSrcPath(srcPath), mDelegate(std::move(delegate)), mUserData(userData) {}

QString AsyncLoadFile::Description() const { return QStringLiteral("Load ") + mSrcPath; }

bool AsyncLoadFile::Execute() {
  EditorWindow* window = editorWindow();
  return RequestStarted(window && window->RequestLoadFile(mSrcPath, this, mUserData), mSrcPath, mUserData);
}

void AsyncLoadFile::FILE_ReceiveError(qint64 code, const QString&, const QVariant& userData) {
  Report(QByteArray(), userData, FailureCode(code));
}

void AsyncLoadFile::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  Report(data.toByteArray(), userData, kResultSuccess);
}

void AsyncLoadFile::Report(const QByteArray& contents, const QVariant& context, qint64 result) {
  Finish([&] {
    if (mDelegate) mDelegate(mSrcPath, contents, context, result);
  });
}

AsyncStoreFile::AsyncStoreFile(const QString& dstPath, const QByteArray& data, const QVariant& userData,
                               StoreFileDelegate delegate)
    : mDstPath(dstPath), mData(data), mUserData(userData), mDelegate(std::move(delegate)) {}

QString AsyncStoreFile::Description() const { return QStringLiteral("Store ") + mDstPath; }

bool AsyncStoreFile::Execute() {
  ShowFolder* show = folder();
  NoteWritten(mDstPath);
  return RequestStarted(show && show->RequestStoreFile(mDstPath, mData, this, mUserData), mDstPath, mUserData);
}

void AsyncStoreFile::FILE_ReceiveACK(const QString&, qint64, const QVariant& userData) {
  Report(kResultSuccess, userData);
}

void AsyncStoreFile::FILE_ReceiveError(qint64 code, const QString&, const QVariant& userData) {
  Report(FailureCode(code), userData);
}

void AsyncStoreFile::Report(qint64 result, const QVariant& context) {
  Finish([&] {
    if (mDelegate) mDelegate(mDstPath, result, context);
  });
}

AsyncStoreLocalFile::AsyncStoreLocalFile(const QString& localPath, const QString& dstPath, const QVariant& userData,
                                         StoreFileDelegate delegate)
    : mLocalPath(localPath), mDstPath(dstPath), mUserData(userData), mDelegate(std::move(delegate)) {}

QString AsyncStoreLocalFile::Description() const { return QStringLiteral("Store ") + mDstPath; }

bool AsyncStoreLocalFile::Execute() {
  const QString localPath = mLocalPath;
  const std::weak_ptr<bool> alive = mAlive;
  // The application, not the item, receives the outcome: reporting it may let the item go.
  LocalFileCopy::Run(
      QCoreApplication::instance(),
      [localPath] {
        LocalFileCopy::Progress progress;
        return LocalFileCopy::Read(localPath, progress);
      },
      [this, alive](const LocalFileCopy::Outcome& outcome) {
        if (alive.expired()) return;
        if (outcome.result != LocalFileCopy::Outcome::Result::Done) {
          DebugExtensions::Log(QStringLiteral("Cannot read ") + mLocalPath + QStringLiteral(": ") + outcome.reason);
          Report(kResultLocalFileUnreadable, mUserData);
          return;
        }
        Store(outcome.data);
      });
  // The read is under way: the item finishes once the file has been stored or has failed.
  return true;
}

void AsyncStoreLocalFile::Store(const QByteArray& data) {
  ShowFolder* show = folder();
  NoteWritten(mDstPath);
  RequestStarted(show && show->RequestStoreFile(mDstPath, data, this, mUserData), mDstPath, mUserData);
}

void AsyncStoreLocalFile::FILE_ReceiveACK(const QString&, qint64, const QVariant& userData) {
  Report(kResultSuccess, userData);
}

void AsyncStoreLocalFile::FILE_ReceiveError(qint64 code, const QString&, const QVariant& userData) {
  Report(FailureCode(code), userData);
}

void AsyncStoreLocalFile::Report(qint64 result, const QVariant& context) {
  Finish([&] {
    if (mDelegate) mDelegate(mDstPath, result, context);
  });
}

AsyncCreateDirectory::AsyncCreateDirectory(const QString& path, CreateDirectoryDelegate delegate,
                                           const QVariant& userData)
    : mDelegate(std::move(delegate)), mPath(path), mUserData(userData) {}

QString AsyncCreateDirectory::Description() const { return QStringLiteral("Create Directory ") + mPath; }

bool AsyncCreateDirectory::Execute() {
  ShowFolder* show = folder();
  return RequestStarted(show && show->RequestCreateDirectory(mPath, this, QVariant()), mPath, QVariant());
}

void AsyncCreateDirectory::FILE_ReceiveACK(const QString& path, qint64, const QVariant&) {
  Report(path, kResultSuccess);
}

void AsyncCreateDirectory::FILE_ReceiveError(qint64 code, const QString& path, const QVariant&) {
  Report(path, FailureCode(code));
}

void AsyncCreateDirectory::Report(const QString& path, qint64 result) {
  Finish([&] {
    if (mDelegate) mDelegate(path, mUserData, result);
  });
}

AsyncDeleteFile::AsyncDeleteFile(const QString& path, const QVariant& userData, DeleteFileDelegate delegate)
    : mDelegate(std::move(delegate)), mPath(path), mUserData(userData) {}

QString AsyncDeleteFile::Description() const { return QStringLiteral("Delete ") + mPath; }

bool AsyncDeleteFile::Execute() {
  ShowFolder* show = folder();
  return RequestStarted(show && show->RequestDeletePath(mPath, this, mUserData), mPath, mUserData);
}

void AsyncDeleteFile::FILE_ReceiveACK(const QString& path, qint64, const QVariant& userData) {
  Report(path, kResultSuccess, userData);
}

void AsyncDeleteFile::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  Report(path, FailureCode(code), userData);
}

void AsyncDeleteFile::Report(const QString& path, qint64 result, const QVariant& context) {
  Finish([&] {
    if (mDelegate) mDelegate(path, result, context);
  });
}

AsyncGetDirectory::AsyncGetDirectory(const QString& path, GetDirectoryDelegate delegate, const QVariant& userData)
    : mDelegate(std::move(delegate)), mPath(path), mUserData(userData) {}

QString AsyncGetDirectory::Description() const { return QStringLiteral("GetDirectory ") + mPath; }

bool AsyncGetDirectory::Execute() {
  EditorWindow* window = editorWindow();
  return RequestStarted(window && window->GetDirectoryListingFromPath(mPath, this, mUserData), mPath, mUserData);
}

void AsyncGetDirectory::FILE_ReceiveDirectoryItem(const QString& name, const QDateTime& modified, qint64 size,
                                                  bool isDirectory, const QVariant& userData) {
  if (finished()) return;
  if (name.isEmpty()) {
    Finish([&] {
      if (mDelegate) mDelegate(QString(), QDateTime(), 0, false, userData, kResultEndOfListing);
    });
    return;
  }
  // Entry names begin with the listed path; the folder's own entry is no longer than it.
  QString relative;
  if (mPath == QStringLiteral("/"))
    relative = name;
  else if (name.size() > mPath.size())
    relative = name.mid(mPath.size());
  else
    return;
  if (mDelegate) mDelegate(relative, modified, size, isDirectory, userData, kResultSuccess);
}

void AsyncGetDirectory::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  Finish([&] {
    if (mDelegate) mDelegate(path, QDateTime(), 0, false, userData, FailureCode(code));
  });
}

AsyncMovePath::AsyncMovePath(const QString& srcPath, const QString& dstPath, MovePathDelegate delegate, bool replace)
    : mDstPath(dstPath), mSrcPath(srcPath), mDelegate(std::move(delegate)), mReplace(replace) {}

QString AsyncMovePath::Description() const { return QStringLiteral("Move ") + mSrcPath + " -> " + mDstPath; }

bool AsyncMovePath::Execute() {
  ShowFolder* show = folder();
  NoteWritten(mDstPath);
  return RequestStarted(show && show->RequestMoveFile(mSrcPath, mDstPath, this, QVariant(), mReplace), mSrcPath,
                        QVariant());
}

void AsyncMovePath::FILE_ReceiveACK(const QString&, qint64, const QVariant&) { Report(kResultSuccess); }

void AsyncMovePath::FILE_ReceiveError(qint64 code, const QString&, const QVariant&) {
  DebugExtensions::Log(QStringLiteral("Move failed %1: ").arg(code) + mSrcPath + " -> " + mDstPath);
  Report(MoveFailure(code));
}

void AsyncMovePath::Report(qint64 result) {
  Finish([&] {
    if (mDelegate) mDelegate(mSrcPath, mDstPath, result);
  });
}

AsyncFolderName::AsyncFolderName(const QString& srcPath, const QString& dstPath, FolderDelegate delegate)
    : mSrcPath(srcPath),
      mDstPath(dstPath),
      mParent(ParentAndName(dstPath).first),
      mName(ParentAndName(dstPath).second),
      mDelegate(std::move(delegate)) {}

AsyncFolderName::AsyncFolderName(const QString& dstPath, const QStringList& own, FolderDelegate delegate)
    : mDstPath(dstPath),
      mParent(ParentAndName(dstPath).first),
      mName(ParentAndName(dstPath).second),
      mDelegate(std::move(delegate)),
      mCheckOnly(true),
      mOwn(own) {}

QString AsyncFolderName::Description() const {
  if (mCheckOnly) return QStringLiteral("Check Free ") + mDstPath;
  return mSrcPath.isEmpty() ? QStringLiteral("Create Directory ") + mDstPath
                            : QStringLiteral("Move ") + mSrcPath + " -> " + mDstPath;
}

bool AsyncFolderName::Execute() {
  EditorWindow* window = editorWindow();
  return RequestStarted(window && !mParent.isEmpty() && !mName.isEmpty() &&
                            window->GetDirectoryListingFromPath(mParent, this, QVariant()),
                        mDstPath, QVariant());
}

void AsyncFolderName::FILE_ReceiveDirectoryItem(const QString& name, const QDateTime&, qint64, bool,
                                                const QVariant&) {
  if (finished() || mAsked) return;
  if (!name.isEmpty()) {
    // Entries are named from the show's folder ("cues/Main/"); the listed folder's own is none.
    // An entry is one of `own` only in the very letters: on a controller that tells case apart,
    // "Fade.code" beside the record's own "fade.code" is another client's file.
    const auto [parent, leaf] = ParentAndName(name);
    const auto own = [&parent = parent, &leaf = leaf](const QString& path) {
      const auto [ownParent, ownLeaf] = ParentAndName(path);
      return ownParent.compare(parent, Qt::CaseInsensitive) == 0 && ownLeaf == leaf;
    };
    if (!leaf.isEmpty() && parent.compare(mParent, Qt::CaseInsensitive) == 0 &&
        leaf.compare(mName, Qt::CaseInsensitive) == 0 && std::none_of(mOwn.cbegin(), mOwn.cend(), own))
      mTaken = true;
    return;
  }
  if (mTaken) {
    Report(ListenerErrors::kNameTaken);
    return;
  }
  Change();
}

void AsyncFolderName::Change() {
  mAsked = true;
  if (mCheckOnly) {
    Report(kResultSuccess);
    return;
  }
  ShowFolder* show = folder();
  NoteWritten(mDstPath);
  const bool accepted = show && (mSrcPath.isEmpty() ? show->RequestCreateDirectory(mDstPath, this, QVariant())
                                                    : show->RequestMoveFile(mSrcPath, mDstPath, this, QVariant()));
  (void)RequestStarted(accepted, mDstPath, QVariant());
}

void AsyncFolderName::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {
  if (mAsked) Report(kResultSuccess);
}

void AsyncFolderName::FILE_ReceiveError(qint64 code, const QString&, const QVariant&) {
  // A listing that failed found nothing free: nothing is asked.
  if (mAsked) DebugExtensions::Log(QStringLiteral("%1 failed %2").arg(Description()).arg(code));
  Report(MoveFailure(code));
}

void AsyncFolderName::Report(qint64 result) {
  Finish([&] {
    if (mDelegate) mDelegate(result);
  });
}

AsyncCopyFile::AsyncCopyFile(const QString& srcPath, const QString& dstPath, CopyFileDelegate delegate)
    : mSrcPath(srcPath), mDstPath(dstPath), mDelegate(std::move(delegate)) {}

QString AsyncCopyFile::Description() const { return QStringLiteral("Copy ") + mSrcPath + " -> " + mDstPath; }

bool AsyncCopyFile::Execute() {
  ShowFolder* show = folder();
  NoteWritten(mDstPath);
  return RequestStarted(show && show->RequestCopyFile(mSrcPath, mDstPath, this, QVariant()), mSrcPath, QVariant());
}

void AsyncCopyFile::FILE_ReceiveACK(const QString&, qint64, const QVariant&) { Report(kResultSuccess); }

void AsyncCopyFile::FILE_ReceiveError(qint64 code, const QString&, const QVariant&) { Report(FailureCode(code)); }

void AsyncCopyFile::Report(qint64 result) {
  Finish([&] {
    if (mDelegate) mDelegate(mSrcPath, mDstPath, result);
  });
}

AsyncStoreResource::AsyncStoreResource(const std::shared_ptr<Resource>& res, const QVariant& userData,
                                       StoreResourceDelegate delegate)
    : mRes(res), mDelegate(std::move(delegate)), mUserData(userData) {}

QString AsyncStoreResource::Description() const {
  return QStringLiteral("Store Resource ") + (mRes ? mRes->Path() : QString());
}

bool AsyncStoreResource::Execute() {
  ShowFolder* show = folder();
  const QString path = mRes ? mRes->Path() : QString();
  NoteWritten(path);
  return RequestStarted(show && mRes && show->RequestStoreResource(mRes, this, mUserData), path, mUserData);
}

void AsyncStoreResource::FILE_ReceiveACK(const QString&, qint64, const QVariant& userData) {
  Report(kResultSuccess, userData);
}

void AsyncStoreResource::FILE_ReceiveError(qint64 code, const QString&, const QVariant& userData) {
  Report(FailureCode(code), userData);
}

void AsyncStoreResource::Report(qint64 result, const QVariant& context) {
  Finish([&] {
    if (mDelegate) mDelegate(mRes, result, context);
  });
}

AsyncStoreRecord::AsyncStoreRecord(const std::shared_ptr<Resource>& res, const QStringList& replacedFiles,
                                   StoreRecordDelegate delegate, std::function<bool(const QString& path)> claimed,
                                   SentCopies sentThere)
    : mRes(res), mDelegate(std::move(delegate)), mClaimed(std::move(claimed)), mSentThere(std::move(sentThere)) {
  Written().waiting.insert(made());
  const QString stored = mRes ? mRes->Path() : QString();
  // The stored file in other letters stays a file to replace: a controller that tells case apart
  // holds both (RemoveNextFile lists them first).
  for (const QString& path : replacedFiles)
    if (!path.isEmpty() && path != stored && !mReplaced.contains(path, Qt::CaseInsensitive)) mReplaced << path;
}

AsyncStoreRecord::~AsyncStoreRecord() {
  WrittenFiles& written = Written();
  written.waiting.erase(written.waiting.find(made()));
  if (written.waiting.empty()) written.byWindow.clear();
}

bool AsyncStoreRecord::WrittenSince(const QString& path) const {
  const WrittenFiles& written = Written();
  const auto window = written.byWindow.find(editorWindow());
  if (window == written.byWindow.end()) return false;
  const QString lower = path.toLower();
  // The file itself, or a folder above it that was copied or moved there.
  for (qsizetype end = lower.indexOf(u'/'); end >= 0; end = lower.indexOf(u'/', end + 1))
    if (window->second.value(lower.left(end + 1)) > made()) return true;
  return window->second.value(lower) > made();
}

QString AsyncStoreRecord::Description() const {
  return QStringLiteral("Store Resource ") + (mRes ? mRes->Path() : QString()) +
         (mReplaced.isEmpty() ? QString() : QStringLiteral(" in place of ") + mReplaced.join(QStringLiteral(", ")));
}

bool AsyncStoreRecord::Execute() {
  ShowFolder* show = folder();
  const QString path = mRes ? mRes->Path() : QString();
  return RequestStarted(show && mRes && show->RequestStoreResource(mRes, this, QVariant()), path, QVariant());
}

void AsyncStoreRecord::FILE_ReceiveACK(const QString&, qint64 ackType, const QVariant&) {
  if (!mStored) {
    // Only the store's own acknowledgement starts the deletions.
    if (ackType != kAckStore) return;
    mStored = true;
    RemoveNextFile();
    return;
  }
  if (ackType != kAckDelete) return;
  mGone << mReplaced.at(mNextRemoval - 1);
  RemoveNextFile();
}

void AsyncStoreRecord::FILE_ReceiveError(qint64 code, const QString&, const QVariant&) {
  if (!mStored) {
    Report(FailureCode(code), kResultSuccess);
    return;
  }
  if (mListing) {
    // Whether the file in other letters is another is not known: it stays, and the record may be
    // under both files.
    mListing = false;
    DebugExtensions::Log(QStringLiteral("The folder of %1 could not be listed (error %2): %3 stays.")
                             .arg(mRes->Path())
                             .arg(code)
                             .arg(mReplaced.at(mNextRemoval - 1)));
    if (mRemoved == kResultSuccess) mRemoved = ListenerErrors::kOtherLettersUnlisted;
    RemoveNextFile();
    return;
  }
  if (mReading) {
    // Not read, the file is not known to be the record's: it stays, and the record may be under
    // both files. No deletion was asked for, so the store answers that, not the read's error; but
    // whether the read was refused or went unanswered, which the user is told.
    mReading.reset();
    if (code == ListenerErrors::kNotFound)
      mGone << mReplaced.at(mNextRemoval - 1);
    else {
      DebugExtensions::Log(QStringLiteral("The replaced file %1 could not be read (error %2): it stays.")
                               .arg(mReplaced.at(mNextRemoval - 1))
                               .arg(code));
      if (mRemoved == kResultSuccess)
        mRemoved = code == ListenerErrors::kNoAnswer ? ListenerErrors::kOldFileUnanswered
                                                     : ListenerErrors::kOldFileUnread;
    }
    RemoveNextFile();
    return;
  }
  // Nothing left under the old file is what the deletion was for.
  if (code == ListenerErrors::kNotFound)
    mGone << mReplaced.at(mNextRemoval - 1);
  else if (mRemoved == kResultSuccess)
    mRemoved = FailureCode(code);
  RemoveNextFile();
}

void AsyncStoreRecord::RemoveNextFile() {
  // Asked now, not at the Apply: the record that took a file may have come while the store waited,
  // and what an operation asked for after this store put there is not this record's to remove.
  const auto kept = [this](const QString& path) { return WrittenSince(path) || (mClaimed && mClaimed(path)); };
  while (mNextRemoval < mReplaced.size() && kept(mReplaced.at(mNextRemoval))) ++mNextRemoval;
  if (mNextRemoval >= mReplaced.size()) {
    Report(kResultSuccess, mRemoved);
    return;
  }
  const QString path = mReplaced.at(mNextRemoval++);
  if (IsStoredInOtherLetters(path)) {
    // Not read: on a controller blind to case that is the file just stored, which another client
    // may have written since; the names the folder lists tell the two cases apart.
    EditorWindow* window = editorWindow();
    mListing = true;
    mListed.clear();
    (void)RequestStarted(window && window->GetDirectoryListingFromPath(StringExtensions::PathDir(mRes->Path()), this,
                                                                       QVariant()),
                         path, QVariant());
    return;
  }
  RemoveOrRead(path);
}

void AsyncStoreRecord::RemoveOrRead(const QString& path) {
  const QList<std::shared_ptr<Resource>> sent = SentTo(path);
  if (sent.isEmpty()) {
    Delete(path);
    return;
  }
  ShowFolder* show = folder();
  mReading = sent.first()->Clone();
  if (!mReading) {
    // No copy to read it into: not known to be the record's, it stays.
    RemoveNextFile();
    return;
  }
  (void)RequestStarted(show && show->RequestLoadResource(mReading, this, QVariant()), path, QVariant());
}

void AsyncStoreRecord::FILE_ReceiveDirectoryItem(const QString& name, const QDateTime&, qint64, bool isDirectory,
                                                 const QVariant&) {
  if (!mListing) return;
  if (!name.isEmpty()) {
    if (!isDirectory && name.compare(mRes->Path(), Qt::CaseInsensitive) == 0) mListed << name;
    return;
  }
  mListing = false;
  OtherLettersListed(mReplaced.at(mNextRemoval - 1));
}

void AsyncStoreRecord::OtherLettersListed(const QString& path) {
  if (mListed.contains(path) && mListed.contains(mRes->Path())) {
    RemoveOrRead(path);
    return;
  }
  // Not listed in its letters, no file is there under them now: the one listed is the stored file
  // (a controller blind to case may give it either letters).
  if (!mListed.contains(path)) mGone << path;
  RemoveNextFile();
}

void AsyncStoreRecord::Delete(const QString& path) {
  ShowFolder* show = folder();
  (void)RequestStarted(show && show->RequestDeletePath(path, this, QVariant()), path, QVariant());
}

void AsyncStoreRecord::FILE_ReceiveObjectData(const QVariant& data, const QVariant&) {
  const std::shared_ptr<Resource> read = data.value<std::shared_ptr<Resource>>();
  if (!mStored || !mReading || read != mReading) return;
  const QString path = mReplaced.at(mNextRemoval - 1);
  // Holding anything but what was sent, the file is another's (another client wrote it, or the
  // request never arrived and something else was there): it stays.
  mReading.reset();
  if (!SentUnanswered::Holds(*read, SentTo(path))) {
    RemoveNextFile();
    return;
  }
  Delete(path);
}

QList<std::shared_ptr<Resource>> AsyncStoreRecord::SentTo(const QString& path) const {
  return mSentThere ? SentUnanswered::To(path, mSentThere()) : QList<std::shared_ptr<Resource>>();
}

bool AsyncStoreRecord::IsStoredInOtherLetters(const QString& path) const {
  return mRes && path.compare(mRes->Path(), Qt::CaseInsensitive) == 0;
}

void AsyncStoreRecord::Report(qint64 stored, qint64 removed) {
  Finish([&] {
    if (mDelegate) mDelegate(mRes, stored, removed, mGone);
  });
}
