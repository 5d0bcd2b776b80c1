#include "FunctionResource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "AsyncItem.h"
#include "EditorWindow.h"
#include "JsonReading.h"
#include "SentUnanswered.h"
#include "StringHelpers.h"
#include "transport/ListenerErrors.h"

namespace {
// A member's text: a text as it is, a number or flag in its written form, anything else empty.
QString MemberText(const nlohmann::ordered_json& object, const char* key, const QString& fallback = QString()) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number() || it->is_boolean()) return QString::fromStdString(it->dump());
  return QString();
}
}  // namespace

FunctionResource::FunctionResource(EditorWindow& editorWindow) : Resource(editorWindow) {}

std::shared_ptr<Resource> FunctionResource::NewInstance() const {
  return std::make_shared<FunctionResource>(*mEditorWindow);
}

std::shared_ptr<Resource> FunctionResource::Clone() const {
  const std::shared_ptr<Resource> copy = Resource::Clone();
  auto& function = static_cast<FunctionResource&>(*copy);
  function.className = className;
  function.code = code;
  function.language = language;
  function.name = name;
  function.parameters = parameters;
  function.returns = returns;
  return copy;
}

void FunctionResource::Delete() {
  // Its stores still out are ahead of the deletion in the queue, and a refused one leaves the file
  // where it was stored before, a refused first store none: the file it has, and the name it goes
  // by, are known at the deletion's turn, which the function lives to see. Without a file of its
  // own the file of its name is another's, if any: nothing is deleted.
  mEditorWindow->AsyncAdd(
      AsyncItem::Run([function = shared_from_this(), done = std::exchange(deleteDone, nullptr)](
                         const AsyncItem::Then& then) {
        return AsyncItem::Callback(
            [function, done, then](const QVariant&) {
              const QString file = function->FilePath();
              if (file.isEmpty()) {
                if (done) done(AsyncItem::kResultSuccess, nullptr);
                return;
              }
              AsyncItem::DeleteFileDelegate report;
              if (done)
                report = [done, stored = function->mOriginalResource()](const QString&, qint64 result,
                                                                        const QVariant&) { done(result, stored.get()); };
              then(AsyncItem::DeleteFile(file, QVariant(), report));
            },
            QVariant());
      }));
}

void FunctionResource::Load(ResourceLoadedDelegate delegate) {
  Resource::Load(std::move(delegate));
  // A read is asked of a file a listing found: the function's own, whether it reads or not.
  mListedPath = Path();
  mEditorWindow->AsyncAdd(AsyncItem::LoadFile(
      Path(),
      [weak = std::weak_ptr<FunctionResource*>(mSelf)](const QString&, const QByteArray& data, const QVariant&,
                                                       qint64 result) {
        const auto self = weak.lock();
        if (!self) return;
        FunctionResource& record = **self;
        record.fileGone = result == ListenerErrors::kNotFound;
        if (record.fileGone) record.mListedPath.clear();
        // A failed load arrives as empty data, which is no JSON object. The bytes are kept as read:
        // whether the file holds what a store not answered in time sent is decided on them.
        record.SetStringValue(data);
        record.mReadFailed = !record.mImageRead && !record.fileGone;
        if (record.mImageRead) {
          record.valid = true;
          record.TakeSnapshot();
        }
        if (record.mResourceLoadedDelegate) record.mResourceLoadedDelegate(record);
      },
      QVariant()));
}

bool FunctionResource::ReadJSON(const QByteArray& data) {
  const nlohmann::ordered_json object = JsonReading::ReadObject(data, Path());
  if (object.is_null()) return false;
  className = MemberText(object, "class");
  code = MemberText(object, "code");
  name = MemberText(object, "name");
  parameters = MemberText(object, "params");
  returns = MemberText(object, "returns");
  language =
      MemberText(object, "language", QStringLiteral("Talvic")).compare(QStringLiteral("Talvic"), Qt::CaseInsensitive) ==
              0
          ? kTalvic
          : kJavaScript;
  return true;
}

QByteArray FunctionResource::JSONText() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["class"] = className.toStdString();
  object["code"] = code.toStdString();
  object["language"] = language == kJavaScript ? "JavaScript" : "Talvic";
  object["name"] = name.toStdString();
  object["params"] = parameters.toStdString();
  object["returns"] = returns.toStdString();
  return QByteArray::fromStdString(object.dump(4));
}

bool FunctionResource::Touched() const {
  if (Resource::Touched()) return true;
  const std::shared_ptr<FunctionResource> original = mOriginalResource();
  return !original || code != original->code || language != original->language || name != original->name ||
         className != original->className || parameters != original->parameters || returns != original->returns;
}

