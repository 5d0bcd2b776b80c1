#include "StationFileQueue.h"

#include <QProgressBar>
#include <QLabel>
#include <QWidget>
#include <utility>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "PendingStore.h"
#include "Resource.h"
#include "StationCommands.h"
#include "dialogs/FileQueueProgressWindow.h"
#include "lists/FileQueueItem.h"
#include "transport/ListenerErrors.h"

namespace {
// The steps a failure message lists before it sums up the rest.
constexpr qsizetype kListedSteps = 8;
// What the user reads when a sequence fails; the window's explanation says why and the steps.
const QString kStationQueueFailure = QStringLiteral("The change to the stations could not be made.");
}  // namespace

StationFileQueue::StationFileQueue(EditorWindow& window, QWidget* progressParent, QObject* parent)
    : QObject(parent), mWindow(window), mProgressParent(progressParent) {}

StationFileQueue::~StationFileQueue() {
  CloseProgress();
  // The editor goes with a sequence under way: what its step out did is never heard.
  if (mStore)
    mStore->Answer(ListenerErrors::kNotHandedOver, false,
                   QStringLiteral("The station editor closed before all its steps were made."));
}

void StationFileQueue::Add(std::shared_ptr<FileQueueItem> item, const QString& description, Kind kind) {
  mSteps.append({std::move(item), description, kind});
  ++mAdded;
}

void StationFileQueue::AddCreateDirectory(const QString& path) {
  Add(FileQueueItem::CreateDirectory(path, this), QStringLiteral("Create the folder ") + path, Kind::CreateFolder);
}

void StationFileQueue::AddDelete(const QString& path) {
  Add(FileQueueItem::DeleteItem(path, this), QStringLiteral("Delete ") + path, Kind::Delete);
}

void StationFileQueue::AddMove(const QString& srcPath, const QString& dstPath) {
  Add(FileQueueItem::MoveItem(srcPath, dstPath, this), MoveDescription(srcPath, dstPath), Kind::Move);
}

QString StationFileQueue::MoveDescription(const QString& srcPath, const QString& dstPath) {
  return QStringLiteral("Move ") + srcPath + QStringLiteral(" to ") + dstPath;
}

void StationFileQueue::AddStoreFile(const QString& path, const QByteArray& data) {
  Add(FileQueueItem::StoreFile(path, data, this), QStringLiteral("Store ") + path);
}

void StationFileQueue::AddStoreResource(const std::shared_ptr<Resource>& resource) {
  Add(FileQueueItem::StoreResource(resource, this), QStringLiteral("Store ") + resource->Path());
}

void StationFileQueue::AddCallback(std::function<void()> method) {
  // A callback gets no reply: it ends its own step once its method has run.
  Add(FileQueueItem::Callback(
          [this, method = std::move(method)](const QVariant&) {
            if (method) method();
            StepEnded(true, 0, QString());
          },
          QVariant()),
      QString());
}

void StationFileQueue::AddReloadStations() {
  // Behind the file steps: reached only when every one of them went through. The command needs no
  // answer; a controller that cannot be reached now reads its stations when it starts again.
  AddCallback([this] {
    if (!mWindow.SendTalvic(QLatin1String(StationCommands::kLoadStations)))
      DebugExtensions::Log(QStringLiteral("\"LOAD STATIONS\" could not be sent"));
  });
}

void StationFileQueue::OpenFileProgressModal(const QString& title) {
  const bool created = !mProgressWindow;
  if (created) mProgressWindow = new FileQueueProgressWindow(mProgressParent);
  mProgressWindow->TitleLabel->setText(title);
  mFileQueueProgressSize = mSteps.size() - 1;
  if (mProgressParent) {
    const QRect editor = mProgressParent->window()->frameGeometry();
    mProgressWindow->move(int(editor.left() + editor.width() / 2.0 - mProgressWindow->width() / 2.0),
                          int(editor.top() + editor.height() / 4.0));
  }
  mProgressWindow->Progress->setMaximum(int(std::max<qint64>(mFileQueueProgressSize, 0)));
  mProgressWindow->Progress->setValue(0);
  if (created) mProgressWindow->open();
}

void StationFileQueue::ProcessFileQueue() {
  if (mStepOut) return;
  if (mSteps.isEmpty()) {
    CloseProgress();
    const std::shared_ptr<PendingStore> store = std::exchange(mStore, nullptr);
    if (!mDone.isEmpty()) {
      mDone.clear();
      emit Finished();
    }
    if (store) store->Answer(ListenerErrors::kNone);
    return;
  }
  // Known to the window from the first step on: a leave waits for the whole sequence.
  if (!mStore) mStore = mWindow.BeginStore(kStationQueueFailure);
  const Step step = mSteps.takeFirst();
  if (mProgressWindow) mProgressWindow->Progress->setValue(int(mFileQueueProgressSize - mSteps.size()));
  mCurrent = step.description;
  mCurrentKind = step.kind;
  mStepOut = true;
  // Last: the reply may come before Execute returns (an offline project, a callback), and the
  // next step is then started from inside it.
  step.item->Execute(mWindow);
}

