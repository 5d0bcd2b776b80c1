#include "StationChange.h"

#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "AsyncItem.h"
#include "StringHelpers.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "PageResource.h"
#include "Resource.h"
#include "StationCommands.h"
#include "StationResource.h"
#include "TextResources.h"
#include "TriggerResource.h"
#include "dialogs/FileQueueProgressWindow.h"
#include "queue/ProgressLayout.h"
#include "transport/ListenerErrors.h"

namespace {
// The steps a failure message lists before it sums up the rest.
constexpr qsizetype kListedSteps = 8;
// What the user reads when a change fails; the window's explanation says why and the steps.
const QString kStationChangeFailure = QStringLiteral("The change to the stations could not be made.");
}  // namespace

StationChange::StationChange(QWidget* editor) : mEditor(editor) {}

std::shared_ptr<StationChange> StationChange::Make(QWidget* editor) {
  return std::shared_ptr<StationChange>(new StationChange(editor));
}

StationChange::~StationChange() {
  CloseProgress();
  // Dropped with steps still to run (its window's queue gone): what they were to do is not known.
  if (mStore)
    mStore->Answer(ListenerErrors::kNotHandedOver, false,
                   QStringLiteral("The window closed before all the steps of the change were made."));
}

void StationChange::Add(Step step) {
  step.ifMissing = mOnlyMissing && (step.kind == Kind::StoreFile || step.kind == Kind::StoreRecord);
  if (mChoosingAt) {
    mSteps.insert((*mChoosingAt)++, std::move(step));
    return;
  }
  if (mStarted) {
    DebugExtensions::Log(QStringLiteral("Station change step added after its start: ") + step.description);
    return;
  }
  mSteps.append(std::move(step));
}

void StationChange::TakeCopy(Step& step) {
  if (step.kind != Kind::StoreRecord) return;
  step.record = step.record->Clone();
  step.path = step.record->Path();
  step.description = QStringLiteral("Store ") + step.path;
}

void StationChange::AddCreateDirectory(const QString& path, const QString& takenWith) {
  AddFolder(path, takenWith, false);
}

void StationChange::AddFolder(const QString& path, const QString& takenWith, bool own) {
  Step step{Kind::CreateFolder, QStringLiteral("Create the folder ") + path, path, {}, {}, {}, {}, {}};
  step.takenWith = takenWith;
  step.own = own;
  Add(std::move(step));
}

void StationChange::AddOwnFolder(const QString& path) { AddFolder(path, QString(), true); }

bool StationChange::OnFiles(Kind kind) {
  return kind != Kind::Callback && kind != Kind::Choice && kind != Kind::Listing && kind != Kind::Other;
}

bool StationChange::ListedInside(const QString& folder) const {
  const QString inside = folder.toLower();
  return std::any_of(mListed.cbegin(), mListed.cend(),
                     [&inside](const QString& path) { return path.size() > inside.size() && path.startsWith(inside); });
}

void StationChange::AddDelete(const QString& path) {
  Add({Kind::Delete, QStringLiteral("Delete ") + path, path, {}, {}, {}, {}, {}});
}

void StationChange::AddMove(const QString& srcPath, const QString& dstPath) {
  Add({Kind::Move, MoveDescription(srcPath, dstPath), srcPath, dstPath, {}, {}, {}, {}});
}

QString StationChange::MoveDescription(const QString& srcPath, const QString& dstPath) {
  return QStringLiteral("Move ") + srcPath + QStringLiteral(" to ") + dstPath;
}

void StationChange::AddStoreFile(const QString& path, const QByteArray& data) {
  Add({Kind::StoreFile, QStringLiteral("Store ") + path, path, {}, data, {}, {}, {}});
}

void StationChange::AddStoreResource(const std::shared_ptr<Resource>& resource) {
  if (!resource) return;
  Add({Kind::StoreRecord, {}, {}, {}, {}, resource, {}, {}});
}

void StationChange::AddCallback(std::function<void()> method) {
  Add({Kind::Callback, {}, {}, {}, {}, {}, std::move(method), {}});
}

void StationChange::AddChoice(std::function<void(StationChange&)> choose) {
  Add({Kind::Choice, {}, {}, {}, {}, {}, {}, std::move(choose)});
}

