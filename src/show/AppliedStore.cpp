#include "AppliedStore.h"

#include <QPointer>
#include <algorithm>
#include <utility>

#include "AsyncItem.h"
#include "DeletionAnswer.h"
#include "EditorWindow.h"
#include "PendingStore.h"
#include "Resource.h"
#include "transport/ListenerErrors.h"

std::shared_ptr<AppliedStore> AppliedStore::Begin(EditorWindow& window, const QObject* page,
                                                  const std::shared_ptr<Resource>& record, const RecordKey& oldKey,
                                                  const RecordKey& key, bool wasNew,
                                                  std::shared_ptr<Resource> previousCopy, const QString& failureMessage,
                                                  const QList<std::shared_ptr<AppliedStore>>& out,
                                                  const std::function<bool(const QString& path)>& claimed,
                                                  const std::function<std::function<bool()>(const QString& path)>&
                                                      nothingOfItsAt,
                                                  const QList<std::shared_ptr<Resource>>& sentUnanswered,
                                                  const std::function<bool(const QString& path)>& itsFileBefore) {
  auto store = std::make_shared<AppliedStore>();
  store->record = record;
  store->oldKey = oldKey;
  store->oldPath = record->Path();
  store->newKey = key;
  store->wasNew = wasNew;
  QList<QStringList> earlier;
  QList<Sent> sentEarlier;
  QStringList notItsFileBefore;
  // The files an earlier store replaces are replaced here as it would: kept where it would keep
  // them, read first where what it was to read is in doubt. Its old file may be where a store of
  // the record, ended since, was to write over another's, and only that store's answer told it.
  QList<std::shared_ptr<AppliedStore>> replacing;
  // Of the record's stores under a path, the one that answers whether the path was emptied: the
  // first behind the last deletion of its file there (which undid what the stores ahead of it
  // wrote), wherever that store came from, or the first of them all.
  const auto firstAt = [&out, &record](const QString& path) {
    std::shared_ptr<AppliedStore> first;
    for (const std::shared_ptr<AppliedStore>& other : out) {
      if (other->record != record || !other->applied ||
          other->applied->Path().compare(path, Qt::CaseInsensitive) != 0)
        continue;
      if (!first || (other->deletionAhead && other->deletionAhead != first->deletionAhead)) first = other;
    }
    return first;
  };
  for (const std::shared_ptr<AppliedStore>& other : out) {
    if (other->record != record) continue;
    earlier << other->replacedFiles;
    replacing << other;
    store->sentThere << other->sentThere;
    if (!other->applied) continue;
    sentEarlier << Sent{other->applied, other->pending};
    // An earlier store that put the record where it had no file before the first of them
    // (another's it replaced, or none) may go unanswered: the file there is its own only if it
    // holds what one of its stores there sent. Back where its own file was, it is its own.
    if (!itsFileBefore || !itsFileBefore(other->applied->Path())) notItsFileBefore << other->applied->Path();
    // Stores of the record under the path it had before them (its replaced files hold that path
    // for each of them) may each have gone unanswered. Where the first of them found nothing of
    // the record's there (a deletion ahead had emptied it, or may have: it went unanswered), none
    // of them may have written: what is there may be another's, made since, and is read before it
    // goes, and deleted if it holds what any of them sent. Whether the path was emptied is that
    // first store's to answer (firstAt): a later one counts the earlier as having written there.
    // A deletion ahead of it that emptied the path, or may have, leaves only what the stores behind
    // it wrote; while one of them is in doubt, so is the file.
    if (const QString path = other->applied->Path(); other->replacedFiles.contains(path, Qt::CaseInsensitive)) {
      store->sentThere << Sent{other->applied, other->pending, [first = firstAt(path), path] {
                                 const DeletionAnswer* deletion = first->deletionAhead.get();
                                 return (first->claimed && first->claimed(path)) ||
                                        (deletion && (deletion->emptied || deletion->unanswered));
                               }};
    }
  }
  for (const Sent& sent : std::as_const(sentEarlier))
    if (notItsFileBefore.contains(sent.copy->Path(), Qt::CaseInsensitive)) store->sentThere << sent;
  // A new record has no file of its own to replace, unless an earlier store of it on its way puts
  // one where it is now.
  const bool replacesOld = !wasNew || !earlier.isEmpty();
  // ...or a store of it not answered in time made one, there or where it was before (a renumbering
  // refused since put it under another key, its file there unknown): then the file is its own, if
  // it holds what was sent, and left there it would list the record twice.
  QStringList sentFiles;
  if (!replacesOld)
    for (const std::shared_ptr<Resource>& copy : sentUnanswered)
      if (copy && !copy->Path().isEmpty()) {
        store->sentThere << Sent{copy, nullptr};
        if (!sentFiles.contains(copy->Path(), Qt::CaseInsensitive)) sentFiles << copy->Path();
      }
  const bool sentToOld = sentFiles.contains(store->oldPath, Qt::CaseInsensitive);
  store->replacedFiles =
      AsyncItem::ReplacedFiles(replacesOld || sentToOld ? store->oldPath : QString(), earlier, claimed);
  for (const QString& path : std::as_const(sentFiles))
    if (!store->replacedFiles.contains(path, Qt::CaseInsensitive)) store->replacedFiles << path;
  // The page may be gone when the deletion comes; what its records held then is not known.
  store->claimed = AsyncItem::EarlierFilesClaimed(
      store->oldPath, [alive = QPointer<const QObject>(page), claimed](const QString& path) {
        return !alive || (claimed && claimed(path));
      });
  // Of the record's operations out before this store: a file none of them stored is not its own.
  QList<std::pair<QString, std::function<bool()>>> notItsOwn;
  if (nothingOfItsAt)
    for (const QString& path : std::as_const(store->replacedFiles))
      if (std::function<bool()> nothing = nothingOfItsAt(path)) notItsOwn.append({path, std::move(nothing)});
  if (!notItsOwn.isEmpty())
    store->claimed = [earlier = store->claimed, notItsOwn = std::move(notItsOwn)](const QString& path) {
      for (const auto& [file, nothing] : notItsOwn)
        if (file.compare(path, Qt::CaseInsensitive) == 0 && nothing()) return true;
      return earlier && earlier(path);
    };
  // What an earlier store found at the path it writes itself holds no more once it may have
  // written there (stored, or not answered in time): the file is the record's.
  if (!replacing.isEmpty())
    store->claimed = [earlier = std::move(store->claimed), replacing = std::move(replacing)](const QString& path) {
      return (earlier && earlier(path)) ||
             std::any_of(replacing.cbegin(), replacing.cend(), [&path](const std::shared_ptr<AppliedStore>& other) {
               const bool wroteThere = other->applied &&
                                       other->applied->Path().compare(path, Qt::CaseInsensitive) == 0 &&
                                       (!other->pending->answered() || other->pending->stored() ||
                                        other->pending->result() == ListenerErrors::kNoAnswer);
               return other->claimed && other->replacedFiles.contains(path, Qt::CaseInsensitive) &&
                      !wroteThere && other->claimed(path);
             });
    };
  // The old file written by another record's change while the store was out is that record's now
  // (oldFileTaken): it stays.
  store->claimed = [self = std::weak_ptr<AppliedStore>(store),
                    earlier = std::move(store->claimed)](const QString& path) {
    const std::shared_ptr<AppliedStore> it = self.lock();
    if (it && it->oldFileTaken && it->oldPath.compare(path, Qt::CaseInsensitive) == 0) return true;
    return earlier && earlier(path);
  };
  store->previousCopy = std::move(previousCopy);
  store->pending = window.BeginStore(failureMessage);
  return store;
}