void StationFileQueue::Clear() { mSteps.clear(); }

void StationFileQueue::FILE_ReceiveACK(const QString& path, qint64, const QVariant&) { StepEnded(true, 0, path); }

void StationFileQueue::FILE_ReceiveError(qint64 code, const QString& path, const QVariant&) {
  StepEnded(false, code, path);
}

void StationFileQueue::StepEnded(bool succeeded, qint64 code, const QString& path) {
  if (!mStepOut) return;
  mStepOut = false;
  if (!succeeded && !AlreadyDone(code, path) && !ExpectedFailure(code, path)) {
    Fail(code, mCurrent);
    return;
  }
  // Callback steps are the editor's own work: the user is told of file steps only. A sequence of
  // callbacks alone still ends with Finished.
  mDone << (mCurrent.isEmpty() ? QString() : mCurrent);
  ProcessFileQueue();
}

bool StationFileQueue::AlreadyDone(qint64 code, const QString& path) const {
  switch (mCurrentKind) {
    case Kind::CreateFolder:
      return code == ListenerErrors::kMethodNotAllowed;
    case Kind::Delete:
      return code == ListenerErrors::kNotFound;
    case Kind::Move:
      return code == ListenerErrors::kNotFound && path.endsWith(QLatin1String(".layout"), Qt::CaseInsensitive);
    case Kind::Other:
      break;
  }
  return false;
}

void StationFileQueue::Fail(qint64 code, const QString& step) {
  QStringList done;
  for (const QString& description : std::as_const(mDone))
    if (!description.isEmpty()) done << description;
  mSteps.clear();
  mDone.clear();
  CloseProgress();
  DebugExtensions::Log(QStringLiteral("Received error %1 for %2").arg(code).arg(step));
  const std::shared_ptr<PendingStore> store = std::exchange(mStore, nullptr);
  const QPointer<StationFileQueue> alive(this);
  // The editor puts back what it keeps first: the window's message of the refusal comes after.
  emit Failed(code, step, done);
  const std::optional<PendingStore::Record> kept =
      alive && FailedEditsKept ? FailedEditsKept() : std::optional<PendingStore::Record>();
  if (!store) return;
  if (kept) store->setRecord(*kept);
  store->Answer(code, kept.has_value(), FailureDetail(step, done));
}

QString StationFileQueue::FailureDetail(const QString& step, const QStringList& done) {
  QString detail = QStringLiteral("\"%1\" failed.").arg(step);
  if (done.isEmpty()) {
    detail += QStringLiteral("\n\nNothing had been changed before it.");
  } else {
    detail += QStringLiteral("\n\nDone before it:");
    for (qsizetype i = 0; i < done.size() && i < kListedSteps; ++i) detail += QStringLiteral("\n• ") + done.at(i);
    if (done.size() > kListedSteps) detail += QStringLiteral("\n• and %1 more").arg(done.size() - kListedSteps);
  }
  return detail + QStringLiteral("\n\nThe steps after it were not made.");
}

void StationFileQueue::CloseProgress() {
  if (!mProgressWindow) return;
  mProgressWindow->hide();
  mProgressWindow->deleteLater();
  mProgressWindow = nullptr;
}

bool StationFileQueue::ExpectedFailure(qint64 code, const QString& path) {
  const QString leaf = path.section(u'/', -1);
  if (leaf == QLatin1String(".htaccess") || leaf == QLatin1String("htpasswd")) return true;
  return code == ListenerErrors::kNotFound && path.startsWith(QLatin1String("stations/")) && path.endsWith(QLatin1String("/1.button"));
}

QString StationFileQueue::FailureReason(qint64 code) {
  switch (code) {
    case ListenerErrors::kUnauthorized:
    case ListenerErrors::kForbidden:
      return QStringLiteral("access was refused (error %1)").arg(code);
    case ListenerErrors::kNotFound:
      return QStringLiteral("it was not found (error 404)");
    case ListenerErrors::kRequestNotAccepted:
      return QStringLiteral("the controller could not take the request (no free connection)");
    case ListenerErrors::kNoAnswer:
      return QStringLiteral("the controller did not answer");
    case ListenerErrors::kCutShort:
      return QStringLiteral("the connection ended before the answer did");
    case ListenerErrors::kUnreadable:
    case AsyncItem::kResultLocalFileUnreadable:
      return QStringLiteral("a file on this computer could not be read");
    default:
      return QStringLiteral("error %1").arg(code);
  }
}

QString StationFileQueue::ConfigReadMessage(qint64 station, qint64 code) {
  if (code == ListenerErrors::kNotFound) return QStringLiteral("Station %1 is missing its configuration data.").arg(station);
  return QStringLiteral("The configuration data of station %1 could not be read: %2.").arg(station).arg(FailureReason(code));
}

FileQueueProgressWindow* StationFileQueue::progressWindow() const { return mProgressWindow.data(); }
