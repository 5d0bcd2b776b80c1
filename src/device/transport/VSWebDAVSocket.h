#pragma once
// One request on a controller's file channel, its WebDAV server: copy, create a folder, delete,
// read, list, move or store (from memory or streamed from a local file). A read or a listing
// goes on a kept-alive connection of its owner's when there is one (and once more on a fresh
// connection when that one turns out to have been closed by the server before any reply came);
// a request that changes something always opens a fresh connection, as it must not be sent
// twice. A connection goes back to the owner after a complete reply that leaves it usable. The
// request ends in exactly one outcome for its listener: an
// acknowledgement, the data read, the listing's entries followed by its end item (an empty path),
// or one FILE_ReceiveError (ListenerErrors.h: the HTTP status, a platform error number, or
// kNoAnswer when the controller sent nothing for the inactivity time-out or moved the bytes too
// slowly).
// An object carries one request; it emits Released when done, and its pool then frees the slot
// (with deleteLater: the end item of a listing is delivered right after the signal).
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "transport/FileChannelConnections.h"
#include "transport/HTTPResponseParser.h"
#include "transport/WebDAVListing.h"

class QFile;
class QTcpSocket;
class QTimer;
class VSWebDAVListener;

// What a file-channel request needs of its controller. The login fields are the controller's,
// shared by all its requests and brought up to date by every reply.
class VSWebDAVOwner {
 public:
  VSWebDAVOwner();
  virtual ~VSWebDAVOwner();
  VSWebDAVOwner(const VSWebDAVOwner&) = delete;
  VSWebDAVOwner& operator=(const VSWebDAVOwner&) = delete;
  // The controller's address ("10.0.0.5"); a ":port" after it replaces port 80 (and is then sent
  // in the Host header too, so a device behind port forwarding knows the address it was given).
  virtual QString FileChannelAddress() const = 0;

  // Base64 of "user:password", sent as Basic authorization when not empty.
  QString httpAuthCache;
  // Refused logins in a row: +1 on every 401, 0 on every success.
  qint64 authFailCount = 0;
  // False after a 401, true after a success.
  bool httpUnlocked = false;
  // The kept-alive connections its requests leave for the next ones.
  FileChannelConnections& IdleConnections() { return *mIdleConnections; }

 private:
  std::unique_ptr<FileChannelConnections> mIdleConnections;
};

class VSWebDAVSocket : public QObject {
  Q_OBJECT

 public:
  // Part of a file: a start position and a length in bytes.
  struct ByteRange {
    qint64 start = 0;
    qint64 length = 0;
    qint64 end() const { return start + length; }
  };

  // A request is given up with ListenerErrors::kNoAnswer when nothing was sent or received for
  // this long...
  static constexpr int kInactivityTimeoutMs = 30000;
  // ...and when its bytes trickle: from the first byte each way (the request as it is written, the
  // reply as it arrives), they must move at this average rate, counted after a grace of one
  // inactivity time-out. So the time a transfer may take grows with its size, and a peer that
  // sends or reads a byte now and then cannot hold a connection for ever.
  static constexpr qint64 kMinimumBytesPerSecond = 4096;
  // A listing is handed to its listener in slices of this long, the event loop turning between.
  static constexpr int kListingSliceMs = 8;
  // The largest file a read accepts (it is held whole in memory); other replies keep the
  // parser's smaller limit.
  static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

  // prefix is put between "/sdcard/" and every path of the request. When the owner has no
  // credentials yet, it gets the default ones.
  VSWebDAVSocket(VSWebDAVOwner* owner, const QString& prefix, QObject* parent = nullptr);
  ~VSWebDAVSocket() override;

  // The default login (a setting): the controller's administrator account, empty password.
  static void SetDefaultLogin(const QString& userName, const QString& password);
  // The user name of the default login, which the password prompt pairs with a typed password.
  static QString DefaultUserName();
  // The value of httpAuthCache for a login: Base64 of "userName:password" in UTF-8, one line.
  static QString Credential(const QString& userName, const QString& password);

