#pragma once
// Test doubles for the show library: a controller serving files from memory, an editor window
// that runs the real queue protocol over it (both answer later through the event loop, as the
// real ones do, unless told to answer at once, as for an offline project's missing file), and a
// subscriber that records what a resource list tells it.
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "PendingStore.h"
#include "Resource.h"
#include "ResourceManager.h"
#include "../support/TestDeviceFiles.h"
#include "controller/Vestro.h"

class FakeVestro : public Vestro {
 public:
  struct LoadRequest {
    QString showPath;
    QString path;
    QVariant userData;
  };

  // Files below the show folder by path; a path in `errors` fails with its number; any other
  // path fails with 404.
  QMap<QString, QByteArray> files;
  QMap<QString, qint64> errors;
  // False: requests are not taken (no free connection); `refused` counts those not taken.
  bool accepting = true;
  int refused = 0;
  // True: a missing file is reported before RequestLoadFile returns, as for an offline project.
  bool missingAtOnce = false;
  QList<LoadRequest> loads;
  // The bytes of the files the reads handed over, those of the editor window's record reads too.
  qint64 bytesRead = 0;
  // Requests for these paths get no answer by themselves; they wait in `unanswered` for the test.
  QStringList slowPaths;
  struct Unanswered {
    VSWebDAVListener* listener;
    QString path;
    QVariant userData;
  };
  QList<Unanswered> unanswered;

  bool RequestLoadFile(const QString& showPath, const QString& path, VSWebDAVListener* listener,
                       const QVariant& userData) override {
    if (!accepting) {
      ++refused;
      return false;
    }
    loads.append({showPath, path, userData});
    if (slowPaths.contains(path)) {
      unanswered.append({listener, path, userData});
      return true;
    }
    const bool missing = !files.contains(path) && !errors.contains(path);
    if (missing && missingAtOnce) {
      listener->FILE_ReceiveError(404, path, userData);
      return true;
    }
    QTimer::singleShot(0, this, [=, this] {
      if (errors.contains(path))
        listener->FILE_ReceiveError(errors.value(path), path, userData);
      else if (missing)
        listener->FILE_ReceiveError(404, path, userData);
      else {
        bytesRead += files.value(path).size();
        listener->FILE_ReceiveObjectData(QVariant(files.value(path)), userData);
      }
    });
    return true;
  }

  bool SendTalvic(const QString&, VSHTTPListener*, const QVariant&, qint64) override { return false; }
};

// The part of an editor window the pages take beside the queue, as a window has it that shows no
// sections and has no controller, configuration or resource lists of its own.
class PagelessEditorWindow : public EditorWindow {
 public:
  EditorWindowHandle* handle() override { return nullptr; }
  Vestro* vestro() const override { return nullptr; }
  bool isActive() const override { return false; }
  bool closing() const override { return false; }
  bool EndsUnasked() const override { return false; }
  bool abandoned() const override { return false; }
  QString LeaveConsequence() const override { return QString(); }
  QString projectFile() const override { return QString(); }
  void NoteGivenUp(const QString&) override {}
  VSShowConfig* showConfig() const override { return nullptr; }
  void StoreConfig() override {}
  FunctionResourceManager* functions() const override { return nullptr; }
  FunctionResourceManager* handlers() const override { return nullptr; }
  PluginResourceManager* plugins() const override { return nullptr; }
  void AsyncUpload(const QString&, const QString&, std::function<void(bool, const QString&)> done) override {
    if (done) done(false, QString());
  }
  void AsyncOpenProgressModal(const QString&) override {}
  void WarningsChangedObserverAdd(WarningsChangedObserver*) override {}
  void WarningsChangedObserverRemove(WarningsChangedObserver*) override {}
  void DelegateAdd(SuperDelegate*) override {}
  void DelegateRemove(SuperDelegate*) override {}
  QStringList CueStackNames() const override { return QStringList(); }
  QStringList ZoneNames() const override { return QStringList(); }
  QString SelectedCueStack() const override { return QString(); }
  void RefreshCueStacks() override {}
  void SelectCueStackAfterRefresh(const QString&) override {}
  void HandleCueStackPathDeleted(const QString&) override {}
  void FolderMoveOut(const QString&, const QString&, std::function<void(const QString&)>) override {}
  void FolderMoveAnswered(const QString&, qint64) override {}
  bool FolderMovingAt(const QString&) const override { return false; }
  void MarkZoneDirty(const QString&) override {}
  void OpenZoneSettings(const QString&) override {}
  bool TakeZoneSettings() override { return false; }
  LastPages* lastPages() override { return nullptr; }
  void ConsoleReleaseFocus() override {}
  // Keeps no refused edits.
  bool KeepsAsRefused(const void*) const override { return false; }
  bool holdsKeptEditsOf(const void*) const override { return false; }
  void LetGoOfKeptEditsGone() override {}
};

