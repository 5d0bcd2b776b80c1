#pragma once
// Test doubles for the show library: a controller serving files from memory and an editor
// window that runs the real queue protocol over it. Both answer later through the event loop,
// as the real ones do, unless told to answer at once (an offline project's missing file).
#include <QMap>
#include <QTimer>
#include <deque>
#include <memory>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "Vestro.h"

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
  // False: requests are not taken (no free connection).
  bool accepting = true;
  // True: a missing file is reported before RequestLoadFile returns, as for an offline project.
  bool missingAtOnce = false;
  QList<LoadRequest> loads;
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
    if (!accepting) return false;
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
      else
        listener->FILE_ReceiveObjectData(QVariant(files.value(path)), userData);
    });
    return true;
  }

  bool SendTalvic(const QString&, VSHTTPListener*, const QVariant&, qint64) override { return false; }
};

class QueueEditorWindow : public EditorWindow {
 public:
  explicit QueueEditorWindow(FakeVestro* device, QString showPath = QStringLiteral("/shows/main/"))
      : vestro(device), showPath(std::move(showPath)) {}

  FakeVestro* vestro;
  QString showPath;
  // Stores fail with these numbers by path; stores of other paths land in vestro->files.
  QMap<QString, qint64> storeErrors;
  bool acceptingStores = true;
  // Every request and queue step, in order: "load PATH", "store PATH", "run DESCRIPTION".
  QStringList log;
  QList<QByteArray> showConfigUpdates;

  bool idle() const { return !mRunning && mQueue.empty(); }

  void AsyncAdd(std::shared_ptr<AsyncItem> item, bool atFront) override {
    item->setEditorWindow(this);
    if (atFront)
      mQueue.push_front(std::move(item));
    else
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

  void UpdateShowConfig(const QByteArray& text) override { showConfigUpdates.append(text); }

 private:
  std::deque<std::shared_ptr<AsyncItem>> mQueue;
  std::shared_ptr<AsyncItem> mRunning;
};