void StationChange::Choose(const std::function<void(StationChange&)>& choose) {
  const qsizetype first = mNext + 1;
  mChoosingAt = first;
  if (choose) choose(*this);
  // As at Start: the records are copied once every step has been added (one may be changed after
  // its step is added, as a new station's is).
  for (qsizetype at = first; at < *mChoosingAt; ++at) TakeCopy(mSteps[at]);
  mChoosingAt.reset();
  if (mProgressWindow) mProgressWindow->Progress->setMaximum(int(std::max<qsizetype>(mSteps.size() - 1, 0)));
}

void StationChange::AddListing(const QString& folder) {
  Add({Kind::Listing, QStringLiteral("List ") + folder, folder, {}, {}, {}, {}, {}});
}

void StationChange::AddReloadStations() {
  // Behind the file steps: reached only when every one of them went through. The command needs no
  // answer; a controller that cannot be reached now reads its stations when it starts again. Sent
  // whether or not the editor is still there.
  Add({Kind::Other, {}, {}, {}, {}, {}, {}, {}});
}

void StationChange::OnFailed(std::function<void(qint64, const QString&, const QStringList&)> failed) {
  if (failed) mFailed.append(std::move(failed));
}

void StationChange::KeepNumberIfNotMoved(const QString& fromFolder, const QString& toFolder, const QString& kind,
                                         qint64 from, qint64 to, std::function<bool()> putBack) {
  OnFailed([this, move = MoveDescription(fromFolder, toFolder), kind, from, to,
            putBack = std::move(putBack)](qint64 code, const QString& step, const QStringList&) {
    // A later step failed: the folder has moved and the record is under its new number. A move
    // not answered in time keeps the new number unless the folder was read still in its old place.
    if (step != move || !putBack) return;
    if (code == ListenerErrors::kNoAnswer && !mMoveNotMade) return;
    if (!putBack()) return;
    const QString capital = kind.left(1).toUpper() + kind.mid(1);
    mNumberPutBack = code == ListenerErrors::kNameTaken
                         ? QStringLiteral("%1 %2 is another %3's now, made since the %3s were listed, so this %3 "
                                          "keeps its number %4.")
                               .arg(capital)
                               .arg(to)
                               .arg(kind)
                               .arg(from)
                         : QStringLiteral("The %1 keeps its number %2.").arg(kind).arg(from);
  });
}

void StationChange::ShowProgress(const QString& title) { mProgressTitle = title; }

void StationChange::StoresEditsOf(const QString& path, const void* holder) {
  mRecord.path = path;
  mRecord.holder = holder;
}

void StationChange::Start(EditorWindow& window) {
  if (mStarted) return;
  mStarted = true;
  mWindow = &window;
  // Stored as applied: the copies are taken now, once every step has been added, and named.
  for (Step& step : mSteps) TakeCopy(step);
  // Known to the window from the start: a leave waits for the whole change.
  mStore = window.BeginStore(kStationChangeFailure);
  if (!mRecord.path.isEmpty()) mStore->setRecord(mRecord);
  if (!mProgressTitle.isEmpty()) {
    mProgressWindow = new FileQueueProgressWindow(mEditor);
    ProgressLayout::SetLine(*mProgressWindow, *mProgressWindow->TitleLabel, mProgressTitle);
    if (mEditor) {
      const QRect editor = mEditor->window()->frameGeometry();
      mProgressWindow->move(int(editor.left() + editor.width() / 2.0 - mProgressWindow->width() / 2.0),
                            int(editor.top() + editor.height() / 4.0));
    }
    mProgressWindow->Progress->setMaximum(int(std::max<qsizetype>(mSteps.size() - 1, 0)));
    mProgressWindow->Progress->setValue(0);
    mProgressWindow->open();
  }
  // Last: the first steps may run and end before AsyncAdd returns (a callback, an offline project).
  window.AsyncAdd(AsyncItem::Run([self = shared_from_this()](const AsyncItem::Then& then) {
    self->mThen = then;
    return self->Next();
  }));
}

