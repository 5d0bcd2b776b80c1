#pragma once
// What the file-channel tests share: a listener that writes down every callback, a controller
// stand-in, a show record stand-in, a log catcher, and a runner that waits for a request's end.
#include <QDateTime>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <functional>

#include "DebugExtensions.h"
#include "EventLoopWait.h"
#include "ScopedLog.h"
#include "transport/VSWebDAVListener.h"
#include "transport/VSWebDAVRecord.h"
#include "transport/VSWebDAVSocket.h"

namespace WebDAVTest {
// One callback, written as one line: "ACK path type user", "ERR code path user",
// "DATA bytes user", "ITEM path size D|F user", "END user".
class Recorder : public VSWebDAVListener {
 public:
  ~Recorder() override { VSWebDAVSocket::CancelRequestsForListener(this); }

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override {
    Add(QStringLiteral("ACK %1 %2 %3").arg(path).arg(ackType).arg(userData.toString()));
  }
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override {
    if (path.isEmpty() && !modified.isValid()) {
      Add(QStringLiteral("END ") + userData.toString());
      return;
    }
    dates.append(modified);
    Add(QStringLiteral("ITEM %1 %2 %3 %4")
            .arg(path)
            .arg(size)
            .arg(isDirectory ? QStringLiteral("D") : QStringLiteral("F"))
            .arg(userData.toString()));
  }
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override {
    Add(QStringLiteral("ERR %1 %2 %3").arg(code).arg(path).arg(userData.toString()));
  }
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override {
    objects.append(data);
    Add(QStringLiteral("DATA %1 %2").arg(QString::fromUtf8(data.toByteArray().left(40))).arg(userData.toString()));
  }

  QStringList events;
  QList<QDateTime> dates;
  QList<QVariant> objects;
  std::function<void(const QString&)> onEvent;

 private:
  void Add(const QString& line) {
    events.append(line);
    if (onEvent) onEvent(line);
  }
};

class Owner : public VSWebDAVOwner {
 public:
  QString FileChannelAddress() const override { return address; }
  QString address;
};

class ImageRecord : public VSWebDAVRecord {
 public:
  void SetStringValue(const QByteArray& image) override {
    this->image = image;
    ++calls;
  }
  QByteArray image;
  int calls = 0;
};

inline QString Basic(const QString& user, const QString& password) {
  return QString::fromLatin1((user + u':' + password).toUtf8().toBase64());
}

// Waits until the request has released its socket (the end item of a listing comes right
// after); false when that did not happen in time. Once what was posted meanwhile has been
// delivered, the signal must have come once.
inline bool WaitReleased(VSWebDAVSocket& socket, QSignalSpy& released, int ms = 10000) {
  if (released.isEmpty() && !EventLoopWait::Signalled(released, ms)) return false;
  if (!EventLoopWait::Turn()) return false;
  return released.size() == 1 && socket.released();
}
}  // namespace WebDAVTest
