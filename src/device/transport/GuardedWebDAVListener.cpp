#include "transport/GuardedWebDAVListener.h"

GuardedWebDAVListener* GuardedWebDAVListener::Create(QObject* owner, VSWebDAVListener* target) {
  return new GuardedWebDAVListener(owner, target);
}

void GuardedWebDAVListener::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) {
  if (mOwner) mTarget->FILE_ReceiveACK(path, ackType, userData);
  delete this;
}

void GuardedWebDAVListener::FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size,
                                                      bool isDirectory, const QVariant& userData) {
  if (mOwner) mTarget->FILE_ReceiveDirectoryItem(path, modified, size, isDirectory, userData);
  // A listing ends with its empty-path item.
  if (path.isEmpty()) delete this;
}

void GuardedWebDAVListener::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  if (mOwner) mTarget->FILE_ReceiveError(code, path, userData);
  delete this;
}

void GuardedWebDAVListener::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  if (mOwner) mTarget->FILE_ReceiveObjectData(data, userData);
  delete this;
}
