// The show editor window's file-operation queue, the forwarding of file requests to the
// controller or the offline project, the store of "show.cfg", and the observer lists.
#include <utility>

#include "AsyncItem.h"
#include "PendingStore.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "Resource.h"
#include "ResourceTransfer.h"
#include "VSShowConfig.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"
#include "editor/FileOperationQueue.h"
#include "editor/ShowEditorWindow.h"
#include "editor/ShowWarnings.h"
#include "sourcelist/SourceList.h"

// ---------------------------------------------------------------------------------------------
// Queue

void ShowEditorWindow::AsyncAdd(std::shared_ptr<AsyncItem> item) {
  NoteAsked();
  mQueue->Add(std::move(item));
}

void ShowEditorWindow::AsyncContinue(bool itemFinished) { mQueue->Continue(itemFinished); }

void ShowEditorWindow::AsyncOpenProgressModal(const QString& title) { mQueue->OpenProgress(title, nullptr); }

void ShowEditorWindow::AsyncUpload(const QString& localPath, const QString& devicePath,
                                   std::function<void(bool, const QString&)> done) {
  mQueue->Upload(localPath, devicePath, std::move(done));
}

bool ShowEditorWindow::AsyncAddUploadDirectory(const QString& localPath, const QString& devicePath) {
  return mQueue->AddUploadDirectory(localPath, devicePath);
}

// ---------------------------------------------------------------------------------------------
// Forwarding

namespace {
// The file-channel connections a read that is not the queue's leaves free (see Forward).
constexpr int kConnectionsForTheQueue = 2;
}  // namespace

// One request that changes the show's files: the device answers the relay, which takes its ticket
// out of the window's record before the listener hears the answer.
class ShowEditorWindow::StoreRelay : public VSWebDAVListener {
 public:
  StoreRelay(ShowEditorWindow& window, VSWebDAVListener* listener, const QString& path, const QVariant& userData)
      : window(window), listener(listener), path(path), userData(userData) {}
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override {
    const std::shared_ptr<StoreRelay> self = Release();
    if (listener) listener->FILE_ReceiveACK(path, ackType, userData);
  }
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override {
    if (listener) listener->FILE_ReceiveDirectoryItem(path, modified, size, isDirectory, userData);
  }
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override {
    const std::shared_ptr<StoreRelay> self = Release();
    if (listener) listener->FILE_ReceiveError(code, path, userData);
  }
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override {
    const std::shared_ptr<StoreRelay> self = Release();
    if (listener) listener->FILE_ReceiveObjectData(data, userData);
  }
  // Its ticket goes; the caller holds the last reference while it reports.
  std::shared_ptr<StoreRelay> Release() { return window.TakeRelay(this); }
  ShowEditorWindow& window;
  VSWebDAVListener* const listener;
  // What the listener's answer names, should the window let go of the request.
  const QString path;
  const QVariant userData;
};

bool ShowEditorWindow::Forward(bool modifies, VSWebDAVListener* listener, const QString& path, const QVariant& userData,
                               std::function<bool(Vestro&, VSWebDAVListener*)> request) {
  if (!mVestro) return false;
  // A read that is not the queue's leaves two connections free: one for the queue's request, and
  // one for the next item, which starts from that request's answer while it still holds its own.
  // However many records the user has read while the controller is slow, no store then fails for
  // want of a connection.
  if (!modifies && (!mQueue || listener != static_cast<VSWebDAVListener*>(mQueue->runningItem())) &&
      mVestro->FreeFileConnections() <= kConnectionsForTheQueue)
    return false;
  VSWebDAVListener* answered = listener;
  std::shared_ptr<StoreRelay> relay;
  if (modifies) {
    // The working folder is marked by the offline file service as the change reaches it.
    if (!bundlePath.isEmpty()) SetChanged();
    relay = std::make_shared<StoreRelay>(*this, listener, path, userData);
    AddRelayTicket(relay);
    answered = relay.get();
  }
  if (mPacking) {
    // The project folder is being packed: nothing in it changes until the pack has ended, and what
    // is asked meanwhile runs then, in the order it was asked.
    mHeldRequests.append({listener, answered, path, userData, std::move(request)});
    return true;
  }
  if (request(*mVestro, answered)) return true;
  // Not started: nothing is pending, and no answer will come.
  if (relay) relay->Release();
  return false;
}

