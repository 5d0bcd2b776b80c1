#pragma once
// The callbacks through which every file-channel request reports its result, on the user
// interface thread, together with the context value the caller passed.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "transport/ListenerErrors.h"

class VSWebDAVListener {
 public:
  // The kinds of acknowledgement FILE_ReceiveACK carries; there are no others.
  enum AckType : qint64 {
    kAckCreateDirectory = 1,  // path: the new directory
    kAckDelete = 2,           // path: the deleted path
    kAckMove = 3,             // path: source + "," + destination
    kAckStore = 4,            // path: the stored file
    kAckCopy = 5,             // path: source + "," + destination
  };

  virtual ~VSWebDAVListener() = default;

  // Paths are reported exactly as the caller gave them (not encoded, relative to the prefix).
  virtual void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) = 0;
  // One entry of a directory listing; modified is invalid when the device gave no date. An entry
  // always has a path, and the listed folder itself is no entry of its listing; the listing ends
  // with one item whose path is empty, after its last entry.
  virtual void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                         const QVariant& userData) = 0;
  // code: the HTTP status or the connection's error number (ListenerErrors.h).
  virtual void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) = 0;
  // data: the file's bytes (a QByteArray), or the record object the read was made into.
  virtual void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) = 0;
};