void FunctionResource::Store(StoredDelegate done, const std::function<bool(const QString& path)>& claimed,
                             const QList<std::shared_ptr<Resource>>& sentUnanswered) {
  if (!Touched()) {
    TakeSnapshot();
    if (done) done(AsyncItem::kResultSuccess, false, mOriginalResource().get(), QStringList(), Clone());
    return;
  }
  const auto out = std::make_shared<StoreOut>();
  out->previous = mOriginal;
  if (mDoubted && mDoubted == mOriginal) out->doubted = mDoubted;
  // An earlier store still out may yet be refused and leave the file it was to replace.
  QList<QStringList> earlier;
  for (const std::shared_ptr<StoreOut>& other : mStoresOut) earlier << other->replaced;
  const QString oldPath = FilePath();
  out->replaced = AsyncItem::ReplacedFiles(oldPath, earlier, claimed);
  TakeSnapshot();
  out->snapshot = mOriginal;
  mStoresOut << out;
  out->copy = Clone();
  const AsyncItem::StoreRecordDelegate ended = [weak = std::weak_ptr<FunctionResource*>(mSelf), out, done](
                                                   const std::shared_ptr<Resource>&, qint64 stored, qint64 removed,
                                                   const QStringList& gone) {
    const qint64 result = stored != AsyncItem::kResultSuccess ? stored : removed;
    if (const auto self = weak.lock()) (*self)->StoreEnded(*out, stored, result);
    if (done)
      done(result, stored == AsyncItem::kResultSuccess && result != stored,
           dynamic_cast<const FunctionResource*>(out->previous.get()), gone, out->copy);
  };
  // Whether it goes under a name its file did not have is known at its turn, the stores ahead of
  // it answered: a rename of theirs refused (the name found taken) leaves the file under the name
  // before, a refused first store none. A file a store ahead wrote nothing to is not this one's
  // to delete unless it is the file held then. Renamed or new, it never goes onto another
  // function's file unasked, one the list does not show included (made beside the program since
  // it listed): a file of its new name is its own only where a store ahead may have made it, or
  // where one not answered in time did (read first: it holds what that store sent).
  mEditorWindow->AsyncAdd(AsyncItem::Run([out, ended, listed = mListedPath, sentUnanswered,
                                          claimed = AsyncItem::EarlierFilesClaimed(oldPath, claimed)](
                                             const AsyncItem::Then& then) {
    return AsyncItem::Callback(
        [out, ended, listed, claimed, sentUnanswered, then](const QVariant&) {
          out->atTurn = true;
          const std::shared_ptr<Resource>& copy = out->copy;
          const QString path = copy->Path();
          const QString held = out->previous ? out->previous->Path() : listed;
          const auto isHeld = [&held](const QString& file) { return file.compare(held, Qt::CaseInsensitive) == 0; };
          QStringList replaced = out->replaced;
          // Only a store under the very name held goes onto that file unchecked: a change of case
          // may meet another client's file on a controller that tells case apart. Without a
          // snapshot what the file held holds is unknown (never read, or a store unanswered), so a
          // rename, of case too, leaves it in place.
          // A file in doubt may be another client's by now: it is gone, or what was stored in it.
          const bool ontoHeld = held == path && !out->doubted;
          const bool unreadLeft = (!out->previous || out->doubted) && !ontoHeld;
          replaced.removeIf([&](const QString& file) {
            if (unreadLeft && isHeld(file)) return true;
            return out->unwritten.contains(file, Qt::CaseInsensitive) && !isHeld(file) &&
                   !out->made.contains(file, Qt::CaseInsensitive);
          });
          if (ontoHeld || out->made.contains(path, Qt::CaseInsensitive)) {
            then(AsyncItem::StoreRecord(copy, replaced, ended, claimed));
            return;
          }
          replaced.removeIf([&](const QString& file) {
            return file.compare(path, Qt::CaseInsensitive) == 0 && !isHeld(file);
          });
          QList<std::shared_ptr<Resource>> sent = sentUnanswered;
          if (out->doubted) sent << out->doubted;
          then(AsyncItem::StoreRecordOntoFreeName(copy, replaced, ended, claimed, SentUnanswered::To(path, sent)));
        },
        QVariant());
  }));
}

