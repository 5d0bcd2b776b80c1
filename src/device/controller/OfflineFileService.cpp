#include "controller/OfflineFileService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "DialogPresenter.h"
#include "FolderHandle.h"
#include "ProjectBounds.h"
#include "StringHelpers.h"
#include "UnwaitedWork.h"
#include "WorkingFolders.h"
#include "controller/VestroExceptions.h"
#include "transport/GuardedWebDAVListener.h"
#include "transport/ListenerErrors.h"
#include "transport/VSWebDAVListener.h"
#include "transport/VSWebDAVRecord.h"
#include "transport/WebDAVListing.h"

namespace {
// A request's error decided by the service itself, for the request's path or one of its own.
struct Refusal {
  qint64 code;
  QString path;
};

[[noreturn]] void Refuse(qint64 code, const QString& path = QString()) { throw Refusal{code, path}; }

// The status the device's file server would answer; for a failure of the disk, what the disk said.
qint64 CodeOf(const FolderHandle::Error& error) {
  switch (error.reason) {
    case FolderHandle::Error::Reason::Refused:
      return ListenerErrors::kForbidden;
    case FolderHandle::Error::Reason::Missing:
      return ListenerErrors::kNotFound;
    case FolderHandle::Error::Reason::Exists:
      return ListenerErrors::kPreconditionFailed;
    case FolderHandle::Error::Reason::Failed:
      break;
  }
  return ListenerErrors::DiskError(error.systemError);
}

QString JoinPair(const QString& source, const QString& destination) {
  return source + QLatin1Char(',') + destination;
}

// Every path a move or copy of the folder `source` to `destination` makes, held to what a project
// file can hold (the destination's own path is looked at before): what lies below it, walked as
// the copy walks it. A copy adds its entries to the project's, whose count is bounded too. Names
// starting with "." are never packed, so they are left out as a pack leaves them; the walks stop
// at the first refusal, and a count once past the bound, in the middle of a folder too: a copy
// reads at most the bound's worth of entries.
void CheckTransferBounds(const FolderHandle& folder, const QString& source, const QString& destination, bool move) {
  if (folder.Stat(source).kind != FolderHandle::Kind::Folder) return;
  QString base = destination;
  while (base.endsWith(u'/')) base.chop(1);
  // Counts the entries below `top` as a pack finds them, each checked by `check` (its path
  // relative to `top`), past `count` already counted.
  const auto walk = [&folder](const QString& top, qint64 count, const std::function<void(const QString&)>& check) {
    std::vector<QString> below{QString()};
    while (!below.empty()) {
      const QString relative = std::move(below.back());
      below.pop_back();
      folder.Visit(top + u'/' + relative, [&](const FolderHandle::Entry& entry) {
        if (entry.name.startsWith(u'.')) return;
        const QString path = relative + entry.name;
        if (check) check(path);
        if (++count > ProjectBounds::kMaxEntries) Refuse(ListenerErrors::kProjectFull);
        if (entry.kind == FolderHandle::Kind::Folder) below.push_back(path + u'/');
      });
    }
    return count;
  };
  const qint64 made = walk(source, 0, [&base](const QString& path) {
    if (!ProjectBounds::RefusedPath(base + u'/' + path).isEmpty()) Refuse(ListenerErrors::kBeyondProject);
  });
  // The copy's own folder and what it holds, and the project's entries as they are.
  if (!move) walk(QString(), made + 1, nullptr);
}

std::optional<qint64> StartOf(std::optional<OfflineFileService::ByteRange> range) {
  if (!range) return std::nullopt;
  return range->start;
}
}  // namespace

// A listing's worker reads the whole folder before it hands anything over, so that a listing is
// either every entry or its error, never a part of it followed by an error.
struct OfflineFileService::Listing {
  VSWebDAVListener* listener = nullptr;
  QVariant userData;
  QString path;
  // Set on the interface thread; the worker stops at its next entry.
  std::atomic<bool> cancelled{false};
  // The service while it lives: the worker posts to it under the lock, and the service clears it
  // under the lock as it goes, so nothing is posted to it once it has gone.
  std::mutex lock;
  OfflineFileService* service = nullptr;
  // On the interface thread, once the worker is done: the slices not yet queued, and the
  // listing's error (0 for its end item).
  std::deque<std::vector<Completion>> held;
  bool read = false;
  qint64 error = 0;
};