void ShowEditorWindow::ReleaseHeldRequests() {
  while (!mHeldRequests.isEmpty() && mVestro && !mPacking) {
    const HeldRequest held = mHeldRequests.takeFirst();
    // Taken when it was asked: a request that cannot start now is answered as one that never could.
    if (!held.request(*mVestro, held.answered) && held.answered)
      held.answered->FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, held.path, held.userData);
  }
}

bool ShowEditorWindow::GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener,
                                                   const QVariant& userData) {
  return Forward(false, listener, path, userData, [this, path, userData](Vestro& v, VSWebDAVListener* listener) {
    return v.GetDirectoryListingFromPath(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestCopyFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                                       const QVariant& userData) {
  return Forward(true, listener, srcPath, userData, [this, srcPath, dstPath, userData](Vestro& v, VSWebDAVListener* listener) {
    return v.RequestCopyFile(showPath, srcPath, dstPath, listener, userData);
  });
}

bool ShowEditorWindow::RequestCreateDirectory(const QString& path, VSWebDAVListener* listener, const QVariant& userData) {
  return Forward(true, listener, path, userData, [this, path, userData](Vestro& v, VSWebDAVListener* listener) {
    return v.RequestCreateDirectory(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestDeletePath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) {
  return Forward(true, listener, path, userData, [this, path, userData](Vestro& v, VSWebDAVListener* listener) {
    return v.RequestDeletePath(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestLoadFile(const QString& path, VSWebDAVListener* listener, const QVariant& userData) {
  return Forward(false, listener, path, userData, [this, path, userData](Vestro& v, VSWebDAVListener* listener) {
    return v.RequestLoadFile(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestMoveFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                                       const QVariant& userData, bool replace) {
  return Forward(true, listener, srcPath, userData,
                 [this, srcPath, dstPath, userData, replace](Vestro& v, VSWebDAVListener* listener) {
    return v.RequestMoveFile(showPath, srcPath, dstPath, listener, userData, replace);
  });
}

bool ShowEditorWindow::RequestStoreFile(const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                                        const QVariant& userData) {
  return Forward(true, listener, path, userData, [this, path, data, userData](Vestro& v, VSWebDAVListener* listener) {
    return v.RequestStoreFile(showPath, path, data, listener, userData);
  });
}

bool ShowEditorWindow::RequestStoreResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                                            const QVariant& userData) {
  if (!resource || !mVestro) return false;
  // The record as it is now, also when the store has to wait.
  Vestro::RecordImage image;
  try {
    image = ResourceTransfer::RecordImageOf(*resource);
  } catch (const RecordLimitException& error) {
    DebugExtensions::Log(QStringLiteral("Record not stored: ") + error.Message());
    return false;
  }
  return Forward(true, listener, resource->Path(), userData, [this, image, userData](Vestro& v, VSWebDAVListener* listener) {
    return v.RequestStoreResource(showPath, image, listener, userData);
  });
}

// One record load: the device fills the reader; the listener gets the record itself.
class ShowEditorWindow::RecordLoad : public VSWebDAVListener {
 public:
  RecordLoad(ShowEditorWindow& window, const std::shared_ptr<Resource>& record, VSWebDAVListener* listener,
             const QVariant& userData)
      : window(window), reader(record), listener(listener), path(record->Path()), userData(userData) {}
  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
  void FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) override {}
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override {
    const std::shared_ptr<RecordLoad> self = Release();
    listener->FILE_ReceiveError(code, path, userData);
  }
  void FILE_ReceiveObjectData(const QVariant&, const QVariant& userData) override {
    const std::shared_ptr<RecordLoad> self = Release();
    listener->FILE_ReceiveObjectData(QVariant::fromValue(reader.record()), userData);
  }
  // Out of the window's list; the caller holds the last reference while it reports.
  std::shared_ptr<RecordLoad> Release() {
    for (qsizetype i = 0; i < window.mRecordLoads.size(); ++i) {
      if (window.mRecordLoads.at(i).get() == this) return window.mRecordLoads.takeAt(i);
    }
    return nullptr;
  }
  ShowEditorWindow& window;
  ResourceReader reader;
  VSWebDAVListener* listener;
  const QString path;
  const QVariant userData;
};

bool ShowEditorWindow::RequestLoadResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                                           const QVariant& userData) {
  if (!resource || !listener) return false;
  return Forward(false, listener, resource->Path(), userData, [this, resource, userData](Vestro& v, VSWebDAVListener* listener) {
    auto load = std::make_shared<RecordLoad>(*this, resource, listener, userData);
    mRecordLoads.append(load);
    if (v.RequestLoadResource(showPath, resource->Path(), &load->reader, ResourceTransfer::LoadRangeOf(*resource),
                              load.get(), userData))
      return true;
    load->Release();
    return false;
  });
}

void ShowEditorWindow::CancelRequestsForListener(VSWebDAVListener* listener) {
  if (!listener) return;
  mHeldRequests.removeIf([listener](const HeldRequest& held) { return held.listener == listener; });
  for (const std::shared_ptr<StoreRelay>& relay :
       TakeRelays([listener](const StoreRelay& relay) { return relay.listener == listener; }))
    if (mVestro) mVestro->DequeueRequestsForListener(relay.get());
  for (qsizetype i = mRecordLoads.size() - 1; i >= 0; --i) {
    const std::shared_ptr<RecordLoad> load = mRecordLoads.at(i);
    if (load->listener != listener) continue;
    if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(load.get()));
    mRecordLoads.removeAt(i);
  }
  if (mVestro) mVestro->DequeueRequestsForListener(listener);
}

void ShowEditorWindow::LetGoOfRequests() {
  const QList<HeldRequest> held = std::exchange(mHeldRequests, {});
  const QList<std::shared_ptr<RecordLoad>> loads = std::exchange(mRecordLoads, {});
  QList<std::shared_ptr<StoreRelay>> relays = TakeRelays();
  // The device forgets them first, so that none is answered twice.
  if (mVestro) {
    for (const std::shared_ptr<RecordLoad>& load : loads)
      mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(load.get()));
    for (const std::shared_ptr<StoreRelay>& relay : std::as_const(relays))
      mVestro->DequeueRequestsForListener(relay.get());
    // The queue's running item goes with the window, its listing or other request unanswered.
    if (mQueue && mQueue->runningItem())
      mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(mQueue->runningItem()));
  }
  // What a listener asks while it hears of this goes nowhere: the device is let go of first.
  mVestro = nullptr;
  // A request a pack held never left this computer; the others were on their way.
  for (const HeldRequest& request : held) {
    relays.removeIf([&request](const std::shared_ptr<StoreRelay>& relay) { return relay.get() == request.answered; });
    if (request.listener)
      request.listener->FILE_ReceiveError(ListenerErrors::kNotHandedOver, request.path, request.userData);
  }
  for (const std::shared_ptr<RecordLoad>& load : loads)
    load->listener->FILE_ReceiveError(ListenerErrors::kCutShort, load->path, load->userData);
  for (const std::shared_ptr<StoreRelay>& relay : std::as_const(relays))
    if (relay->listener) relay->listener->FILE_ReceiveError(ListenerErrors::kCutShort, relay->path, relay->userData);
}

bool ShowEditorWindow::SendTalvic(const QString& line) {
  return mVestro && mVestro->SendTalvic(line, nullptr, QVariant(), -1);
}

// ---------------------------------------------------------------------------------------------
// Show configuration

void ShowEditorWindow::StoreConfig() {
  if (!config || !config->config()) {
    DebugExtensions::Log(QStringLiteral("StoreConfig without a show configuration"));
    return;
  }
  const QByteArray text = config->config()->StringValue(0);
  // The controller keeps its old configuration when the store fails: it is reloaded only after
  // one that succeeded.
  const std::shared_ptr<PendingStore> store = BeginStore(QStringLiteral("The show settings could not be saved."));
  AsyncAdd(AsyncItem::StoreFile(QStringLiteral("show.cfg"), text, QVariant(),
                                [this, store](const QString&, qint64 result, const QVariant&) {
                                  if (result == AsyncItem::kResultSuccess) SendTalvic(QStringLiteral("LOAD CONFIG"));
                                  store->Answer(result, false,
                                                bundlePath.isEmpty()
                                                    ? QStringLiteral("The controller keeps its previous settings.")
                                                    : QString());
                                }));
  UpdateShowConfig(text);
}

void ShowEditorWindow::UpdateShowConfig(const QByteArray& text) {
  if (!config) return;
  if (!config->UpdateConfigData(text)) DebugExtensions::Log(QStringLiteral("Show configuration text does not parse"));
  if (config->config()) ConfigChangedObserversNotify(*config->config());
  WarningsChangedObserversNotify();
}

// ---------------------------------------------------------------------------------------------
// Observers

void ShowEditorWindow::ConfigChangedObserverAdd(ConfigChangedObserver* observer) {
  if (!observer) return;
  if (config && config->config()) observer->ConfigChanged(*config->config());
  mConfigChangedObservers.Add(observer);
}

void ShowEditorWindow::ConfigChangedObserverRemove(ConfigChangedObserver* observer) {
  mConfigChangedObservers.Remove(observer);
}

void ShowEditorWindow::ConfigChangedObserversNotify(const LibConfig::Config& tree) {
  mConfigChangedObservers.Notify([&tree](ConfigChangedObserver& observer) { observer.ConfigChanged(tree); });
}

void ShowEditorWindow::WarningsChangedObserverAdd(WarningsChangedObserver* observer) {
  if (!observer) return;
  observer->WarningsChanged(GetWarningFlags());
  mWarningsChangedObservers.Add(observer);
}

void ShowEditorWindow::WarningsChangedObserverRemove(WarningsChangedObserver* observer) {
  mWarningsChangedObservers.Remove(observer);
}

void ShowEditorWindow::WarningsChangedObserversNotify() {
  const quint32 flags = GetWarningFlags();
  mWarningsChangedObservers.Notify([flags](WarningsChangedObserver& observer) { observer.WarningsChanged(flags); });
}

void ShowEditorWindow::DelegateAdd(SuperDelegate* delegate) {
  if (delegate) mDelegates.Add(delegate);
}

void ShowEditorWindow::DelegateRemove(SuperDelegate* delegate) { mDelegates.Remove(delegate); }

void ShowEditorWindow::DelegatesNotify(void* sender, const QString& message, const QVariant& data) {
  mDelegates.Notify([&](SuperDelegate& delegate) { delegate.Notify(sender, message, data); });
}

quint32 ShowEditorWindow::GetWarningFlags() const {
  const std::shared_ptr<ShowConfig> tree = config ? config->config() : nullptr;
  return ShowWarnings::Flags(tree.get(), isRealDevice(), mVestro ? mVestro->model : 0, mModuleMap);
}

void ShowEditorWindow::WarningsChanged(quint32 flags) {
  SetBadge(mDMXItem, ShowWarnings::Explanation(flags & ShowWarnings::kChannelsExceeded));
  SetBadge(mHardwareItem,
           ShowWarnings::Explanation(flags & (ShowWarnings::kModelDiffers | ShowWarnings::kPortWarning)));
}