void FunctionResource::StoreEnded(const StoreOut& out, qint64 stored, qint64 result) {
  mStoresOut.removeIf([&out](const std::shared_ptr<StoreOut>& other) { return other.get() == &out; });
  if (result == AsyncItem::kResultSuccess) return;
  // A failure puts the snapshot from before back; a later store has replaced it since, so that
  // store's own failure is what puts it back. A file it wrote (its old one left) or may have
  // written (not answered in time) is no other's to the later stores; one it wrote nothing to (a
  // name found taken, a check whose listing failed, a refusal) is not theirs to delete, unless it
  // is the file they hold at their turn, which stores still ahead of them decide.
  if (mOriginal == out.snapshot) mOriginal = out.previous;
  const bool written = stored == AsyncItem::kResultSuccess || stored == ListenerErrors::kNoAnswer;
  // A first store that wrote, or may have, leaves the function that file as its own: stored
  // again it goes there, and deleted it is removed.
  if (written && !out.previous) mListedPath = out.snapshot->Path();
  for (const std::shared_ptr<StoreOut>& later : mStoresOut) {
    if (later->previous == out.snapshot) later->previous = out.previous;
    (written ? later->made : later->unwritten) << out.snapshot->Path();
  }
}

void FunctionResource::Revert() {
  const std::shared_ptr<FunctionResource> original = mOriginalResource();
  if (!original) return;
  Resource::Revert();
  className = original->className;
  code = original->code;
  language = original->language;
  name = original->name;
  parameters = original->parameters;
  returns = original->returns;
}

void FunctionResource::FileTakenAway() {
  // A store out took the newest snapshot: what it held before is gone, and a refusal puts none back.
  if (mStoresOut.isEmpty()) Resource::FileTakenAway();
  for (const std::shared_ptr<StoreOut>& out : std::as_const(mStoresOut))
    if (out->doubted) out->previous.reset();
  FileInDoubt(false);
  mListedPath.clear();
}

bool FunctionResource::TakeReadBehindStores(const std::shared_ptr<Resource>& before,
                                            const std::shared_ptr<Resource>& now) {
  const auto first = std::find_if(mStoresOut.cbegin(), mStoresOut.cend(),
                                  [&before](const std::shared_ptr<StoreOut>& out) { return out->previous == before; });
  if (!before || !now || first == mStoresOut.cend() || (*first)->atTurn) return false;
  // Each store behind the first was applied on the snapshot ahead of it: a field it holds as that
  // snapshot held it was not typed there, and takes what that snapshot takes; one typed back to
  // an older value stays typed. The snapshots take the read in place.
  std::shared_ptr<Resource> was = before;
  std::shared_ptr<Resource> is = now;
  for (auto out = first; out != mStoresOut.cend(); ++out) {
    const std::shared_ptr<Resource> applied = (*out)->snapshot->Clone();
    (*out)->snapshot->TakeUntypedFrom(*was, *is);
    (*out)->copy->TakeUntypedFrom(*was, *is);
    was = applied;
    is = (*out)->snapshot;
  }
  (*first)->previous = now;
  if ((*first)->doubted) (*first)->doubted = now;
  if (mDoubted == before) mDoubted = now;
  return TakeUntypedFrom(*was, *is);
}

void FunctionResource::FileInDoubt(bool inDoubt) {
  mDoubted = inDoubt ? (mStoresOut.isEmpty() ? mOriginal : mStoresOut.constFirst()->previous) : nullptr;
  for (const std::shared_ptr<StoreOut>& out : std::as_const(mStoresOut))
    out->doubted = mDoubted && out->previous == mDoubted ? mDoubted : nullptr;
}

bool FunctionResource::TakeUntypedFrom(const Resource& before, const Resource& now) {
  const auto& was = static_cast<const FunctionResource&>(before);
  const auto& is = static_cast<const FunctionResource&>(now);
  bool changed = false;
  for (QString FunctionResource::*field : {&FunctionResource::className, &FunctionResource::code,
                                          &FunctionResource::name, &FunctionResource::parameters,
                                          &FunctionResource::returns})
    changed |= TakeUntyped(this->*field, was.*field, is.*field);
  changed |= TakeUntyped(language, was.language, is.language);
  return changed;
}

std::shared_ptr<FunctionResource> FunctionResource::mOriginalResource() const {
  return std::dynamic_pointer_cast<FunctionResource>(mOriginal);
}

QString FunctionResource::oldName() const {
  const std::shared_ptr<FunctionResource> original = mOriginalResource();
  return original ? original->name : QString();
}

bool FunctionResource::MayHoldName(const QString& name) const {
  const auto named = [&name](const std::shared_ptr<Resource>& snapshot) {
    const auto function = std::dynamic_pointer_cast<FunctionResource>(snapshot);
    return function && function->name.compare(name, Qt::CaseInsensitive) == 0;
  };
  return named(mOriginal) ||
         std::any_of(mStoresOut.cbegin(), mStoresOut.cend(), [&named](const auto& out) { return named(out->previous); });
}