QString OfflineFileService::FolderGoneMessage() {
  return QStringLiteral("This window must close because the show file is no longer available.");
}

OfflineFileService::OfflineFileService(QObject* parent) : QObject(parent), mTimer(new QTimer(this)) {
  mTimer->setSingleShot(true);
  connect(mTimer, &QTimer::timeout, this, &OfflineFileService::Drain);
}

OfflineFileService::~OfflineFileService() {
  // Listings still read: their workers post nothing more.
  for (const std::shared_ptr<Listing>& listing : mListings) {
    const std::lock_guard<std::mutex> hold(listing->lock);
    listing->service = nullptr;
    listing->cancelled = true;
  }
  // Outcomes never delivered: nobody hears of them, and a guard standing for a listener is freed.
  for (const Completion& completion : mQueue) GuardedWebDAVListener::Abandoned(completion.listener);
  for (const std::shared_ptr<Listing>& listing : mListings) GuardedWebDAVListener::Abandoned(listing->listener);
}

bool OfflineFileService::RefuseBeyondProject(const QString& path, VSWebDAVListener* listener,
                                             const QVariant& userData) {
  if (ProjectBounds::RefusedPath(path).isEmpty()) return false;
  Error(listener, ListenerErrors::kBeyondProject, path, userData);
  return true;
}

void OfflineFileService::Serve(const QString& prefix, VSWebDAVListener* listener, const QString& pathText,
                               const QVariant& userData, bool changes,
                               const std::function<void(const FolderHandle&)>& work) {
  const QString show = StringExtensions::PlatformPath(prefix);
  if (changes && !WorkingFolders::MarkChanged(show) && WorkingFolders::IsWorkingShow(show)) {
    // Unmarked, the change would be taken for no work and removed with the folder by a later look.
    Error(listener, ListenerErrors::kUnmarked, pathText, userData);
    return;
  }
  try {
    const std::optional<FolderHandle> folder = FolderHandle::Open(show);
    if (!folder) Refuse(ListenerErrors::kNotFound);
    work(*folder);
  } catch (const Refusal& refusal) {
    Error(listener, refusal.code, refusal.path.isNull() ? pathText : refusal.path, userData);
  } catch (const FolderHandle::Error& error) {
    Error(listener, CodeOf(error), pathText, userData);
  }
}

// ---------------------------------------------------------------------------------------------
// Requests

QThreadPool& OfflineFileService::Listers() {
  static QThreadPool& listers = UnwaitedWork::NewPool();
  return listers;
}

