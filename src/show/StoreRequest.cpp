#include "StoreRequest.h"

#include <utility>

#include "PendingStore.h"

namespace {
// Stands for the page in one request: hands the answer on, answers the ticket, then goes.
class StoreRequestListener : public VSWebDAVListener {
 public:
  StoreRequestListener(std::shared_ptr<PendingStore> ticket, QObject* owner, VSWebDAVListener* target)
      : mTicket(std::move(ticket)), mOwner(owner), mTarget(owner ? target : nullptr) {}

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override {
    Answer(0, [&](VSWebDAVListener& target) { target.FILE_ReceiveACK(path, ackType, userData); });
  }
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override {
    // No change lists a folder; an entry handed in is passed on, the last one ends the request.
    if (mOwner && mTarget) mTarget->FILE_ReceiveDirectoryItem(path, modified, size, isDirectory, userData);
    if (path.isEmpty()) Answer(0, nullptr);
  }
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override {
    Answer(code, [&](VSWebDAVListener& target) { target.FILE_ReceiveError(code, path, userData); });
  }
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override {
    Answer(0, [&](VSWebDAVListener& target) { target.FILE_ReceiveObjectData(data, userData); });
  }

 private:
  void Answer(qint64 result, const std::function<void(VSWebDAVListener&)>& forward) {
    // Freed whatever the handlers do: the request has had its one answer.
    const std::unique_ptr<StoreRequestListener> self(this);
    if (forward && mOwner && mTarget) forward(*mTarget);
    mTicket->Answer(result, false);
  }

  const std::shared_ptr<PendingStore> mTicket;
  const QPointer<QObject> mOwner;
  VSWebDAVListener* const mTarget;
};
}  // namespace

namespace StoreRequest {

bool Send(const std::shared_ptr<PendingStore>& ticket, QObject* owner, VSWebDAVListener* target,
          const std::function<bool(VSWebDAVListener*)>& request) {
  // Its answer frees it, which may come before the request returns (an offline project).
  auto* listener = new StoreRequestListener(ticket, owner, target);
  if (request(listener)) return true;
  // Not started: no answer comes.
  delete listener;
  ticket->Answer(ListenerErrors::kRequestNotAccepted, false);
  return false;
}

}  // namespace StoreRequest
