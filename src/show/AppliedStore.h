#pragma once
// One store of an edited record by its editor, from the Apply to the answer. What goes out is a
// copy of the record as applied, under the key applied (its number or name, which the record takes
// at the Apply); the user goes on editing the record itself, and what is typed meanwhile is the
// next edit. Kept besides: the key and file the record had before and what its row held, to be put
// back when the store does not happen.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "RecordKey.h"

class EditorWindow;
class PendingStore;
struct DeletionAnswer;
class QObject;
class Resource;

struct AppliedStore {
  // Begins the window's store of `record` under `key` (the window tells `failureMessage` when
  // it is refused); `previousCopy` is what the record's row held. `out` are the page's stores
  // still out, `claimed` whether another record of `page` has a file now (asked at the Apply,
  // AsyncItem::ReplacedFiles, and again at the deletion, `claimed` below); `nothingOfItsAt`, when
  // set, is asked now for each file the store replaces: a check, made at the deletion, of whether
  // nothing there is the record's by then (the record's paste or stores still out that were to put
  // it there were refused, and its file was not there before them), none where the file is its
  // own. `sentUnanswered`: the copies of the record that requests not answered in time sent; a new
  // record's file one of them may have made where it is now is replaced too, once it is found to
  // hold what was sent (sentThere); so is the file an earlier store of it still out puts where it
  // had no file before the first of them (`itsFileBefore`: whether the record's own file was at a
  // path then; none, where it was nowhere), which that store may leave untouched. Changes nothing
  // of the record.
  static std::shared_ptr<AppliedStore> Begin(
      EditorWindow& window, const QObject* page, const std::shared_ptr<Resource>& record, const RecordKey& oldKey,
      const RecordKey& key, bool wasNew,
      std::shared_ptr<Resource> previousCopy, const QString& failureMessage,
      const QList<std::shared_ptr<AppliedStore>>& out, const std::function<bool(const QString& path)>& claimed,
      const std::function<std::function<bool()>(const QString& path)>& nothingOfItsAt = nullptr,
      const QList<std::shared_ptr<Resource>>& sentUnanswered = {},
      const std::function<bool(const QString& path)>& itsFileBefore = nullptr);

  // The refusal end of a store whose record's deletion was asked for after it: the edits go with
  // the record.
  static QString DeletedAfterEnd();

  // The record was stored under its new key, but the file of its old key could not be deleted
  // (`error`): it stands under both now, or, where the deletion was not answered in time or the
  // old file could not be read and was left (ListenerErrors::kOldFileUnread, kOldFileUnanswered),
  // it may.
  // One refusal of the window's (none without a window), which the window tells and which stops a
  // leave waiting for it. `kind` names the record in lower case ("macro"), `oldName` the record
  // under its old key ("Macro 3"), `newName` under its new ("Macro 4"), `newKey` its new key
  // within a sentence ("Macro 4"), `keys` what its keys are ("numbers"). False when `page` went
  // while the refusal was told.
  static bool TellOldFileKept(EditorWindow* window, QObject* page, const QString& oldName, const QString& newName,
                              const QString& newKey, const QString& kind, const QString& keys, qint64 error);

  std::shared_ptr<Resource> record;
  // The copy stored, once the record has taken the key.
  std::shared_ptr<Resource> applied;
  RecordKey oldKey;
  QString oldPath;
  RecordKey newKey;
  bool wasNew = false;
  // The files the store replaces: the record's old one when its number changes (none for a new
  // record, unless an earlier store of it is still out), and those of its earlier stores still out.
  QStringList replacedFiles;
  // What the store asks before it deletes one of them (AsyncItem::StoreRecord): an earlier
  // store's file the page's records hold by then is kept, and all of those once the page has gone.
  std::function<bool(const QString& path)> claimed;
  // Of the replaced files, those replaced only if they hold what one of these copies holds
  // (AsyncItem::StoreRecord): each with the window's count of the earlier store of the record that
  // sent it (none for a request already not answered in time).
  struct Sent {
    std::shared_ptr<Resource> copy;
    std::shared_ptr<const PendingStore> by;
    // Where set, the copy is in doubt only while this holds (asked at the file's turn).
    std::function<bool()> onlyIf = nullptr;
  };
  QList<Sent> sentThere;
  // Of those, the copies still in doubt as the replaced files' turn comes: sent without an answer,
  // or by a store not answered yet or not in time, to a file no store of the record answered as
  // stored has written. Such a store made the file the record's own, whatever bytes the controller
  // keeps of it; one refused wrote nothing.
  QList<std::shared_ptr<Resource>> SentInDoubt() const;
  std::shared_ptr<Resource> previousCopy;
  // Set by the page when a deletion of the record's old file was on its way as the store began:
  // its answer. Emptied, the file was not the record's before the store; unanswered, the path may
  // hold the record's file as it was, or be emptied and another's made there since.
  std::shared_ptr<const DeletionAnswer> deletionBefore;
  // Likewise for a deletion of the record's file at the path the store writes (its old path too,
  // when the key stays): the store writes behind it, whatever path it comes from.
  std::shared_ptr<const DeletionAnswer> deletionAhead;
  // Set by the page when a change of another record (a copy, a paste, a store), answered as made,
  // wrote the old key's file while this store was out: stored, the store does not delete that file;
  // refused, it leaves it to the other record, whose it is now; unset again when a change of the
  // record's own wrote it after.
  bool oldFileTaken = false;
  // Set by the page when the new key's file was another record's, listed as the store began (the
  // user agreed to write over it): refused, the store leaves that file there.
  bool overListed = false;
  // The window's count of the store.
  std::shared_ptr<PendingStore> pending;
};