// An editor window that takes no request: enough for code that only needs a window to belong to.
class NullEditorWindow : public PagelessEditorWindow {
 public:
  void AsyncAdd(std::shared_ptr<AsyncItem>) override {}
  void AsyncContinue(bool) override {}
  bool RequestLoadFile(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestStoreFile(const QString&, const QByteArray&, VSWebDAVListener*, const QVariant&) override {
    return false;
  }
  bool RequestCreateDirectory(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestDeletePath(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestMoveFile(const QString&, const QString&, VSWebDAVListener*, const QVariant&, bool) override {
    return false;
  }
  bool RequestStoreResource(const std::shared_ptr<Resource>&, VSWebDAVListener*, const QVariant&) override {
    return false;
  }
  bool GetDirectoryListingFromPath(const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  bool RequestLoadResource(const std::shared_ptr<Resource>&, VSWebDAVListener*, const QVariant&) override {
    return false;
  }
  bool RequestCopyFile(const QString&, const QString&, VSWebDAVListener*, const QVariant&) override { return false; }
  void CancelRequestsForListener(VSWebDAVListener*) override {}
  std::shared_ptr<PendingStore> BeginStore(const QString& failureMessage) override {
    return std::make_shared<PendingStore>(failureMessage, nullptr);
  }
  void UpdateShowConfig(const QByteArray&) override {}
  QString EditorShowPath() const override { return QString(); }
  void NavigateTo(const QString&) override {}
  bool SendTalvic(const QString&) override { return false; }
  FixtureResourceManager* fixtures() override { return nullptr; }
};

// Answers every load with the same bytes before the request returns and runs each item at once:
// a file's reading in one call, as the fuzz targets drive it.
class InstantLoadWindow : public NullEditorWindow {
 public:
  explicit InstantLoadWindow(QByteArray data) : mData(std::move(data)) {}
  void AsyncAdd(std::shared_ptr<AsyncItem> item) override {
    item->setEditorWindow(this);
    item->Execute();
  }
  bool RequestLoadFile(const QString&, VSWebDAVListener* listener, const QVariant& userData) override {
    listener->FILE_ReceiveObjectData(QVariant(mData), userData);
    return true;
  }

 private:
  QByteArray mData;
};

// The queue protocol of an editor window: items run one at a time in queue order, and a finished
// item is let go at once, as the application's window does. The requests are the subclass's.
class QueueWindow : public PagelessEditorWindow {
 public:
  // Every queue step ("run DESCRIPTION") and request, in order.
  QStringList log;
  // The listeners whose requests were cancelled, in order.
  QList<VSWebDAVListener*> cancelled;

  bool idle() const { return !mRunning && mQueue.empty(); }

  void AsyncAdd(std::shared_ptr<AsyncItem> item) override {
    item->setEditorWindow(this);
    mQueue.push_back(std::move(item));
    AsyncContinue(false);
  }

  void AsyncContinue(bool itemFinished) override {
    if (mRunning && !itemFinished) return;
    mRunning.reset();
    if (mQueue.empty()) return;
    const std::shared_ptr<AsyncItem> item = mQueue.front();
    mQueue.pop_front();
    mRunning = item;
    log << QStringLiteral("run ") + item->Description();
    item->Execute();
  }

  void CancelRequestsForListener(VSWebDAVListener* listener) override { cancelled << listener; }
  // A refused store is logged as "refused MESSAGE (ERROR[, kept])".
  std::shared_ptr<PendingStore> BeginStore(const QString& failureMessage) override {
    return std::make_shared<PendingStore>(failureMessage, [this](const PendingStore& store) {
      if (!store.stored())
        log << QStringLiteral("refused %1 (%2%3)")
                   .arg(store.failureMessage())
                   .arg(store.result())
                   .arg(store.kept() ? QStringLiteral(", kept") : QString());
    });
  }
  void UpdateShowConfig(const QByteArray&) override {}
  QString EditorShowPath() const override { return QString(); }
  void NavigateTo(const QString&) override {}
  bool SendTalvic(const QString&) override { return false; }
  FixtureResourceManager* fixtures() override { return nullptr; }

 private:
  std::deque<std::shared_ptr<AsyncItem>> mQueue;
  std::shared_ptr<AsyncItem> mRunning;
};

// A window whose requests go to a real controller object, on the network or an offline project
// folder, below showPath; it stands for itself (handle) and hands its pages the controller.
class ControllerEditorWindow : public QueueWindow {
 public:
  ControllerEditorWindow(Vestro* device, QString showPath) : device(device), showPath(std::move(showPath)) {}

  Vestro* device;
  QString showPath;

  EditorWindowHandle* handle() override { return &mHandle; }
  Vestro* vestro() const override { return device; }

  bool RequestLoadFile(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    return TestDeviceFiles(*device).RequestLoadFile(showPath, path, listener, userData);
  }
  bool RequestStoreFile(const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                        const QVariant& userData) override {
    return TestDeviceFiles(*device).RequestStoreFile(showPath, path, data, listener, userData);
  }
  bool RequestCreateDirectory(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    return TestDeviceFiles(*device).RequestCreateDirectory(showPath, path, listener, userData);
  }
  bool RequestDeletePath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    return TestDeviceFiles(*device).RequestDeletePath(showPath, path, listener, userData);
  }
  bool RequestMoveFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                       const QVariant& userData, bool replace) override {
    return TestDeviceFiles(*device).RequestMoveFile(showPath, srcPath, dstPath, listener, userData, replace);
  }
  bool RequestStoreResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                            const QVariant& userData) override {
    return TestDeviceFiles(*device).RequestStoreResource(
        showPath, {resource->Path(), resource->StringValue(), std::nullopt}, listener, userData);
  }
  bool GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    return TestDeviceFiles(*device).GetDirectoryListingFromPath(showPath, path, listener, userData);
  }
  bool RequestCopyFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                       const QVariant& userData) override {
    return TestDeviceFiles(*device).RequestCopyFile(showPath, srcPath, dstPath, listener, userData);
  }
  // Record loads need the show layer's reader; this window does not offer them.
  bool RequestLoadResource(const std::shared_ptr<Resource>&, VSWebDAVListener*, const QVariant&) override {
    return false;
  }
  QString EditorShowPath() const override { return showPath; }
  void CancelRequestsForListener(VSWebDAVListener* listener) override {
    QueueWindow::CancelRequestsForListener(listener);
    device->DequeueRequestsForListener(listener);
  }

 private:
  // What owns the window's stand-in: it goes with the window.
  QObject mHandleOwner;
  EditorWindowHandle mHandle{*this, mHandleOwner};
};

