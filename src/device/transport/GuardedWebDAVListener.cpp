#include "transport/GuardedWebDAVListener.h"

#include <QSet>

namespace {
// Every guard alive (file requests live on the UI thread), so that a transport can free the one
// it will never answer by its address alone.
QSet<const VSWebDAVListener*>& LiveGuards() {
  static QSet<const VSWebDAVListener*> live;
  return live;
}
}  // namespace

GuardedWebDAVListener::GuardedWebDAVListener(QObject* owner, VSWebDAVListener* target)
    : mOwner(owner), mTarget(target) {
  LiveGuards().insert(this);
}

GuardedWebDAVListener::~GuardedWebDAVListener() { LiveGuards().remove(this); }

GuardedWebDAVListener* GuardedWebDAVListener::Create(QObject* owner, VSWebDAVListener* target) {
  return new GuardedWebDAVListener(owner, target);
}

void GuardedWebDAVListener::Abandoned(const VSWebDAVListener* listener) {
  if (!LiveGuards().contains(listener)) return;
  auto* guard = const_cast<GuardedWebDAVListener*>(static_cast<const GuardedWebDAVListener*>(listener));
  // Inside its own callback (the transport went away there) it goes once that callback is done.
  if (guard->mAnswering)
    guard->mAbandoned = true;
  else
    delete guard;
}

void GuardedWebDAVListener::Answer(bool last, const std::function<void()>& forward) {
  mAnswering = true;
  if (mOwner) forward();
  mAnswering = false;
  if (last || mAbandoned) delete this;
}

void GuardedWebDAVListener::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) {
  Answer(true, [&] { mTarget->FILE_ReceiveACK(path, ackType, userData); });
}

void GuardedWebDAVListener::FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size,
                                                      bool isDirectory, const QVariant& userData) {
  // A listing ends with its empty-path item.
  Answer(path.isEmpty(), [&] { mTarget->FILE_ReceiveDirectoryItem(path, modified, size, isDirectory, userData); });
}

void GuardedWebDAVListener::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  Answer(true, [&] { mTarget->FILE_ReceiveError(code, path, userData); });
}

void GuardedWebDAVListener::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  Answer(true, [&] { mTarget->FILE_ReceiveObjectData(data, userData); });
}
