#include "PluginActions.h"

#include <QDir>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "AsyncItem.h"
#include "DelayedProgress.h"
#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "PluginPackage.h"
#include "PluginResource.h"
#include "StringHelpers.h"
#include "UnwaitedWork.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "panels/EditorWindowWidget.h"
#include "transport/ListenerErrors.h"

namespace {

const QString kPluginsFolder = QStringLiteral("plugins/");

// Tells about `subject`, which may be freed while the message is up: whether it still exists.
bool Tell(const QObject* subject, const QString& message, const QString& explanation = QString()) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(subject, dialog).has_value();
}

std::shared_ptr<PluginResource> Installed(EditorWindow& window, const QString& name) {
  for (const auto& resource : window.plugins()->List()) {
    auto plugin = std::dynamic_pointer_cast<PluginResource>(resource);
    if (plugin && plugin->name.compare(name, Qt::CaseInsensitive) == 0) return plugin;
  }
  return nullptr;
}

// The working copy of one package or folder, made off the interface thread: its "meta.json" read,
// or why it cannot be installed.
struct PreparedPlugin {
  std::optional<PluginPackage::Meta> meta;
  QString reason;
};

// Into an offline project (`tally` counts it; none for a show on a controller), beside the plugins
// on their way in, only what a project file can hold with them: what Save would refuse is refused
// here, with Save's reason.
PreparedPlugin PreparePlugin(const QFileInfo& item, const QString& copy, const std::atomic<bool>* cancelled,
                             PluginPackage::InstallTally* tally) {
  PreparedPlugin prepared;
  if (!PluginPackage::MakeWorkingCopy(item, copy, &prepared.reason, cancelled)) return prepared;
  prepared.meta = PluginPackage::ReadMeta(copy, &prepared.reason);
  if (!prepared.meta || !tally) return prepared;
  if (const QString refusal = tally->Admit({prepared.meta->name, copy}, cancelled); !refusal.isEmpty()) {
    prepared.meta.reset();
    prepared.reason = refusal;
  }
  return prepared;
}

// Asks before an installed plugin of the same name changes, then queues the upload of the
// working copy and, behind it, the reload. `settled` runs once the plugin is in place, failed or
// was not installed after all (unless the window has gone).
void UploadPreparedPlugin(EditorWindow& window, const PluginPackage::Meta& meta,
                          const std::shared_ptr<QTemporaryDir>& work, const QString& copy, const QString& file,
                          const std::function<void(bool)>& done, const std::function<void(bool inPlace)>& settled) {
  if (const auto installed = Installed(window, meta.name)) {
    const PluginPackage::Question question = PluginPackage::QuestionFor(meta.name, installed->version, meta.version);
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Question;
    dialog.message = question.message;
    dialog.explanation = question.explanation;
    dialog.actionCaption = question.action;
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    // The window may close while the question is up: then nothing is installed and nobody hears.
    const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(window.handle(), dialog);
    if (!answer) return;
    if (answer != DialogPresenter::Button::Action) {
      settled(false);
      if (done) done(false);
      return;
    }
  }
  const QString name = meta.name;
  QPointer<EditorWindowHandle> target(window.handle());
  window.AsyncUpload(copy, kPluginsFolder + name,
                     [target, name, done, work, settled](bool ok, const QString& failedStep) {
                       if (!target) return;
                       settled(ok);
                       if (ok) {
                         target->window().SendTalvic(PluginPackage::ReloadCommand(name));
                         target->window().plugins()->Refresh();
                       } else if (!Tell(target,
                                        QStringLiteral("The plugin ") + StringExtensions::InQuotes(name) +
                                            QStringLiteral(" could not be installed."),
                                        QStringLiteral("Could not ") + failedStep +
                                            QStringLiteral(". The installed plugin was left as it was."))) {
                         return;
                       }
                       if (done) done(ok);
                     });
  // Into an offline project the files are copied, not uploaded.
  const bool offline = !window.projectFile().isEmpty();
  window.AsyncOpenProgressModal((offline ? QStringLiteral("Copying ") : QStringLiteral("Uploading ")) + file);
}

// Preparations run here, not on the shared pool: they neither wait behind other work nor hold it
// up. Each one stops soon once cancelled, but one reading a package from a share that stops
// answering never looks: the program's end does not wait for them (UnwaitedWork).
QThreadPool& PreparationPool() {
  static QThreadPool& pool = UnwaitedWork::NewPool();
  return pool;
}

// The installs asked of one window, prepared one after the other off the interface thread and
// then asked about and queued in the order they were asked for, as when they were made on it: of
// two packages of one plugin dropped together, the later one is what stays installed.
class PluginInstallLine : public QObject {
 public:
  static PluginInstallLine& Of(EditorWindow& window) {
    for (QObject* child : window.handle()->children())
      if (auto* line = dynamic_cast<PluginInstallLine*>(child)) return *line;
    return *new PluginInstallLine(window);
  }

