#pragma once
// Stands between a one-reply file request and a listener that may be destroyed before the reply
// comes: forwards the reply only while the owner lives, then deletes itself. Every file request
// ends in exactly one ACK, error or data callback, so the guard never outlives its request; a
// transport that goes away with the request still open (its device closed, nobody to hear of it)
// hands the guard to Abandoned, which frees it.
#include <QObject>
#include <QPointer>
#include <functional>

#include "transport/VSWebDAVListener.h"

class GuardedWebDAVListener : public VSWebDAVListener {
 public:
  // owner: the object whose life decides delivery; target: the listener, usually the owner.
  static GuardedWebDAVListener* Create(QObject* owner, VSWebDAVListener* target);
  // For a request that was not started: no reply will come.
  void Discard() { delete this; }
  // A request of `listener` that will never be answered: when it is a guard still waiting, it is
  // freed. Any listener may be given, also one already gone: only its address is looked up.
  static void Abandoned(const VSWebDAVListener* listener);

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 private:
  GuardedWebDAVListener(QObject* owner, VSWebDAVListener* target);
  ~GuardedWebDAVListener() override;
  // Hands an answer on while the owner lives; goes after the last one, or when its transport
  // went away meanwhile.
  void Answer(bool last, const std::function<void()>& forward);

  QPointer<QObject> mOwner;
  VSWebDAVListener* mTarget;
  bool mAnswering = false;
  bool mAbandoned = false;
};