bool OfflineFileService::ListDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                       const QVariant& userData) {
  if (!QFileInfo(QDir::cleanPath(StringExtensions::PlatformPath(prefix))).isDir()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = FolderGoneMessage();
    // The editor closes whatever the answer; nothing of this service is touched after it.
    DialogPresenter::AskAbout(this, dialog);
    throw VestroExceptions::CloseEditorWindow(FolderGoneMessage());
  }
  // A listing changes nothing: without a listener there is nothing to do.
  if (!listener) return true;
  auto folder = std::make_shared<std::optional<FolderHandle>>(FolderHandle::Open(StringExtensions::PlatformPath(prefix)));
  if (!*folder) {
    Error(listener, ListenerErrors::kNotFound, path, userData);
    return true;
  }
  auto listing = std::make_shared<Listing>();
  listing->listener = listener;
  listing->userData = userData;
  listing->path = path;
  listing->service = this;
  mListings.push_back(listing);
  Listers().start([folder, listing]() mutable {
    // The listing holds the listener's userData, the interface thread's: the worker's reference
    // goes back there, whichever reference is the last. It is let go as the call runs: the call's
    // object itself may be freed by this thread, when the interface thread is done with it first.
    const auto giveBack = qScopeGuard([&listing] {
      if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [held = std::move(listing)]() mutable { held.reset(); },
                                  Qt::QueuedConnection);
    });
    struct Stopped {};
    const QString& path = listing->path;
    // Named as a controller names them: relative to the show folder, without a leading "/".
    const bool top = path.count(u'/') == path.size();
    // Handed over whole, as one event: the interface thread takes a slice of it in a turn.
    std::vector<std::vector<Completion>> slices;
    qint64 error = 0;
    try {
      std::vector<Completion> entries;
      (*folder)->Visit(path, [&](const FolderHandle::Entry& entry) {
        if (listing->cancelled.load(std::memory_order_relaxed)) throw Stopped{};
        if (qint64(entries.size()) >= ProjectBounds::kMaxEntries) Refuse(ListenerErrors::kListingTooLong);
        Completion item;
        item.isDirectory = entry.kind == FolderHandle::Kind::Folder;
        const QString name = item.isDirectory ? entry.name + QLatin1Char('/') : entry.name;
        item.path = top ? name : StringExtensions::PathCombine(path, name);
        // A controller's listing with it fails too, rather than look whole without it.
        if (WebDAVListing::PathTooLong(item.path)) Refuse(ListenerErrors::kListingNameTooLong);
        item.modified = entry.modified;
        item.number = entry.size;
        entries.push_back(std::move(item));
      });
      for (size_t next = 0; next < entries.size(); next += size_t(kListingSliceEntries)) {
        const auto first = entries.begin() + qsizetype(next);
        const auto last = entries.begin() + qsizetype(std::min(entries.size(), next + size_t(kListingSliceEntries)));
        slices.emplace_back(std::make_move_iterator(first), std::make_move_iterator(last));
      }
    } catch (const Stopped&) {
      return;
    } catch (const Refusal& refusal) {
      error = refusal.code;
    } catch (const FolderHandle::Error& failure) {
      // Nothing to list is an empty listing, as it always was.
      if (failure.reason != FolderHandle::Error::Reason::Missing) error = CodeOf(failure);
    } catch (...) {
      // Out of memory, or anything else: the listener hears of it all the same.
      error = ListenerErrors::kUnreadable;
    }
    if (error) slices.clear();
    const std::lock_guard<std::mutex> hold(listing->lock);
    if (!listing->service || listing->cancelled) return;
    QMetaObject::invokeMethod(
        listing->service,
        [service = listing->service, listing, slices = std::move(slices), error]() mutable {
          service->HoldListed(listing, std::move(slices), error);
          listing.reset();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void OfflineFileService::HoldListed(const std::shared_ptr<Listing>& listing,
                                    std::vector<std::vector<Completion>> slices, qint64 error) {
  // Cancelled by its listener: nothing of it is delivered.
  if (listing->cancelled) return;
  listing->held.assign(std::make_move_iterator(slices.begin()), std::make_move_iterator(slices.end()));
  listing->error = error;
  listing->read = true;
  if (!mTimer->isActive()) mTimer->start(kDeliveryDelayMs);
}

bool OfflineFileService::TakeListedSlice() {
  const auto next = std::find_if(mListings.begin(), mListings.end(), [](const std::shared_ptr<Listing>& listing) {
    return listing->read;
  });
  if (next == mListings.end()) return false;
  const std::shared_ptr<Listing> listing = *next;
  ++mSlicesTaken;
  if (!listing->held.empty()) {
    for (const Completion& item : listing->held.front())
      Item(listing->listener, item.path, item.modified, item.number, item.isDirectory, listing->userData);
    listing->held.pop_front();
  }
  if (listing->held.empty()) {
    if (listing->error)
      Error(listing->listener, listing->error, listing->path, listing->userData);
    else
      Item(listing->listener, QString(), QDateTime(), 0, false, listing->userData);
    mListings.erase(next);
  }
  return std::any_of(mListings.cbegin(), mListings.cend(),
                     [](const std::shared_ptr<Listing>& listing) { return listing->read; });
}

bool OfflineFileService::LoadFile(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                  const QVariant& userData) {
  Serve(prefix, listener, path, userData, false, [&](const FolderHandle& folder) {
    const FolderHandle::Kind kind = folder.Stat(path).kind;
    if (kind == FolderHandle::Kind::Missing) Refuse(ListenerErrors::kNotFound);
    Data(listener, kind == FolderHandle::Kind::Folder ? QByteArray() : folder.Read(path), userData);
  });
  return true;
}

bool OfflineFileService::LoadRecord(const QString& prefix, const QString& path, VSWebDAVRecord* record,
                                    std::optional<ByteRange> range, VSWebDAVListener* listener,
                                    const QVariant& userData) {
  Serve(prefix, listener, path, userData, false, [&](const FolderHandle& folder) {
    const QByteArray bytes =
        range ? folder.Read(path, range->start, qMax<qint64>(0, range->length)) : folder.Read(path);
    if (record) record->SetStringValue(bytes);
    Data(listener, QVariant::fromValue<VSWebDAVRecord*>(record), userData);
  });
  return true;
}

bool OfflineFileService::StoreFile(const QString& prefix, const QString& path, const QByteArray& data,
                                   std::optional<ByteRange> range, VSWebDAVListener* listener,
                                   const QVariant& userData) {
  if (RefuseBeyondProject(path, listener, userData)) return true;
  Serve(prefix, listener, path, userData, true, [&](const FolderHandle& folder) {
    folder.Write(path, data, StartOf(range));
    Ack(listener, path, VSWebDAVListener::kAckStore, userData);
  });
  return true;
}

bool OfflineFileService::StoreLocalFile(const QString& prefix, const QString& path, const QString& localFilePath,
                                        VSWebDAVListener* listener, const QVariant& userData) {
  if (RefuseBeyondProject(path, listener, userData)) return true;
  Serve(prefix, listener, path, userData, true, [&](const FolderHandle& folder) {
    // Only a regular file: opening a FIFO would wait for a writer.
    QFile source(localFilePath);
    if (!QFileInfo(localFilePath).isFile() || !source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
      Refuse(ListenerErrors::kUnreadable);
    }
    bool unreadable = false;
    try {
      folder.WriteFrom(path, [&](char* buffer, qint64 room) {
        const qint64 count = source.read(buffer, room);
        unreadable = count < 0;
        return count;
      });
    } catch (const FolderHandle::Error&) {
      if (unreadable) Refuse(ListenerErrors::kUnreadable);
      throw;
    }
    Ack(listener, path, VSWebDAVListener::kAckStore, userData);
  });
  return true;
}

bool OfflineFileService::DeletePath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                    const QVariant& userData) {
  Serve(prefix, listener, path, userData, true, [&](const FolderHandle& folder) {
    folder.Remove(path);
    Ack(listener, path, VSWebDAVListener::kAckDelete, userData);
  });
  return true;
}

bool OfflineFileService::MoveFile(const QString& prefix, const QString& source, const QString& destination,
                                  VSWebDAVListener* listener, const QVariant& userData, bool replace) {
  return Transfer(prefix, source, destination, true, replace, listener, userData);
}

bool OfflineFileService::CopyFile(const QString& prefix, const QString& source, const QString& destination,
                                  VSWebDAVListener* listener, const QVariant& userData) {
  return Transfer(prefix, source, destination, false, true, listener, userData);
}

bool OfflineFileService::Transfer(const QString& prefix, const QString& source, const QString& destination, bool move,
                                  bool replace, VSWebDAVListener* listener, const QVariant& userData) {
  const QString pathText = JoinPair(source, destination);
  if (!ProjectBounds::RefusedPath(destination).isEmpty()) {
    Error(listener, ListenerErrors::kBeyondProject, pathText, userData);
    return true;
  }
  Serve(prefix, listener, pathText, userData, true, [&](const FolderHandle& folder) {
    if (folder.Stat(source).kind == FolderHandle::Kind::Missing) Refuse(ListenerErrors::kNotFound);
    CheckTransferBounds(folder, source, destination, move);
    try {
      if (move) {
        folder.Move(source, destination, replace);
      } else {
        folder.Copy(source, destination);
      }
    } catch (const FolderHandle::Error& error) {
      // The source is there: what is missing is the destination's folder, which the file channel
      // answers with 409 Conflict.
      if (error.reason == FolderHandle::Error::Reason::Missing) Refuse(ListenerErrors::kConflict);
      throw;
    }
    Ack(listener, pathText, move ? VSWebDAVListener::kAckMove : VSWebDAVListener::kAckCopy, userData);
  });
  return true;
}

bool OfflineFileService::CreateDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                         const QVariant& userData) {
  if (RefuseBeyondProject(path, listener, userData)) return true;
  Serve(prefix, listener, path, userData, true, [&](const FolderHandle& folder) {
    folder.MakeFolders(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
    Ack(listener, path, VSWebDAVListener::kAckCreateDirectory, userData);
  });
  return true;
}

// ---------------------------------------------------------------------------------------------
// Delivery

void OfflineFileService::CancelRequestsForListener(VSWebDAVListener* listener) {
  if (!listener) return;
  std::erase_if(mQueue, [listener](const Completion& c) { return c.listener == listener; });
  std::erase_if(mListings, [listener](const std::shared_ptr<Listing>& listing) {
    if (listing->listener != listener) return false;
    listing->cancelled = true;
    return true;
  });
}

void OfflineFileService::Enqueue(Completion completion) {
  if (!completion.listener) return;
  completion.sequence = mNextSequence++;
  mQueue.push_back(std::move(completion));
  if (!mTimer->isActive()) mTimer->start(kDeliveryDelayMs);
}

void OfflineFileService::Ack(VSWebDAVListener* listener, const QString& path, qint64 ackType,
                             const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Ack;
  c.listener = listener;
  c.path = path;
  c.number = ackType;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Error(VSWebDAVListener* listener, qint64 code, const QString& path,
                               const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Error;
  c.listener = listener;
  c.path = path;
  c.number = code;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Data(VSWebDAVListener* listener, const QVariant& data, const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Data;
  c.listener = listener;
  c.data = data;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Item(VSWebDAVListener* listener, const QString& path, const QDateTime& modified, qint64 size,
                              bool isDirectory, const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Item;
  c.listener = listener;
  c.path = path;
  c.modified = modified;
  c.number = size;
  c.isDirectory = isDirectory;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Drain() {
  // Delivers what was queued before this call, at most a turn's worth; what the callbacks queue
  // waits for the next turn of the event loop, so no callback runs inside another.
  const QPointer<OfflineFileService> self(this);
  const quint64 boundary = mNextSequence;
  for (int delivered = 0; self && !mQueue.empty() && mQueue.front().sequence < boundary && delivered < kDeliveriesPerTurn;
       ++delivered) {
    const Completion c = std::move(mQueue.front());
    mQueue.pop_front();
    switch (c.kind) {
      case Completion::Kind::Ack:
        c.listener->FILE_ReceiveACK(c.path, c.number, c.userData);
        break;
      case Completion::Kind::Error:
        c.listener->FILE_ReceiveError(c.number, c.path, c.userData);
        break;
      case Completion::Kind::Data:
        c.listener->FILE_ReceiveObjectData(c.data, c.userData);
        break;
      case Completion::Kind::Item:
        c.listener->FILE_ReceiveDirectoryItem(c.path, c.modified, c.number, c.isDirectory, c.userData);
        break;
    }
  }
  if (!self) return;
  // Then one slice of a listing, whose entries wait for the next turn as the callbacks' outcomes do.
  const bool held = TakeListedSlice();
  if (held || !mQueue.empty()) mTimer->start(0);
}