  void Add(const QFileInfo& item, std::function<void(bool)> done) {
    // The path, not the QFileInfo: a copy of that would share its cache with the worker.
    mPending.push_back({item.absoluteFilePath(), item.fileName(), std::move(done)});
    if (!mBusy) Next();
  }

 private:
  struct Pending {
    QString path;
    QString file;
    std::function<void(bool)> done;
  };

  // A child of the window's handle: it goes with the window.
  explicit PluginInstallLine(EditorWindow& window) : QObject(window.handle()), mWindow(window) {}

  // The window goes (also at Quit): the preparation under way stops and removes its folder.
  ~PluginInstallLine() override {
    if (mCancelled) *mCancelled = true;
  }

  // Whether the line is still there once the refusal is told.
  bool Refuse(const Pending& item, const QString& reason) {
    if (!Tell(this, PluginPackage::FailureMessage(item.file), reason)) return false;
    if (item.done) item.done(false);
    return true;
  }

  void Next() {
    mBusy = !mPending.empty();
    if (!mBusy) {
      Settle();
      return;
    }
    const Pending item = mPending.front();
    mPending.pop_front();
    // A working folder of its own: two packages of one file name from two folders must not share
    // it. It goes when neither the unpacking nor the upload needs it any more, removed on a
    // preparation thread: each of its files, hundreds of them, is a wait for the disk.
    const std::shared_ptr<QTemporaryDir> work(
        new QTemporaryDir(FileExtensions::GetTemporaryFolder().absoluteFilePath() + QStringLiteral("/plugin-XXXXXX")),
        [](QTemporaryDir* folder) { PreparationPool().start([folder] { delete folder; }); });
    if (!work->isValid()) {
      if (Refuse(item, QStringLiteral("No working folder could be made for it."))) Next();
      return;
    }
    const QString copy = work->filePath(QStringLiteral("plugin"));
    // Unpacking or copying up to the plugin's bounds takes a while. A window closed meanwhile
    // hears nothing of it; the worker stops soon and removes its folder.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    mCancelled = cancelled;
    auto* watcher = new QFutureWatcher<PreparedPlugin>(this);
    QProgressDialog* progress =
        DelayedProgress::Start(QStringLiteral("Preparing ") + item.file + QStringLiteral("\u2026"), EditorWindowWidget(&mWindow));
    // Cancel abandons the preparation at once: its worker stops soon and removes its folder on its
    // own, and what it finds is never used.
    connect(progress, &QProgressDialog::canceled, this, [this, watcher, progress, item, cancelled, copy] {
      *cancelled = true;
      mCancelled.reset();
      // Admitted or not by now, it does not go in.
      if (mTally) mTally->Forget(copy);
      delete watcher;
      DelayedProgress::Dismiss(progress);
      if (item.done) item.done(false);
      Next();
    });
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, progress, item, work, copy] {
      mCancelled.reset();
      progress->disconnect(this);
      DelayedProgress::Dismiss(progress);
      // The question below may free the window, and this line with it, while the watcher is still
      // in its own signal: it leaves the line first and goes once the signal is over.
      watcher->setParent(nullptr);
      watcher->deleteLater();
      const PreparedPlugin prepared = watcher->result();
      const bool lineStays = ModalAnswer::About(this, [&] {
        if (!prepared.meta) {
          Refuse(item, prepared.reason);
          return;
        }
        // On its way in until it is in place: the next package is held to the bounds with it.
        mIncoming.append(copy);
        const QPointer<PluginInstallLine> line(this);
        UploadPreparedPlugin(mWindow, *prepared.meta, work, copy, item.file, item.done, [line, copy](bool inPlace) {
          if (!line) return;
          line->mIncoming.removeOne(copy);
          if (!inPlace && line->mTally) line->mTally->Forget(copy);
          line->Settle();
        });
      });
      if (lineStays) Next();
    });
    // An offline project's folder, whose bounds the plugin must keep.
    if (!mTally && !mWindow.projectFile().isEmpty())
      mTally = std::make_shared<PluginPackage::InstallTally>(mWindow.EditorShowPath());
    watcher->setFuture(QtConcurrent::run(&PreparationPool(), [path = item.path, copy, work, cancelled, tally = mTally] {
      return PreparePlugin(QFileInfo(path), copy, cancelled.get(), tally.get());
    }));
  }

  // With nothing left to prepare nor on its way in, the next package counts the project anew:
  // what the user changed meanwhile is counted too.
  void Settle() {
    if (!mBusy && mIncoming.isEmpty()) mTally.reset();
  }

  EditorWindow& mWindow;
  std::shared_ptr<std::atomic<bool>> mCancelled;  // the preparation under way's
  std::deque<Pending> mPending;
  QStringList mIncoming;  // the working copies queued for upload, not yet in place
  // The project and the plugins admitted into it since the line last stood still.
  std::shared_ptr<PluginPackage::InstallTally> mTally;
  bool mBusy = false;
};

}  // namespace