std::shared_ptr<AsyncItem> StationChange::ItemOf(const Step& step) {
  const std::shared_ptr<StationChange> self = shared_from_this();
  // Made already, and perhaps changed since: left as it is.
  if (step.ifMissing && mListed.contains(step.path.toLower()))
    return AsyncItem::Callback([self](const QVariant&) { self->StepEnded(AsyncItem::kResultSuccess, QString()); },
                               QVariant());
  // Seen taken by a listing of this change, a folder that must be new is another's: refused as
  // the controller refuses the making of a folder that is there.
  if (!step.takenWith.isEmpty() && mListed.contains(step.takenWith.toLower()))
    return AsyncItem::Callback(
        [self, path = step.path](const QVariant&) { self->StepEnded(ListenerErrors::kMethodNotAllowed, path); },
        QVariant());
  switch (step.kind) {
    case Kind::CreateFolder:
      return AsyncItem::CreateDirectory(
          step.path, [self, path = step.path](const QString&, const QVariant&, qint64 result) {
            self->StepEnded(result, path);
          },
          QVariant());
    case Kind::Delete:
      return AsyncItem::DeleteFile(step.path, QVariant(), [self, path = step.path](const QString&, qint64 result, const QVariant&) {
        self->StepEnded(result, path);
      });
    case Kind::Listing:
      return Listing(step);
    case Kind::Move:
      // Never onto what is there: a station or page renumbered onto a number another client made
      // since the listing is refused (a name taken), not replaced.
      return AsyncItem::MovePath(step.path, step.target, [self](const QString& srcPath, const QString&, qint64 result) {
        self->StepEnded(result, srcPath);
      });
    case Kind::StoreFile:
      return AsyncItem::StoreFile(step.path, step.data, QVariant(), [self](const QString& path, qint64 result, const QVariant&) {
        self->StepEnded(result, path);
      });
    case Kind::StoreRecord:
      return AsyncItem::StoreResource(step.record, QVariant(),
                                      [self, path = step.path](const std::shared_ptr<Resource>&, qint64 result,
                                                               const QVariant&) { self->StepEnded(result, path); });
    case Kind::Callback:
      return AsyncItem::Callback(
          [self, method = step.method](const QVariant&) {
            if (self->mEditor && method) method();
            self->StepEnded(AsyncItem::kResultSuccess, QString());
          },
          QVariant());
    case Kind::Choice:
      return AsyncItem::Callback(
          [self, choose = step.choose](const QVariant&) {
            self->Choose(choose);
            self->StepEnded(AsyncItem::kResultSuccess, QString());
          },
          QVariant());
    case Kind::Other:
      break;
  }
  return AsyncItem::Callback(
      [self](const QVariant&) {
        if (!self->mWindow->SendTalvic(QLatin1String(StationCommands::kLoadStations)))
          DebugExtensions::Log(QStringLiteral("\"LOAD STATIONS\" could not be sent"));
        self->StepEnded(AsyncItem::kResultSuccess, QString());
      },
      QVariant());
}

std::shared_ptr<AsyncItem> StationChange::Next() {
  if (mEnded) return nullptr;
  if (mNext >= mSteps.size()) {
    End(true);
    return nullptr;
  }
  if (mProgressWindow) mProgressWindow->Progress->setValue(int(mNext));
  return ItemOf(mSteps.at(mNext));
}

void StationChange::StepEnded(qint64 result, const QString& path) {
  if (mEnded || mNext >= mSteps.size()) return;
  const Step& step = mSteps.at(mNext);
  // Not answered in time, a move may have been made: its folder is read before the change goes on
  // or ends.
  if (result == ListenerErrors::kNoAnswer && step.kind == Kind::Move) {
    mThen(WhereMoved(step));
    return;
  }
  if (result != AsyncItem::kResultSuccess && !AlreadyDone(result, path) && !ExpectedFailure(result, path)) {
    Fail(result);
    return;
  }
  // A folder found made already is another client's, or an earlier change's: not reached here,
  // unless it is this record's own.
  StepDone(result == AsyncItem::kResultSuccess || step.own);
}

void StationChange::StepDone(bool reached) {
  const Step& step = mSteps.at(mNext);
  const bool skipped = step.ifMissing && mListed.contains(step.path.toLower());
  const bool onFiles = OnFiles(step.kind);
  mChangedFiles = mChangedFiles || (onFiles && !skipped);
  if (onFiles && !skipped && reached) mReached << (step.kind == Kind::Move ? step.target : step.path).toLower();
  mDone << step.description;
  ++mNext;
  // Called as the step's item ends: the next step follows it in the change's run.
  mThen(Next());
}

