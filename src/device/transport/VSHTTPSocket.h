#pragma once
// Carries one HTTP request to a device and reports its one outcome to a VSHTTPListener: the
// reply body with code 0, or empty text with an error code (ListenerErrors.h: kNoAnswer when the
// device stops answering, the HTTP status for a reply outside 2xx, else the platform's error
// number). An object carries one request; its pool frees the slot and deletes it after Released.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>

#include "transport/HTTPResponseParser.h"

class QFile;
class QTcpSocket;
class QTimer;
class TransferPace;
class VSHTTPListener;

class VSHTTPSocket : public QObject {
  Q_OBJECT

 public:
  // A GET is given up when the device sends nothing for this long, or when the whole exchange
  // takes longer than the request time-out.
  static constexpr int kWatchdogMs = 3000;
  // An upload has no watchdog: it is given up when nothing moves for the request time-out, or
  // when after that the bytes sent and received fall behind TransferPace's minimum average rate
  // (a device that drips its reply would hold it for ever).
  static constexpr int kRequestTimeoutMs = 60000;
  // The boundary parameter of the upload's content type.
  static constexpr const char* kBoundary = "--0xKhTmLbOuNdArY";

  explicit VSHTTPSocket(QObject* owner = nullptr);
  ~VSHTTPSocket() override;

  // url: "http://host[:port]/path?query". The outcome arrives later, exactly once, unless the
  // object is released first.
  void SendGETRequest(const QString& url, qint64 requestType, VSHTTPListener* listener, const QVariant& userData);
  // POSTs fileData as the one file of a multipart form. While the upload runs, every line the
  // device sends back is reported with request type 10 and its progress number as userData;
  // then the whole reply with request type 0.
  void UploadFormData(const QString& url, const QString& fieldName, const QString& fileName, const QByteArray& fileData,
                      VSHTTPListener* listener);
  // The same for the local file at localFilePath (the form names it by its file name), streamed:
  // read from disk a bounded piece at a time as the connection takes it, so memory use does not
  // grow with the file. A file that is no regular file, cannot be read or ends before the size it
  // had at the start fails with EIO.
  void UploadFormFile(const QString& url, const QString& fieldName, const QString& localFilePath,
                      VSHTTPListener* listener);
  // Shortens an upload's time-out (tests); before the upload starts.
  void SetUploadTimeout(int milliseconds) { mUploadTimeoutMs = milliseconds; }
  // Abandons the request (no callback follows) and emits Released; later calls do nothing.
  void Release();

  // The multipart body UploadFormData sends: the part's head, the file, the closing delimiter.
  static QByteArray FormDataBody(const QString& fieldName, const QString& fileName, const QByteArray& fileData);
  static QByteArray FormDataHead(const QString& fieldName, const QString& fileName);
  static QByteArray FormDataTail();

  // The request's URL. Settings requests carry passwords in the query, so log LoggableURL.
  QString URL() const { return mURL; }
  // The URL without its query.
  QString LoggableURL() const;
  bool isReleased() const { return mReleased; }

  // Number of this object's slot in its owner's pool.
  qint64 index = 0;

 signals:
  void Released(VSHTTPSocket* socket);

 private:
  void Start(const QByteArray& method, const QString& url, const QByteArray& extraHeaders, const QByteArray& body,
             int inactivityMs, int totalMs);
  void OnConnected();
  void OnReadyRead();
  void OnDisconnected();
  void OnSocketError();
  void TimeoutTimerAction();
  void Finish();
  void Deliver(const QByteArray& text, qint64 requestType, const QVariant& userData, qint64 errorCode);
  void FailLater(qint64 errorCode);
  void DecodeProgressString(const QString& line);
  // The upload headers for a body of `bodySize` bytes.
  static QByteArray UploadHeaders(qint64 bodySize);
  // Hands the connection the next pieces of a streamed file, then the form's closing delimiter.
  void WriteMoreBody();
  // Closes the connection and frees it: at once, or, while it is announcing something to this
  // object, once the announcement is over (an owner may delete this object in Released, which a
  // reply's readyRead reaches, and the connection must not be freed under its own signal).
  void DropSocket();
  // Counts, for its scope, one announcement of the connection to this object.
  class Announcement;

  VSHTTPListener* mListener = nullptr;
  bool mReceiveProgress = false;
  qint64 mRequestType = 0;
  QTimer* mTimeoutTimer = nullptr;
  QTimer* mDeadlineTimer = nullptr;
  TransferPace* mPace = nullptr;  // an upload's
  int mUploadTimeoutMs = kRequestTimeoutMs;
  QString mURL;
  QVariant mUserData;

  QTcpSocket* mSocket = nullptr;
  QByteArray mRequest;
  // A streamed upload's file (read as the connection takes it), the bytes of it still to send and
  // what follows it.
  std::unique_ptr<QFile> mBodyFile;
  qint64 mBodyFileLeft = 0;
  QByteArray mBodyTail;
  // How much of the body may wait in the socket's send buffer, and the piece read at a time.
  static constexpr qint64 kWriteAheadBytes = 1024 * 1024;
  static constexpr qint64 kFilePieceBytes = 256 * 1024;
  // The most a reply hands over in one turn of the event loop: a reply of megabytes taken in at
  // once (copied twice, into fresh memory) would hold the interface up for a hundred milliseconds.
  static constexpr qint64 kReadPieceBytes = 256 * 1024;
  HTTPResponseParser mParser;
  // Announcements of the connection under way (one calls another: a close reads what is left).
  int mAnnouncing = 0;
  bool mFinished = false;
  bool mReleased = false;
};
