#pragma once
// The file requests of a controller object that stands for an offline project: the same requests
// as the file channel's, carried out on the folder the project was unpacked into, answered through
// the same VSWebDAVListener callbacks and acknowledgement types.
//
// The file work is done inside the request, but for a listing; every outcome is queued and
// delivered from the event loop (first after 1 ms, then at once while more are waiting, at most
// kDeliveriesPerTurn in one turn), never from inside the request. So a listener that starts its
// next request from a callback does not nest one request inside the other, and a long chain of
// stores runs in constant stack depth. Each request ends in exactly one outcome for its listener (a
// listing: its items, then the end item).
//
// A folder of tens of thousands of files takes a look at each of them: a listing reads its whole
// folder on a worker, then hands the entries over at once; the interface thread takes them into
// the queue kListingSliceEntries at a time, in order, one slice in a turn of the event loop, so a
// long listing never holds it for long. A listing is every entry or its error, never a part: it
// holds at most ProjectBounds::kMaxEntries entries (past them it ends with ListenerErrors::kListingTooLong), and
// an entry whose path no show holds ends it with ListenerErrors::kListingNameTooLong, as a
// controller's does (WebDAVListing::PathTooLong). A listener that cancels its requests stops its
// listing's worker too.
//
// Paths come from show files and device listings. They are opened from a handle of the project
// folder one component at a time, never through a link (FolderHandle), and only regular files and
// folders are read or written: a path with a ".." component, or one that meets a link, a FIFO or a
// device file, is refused with FILE_ReceiveError(403). The errors are the statuses the device's
// file server would send (ListenerErrors.h): 403, 404 for nothing at the path, 409 for a move or
// copy whose destination folder is missing; a failure of the local file system is told as what it
// said (ListenerErrors::DiskError: full, read-only, no permission, …), and a write at a path no
// project file could hold (ProjectBounds) is refused with ListenerErrors::kBeyondProject before
// anything is written. A folder moved or copied is held to the same for every path it makes below
// the destination, and a copy that would give the project more entries than a project file holds
// is refused with ListenerErrors::kProjectFull.
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "transport/VSWebDAVSocket.h"

class FolderHandle;
class QThreadPool;
class QTimer;
class VSWebDAVListener;
class VSWebDAVRecord;

class OfflineFileService : public QObject {
  Q_OBJECT

 public:
  // Delay of the first delivery after a request.
  static constexpr int kDeliveryDelayMs = 1;
  // The outcomes one turn of the event loop delivers at most, and the entries of a listing the
  // interface takes in one turn (its worker hands the whole listing over at once).
  static constexpr int kDeliveriesPerTurn = 256;
  static constexpr int kListingSliceEntries = 256;
  // The message shown when a listing finds the project folder gone.
  static QString FolderGoneMessage();
  // The workers listings are read on (a test holds them as a slow disk would).
  static QThreadPool& Listers();
  // How many slices of listings the interface thread has taken into the queue, counted so that
  // tests can tell how much of a listing one turn takes.
  quint64 SlicesTaken() const { return mSlicesTaken; }

  using ByteRange = VSWebDAVSocket::ByteRange;

  explicit OfflineFileService(QObject* parent = nullptr);
  ~OfflineFileService() override;