std::shared_ptr<AsyncItem> StationChange::WhereMoved(const Step& step) {
  const auto parentOf = [](const QString& path) {
    return StringExtensions::PathDir(path.endsWith(u'/') ? path.chopped(1) : path);
  };
  const QString folder = parentOf(step.target);
  const QString target = StringExtensions::PathLeaf(step.target);
  // The source is seen only when it stands in the same folder (a renumbering does).
  const QString source = parentOf(step.path) == folder ? StringExtensions::PathLeaf(step.path) : QString();
  auto seen = std::make_shared<std::pair<bool, bool>>(false, false);
  const std::shared_ptr<StationChange> self = shared_from_this();
  return AsyncItem::GetDirectory(
      folder,
      [self, target, source, seen](const QString& name, const QDateTime&, qint64, bool, const QVariant&, qint64 result) {
        if (result == AsyncItem::kResultSuccess) {
          // The controller's card does not tell names apart by case.
          const QString leaf = name.endsWith(u'/') ? name.chopped(1) : name;
          if (leaf.compare(target, Qt::CaseInsensitive) == 0) seen->first = true;
          if (!source.isEmpty() && leaf.compare(source, Qt::CaseInsensitive) == 0) seen->second = true;
          return;
        }
        if (self->mEnded) return;
        const bool listed = result == AsyncItem::kResultEndOfListing;
        // At its target and not at its source: the move was made, and the change goes on.
        if (listed && seen->first && !seen->second) {
          self->StepDone();
          return;
        }
        // Still at its source, the move was not made, whatever the target holds: a folder there
        // is another's, made meanwhile, and must not be taken for the record's.
        self->mMoveNotMade = listed && seen->second;
        self->Fail(ListenerErrors::kNoAnswer);
      },
      QVariant());
}

std::shared_ptr<AsyncItem> StationChange::Listing(const Step& step) {
  const std::shared_ptr<StationChange> self = shared_from_this();
  return AsyncItem::GetDirectory(
      step.path,
      [self, folder = step.path](const QString& name, const QDateTime&, qint64, bool isDirectory, const QVariant&,
                                 qint64 result) {
        if (result == AsyncItem::kResultSuccess) {
          const QString leaf = StringExtensions::PathLeaf(name.endsWith(u'/') ? name.chopped(1) : name);
          if (!leaf.isEmpty())
            self->mListed.insert((folder + leaf + (isDirectory ? QStringLiteral("/") : QString())).toLower());
          return;
        }
        if (self->mEnded) return;
        // Not there: it holds nothing, and everything in it is to be made.
        if (result == AsyncItem::kResultEndOfListing || result == ListenerErrors::kNotFound) {
          self->StepDone();
          return;
        }
        self->Fail(result);
      },
      QVariant());
}

bool StationChange::AlreadyDone(qint64 code, const QString& path) const {
  switch (mSteps.at(mNext).kind) {
    case Kind::CreateFolder:
      return code == ListenerErrors::kMethodNotAllowed && mSteps.at(mNext).takenWith.isEmpty();
    case Kind::Delete:
      return code == ListenerErrors::kNotFound;
    case Kind::Move:
      return code == ListenerErrors::kNotFound && path.endsWith(QLatin1String(".layout"), Qt::CaseInsensitive);
    default:
      break;
  }
  return false;
}

void StationChange::Fail(qint64 code) {
  const QString step = mSteps.at(mNext).description;
  const Step& out = mSteps.at(mNext);
  if (code == ListenerErrors::kNoAnswer && out.kind == Kind::CreateFolder) {
    // Made or not, and by whom, is for a listing to say.
    mInDoubt << out.path.toLower();
  } else if (code == ListenerErrors::kNoAnswer && !mMoveNotMade && OnFiles(out.kind)) {
    // A move read still at its source was not made: neither folder holds what it was to move.
    mReached << out.path.toLower();
    if (!out.target.isEmpty()) mReached << out.target.toLower();
  }
  const QString taken = !out.takenWith.isEmpty() && code == ListenerErrors::kMethodNotAllowed ? out.path : QString();
  QStringList done;
  for (const QString& description : std::as_const(mDone))
    if (!description.isEmpty()) done << description;
  DebugExtensions::Log(QStringLiteral("Received error %1 for %2").arg(code).arg(step));
  const std::shared_ptr<PendingStore> store = std::exchange(mStore, nullptr);
  mEnded = true;
  mFailure = code;
  CloseProgress();
  // The editor puts back what it keeps first: the window's message of the refusal comes after.
  for (const auto& failed : std::as_const(mFailed))
    if (mEditor) failed(code, step, done);
  const std::optional<PendingStore::Record> kept =
      mEditor && keptEdits ? keptEdits() : std::optional<PendingStore::Record>();
  if (mEditor && ended) ended(false);
  if (!store) return;
  if (kept) store->setRecord(*kept);
  QString detail = FailureDetail(step, done);
  if (!taken.isEmpty())
    detail = QStringLiteral(
                 "%1 is there already: another client made it since the folder was listed. Nothing was "
                 "stored over it; what you typed is kept. Give the new one another number, or revert it.")
                 .arg(taken) +
             QStringLiteral("\n\n") + detail;
  qint64 answer = code;
  if (!mNumberPutBack.isEmpty()) {
    // A move not answered in time puts the number back only once its folder was read still in
    // its old place: it is known not made, and told as the page's own finding, not as unknown.
    if (code == ListenerErrors::kNoAnswer) {
      detail += QStringLiteral("\n\nNo answer came in time; read again, the folder has not moved.");
      answer = ListenerErrors::kNotHandedOver;
    }
    // The number typed was dropped: only what else was changed, if anything, can be applied again.
    store->setRefusalEnd(mNumberPutBack + (kept && kept->held && kept->held()
                                               ? QStringLiteral(" The other changes are kept on the page; apply them again.")
                                               : QString()));
  }
  // After any other time-out the window says what is kept itself.
  store->Answer(answer, kept.has_value(), detail);
}

