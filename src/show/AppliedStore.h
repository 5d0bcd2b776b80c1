#pragma once
// One store of an edited record by its editor, from the Apply to the answer. What goes out is a
// copy of the record as applied, under the number applied (which the record takes at the Apply);
// the user goes on editing the record itself, and what is typed meanwhile is the next edit. Kept
// besides: the number and file the record had before and what its row held, to be put back when
// the store does not happen.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

class EditorWindow;
class PendingStore;
class QObject;
class Resource;

struct AppliedStore {
  // Begins the window's store of `record` under `number` (the window tells `failureMessage` when
  // it is refused); `previousCopy` is what the record's row held. `out` are the page's stores
  // still out, `claimed` whether another record of `page` has a file now (asked at the Apply,
  // AsyncItem::ReplacedFiles, and again at the deletion, `claimed` below); `nothingOfItsAt`, when
  // set, is asked now for each file the store replaces: a check, made at the deletion, of whether
  // nothing there is the record's by then (the record's paste or stores still out that were to put
  // it there were refused, and its file was not there before them), none where the file is its
  // own. Changes nothing of the record.
  static std::shared_ptr<AppliedStore> Begin(
      EditorWindow& window, const QObject* page, const std::shared_ptr<Resource>& record, qint64 number, bool wasNew,
      std::shared_ptr<Resource> previousCopy, const QString& failureMessage,
      const QList<std::shared_ptr<AppliedStore>>& out, const std::function<bool(const QString& path)>& claimed,
      const std::function<std::function<bool()>(const QString& path)>& nothingOfItsAt = nullptr);

  // The record takes the number applied and the copy to store is taken; a number typed from here
  // on is the next edit.
  void TakeNumber();
  // The store did not happen: the record takes its old number back; a number typed since stays
  // the one typed, else the one applied is pending again.
  void PutNumberBack() const;
  // The record was stored under its new number, but the file of its old number could not be
  // deleted (`error`): it stands under both now. One refusal of the window's (none without a
  // window), which the window tells and which stops a leave waiting for it. `kind` names the
  // record in lower case ("macro"), the names with their numbers ("Macro 3"). False when `page`
  // went while the refusal was told.
  static bool TellOldFileKept(EditorWindow* window, QObject* page, const QString& oldName, const QString& newName,
                              const QString& kind, qint64 error);

  std::shared_ptr<Resource> record;
  // The copy stored, once the record has taken the number.
  std::shared_ptr<Resource> applied;
  qint64 oldID = -1;
  QString oldPath;
  qint64 newID = -1;
  bool wasNew = false;
  // The files the store replaces: the record's old one when its number changes (none for a new
  // record, unless an earlier store of it is still out), and those of its earlier stores still out.
  QStringList replacedFiles;
  // What the store asks before it deletes one of them (AsyncItem::StoreRecord): an earlier
  // store's file the page's records hold by then is kept, and all of those once the page has gone.
  std::function<bool(const QString& path)> claimed;
  std::shared_ptr<Resource> previousCopy;
  // Set by the page when a deletion of the record's old file was on its way as the store began:
  // whether it emptied the path. The file was the record's before the store only if it did not.
  std::function<bool()> emptiedBefore;
  // The window's count of the store.
  std::shared_ptr<PendingStore> pending;
};