  // Paths are relative to the prefix and are reported back exactly as given here. The
  // operations return at once (PutDataAtPath with waitUntilSent once the request has gone out,
  // or failed); the outcome comes later from the event loop.
  virtual void CopyFile(const QString& source, const QString& destination, VSWebDAVListener* listener,
                        const QVariant& userData);
  virtual void CreateDirectory(const QString& path, VSWebDAVListener* listener, const QVariant& userData);
  virtual void DeleteFileAtPath(const QString& path, VSWebDAVListener* listener, const QVariant& userData);
  // object: none (the bytes are delivered), a text value (replaced by the bytes, which are
  // delivered), or a VSWebDAVRecord* (the bytes go into the record, the record is delivered).
  virtual void GetDataForObjectAtPath(const QString& path, const QVariant& object, VSWebDAVListener* listener,
                                      const QVariant& userData, std::optional<ByteRange> range = std::nullopt);
  virtual void GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener, const QVariant& userData);
  // Without `replace` a destination that is there is left as it is: the server answers 412.
  virtual void MoveFile(const QString& source, const QString& destination, VSWebDAVListener* listener,
                        const QVariant& userData, bool replace = false);
  virtual void PutDataAtPath(const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                             const QVariant& userData, std::optional<ByteRange> range = std::nullopt,
                             bool waitUntilSent = false);
  // Stores the local file at localFilePath as path, read from disk a bounded piece at a time as
  // the connection takes it: memory use does not grow with the file. A file that is no regular
  // file or cannot be read, or that ends before its size at the start, fails with
  // ListenerErrors::kUnreadable.
  virtual void PutFileAtPath(const QString& path, const QString& localFilePath, VSWebDAVListener* listener,
                             const QVariant& userData);
  // Closes the connection and emits Released; then delivers a listing's end item. No callback
  // follows for a request that had not ended. Later calls do nothing.
  virtual void Release();

  // Ends, without any callback, every unfinished request made for this listener. A listener
  // calls it when it goes away.
  static void CancelRequestsForListener(VSWebDAVListener* listener);

  // For tests that cannot wait the full inactivity time-out (which is also the grace of the
  // minimum rate) or must drip faster than the usual minimum rate.
  void SetInactivityTimeout(int milliseconds);
  // The inactivity time-out a connection made from now on starts with: kInactivityTimeoutMs,
  // unless a test that holds replies itself (and gives up on them itself) makes it longer, so that
  // no request it holds gives up on the clock of a busy machine.
  static int& InactivityTimeoutMs();
  void SetMinimumRate(qint64 bytesPerSecond);
  bool released() const { return mReleased; }

  // Number of this object's slot in its owner's pool.
  qint64 index = 0;

 signals:
  void Released(VSWebDAVSocket* socket);

 private:
  using HeaderList = QList<QPair<QByteArray, QByteArray>>;
  struct Request {
    QByteArray method;
    HeaderList headers;
    std::optional<QString> path;
    std::optional<QString> srcPath;
    std::optional<QString> dstPath;
  };

  // Takes the caller's listener and context value; false (and nothing changes) when this
  // object has already carried a request.
  bool BeginNewRequest(VSWebDAVListener* listener, const QVariant& userData);
  void SetRequestHeader(const QByteArray& name, const QByteArray& value);
  QString MakePath(const QString& path) const;
  // Sends the request with the body set before (mPutData or mPutFile, mBodySize bytes)...
  void SendRequest(const QByteArray& method, const QString& url, bool waitUntilSent);
  // ...or with this one.
  void SendRequest(const QByteArray& method, const QString& url, const QByteArray& body, bool waitUntilSent);
  void WaitUntilSent();
  void WriteRequestPacket();
  void WriteMoreBody();
  // Counts bytes moved for the minimum rate; the first ones of a direction start its clock.
  void NoteProgress(qint64 bytes);
  void OnRateCheck();
  // The path text of a callback: the path, or source "," destination.
  QString PathText() const;
  void HandleHTTPError(qint64 code);
  void Fail(qint64 code);
  void FailLater(qint64 code);

  // Puts the request on a connection: a kept-alive one when reuse is allowed and there is one,
  // else a new one.
  void OpenConnection(bool mayReuse);
  // A read or listing sent on a kept-alive connection that ended before any reply byte came goes
  // once more on a fresh connection; true when it did.
  bool RetriedOnFreshConnection();
  // Hands the connection to the owner when the complete reply leaves it usable.
  void KeepConnection();

  void OnReadyRead();
  void OnDisconnected();
  void OnSocketError();
  void OnInactivity();
  void Judge();
  void Dispatch(const QByteArray& body);

  void HandleCopy();
  void HandleCreateDirectory();
  void HandleDeletePath();
  void HandleGetData(const QByteArray& body);
  void HandleMove();
  void HandlePutData();
  // Reads the listing reply and hands its entries over, a slice per turn of the event loop;
  // a reply that is not a listing fails the request.
  void ContinueListing();
  // Hands what has arrived of a listing's reply (which is not kept) to its reader, which reads it
  // a slice at a time from the event loop (its entries go to the listener only once the whole
  // reply has been read).
  void ReadArrivingListing();
  void ReadListingSlice();
  // Ends a listing its reader refused (its reason the request's error), the rest of the reply
  // unread.
  void FailListing();
  // A listing that arrives faster than it is read waits in the connection (which is unbuffered,
  // so the peer waits too) once this many of its bytes wait for the reader: what a listing holds
  // stays bounded however fast its server sends.
  static constexpr qint64 kListingBacklogBytes = 1024 * 1024;
  bool ListingBacklogged() const;

  VSWebDAVListener* listener = nullptr;
  VSWebDAVOwner* mOwner;
  QString mLocalPath;
  QVariant mObject;
  QString mPrefix;
  // The body: mPutData, or the open file mPutFile; mBodySize bytes of it are sent.
  QByteArray mPutData;
  std::unique_ptr<QFile> mPutFile;
  qint64 mBodySize = 0;
  qint64 mPutSent = 0;  // body bytes handed to the socket
  // How much of the body may wait in the socket's own send buffer, and the piece of a file read
  // at a time.
  static constexpr qsizetype kWriteAheadBytes = 1024 * 1024;
  static constexpr qsizetype kFilePieceBytes = 256 * 1024;
  QByteArray mFilePiece;
  Request mRequest;
  bool mSendDirectoryTerminate = false;
  std::unique_ptr<WebDAVListing::Reader> mListing;
  QList<WebDAVListing::Entry> mListed;
  qsizetype mListedNext = 0;      // the next entry of mListed to hand over
  bool mListingSliceDue = false;  // a slice of reading is asked for
  bool mListingPaused = false;    // the connection waits until the reader has caught up
  static constexpr int kReadSliceMs = 8;
  static constexpr qsizetype kListingResponsesPerCheck = 32;
  QVariant mUserData;
  bool mReleased = false;

  QTcpSocket* mSocket = nullptr;
  QString mAddress;  // where the request goes
  quint16 mPort = 80;
  QString mSentCredentials;        // the login the request was written with
  bool mRepeatable = false;        // a read or a listing, which may be sent twice
  bool mReusedConnection = false;  // mSocket carried an earlier request
  bool mRetried = false;           // the request has gone once more on a fresh connection
  QTimer* mInactivityTimer = nullptr;
  QTimer* mRateTimer = nullptr;
  QElapsedTimer mRateClock;  // since the first byte of the current direction
  qint64 mRateBytes = 0;     // bytes moved since then
  qint64 mMinimumRate = kMinimumBytesPerSecond;
  bool mReplyStarted = false;
  HTTPResponseParser mParser;
  static constexpr qsizetype kReadSegmentBytes = 256 * 1024;
  QByteArray mReadBuffer;
  bool mStarted = false;         // a request was handed to this object
  bool mRequestWritten = false;  // the whole request, body too, has been handed to the socket
  bool mStatusJudged = false;    // the final status has been looked at
  bool mFinished = false;        // the outcome is known; nothing more is read
};