void StationChange::End(bool succeeded) {
  mEnded = true;
  mSucceeded = succeeded;
  CloseProgress();
  const std::shared_ptr<PendingStore> store = std::exchange(mStore, nullptr);
  if (mEditor && ended) ended(succeeded);
  if (store) store->Answer(ListenerErrors::kNone);
}

QString StationChange::FailureDetail(const QString& step, const QStringList& done) {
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

void StationChange::CloseProgress() {
  if (!mProgressWindow) return;
  mProgressWindow->hide();
  mProgressWindow->deleteLater();
  mProgressWindow = nullptr;
}

FileQueueProgressWindow* StationChange::progressWindow() const { return mProgressWindow.data(); }

bool StationChange::ExpectedFailure(qint64 code, const QString& path) {
  const QString leaf = path.section(u'/', -1);
  if (leaf == QLatin1String(".htaccess") || leaf == QLatin1String("htpasswd")) return true;
  return code == ListenerErrors::kNotFound && path.startsWith(QLatin1String("stations/")) &&
         path.endsWith(QLatin1String("/1.button"));
}

QString StationChange::FailureReason(qint64 code) {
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

QString StationChange::ConfigReadMessage(qint64 station, qint64 code) {
  if (code == ListenerErrors::kNotFound)
    return QStringLiteral("Station %1 is missing its configuration data.").arg(station);
  return QStringLiteral("The configuration data of station %1 could not be read: %2.")
      .arg(station)
      .arg(FailureReason(code));
}

QString StationChange::SettingsReadMessage(const Resource& record, qint64 code) {
  return UnreadSettingsOf(record) + QStringLiteral(" could not be read: ") + FailureReason(code) + u'.';
}

QString StationChange::ConfigNotUnderstoodMessage(const Resource& record) {
  return UnreadSettingsOf(record) +
         QStringLiteral(" could not be read: its file holds settings Vestro Studio does not understand.");
}

QString StationChange::UnreadSettingsOf(const Resource& record) {
  return (dynamic_cast<const StationResource*>(&record) ? QStringLiteral("The configuration data of ")
                                                         : QStringLiteral("The settings of ")) +
         RecordName(record);
}

QString StationChange::RecordName(const Resource& record) {
  // A page lives in its station's folder, "stations/5/p2/", a definition in its station's or
  // page's.
  const QString station = record.directory.section(u'/', 1, 1);
  if (dynamic_cast<const PageResource*>(&record))
    return QStringLiteral("page %1 of station %2").arg(record.resID).arg(station);
  const QString kind = DefinitionKind(record);
  if (kind.isEmpty()) return QStringLiteral("station %1").arg(record.resID);
  const QString page = record.directory.section(u'/', 2, 2);
  return kind.toLower() + u' ' + QString::number(record.resID) +
         (page.startsWith(u'p') ? QStringLiteral(" of page %1").arg(page.mid(1)) : QString()) +
         QStringLiteral(" of station ") + station;
}

QString StationChange::DefinitionKind(const Resource& record) {
  if (const auto* trigger = dynamic_cast<const TriggerResource*>(&record))
    return trigger->resType == TriggerResource::kButton    ? QStringLiteral("Button")
           : trigger->resType == TriggerResource::kContact ? QStringLiteral("Contact")
                                                           : QStringLiteral("Control");
  if (dynamic_cast<const OutputResource*>(&record)) return QStringLiteral("Output");
  if (dynamic_cast<const PortResource*>(&record)) return QStringLiteral("Port");
  return QString();
}