class QueueEditorWindow : public QueueWindow {
 public:
  explicit QueueEditorWindow(FakeVestro* device, QString showPath = QStringLiteral("/shows/main/"))
      : vestro(device), showPath(std::move(showPath)) {}

  FakeVestro* vestro;
  QString showPath;
  // Stores, of files and of records, fail with these numbers by path; stores of other paths land
  // in vestro->files.
  QMap<QString, qint64> storeErrors;
  bool acceptingStores = true;
  // log holds besides the queue steps: "load PATH", "store PATH", "mkdir PATH", "delete PATH",
  // "move SRC DST", "list PATH".
  // Folders of the show (ending in "/") for listings; files are vestro->files. A listing of a
  // folder not in here fails with 404. Listed dates come from `modified` (invalid when missing).
  QSet<QString> directories;
  QMap<QString, QDateTime> modified;
  // Folders a listing of the key also answers with, deeper than the one level asked for, as a
  // server that does not keep to the depth may.
  QMultiMap<QString, QString> deeperEntries;
  // Create-directory, delete, move and store-resource requests fail with these numbers, by path
  // (a move by its source); listings with listErrors. False: those requests are not taken.
  QMap<QString, qint64> requestErrors;
  QMap<QString, qint64> listErrors;
  // Loads of records fail with these numbers, by path.
  QMap<QString, qint64> loadErrors;
  bool acceptingRequests = true;
  // True: create-directory and move answer before the request returns, as for an offline project.
  bool answerAtOnce = false;
  // True: a record's store, load or deletion at a path in other letters than a file's is of that
  // file (a store keeps its letters), as on a controller blind to case.
  bool caseBlind = false;
  // Called once a record's store has landed, before it is acknowledged: another client's change
  // made between the store and what the item asks next.
  std::function<void(const QString& path)> afterStore;
  QList<QByteArray> showConfigUpdates;