QList<std::shared_ptr<Resource>> AppliedStore::SentInDoubt() const {
  const auto storedAt = [this](const QString& path) {
    return std::any_of(sentThere.cbegin(), sentThere.cend(), [&path](const Sent& sent) {
      return sent.by && sent.by->stored() && sent.copy->Path().compare(path, Qt::CaseInsensitive) == 0;
    });
  };
  QList<std::shared_ptr<Resource>> copies;
  for (const Sent& sent : sentThere)
    if ((!sent.by || !sent.by->answered() || sent.by->result() == ListenerErrors::kNoAnswer) &&
        !storedAt(sent.copy->Path()) && (!sent.onlyIf || sent.onlyIf()))
      copies << sent.copy;
  return copies;
}

QString AppliedStore::DeletedAfterEnd() {
  return QStringLiteral("The changes are not kept: its deletion was asked for after them.");
}

bool AppliedStore::TellOldFileKept(EditorWindow* window, QObject* page, const QString& oldName, const QString& newName,
                                   const QString& newKey, const QString& kind, const QString& keys, qint64 error) {
  const QPointer<QObject> alive(page);
  if (!window) return true;
  // A change of the show that did not happen: the window's to tell, and it keeps a leave waiting.
  const std::shared_ptr<PendingStore> ticket = window->BeginStore(oldName + QStringLiteral(" could not be removed."));
  ticket->setRefusalEnd(
      QStringLiteral("The %1 was stored as %2, but its old file stays: it now exists under both %3.")
          .arg(kind, newKey, keys));
  QString detail;
  if (error == ListenerErrors::kNoAnswer) {
    // The store was answered; only whether the old file went is not known, and "may not have been
    // removed" would read as if the record itself were in doubt.
    ticket->setHeadline(newName + QStringLiteral(" was stored, but its old file may still be there."));
    detail = QStringLiteral("The %1 itself was stored; only the deletion of its old file went unanswered.").arg(kind);
  } else if (error == ListenerErrors::kOldFileUnread || error == ListenerErrors::kOldFileUnanswered) {
    // No deletion was asked for: the old file was left because what it holds could not be read.
    ticket->setHeadline(newName + QStringLiteral(" was stored, but ") + ListenerErrors::Reason(error) + u'.');
    // Not answered in time, the read told nothing of the file.
    if (error == ListenerErrors::kOldFileUnanswered)
      detail = QStringLiteral(
                   "What the old file holds is not known: it may hold the %1 as sent before, or another's, or there "
                   "may be none.")
                   .arg(kind);
    ticket->setRefusalEnd(QStringLiteral("The %1 may now exist under both %2.").arg(kind, keys));
  }
  ticket->Answer(error, false, detail);
  return !alive.isNull();
}