  // prefix: the project folder; paths are relative to it and come back exactly as given. A
  // listener of none: the work is done, nothing is reported. Each returns true (the request was
  // taken; its outcome follows), except that a listing raises VestroExceptions::CloseEditorWindow,
  // after telling the user, when the project folder no longer exists.
  bool ListDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener, const QVariant& userData);
  bool LoadFile(const QString& prefix, const QString& path, VSWebDAVListener* listener, const QVariant& userData);
  // The bytes (only `range` of the file when given) go into the record, which is then delivered
  // as QVariant::fromValue<VSWebDAVRecord*>(record). The record is filled also without listener.
  bool LoadRecord(const QString& prefix, const QString& path, VSWebDAVRecord* record, std::optional<ByteRange> range,
                  VSWebDAVListener* listener, const QVariant& userData);
  // Writes data to the path, creating missing folders. Without range the file holds exactly
  // data afterwards; with a range, data is written at the range's start and the rest of the file
  // stays.
  bool StoreFile(const QString& prefix, const QString& path, const QByteArray& data, std::optional<ByteRange> range,
                 VSWebDAVListener* listener, const QVariant& userData);
  // Stores the local file at localFilePath as path, a bounded piece at a time; a local file that
  // is no regular file or cannot be read fails with ListenerErrors::kUnreadable.
  bool StoreLocalFile(const QString& prefix, const QString& path, const QString& localFilePath,
                      VSWebDAVListener* listener, const QVariant& userData);
  // Deletes a file, or a folder with everything in it; acknowledged also when nothing was there.
  bool DeletePath(const QString& prefix, const QString& path, VSWebDAVListener* listener, const QVariant& userData);
  // Copy replaces an existing destination, as the file channel does; so does a move with
  // `replace`, and without it a destination there stays and the move is refused with 412, as the
  // file channel answers a MOVE with "Overwrite: F". A missing source is reported as
  // FILE_ReceiveError(404, source, userData).
  bool MoveFile(const QString& prefix, const QString& source, const QString& destination, VSWebDAVListener* listener,
                const QVariant& userData, bool replace = false);
  bool CopyFile(const QString& prefix, const QString& source, const QString& destination, VSWebDAVListener* listener,
                const QVariant& userData);
  // Creates every missing folder up to the path's last "/".
  bool CreateDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                       const QVariant& userData);

  // Drops every outcome not yet delivered to that listener; a listener calls it when it goes away.
  void CancelRequestsForListener(VSWebDAVListener* listener);

 private:
  struct Completion {
    enum class Kind { Ack, Error, Data, Item };
    Kind kind = Kind::Ack;
    VSWebDAVListener* listener = nullptr;
    QString path;
    qint64 number = 0;  // ack type, error number or size
    QVariant data;
    QDateTime modified;
    bool isDirectory = false;
    QVariant userData;
    quint64 sequence = 0;
  };

  // Carries out one request on the project folder: `work` does the file work and queues the
  // request's outcome; a refusal or failure it raises becomes the request's one error, reported
  // with pathText unless the refusal names its own path. A request that `changes` the folder marks
  // the project's working folder first (WorkingFolders::MarkChanged), whoever asked for it: until
  // it is packed, that folder holds the only copy of the change, so a change to a working folder
  // that cannot be marked is refused (ListenerErrors::kUnmarked) and never written.
  void Serve(const QString& prefix, VSWebDAVListener* listener, const QString& pathText, const QVariant& userData,
             bool changes, const std::function<void(const FolderHandle&)>& work);
  // Refuses a write at `path` that no project file could hold: queues the error and answers true.
  bool RefuseBeyondProject(const QString& path, VSWebDAVListener* listener, const QVariant& userData);
  // Move (or copy) with the file channel's rules: a copy replaces the destination, a move only
  // with `replace`.
  bool Transfer(const QString& prefix, const QString& source, const QString& destination, bool move, bool replace,
                VSWebDAVListener* listener, const QVariant& userData);

  void Enqueue(Completion completion);
  void Ack(VSWebDAVListener* listener, const QString& path, qint64 ackType, const QVariant& userData);
  void Error(VSWebDAVListener* listener, qint64 code, const QString& path, const QVariant& userData);
  void Data(VSWebDAVListener* listener, const QVariant& data, const QVariant& userData);
  void Item(VSWebDAVListener* listener, const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
            const QVariant& userData);
  void Drain();
  // A listing read on a worker, shared between it and the service.
  struct Listing;
  // Holds what a listing's worker read, in slices (none when it failed with `error`), until the
  // turns of the event loop take them.
  void HoldListed(const std::shared_ptr<Listing>& listing, std::vector<std::vector<Completion>> slices, qint64 error);
  // Queues the next slice of the oldest listing that holds one; with its last, the listing's end.
  // Answers whether a listing still holds a slice.
  bool TakeListedSlice();

  std::deque<Completion> mQueue;
  // The listings whose workers are still reading, or whose entries are not all queued yet.
  std::vector<std::shared_ptr<Listing>> mListings;
  quint64 mNextSequence = 0;
  quint64 mSlicesTaken = 0;
  QTimer* mTimer;
};
