#pragma once
// Stands between a one-reply file request and a listener that may be destroyed before the reply
// comes: forwards the reply only while the owner lives, then deletes itself. Every file request
// ends in exactly one ACK, error or data callback, so the guard never outlives its request.
#include <QObject>
#include <QPointer>

#include "transport/VSWebDAVListener.h"

class GuardedWebDAVListener : public VSWebDAVListener {
 public:
  // owner: the object whose life decides delivery; target: the listener, usually the owner.
  static GuardedWebDAVListener* Create(QObject* owner, VSWebDAVListener* target);
  // For a request that was not started: no reply will come.
  void Discard() { delete this; }

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 private:
  GuardedWebDAVListener(QObject* owner, VSWebDAVListener* target) : mOwner(owner), mTarget(target) {}
  ~GuardedWebDAVListener() override = default;

  QPointer<QObject> mOwner;
  VSWebDAVListener* mTarget;
};
