// The show editor window's file-operation queue, the forwarding of file requests to the
// controller or the offline project, the store of "show.cfg", and the observer lists.
#include "AsyncItem.h"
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

void ShowEditorWindow::AsyncAdd(std::shared_ptr<AsyncItem> item, bool atFront) {
  ++mAskedSerial;
  mQueue->Add(std::move(item), atFront);
}

void ShowEditorWindow::AsyncContinue(bool itemFinished) { mQueue->Continue(itemFinished); }

void ShowEditorWindow::AsyncOpenProgressModal(const QString& title, QWidget* parent) { mQueue->OpenProgress(title, parent); }

void ShowEditorWindow::AsyncUpload(const QString& localPath, const QString& devicePath,
                                   std::function<void(bool, const QString&)> done) {
  mQueue->Upload(localPath, devicePath, std::move(done));
}

bool ShowEditorWindow::AsyncAddUploadDirectory(const QString& localPath, const QString& devicePath) {
  return mQueue->AddUploadDirectory(localPath, devicePath);
}

// ---------------------------------------------------------------------------------------------
// Forwarding

bool ShowEditorWindow::Forward(bool modifies, VSWebDAVListener* listener, const QString& path, const QVariant& userData,
                               std::function<bool(Vestro&)> request) {
  if (!mVestro) return false;
  if (modifies) ++mAskedSerial;
  if (modifies && !bundlePath.isEmpty()) SetChanged();
  if (mPacking) {
    // The project folder is being packed: nothing in it changes until the pack has ended, and what
    // is asked meanwhile runs then, in the order it was asked.
    mHeldRequests.append({listener, path, userData, std::move(request)});
    return true;
  }
  return request(*mVestro);
}

void ShowEditorWindow::ReleaseHeldRequests() {
  while (!mHeldRequests.isEmpty() && mVestro && !mPacking) {
    const HeldRequest held = mHeldRequests.takeFirst();
    // Taken when it was asked: a request that cannot start now is answered as one that never could.
    if (!held.request(*mVestro) && held.listener)
      held.listener->FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, held.path, held.userData);
  }
}

bool ShowEditorWindow::GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener,
                                                   const QVariant& userData) {
  return Forward(false, listener, path, userData, [this, path, listener, userData](Vestro& v) {
    return v.GetDirectoryListingFromPath(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestCopyFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                                       const QVariant& userData) {
  return Forward(true, listener, srcPath, userData, [this, srcPath, dstPath, listener, userData](Vestro& v) {
    return v.RequestCopyFile(showPath, srcPath, dstPath, listener, userData);
  });
}

bool ShowEditorWindow::RequestCreateDirectory(const QString& path, VSWebDAVListener* listener, const QVariant& userData) {
  return Forward(true, listener, path, userData, [this, path, listener, userData](Vestro& v) {
    return v.RequestCreateDirectory(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestDeletePath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) {
  return Forward(true, listener, path, userData, [this, path, listener, userData](Vestro& v) {
    return v.RequestDeletePath(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestLoadFile(const QString& path, VSWebDAVListener* listener, const QVariant& userData) {
  return Forward(false, listener, path, userData, [this, path, listener, userData](Vestro& v) {
    return v.RequestLoadFile(showPath, path, listener, userData);
  });
}

bool ShowEditorWindow::RequestMoveFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                                       const QVariant& userData) {
  return Forward(true, listener, srcPath, userData, [this, srcPath, dstPath, listener, userData](Vestro& v) {
    return v.RequestMoveFile(showPath, srcPath, dstPath, listener, userData);
  });
}

bool ShowEditorWindow::RequestStoreFile(const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                                        const QVariant& userData) {
  return Forward(true, listener, path, userData, [this, path, data, listener, userData](Vestro& v) {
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
  return Forward(true, listener, resource->Path(), userData, [this, image, listener, userData](Vestro& v) {
    return v.RequestStoreResource(showPath, image, listener, userData);
  });
}

// One record load: the device fills the reader; the listener gets the record itself.
class ShowEditorWindow::RecordLoad : public VSWebDAVListener {
 public:
  RecordLoad(ShowEditorWindow& window, const std::shared_ptr<Resource>& record, VSWebDAVListener* listener)
      : window(window), reader(record), listener(listener) {}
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
};

bool ShowEditorWindow::RequestLoadResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                                           const QVariant& userData) {
  if (!resource || !listener) return false;
  return Forward(false, listener, resource->Path(), userData, [this, resource, listener, userData](Vestro& v) {
    auto load = std::make_shared<RecordLoad>(*this, resource, listener);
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
  for (qsizetype i = mRecordLoads.size() - 1; i >= 0; --i) {
    const std::shared_ptr<RecordLoad> load = mRecordLoads.at(i);
    if (load->listener != listener) continue;
    if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(load.get()));
    mRecordLoads.removeAt(i);
  }
  if (mVestro) mVestro->DequeueRequestsForListener(listener);
}

void ShowEditorWindow::DropRecordLoads() {
  for (const std::shared_ptr<RecordLoad>& load : std::as_const(mRecordLoads)) {
    if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(load.get()));
  }
  mRecordLoads.clear();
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
  auto result = std::make_shared<qint64>(AsyncItem::kResultSuccess);
  AsyncAdd(AsyncItem::StoreFile(QStringLiteral("show.cfg"), text, QVariant(),
                                [result](const QString&, qint64 stored, const QVariant&) { *result = stored; }),
           false);
  AsyncAdd(AsyncItem::Callback([this, result](const QVariant&) { StoreFinished(*result); }, QVariant()), false);
  UpdateShowConfig(text);
}

void ShowEditorWindow::StoreFinished(qint64 result) {
  if (result != AsyncItem::kResultSuccess) {
    ++mStoreFailures;
    // The controller keeps its old configuration: reloading it would only hide the failure.
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("The show settings could not be saved.");
    dialog.explanation =
        QStringLiteral("Storing \"show.cfg\" failed (error %1). The Vestro keeps its previous settings.").arg(result);
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  SendTalvic(QStringLiteral("LOAD CONFIG"));
}

void ShowEditorWindow::ReportStoreFailure(const QString& message, qint64 result, bool kept) {
  ++mStoreFailures;
  DebugExtensions::Log(message + QStringLiteral(" (error %1)").arg(result));
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation =
      kept ? QStringLiteral("The controller answered with error %1. The changes are kept; apply them again.").arg(result)
           : QStringLiteral("The controller answered with error %1. The changes were not stored: make them again.")
                 .arg(result);
  DialogPresenter::AskAbout(this, dialog);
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