void FunctionResource::TakeSnapshot() { mOriginal = Clone(); }

bool FunctionResource::StoresOntoUnreadFile() const {
  return !mOriginal && mReadFailed && !mListedPath.isEmpty() && Path().compare(mListedPath, Qt::CaseInsensitive) == 0;
}

QString FunctionResource::FilePath() const { return mOriginal ? mOriginal->Path() : mListedPath; }

bool FunctionResource::HasFile(const QString& path) const {
  const std::shared_ptr<Resource>& stored = mStoresOut.isEmpty() ? mOriginal : mStoresOut.constFirst()->previous;
  const auto is = [&path](const QString& file) { return !file.isEmpty() && file.compare(path, Qt::CaseInsensitive) == 0; };
  // A listing's file is the function's only while no store of it is answered (as FilePath says):
  // renamed since, the old file is none of its.
  return stored ? is(stored->Path()) : is(mListedPath);
}

FunctionResourceManager::FunctionResourceManager(EditorWindow& editorWindow, bool eventMode)
    : ResourceManager(editorWindow, eventMode ? QStringLiteral("handlers/") : QStringLiteral("functions/")),
      mEventMode(eventMode) {}

int FunctionResourceManager::CompareResources(const Resource& a, const Resource& b) const {
  return static_cast<const FunctionResource&>(a).name.compare(static_cast<const FunctionResource&>(b).name,
                                                              Qt::CaseSensitive);
}

bool FunctionResourceManager::MayHoldName(const FunctionResource& function, const QString& name) const {
  const QList<std::shared_ptr<Resource>> sent = UnansweredSent(function);
  return function.MayHoldName(name) || std::any_of(sent.cbegin(), sent.cend(), [&name](const auto& copy) {
           const auto sentCopy = std::dynamic_pointer_cast<FunctionResource>(copy);
           return sentCopy && sentCopy->name.compare(name, Qt::CaseInsensitive) == 0;
         });
}

bool FunctionResourceManager::NameTaken(const QString& className, const QString& name, const Resource* except) const {
  const auto same = [&](const QString& otherClass, const QString& otherName) {
    return otherName.compare(name, Qt::CaseInsensitive) == 0 &&
           (!mEventMode || otherClass.compare(className, Qt::CaseInsensitive) == 0);
  };
  const auto has = [&](const FunctionResource& function) {
    if (same(function.className, function.name)) return true;
    return (!mEventMode || function.className.compare(className, Qt::CaseInsensitive) == 0) &&
           MayHoldName(function, name);
  };
  for (const std::shared_ptr<Resource>& resource : List()) {
    const auto* function = dynamic_cast<const FunctionResource*>(resource.get());
    if (function && function != except && has(*function)) return true;
  }
  // One listed again (kept for the edits it held) is asked as a listed one.
  const auto deletedHas = [&](const std::shared_ptr<FunctionResource>& deleted) {
    return deleted.get() != except && has(*deleted);
  };
  return std::any_of(mDeletionsOut.cbegin(), mDeletionsOut.cend(), deletedHas) ||
         std::any_of(mDeletionsUnlisted.cbegin(), mDeletionsUnlisted.cend(), deletedHas);
}

void FunctionResourceManager::DeletionAsked(const std::shared_ptr<FunctionResource>& function) {
  mDeletionsOut.append(function);
}

void FunctionResourceManager::DeletionEnded(const FunctionResource& function, bool made) {
  const auto ended = std::find_if(mDeletionsOut.cbegin(), mDeletionsOut.cend(),
                                  [&function](const std::shared_ptr<FunctionResource>& out) { return out.get() == &function; });
  if (ended == mDeletionsOut.cend()) return;
  if (!made) mDeletionsUnlisted.append(*ended);
  mDeletionsOut.erase(ended);
}

void FunctionResourceManager::ListingEnded() { mDeletionsUnlisted.clear(); }

std::shared_ptr<Resource> FunctionResourceManager::CreateResource(const QString& name, const QDateTime& modified,
                                                                  qint64, bool isDirectory) {
  if (isDirectory) return nullptr;
  if (StringExtensions::PathExtension(name).compare(QStringLiteral("code"), Qt::CaseInsensitive) != 0) return nullptr;
  auto function = std::make_shared<FunctionResource>(editorWindow());
  function->resName = StringExtensions::PathFileNoExtension(name);
  function->directory = directory();
  function->resModified = modified;
  const QStringList parts = function->resName.split(QLatin1Char('.'));
  if (parts.size() > 1) {
    function->className = parts[0];
    function->name = parts[1];
  } else {
    function->name = function->resName;
  }
  return function;
}