  bool RequestLoadFile(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    log << QStringLiteral("load ") + path;
    return vestro && vestro->RequestLoadFile(showPath, path, listener, userData);
  }

  bool RequestStoreFile(const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                        const QVariant& userData) override {
    if (!acceptingStores) return false;
    log << QStringLiteral("store ") + path;
    QTimer::singleShot(0, vestro, [=, this] {
      if (storeErrors.contains(path)) {
        listener->FILE_ReceiveError(storeErrors.value(path), path, userData);
      } else {
        vestro->files.insert(path, data);
        listener->FILE_ReceiveACK(path, VSWebDAVListener::kAckStore, userData);
      }
    });
    return true;
  }

  bool RequestCreateDirectory(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    if (!acceptingRequests) return false;
    log << QStringLiteral("mkdir ") + path;
    Answer(answerAtOnce, path, listener, userData, VSWebDAVListener::kAckCreateDirectory,
           [=, this] { directories.insert(path); });
    return true;
  }

  bool RequestDeletePath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    if (!acceptingRequests) return false;
    log << QStringLiteral("delete ") + path;
    Answer(false, path, listener, userData, VSWebDAVListener::kAckDelete, [=, this] {
      for (const QString& file : vestro->files.keys())
        if (file == FileAt(path) || (path.endsWith('/') && file.startsWith(path))) vestro->files.remove(file);
      for (const QString& dir : QSet<QString>(directories))
        if (dir.startsWith(path)) directories.remove(dir);
    });
    return true;
  }

  bool RequestMoveFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                       const QVariant& userData, bool) override {
    if (!acceptingRequests) return false;
    log << QStringLiteral("move ") + srcPath + ' ' + dstPath;
    Answer(answerAtOnce, srcPath, listener, userData, VSWebDAVListener::kAckMove,
           [=, this] { vestro->files.insert(dstPath, vestro->files.take(srcPath)); });
    return true;
  }

  bool RequestStoreResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                            const QVariant& userData) override {
    if (!acceptingRequests) return false;
    const QString path = resource->Path();
    log << QStringLiteral("store ") + path;
    if (storeErrors.contains(path)) {
      QTimer::singleShot(0, vestro,
                         [=, this] { listener->FILE_ReceiveError(storeErrors.value(path), path, userData); });
      return true;
    }
    Answer(false, path, listener, userData, VSWebDAVListener::kAckStore, [=, this] {
      vestro->files.insert(FileAt(path), resource->StringValue());
      if (afterStore) afterStore(path);
    });
    return true;
  }

  bool GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override {
    if (!acceptingRequests) return false;
    log << QStringLiteral("list ") + path;
    QTimer::singleShot(0, vestro, [=, this] {
      if (listErrors.contains(path) || !directories.contains(path)) {
        listener->FILE_ReceiveError(listErrors.value(path, 404), path, userData);
        return;
      }
      // The folder's files and folders one level down.
      for (const QString& dir : directories) {
        const QString rest = dir.mid(path.size());
        if (dir.startsWith(path) && !rest.isEmpty() && rest.indexOf('/') == rest.size() - 1)
          listener->FILE_ReceiveDirectoryItem(dir, modified.value(dir), 0, true, userData);
      }
      for (const QString& dir : deeperEntries.values(path))
        listener->FILE_ReceiveDirectoryItem(dir, QDateTime(), 0, true, userData);
      for (auto it = vestro->files.cbegin(); it != vestro->files.cend(); ++it) {
        const QString rest = it.key().mid(path.size());
        if (it.key().startsWith(path) && !rest.isEmpty() && !rest.contains('/'))
          listener->FILE_ReceiveDirectoryItem(it.key(), modified.value(it.key()), it.value().size(), false, userData);
      }
      listener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, userData);
    });
    return true;
  }

  bool RequestLoadResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                           const QVariant& userData) override {
    if (!acceptingRequests) return false;
    const QString path = resource->Path();
    log << QStringLiteral("load record ") + path;
    QTimer::singleShot(0, vestro, [=, this] {
      if (loadErrors.contains(path) || !vestro->files.contains(FileAt(path))) {
        listener->FILE_ReceiveError(loadErrors.value(path, 404), path, userData);
        return;
      }
      // Only the record's range, as the file channel reads it.
      const QByteArray file = vestro->files.value(FileAt(path));
      const std::optional<ByteRange> range = resource->Range();
      const QByteArray image = range ? file.mid(range->start, range->length) : file;
      vestro->bytesRead += image.size();
      resource->SetStringValue(image);
      listener->FILE_ReceiveObjectData(QVariant::fromValue(resource), userData);
    });
    return true;
  }

  bool RequestCopyFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                       const QVariant& userData) override {
    if (!acceptingRequests) return false;
    log << QStringLiteral("copy ") + srcPath + u' ' + dstPath;
    Answer(false, srcPath, listener, userData, VSWebDAVListener::kAckCopy,
           [=, this] { vestro->files.insert(dstPath, vestro->files.value(srcPath)); });
    return true;
  }

  void UpdateShowConfig(const QByteArray& text) override { showConfigUpdates.append(text); }
  QString EditorShowPath() const override { return showPath; }
  void NavigateTo(const QString& destination) override { log << QStringLiteral("navigate ") + destination; }
  bool SendTalvic(const QString& line) override {
    log << QStringLiteral("talvic ") + line;
    return true;
  }
  FixtureResourceManager* fixtures() override { return fixtureList; }
  void CancelRequestsForListener(VSWebDAVListener* listener) override {
    QueueWindow::CancelRequestsForListener(listener);
    if (vestro) vestro->DequeueRequestsForListener(listener);
  }

  // The list fixtures() answers; none by default.
  FixtureResourceManager* fixtureList = nullptr;

 private:
  // The file a request for `path` is of: blind to case, the one there in other letters.
  QString FileAt(const QString& path) const {
    if (caseBlind)
      for (const QString& file : vestro->files.keys())
        if (file.compare(path, Qt::CaseInsensitive) == 0) return file;
    return path;
  }
  // Fails with requestErrors[path] or carries out `change` and acknowledges, now or later.
  void Answer(bool now, const QString& path, VSWebDAVListener* listener, const QVariant& userData, qint64 ackType,
              std::function<void()> change) {
    auto answer = [=, this] {
      if (requestErrors.contains(path)) {
        listener->FILE_ReceiveError(requestErrors.value(path), path, userData);
      } else {
        change();
        listener->FILE_ReceiveACK(path, ackType, userData);
      }
    };
    if (now)
      answer();
    else
      QTimer::singleShot(0, vestro, answer);
  }
};

// A resource list subscriber that records what it is told, as "code:name name ...".
class Subscriber : public ResourceManager::ResourceListDelegate {
 public:
  void ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) override {
    QStringList names;
    for (const auto& r : resources) names << r->resName;
    told << QString::number(code) + ":" + names.join(' ');
  }
  QStringList told;
};