namespace PluginActions {

void Install(EditorWindow& window, const QFileInfo& item, std::function<void(bool)> done) {
  // What an install leaves running goes with the window's handle; a window without one takes none.
  if (!window.handle()) {
    if (done) done(false);
    return;
  }
  PluginInstallLine::Of(window).Add(item, std::move(done));
}

void Remove(EditorWindow& window, const std::shared_ptr<PluginResource>& plugin) {
  // The removal's answer needs the window it came from; a window without a handle takes none.
  if (!plugin || !window.handle()) return;
  const QString name = plugin->name;
  // A store of the window's, which tells its refusal and keeps a leave waiting for it.
  const std::shared_ptr<PendingStore> pending = window.BeginStore(
      QStringLiteral("The plugin ") + StringExtensions::InQuotes(name) + QStringLiteral(" could not be removed."));
  pending->setRefusalEnd(QStringLiteral("It is listed again; remove it again to retry."));
  const QPointer<EditorWindowHandle> target(window.handle());
  // The controller hears of the removal once the files are gone; refused, the next listing brings
  // back what stays in the show.
  plugin->deleteDone = [pending, target, name](qint64 result) {
    if (target && result == AsyncItem::kResultSuccess && PluginPackage::IsSafeName(name))
      target->window().SendTalvic(PluginPackage::RemovedCommand(name));
    if (target && result != AsyncItem::kResultSuccess) target->window().plugins()->Refresh();
    pending->Answer(result, false);
  };
  window.plugins()->RemoveResource(plugin);
}

void Store(EditorWindow& window, const std::shared_ptr<PluginResource>& plugin, std::function<void(bool)> done) {
  // A plugin never loaded has nothing known to write; a window without a handle could not hold
  // a refused store's edits.
  if (!plugin || !plugin->mOriginalResource() || !plugin->Touched() || !window.handle()) return;
  // The window counts the store from here to its answer and tells a refusal itself, also once the
  // page has gone.
  const std::shared_ptr<PendingStore> pending =
      window.BeginStore(QStringLiteral("The changes of the plugin ") + StringExtensions::InQuotes(plugin->name) +
                        QStringLiteral(" could not all be stored."));
  const std::weak_ptr<PluginResource> stored = plugin;
  const QPointer<EditorWindowHandle> target(window.handle());
  // A refused plugin keeps its edits in the window's plugin list, which the window holds as
  // pending whichever plugin or page is shown then, until they are stored or discarded.
  const auto listed = [stored, target]() -> std::shared_ptr<PluginResource> {
    const auto plugin = stored.lock();
    return plugin && target && target->window().plugins() && target->window().plugins()->List().contains(plugin)
               ? plugin
               : nullptr;
  };
  PendingStore::Record record;
  record.path = plugin->Path();
  record.held = [listed] {
    const auto plugin = listed();
    return plugin && plugin->mOriginalResource() && plugin->Touched();
  };
  record.discard = [listed, target] {
    if (const auto plugin = listed()) target->window().plugins()->RevertResource(plugin);
  };
  pending->setRecord(record);
  plugin->Store([stored, target, done, pending](qint64 result, const QString& refusal) {
    const auto plugin = stored.lock();
    if (result != AsyncItem::kResultSuccess) {
      // Not answered in time, it may have been stored all the same: its files are read again, under
      // what is typed on it, so that Revert goes back to what the controller holds.
      if (plugin && target && target->window().plugins() && result == ListenerErrors::kNoAnswer) {
        // A plugin keeps its folder: no rename to weigh.
        target->window().plugins()->ReadAgainAtNextListing(plugin, nullptr);
        target->window().plugins()->Refresh();
      }
      // A write that failed marks its file changed again: the page shows it so before the
      // refusal is told.
      if (done) done(false);
      pending->Answer(
          result, pending->record().held(),
          (refusal.isEmpty() ? QString() : refusal + u' ') + QStringLiteral("The plugin was not reloaded."));
      return;
    }
    // The controller reads the plugin again only once every file of it is in place.
    if (plugin && target && PluginPackage::IsSafeName(plugin->name))
      target->window().SendTalvic(PluginPackage::ReloadCommand(plugin->name));
    if (done) done(true);
    pending->Answer(result);
  });
}

}  // namespace PluginActions
