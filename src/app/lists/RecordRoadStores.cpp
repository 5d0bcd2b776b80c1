// The record road's stores: apply, the answers of stores and copies, what a refusal or a request
// not answered in time leaves kept, and the records never stored.
#include <QPointer>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "AppliedStore.h"
#include "AsyncItem.h"
#include "DeletionAnswer.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "Resource.h"
#include "SentUnanswered.h"
#include "base/RecordNumberField.h"
#include "lists/RecordRoad.h"
#include "lists/RecordRows.h"
#include "lists/ResourceBundle.h"
#include "lists/VSResourceListRowData.h"
#include "panels/VSEditorPanel.h"
#include "transport/ListenerErrors.h"

void RecordRoad::ReadAgainIfUnanswered(qint64 result, const RecordKey& key) {
  if (result == ListenerErrors::kNoAnswer) mRows.ReadAgainAtNextListing(key, nullptr);
}

bool RecordRoad::DoApply(qint64 row, ApplyBy by) {
  const bool leaving = by == ApplyBy::Leave;
  // A store the page holds back is on its way with the edits applied; what was typed since is the
  // next edit, stored behind it.
  if (mPage.HoldsStore()) return true;
  // Whoever asks (the user, a leave): a follow-up waiting for the number's entry to end is this one,
  // and the edits are this Apply's to store, or to keep when it refuses them.
  mApplyWhenNumberEnds = false;
  mEditedSinceApply = false;
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  EditorWindow* editor = mPanel.editorWindow();
  if (row < 0 || !rd || !rd->res() || !editor) return false;
  const std::shared_ptr<Resource> record = rd->res();
  // Whoever asks as the window ends unasked (its leave, a store behind an answer, the number
  // entry's end), nothing is stored of what goes with it, and nothing stops the end; nor does any
  // road but the user's own Apply store it with the user there: the window keeps it, and asks.
  if (GoesWithTheWindow(record) || (by != ApplyBy::User && HeldBackBehindDeletion(record))) return true;
  if (RecordNumberField* number = mPage.NumberField();
      record == mShown && number && number->TellRefusal(mWords.resourceName))
    return false;
  if (!mPage.TakeEditorsText()) return false;
  if (FolderMoveRefuses(editor, &mPanel, mRows.folder(),
                        mPage.RecordName(mPage.KeyOf(*record)) + QStringLiteral(" cannot be stored now."),
                        mWords.folderName,
                        QStringLiteral("The changes stay on the page: apply them again once it has its new name.")))
    return false;
  // A new record refused before it was the page's last is stored as new as well.
  const bool isNew = NeverStored(record);
  const RecordKey key = mPage.KeyOf(*record);
  const RecordKey target = mPage.TypedKeyOf(*record);

  // A key in use by another record is written over only when the user agrees.
  const qint64 other = target != key ? mRows.RowWithKey(target) : -1;
  if (other >= 0 && other != row) {
    const QPointer<RecordRoad> guard(this);
    const std::optional<bool> agreed = mPage.AskToOverwrite(mRows, *record, target, isNew);
    if (!guard || !agreed) return false;
    if (!*agreed) {
      // Declined by the user's own Apply, the key typed may go back to the one stored; the other
      // edits stay unapplied.
      if (mWords.numberBackOnCancel && !leaving) {
        mPage.TakeKey(*record, key);
        if (record == mShown) ShowRecord(record, false);
        CheckTouched();
        mRows.RefreshRecord(record);
      }
      return false;
    }
  }
  // The user agreed that a copy replace the record: its file is that copy's, which what the page
  // still shows of the record would overwrite.
  if (target == key && !isNew && CopiedOver(record)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = mPage.RecordName(key) + QStringLiteral(" was replaced by the copy you made there.");
    dialog.explanation = QStringLiteral("Applying overwrites that copy with the changes shown here.");
    dialog.actionCaption = QStringLiteral("Overwrite");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    const QPointer<RecordRoad> guard(this);
    const bool agreed = DialogPresenter::AskAbout(&mPanel, dialog) == DialogPresenter::Button::Action;
    if (!guard || !agreed || mRows.RowWithResource(record) < 0) return false;
    // Overwritten as the user agreed, the file is the record's again.
    for (auto& out : mCopiesOverOut)
      if (out.first.lock() == record) out.first.reset();
    mCopiedOverUnread.removeIf([&record](const auto& over) { return over.lock() == record; });
  }
  try {
    (void)record->StringValue();
  } catch (const RecordLimitException& error) {
    Tell(mPage.RecordName(key) + QStringLiteral(" cannot be stored."), error.Message());
    return false;
  }
  if (!isNew && target != key && mPage.ReadsWholeFirst(record, by)) return false;
  // A question's event loop may have let a listing change the rows meanwhile: what replaces what
  // is found anew.
  if (mRows.RowWithResource(record) < 0) return false;
  const qint64 replaced = target != key ? mRows.RowWithKey(target) : -1;

  const std::shared_ptr<AppliedStore> store = AppliedStore::Begin(
      *editor, &mPanel, record, key, target, isNew, mRows.StoredCopy(*rd),
      mPage.RecordName(target) + QStringLiteral(" could not be stored."), mPendingStores,
      [this, record](const QString& path) { return AnotherHoldsFileAt(path, record.get()); },
      [this, &record](const QString& path) { return NothingStoredAt(record, path); }, SentWithoutAnswer(record),
      [before = BeforeStoresOut(record)](const QString& path) {
        return before.itsFile && before.path.compare(path, Qt::CaseInsensitive) == 0;
      });
  store->pending->setRecord(KeptRecord(record));
  store->deletionBefore = mRows.DeletionOut(record, store->oldPath);
  // The first of the record's stores behind a deletion of its file that goes unanswered: the file
  // there may be the record's as the row held it, or another's made once the deletion emptied the
  // path. It is read before it goes, by whichever of the record's stores comes to delete it (the
  // later ones take this one's copies in doubt).
  if (store->deletionBefore && store->previousCopy &&
      std::none_of(mPendingStores.cbegin(), mPendingStores.cend(),
                   [&record](const std::shared_ptr<AppliedStore>& out) { return out->record == record; }))
    store->sentThere << AppliedStore::Sent{store->previousCopy, nullptr,
                                           [deletion = store->deletionBefore] { return deletion->unanswered; }};
  // What the page still shows of a record a copy was made over moves without the copy's file.
  store->oldFileTaken = target != key && std::any_of(mCopiedOverUnread.cbegin(), mCopiedOverUnread.cend(),
                                                     [&record](const auto& over) { return over.lock() == record; });

  if (replaced >= 0 && replaced != mRows.RowWithResource(record)) {
    const VSResourceListRowDataPtr over = mRows.rowData(replaced);
    store->overListed = over && !over->folder && over->res() && !NothingToDelete(over->res());
    mRows.RemoveRow(replaced);
  }
  mPage.TakeKey(*record, target);
  store->applied = record->Clone();
  store->deletionAhead = mRows.DeletionOut(record, store->applied->Path());
  const qint64 at = mRows.RowWithResource(record);
  const VSResourceListRowDataPtr data = mRows.rowData(at);
  mRows.KeyChanged(*data, target);
  mRows.SetStoredCopy(*data, store->applied->Clone());
  if (isNew) SetNeverStored(record, false);
  mRows.ChooseAfterListing(target);

  mPendingStores.append(store);
  // A reread asked for before this store may bring the file as it was before it.
  mRows.DropReads(*record);
  if (!mPage.HoldsBack(store)) Queue(store);
  mRows.RefreshRecord(record);
  mRows.Sort();
  if (record == mShown) {
    mViewPath = record->Path();
    ShowRecord(record, true);
  }
  CheckTouched();
  return true;
}

void RecordRoad::Queue(const std::shared_ptr<AppliedStore>& store) {
  EditorWindow* editor = mPanel.editorWindow();
  if (!editor) {
    Refused(store, ListenerErrors::kNotHandedOver, QStringLiteral("Its page had no window to store it through."));
    return;
  }
  // A store of the record sent after its deletion ended (an Apply, a leave's) is the user's own.
  NoLongerBehindUnansweredDeletion(store->record);
  const QPointer<RecordRoad> guard(this);
  // The record as applied: the queue may start the store later, when the user has typed on (a
  // number typed meanwhile would otherwise renumber it unasked).
  editor->AsyncAdd(AsyncItem::StoreRecord(
      store->applied, store->replacedFiles,
      [this, guard, store](const std::shared_ptr<Resource>&, qint64 stored, qint64 removed, const QStringList& gone) {
        if (guard) StoreFinished(store, stored, removed, gone);
      },
      store->claimed, [store] { return store->SentInDoubt(); }));
}

bool RecordRoad::FolderMoveRefuses(EditorWindow* window, QWidget* page, const QString& path, const QString& refusal,
                                   const QString& folderName, const QString& again) {
  if (!window || !window->FolderMovingAt(path)) return false;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = refusal;
  dialog.explanation = QStringLiteral("Its %1 is being renamed. ").arg(folderName) + again;
  (void)DialogPresenter::AskAbout(page, dialog);
  return true;
}

void RecordRoad::FolderMoveAnswered(const QString& to) {
  if (to.isEmpty()) return;
  // Every record listed moved with the folder: what is stored of them from now on goes there.
  const QString from = mRows.folder();
  mRows.setFolder(to);
  const auto moved = [&from, &to](const std::shared_ptr<Resource>& record) {
    if (record && record->directory.compare(from, Qt::CaseInsensitive) == 0) record->directory = to;
  };
  for (qint64 row = 0; row < mRows.RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mRows.rowData(row);
    if (!rd) continue;
    moved(rd->res());
    moved(mRows.StoredCopy(*rd));
  }
  moved(mShown);
  if (mShown) mViewPath = mShown->Path();
}

void RecordRoad::Send(const std::shared_ptr<AppliedStore>& store) {
  const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithResource(store->record));
  if (!rd) {
    Refused(store, ListenerErrors::kNotHandedOver, QStringLiteral("It was no longer listed when it was to be stored."));
    return;
  }
  mRows.SetStoredCopy(*rd, store->applied->Clone());
  Queue(store);
  mRows.RefreshRecord(store->record);
  CheckTouched();
}

void RecordRoad::Refused(const std::shared_ptr<AppliedStore>& store, qint64 result, const QString& detail) {
  mPendingStores.removeOne(store);
  NotStored(store, result, detail, true);
}

void RecordRoad::Withdraw(const std::shared_ptr<AppliedStore>& store) {
  mPendingStores.removeOne(store);
  NotStored(store, ListenerErrors::kNone, QString(), false);
}

void RecordRoad::StoreFinished(const std::shared_ptr<AppliedStore>& store, qint64 result, qint64 removed,
                               const QStringList& gone) {
  mPendingStores.removeOne(store);
  if (result == AsyncItem::kResultSuccess) {
    const QPointer<RecordRoad> guard(this);
    // The old file's refusal is counted before the store's success, so a leave that waits for
    // the store stops for it.
    if (removed != AsyncItem::kResultSuccess)
      (void)AppliedStore::TellOldFileKept(mPanel.editorWindow(), &mPanel, mPage.RecordName(store->oldKey),
                                          mPage.RecordName(store->newKey), mPage.KeyText(store->newKey),
                                          mWords.resourceName.toLower(), KeysWord(), removed);
    // A row the listing gave the file while the store waited holds another record: read anew.
    mRows.ReadAgainAtNextListing(store->newKey, store->record.get());
    FileWritten(store->applied->Path(), store->record.get());
    SetNeverStored(store->record, false);
    // Where it is is known now: what requests of it not answered in time sent is of no more use.
    mMaybeStored.remove(store->record.get());
    // What the queue's deletions took away, and only that: a file put there since is another's.
    if (gone.contains(store->oldPath, Qt::CaseInsensitive)) OldFileGone(*store);
    store->pending->Answer(result);
    if (!guard) return;
    ApplyEditsMadeMeanwhile();
    mPage.Changed({Page::Change::kStored, store->previousCopy, store->applied, removed != AsyncItem::kResultSuccess});
    RefreshList();
    return;
  }
  NotStored(store, result, QString(), true);
}

void RecordRoad::NotStored(const std::shared_ptr<AppliedStore>& store, qint64 result, const QString& detail,
                           bool told) {
  // Nothing to tell ends the store as one with nothing more to do.
  const qint64 answer = told ? result : ListenerErrors::kNone;
  const std::shared_ptr<Resource>& record = store->record;
  if (Storing(record.get())) {
    // The next store went out over this one's copy, which never reached the file: refused too, it
    // goes back to what was stored before this one, under the number it had then, a record never
    // stored staying so.
    const auto next =
        std::find_if(mPendingStores.cbegin(), mPendingStores.cend(),
                     [&record](const std::shared_ptr<AppliedStore>& later) { return later->record == record; });
    (*next)->previousCopy = store->previousCopy;
    (*next)->oldKey = store->oldKey;
    (*next)->oldPath = store->oldPath;
    (*next)->oldFileTaken = store->oldFileTaken;
    if (store->wasNew) (*next)->wasNew = true;
    // Not answered in time, this one may have reached the file all the same: the record's row
    // reads its file again at the next listing, under whichever number the next store leaves it,
    // and a record left never stored may find there what this one sent.
    ReadAgainIfUnanswered(result, mPage.KeyOf(*record));
    if (result == ListenerErrors::kNoAnswer && store->applied) NoteSentWithoutAnswer(record, store->applied);
    store->pending->Answer(answer, told, detail);
    return;
  }
  // A deletion of the record behind this store, under the number it was stored under (a cut, a
  // delete), is the user's last word on it: what this store was to put there is dropped. Nothing is
  // put back on the page as edits, where a leave would store them again after the deletion; the
  // row, which stays until the deletion is answered (and after, should it fail), holds what the
  // file held before this store, not what the store was to put there. The words hold whichever
  // way the deletion ends. What was typed on the record since its deletion was asked for is the
  // user's next word, not this store's: it stays, and a leave stores it anew after the deletion.
  if (store->newKey == store->oldKey && mRows.DeletionOut(record, record->Path())) {
    ReadAgainIfUnanswered(result, store->newKey);
    const qint64 at = mRows.RowWithResource(record);
    if (const VSResourceListRowDataPtr rd = mRows.rowData(at); rd && store->previousCopy) {
      // Only the record shown is typed on: one left had what was typed stored behind the deletion.
      const bool typedSinceDeleted = record == mShown && TypedSinceDeleted(record);
      mRows.SetStoredCopy(*rd, store->previousCopy->Clone());
      if (!typedSinceDeleted) {
        mRows.RevertRecord(at);
        // What the deletion takes is the record as its file held it: nothing was typed since.
        NoteAsDeleted(record);
      }
      mRows.RefreshRow(at);
      if (record == mShown && !typedSinceDeleted) {
        mEditedSinceApply = false;
        // A number the field refuses never reached the record: the user may be typing it still,
        // and the field keeps it as typed.
        RecordNumberField* number = mPage.NumberField();
        const QString refused = number && number->refused() ? number->text() : QString();
        const int cursor = number ? number->cursorPosition() : 0;
        ShowRecord(record, false);
        if (!refused.isNull()) {
          number->setMText(refused);
          number->setCursorPosition(cursor);
        }
      }
      CheckTouched();
    }
    store->pending->setRefusalEnd(AppliedStore::DeletedAfterEnd());
    store->pending->Answer(answer, false, detail);
    return;
  }
  const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithResource(record));
  // A listing while the store waited may have given the old file a row of its own; the record
  // takes that file back, and the listing's view of it goes, unless it is shown, edited or being
  // stored. A row kept there is another record that took the old number meanwhile (pasted,
  // renumbered or made there, even one never stored whose edits are kept): the old file is that
  // record's now, so the record keeps the number applied, as one never stored, and no later store
  // of it deletes that file. So is a row whose record's copy, paste or store there was answered
  // while this store was out, whatever it shows now: the file is that record's.
  bool numberTaken = false;
  std::shared_ptr<Resource> takenBack;
  VSResourceListRowDataPtr heir;
  // A row there whose file was not read yet: what the file holds now is not known.
  bool unread = false;
  // A record never stored renumbered had no file under its old number: what is listed there is
  // another's.
  const bool another = store->wasNew && store->newKey != store->oldKey;
  const QList<std::shared_ptr<Resource>> sent = SentWithoutAnswer(record);
  // ...or is the listed file a store of it not answered in time was to write over, the user agreeing:
  // the record stood over that file, and goes back over it.
  const bool agreedOver = another && SentOverListed(record, store->oldPath);
  for (qint64 other = mRows.RowCount() - 1; other >= 0; --other) {
    const VSResourceListRowDataPtr od = mRows.rowData(other);
    if (!od || od->folder || !od->res() || od->res() == record || mRows.KeyOfRow(*od) != store->oldKey) continue;
    const std::shared_ptr<Resource> otherStored = mRows.StoredCopy(*od);
    // ...unless it holds what a store of the record not answered in time sent: its own file.
    const bool sentThere = another && otherStored && !od->dirty && ::SentUnanswered::Holds(*otherStored, sent);
    const bool free = !store->oldFileTaken && NothingOfTheUsers(od->res());
    if ((!another || sentThere || agreedOver) && free) {
      // What that row read (it is not dirty) is what the file holds now, which a copy or paste
      // may have written meanwhile: the record's edits are kept against it.
      if (rd && !store->wasNew && otherStored && !od->dirty)
        takenBack = otherStored;
      else
        unread = unread || !store->wasNew;
      mRows.RemoveRow(other);
    } else {
      numberTaken = numberTaken || store->newKey != store->oldKey;
      // Not read yet, it may be the file a store of the record not answered in time made there:
      // its read tells (SentHereBy).
      if (another && od->dirty && free && !::SentUnanswered::To(store->oldPath, sent).isEmpty())
        mOldFilesUnread.append({record, od->res()});
      if (NeverStored(od->res()) && !OperationOut(od->res())) heir = od;
      // A paste or copy there still out (the number looked free): refused too, it leaves the old
      // file to its row, whatever store of that record followed it. Not answered in time, the
      // renumbering leaves it there too: the old file's deletion goes out only once the store
      // is answered, as for a heir with nothing out (below). A store under its own number left
      // nothing free: a row there holds the record that replaced it (a renumbering onto it the
      // user agreed to), whose paste or copy over it, refused, takes no file of this record's.
      if ((mRows.PasteOut(od->res()) || CopyOut(od->res())) && !another && store->previousCopy &&
          store->newKey != store->oldKey)
        mHeirsOut.append({od->res(), store->previousCopy->Clone()});
    }
  }
  // A paste or copy of another record still out onto the old number, renumbered on since (its row
  // under the number typed on it), took the number all the same: its file is to be there.
  for (const std::shared_ptr<AppliedStore>& other : std::as_const(mPendingStores))
    if (other->record != record && (mRows.PasteOut(other->record) || CopyOut(other->record)) &&
        other->oldPath.compare(store->oldPath, Qt::CaseInsensitive) == 0 && store->newKey != store->oldKey) {
      numberTaken = true;
      if (!another && store->previousCopy) mHeirsOut.append({other->record, store->previousCopy->Clone()});
    }
  // A deletion of the record behind this renumbering not answered in time (a cut, a delete, under
  // the number applied) is the user's last word on what was applied, which may have reached the
  // file: the record as it goes back is untouched on the page while the deletion is out, nothing
  // typed since. A renumbering refused left nothing there for the deletion to take. Where another
  // record took the old number, nothing goes back: the record stays under the number applied, and
  // what it held as it was deleted is kept as any deletion not answered in time keeps it.
  const bool deletedBehind = !numberTaken && result == ListenerErrors::kNoAnswer && mRows.DeletionOut(record) &&
                             !TypedSinceShownDeleted(record);
  if (!numberTaken) mPage.PutKeyBack(*record, store->oldKey, store->newKey);
  // A record never stored that took the old key meanwhile has the old file now: what was stored
  // there is its stored copy, under what was typed on it, as a copy made over it would be.
  if (numberTaken && heir && !another && store->previousCopy) {
    SetNeverStored(heir->res(), false);
    mMaybeStored.remove(heir->res().get());
    mRows.SetStoredCopy(*heir, store->previousCopy->Clone());
  }
  if (rd) {
    mRows.KeyChanged(*rd, mPage.KeyOf(*record));
    mRows.SetStoredCopy(*rd, numberTaken ? nullptr : takenBack ? takenBack : store->previousCopy);
    // The file is read again, the record's edits kept over what it holds.
    if (unread && !takenBack && !numberTaken) mRows.ReadAgainAtNextListing(mPage.KeyOf(*record), nullptr);
  }
  if (deletedBehind) NoteShownBehindDeletion(record);
  ReadAgainIfUnanswered(result, store->newKey);
  // The page's new record stays the one the user made last; an earlier one refused keeps its row.
  // One whose row has gone (a paste put another record in it) is no new record of the page's now,
  // yet still one never stored: the paste over it lands as on a free number. So is a record whose
  // renumbering is refused after another took its old number, with its row or without: it has a
  // file under neither number.
  if (rd && store->wasNew && !ListedNewRecord()) {
    mRefusedNew.removeAll(record);
    mNewRecord = record;
  } else if (store->wasNew || numberTaken) {
    SetNeverStored(record, true);
  }
  if (result == ListenerErrors::kNoAnswer && NeverStored(record) && store->applied)
    NoteSentWithoutAnswer(record, store->applied, store->overListed);
  mRows.RefreshRecord(record);
  mRows.Sort();
  // The window tells the refusal, and a leave waiting for this store (Close, Quit, Save) stays.
  const QPointer<RecordRoad> guard(this);
  store->pending->Answer(answer, told, detail);
  if (!guard) return;
  // The record is chosen again to show its edits, on a page that does so while the record chosen
  // since holds none; else the record chosen stays shown, the window holding these edits.
  const qint64 at = mRows.RowWithResource(record);
  if (mWords.chooseRefusedAgain && at >= 0 && at != SelectedRow() && !mPanel.touched()) mRows.SelectQuietly(at);
  if (at >= 0 && at == SelectedRow()) mRows.ChooseAfterListing(mPage.KeyOf(*record));
  if (at == SelectedRow()) {
    ShowRecord(record, record == mShown);
    mPage.EnableDelete(true);
  }
  CheckTouched();
  // Rows the failed store replaced come back from the folder.
  RefreshList();
}

void RecordRoad::OldFileGone(const AppliedStore& store) {
  const VSResourceListRowDataPtr rd = mRows.rowData(RowOfPath(store.oldPath));
  const std::shared_ptr<Resource> view = rd ? rd->res() : nullptr;
  EditorWindow* editor = mPanel.editorWindow();
  if (!editor || !view || ReadWaits(view) || !(HoldsEdits(view) || (view == mShown && mPanel.touched()))) {
    RecordDeleted(store.oldPath);
    return;
  }
  const std::shared_ptr<PendingStore> ticket = editor->BeginStore(
      QStringLiteral("The changes to %1 were not stored.").arg(mPage.KeyText(store.oldKey)));
  (void)KeepRefusedCopy(view, *ticket, ListenerErrors::kNotHandedOver);
  ticket->setRefusalEnd(QStringLiteral("They stay on the page as a new %1: save or cancel them.")
                            .arg(mWords.resourceName.toLower()));
  CheckTouched();
  ticket->Answer(ListenerErrors::kNotHandedOver, true,
                 QStringLiteral("%1 was %2 %3 while they were typed, and its file went with it.")
                     .arg(mPage.RecordName(store.oldKey),
                          mWords.byName ? QStringLiteral("renamed") : QStringLiteral("renumbered to"),
                          mPage.KeyText(store.newKey)));
}

void RecordRoad::ApplyEditsMadeMeanwhile() {
  if (!mPanel.touched() || !EditedSinceDealtWith()) return;
  const VSResourceListRowDataPtr rd = mRows.rowData(SelectedRow());
  if (!rd || !rd->res() || NeverStored(rd->res())) return;
  // A number the user is typing ("1" of "12") or that stands refused is not taken half-way.
  const QWidget* entry = mPage.NumberEntry();
  const RecordNumberField* field = mPage.NumberField();
  if ((entry && entry->hasFocus()) || (field && field->refused())) {
    mApplyWhenNumberEnds = true;
    return;
  }
  DoApply(SelectedRow(), ApplyBy::Road);
}

void RecordRoad::NumberEntryEnded() {
  if (!mApplyWhenNumberEnds) return;
  const RecordNumberField* field = mPage.NumberField();
  if (field && field->refused()) return;
  mApplyWhenNumberEnds = false;
  if (mPanel.touched() && mPendingStores.isEmpty())
    ModalAnswer::About(&mPanel, [this] { return DoApply(SelectedRow(), ApplyBy::Road); });
}

bool RecordRoad::ReadWaits(const std::shared_ptr<Resource>& record) const {
  return NeverStored(record) || OperationOut(record);
}

bool RecordRoad::OperationOut(const std::shared_ptr<Resource>& record) const {
  return Storing(record.get()) || CopyOut(record) || mRows.PasteOut(record);
}

bool RecordRoad::Storing(const Resource* record) const {
  return std::any_of(mPendingStores.cbegin(), mPendingStores.cend(),
                     [record](const std::shared_ptr<AppliedStore>& store) { return store->record.get() == record; });
}

bool RecordRoad::KeepRefusedCopy(const std::shared_ptr<Resource>& record, PendingStore& ticket, qint64 result) {
  const qint64 row = mRows.RowWithResource(record);
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  const bool listed = rd && rd->res() == record;
  std::shared_ptr<Resource> heirTo;
  mHeirsOut.removeIf([&](const auto& out) {
    const std::shared_ptr<Resource> made = out.first.lock();
    if (made == record) heirTo = out.second;
    return !made || made == record;
  });
  // Not answered in time, it may have been stored all the same.
  if (result == ListenerErrors::kNoAnswer) return KeepTypedOnUnanswered(record, ticket);
  const bool typedOn = listed && (HoldsEdits(record) || (record == mShown && mPanel.touched()));
  const auto applied =
      std::find_if(mPendingStores.cbegin(), mPendingStores.cend(),
                   [&record](const std::shared_ptr<AppliedStore>& store) { return store->record == record; });
  // Pasted or copied where a renumbering away was refused meanwhile, the file left there is its:
  // the row holds it as its stored copy, what was typed kept over it as edits of that record. A
  // store of it since went out over that file: refused too, it goes back to it.
  if (listed && heirTo) {
    SetNeverStored(record, false);
    mMaybeStored.remove(record.get());
    if (applied != mPendingStores.cend()) {
      (*applied)->wasNew = false;
      (*applied)->previousCopy = heirTo;
      return false;
    }
    mRows.SetStoredCopy(*rd, heirTo);
    if (!typedOn) RevertRow(row);
    mRows.RefreshRow(row);
    CheckTouched();
    return typedOn && TellKept(record, ticket);
  }
  // Whatever became of its row (another record pasted over it), it is one never stored: a paste
  // over it, refused too, leaves no file as it was.
  SetNeverStored(record, true);
  if (applied != mPendingStores.cend()) {
    // Applied since, its own store carries it on; refused too, its row goes back to no stored
    // copy, not to the one refused here.
    (*applied)->previousCopy = nullptr;
    return false;
  }
  if (!listed) return false;
  if (!typedOn) {
    RevertRow(row);
    return false;
  }
  mRows.SetStoredCopy(*rd, nullptr);
  return TellKept(record, ticket);
}

bool RecordRoad::TellKept(const std::shared_ptr<Resource>& record, PendingStore& ticket) {
  // No ending of the refusal's own: the window tells that the edits stay on the page.
  ticket.setRecord(KeptRecord(record));
  ticket.setRefusalEnd(QString());
  return true;
}

bool RecordRoad::KeepTypedOnUnanswered(const std::shared_ptr<Resource>& record, PendingStore& ticket) {
  mRows.ReadAgainAtNextListing(mPage.KeyOf(*record), nullptr);
  const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithResource(record));
  const bool typedOn = rd && rd->res() == record && (HoldsEdits(record) || (record == mShown && mPanel.touched()));
  return typedOn && !Storing(record.get()) && TellKept(record, ticket);
}

bool RecordRoad::DeletionAsked(const std::shared_ptr<Resource>& record) {
  std::shared_ptr<const Resource> lastSent;
  for (const std::shared_ptr<AppliedStore>& store : mPendingStores)
    if (store->record == record && store->applied) lastSent = store->applied;
  // With a store out, the edits held are those typed since it went, and those the page holds
  // beside the record (levels moved and not stored), which no store carries.
  const bool held = lastSent ? !record->IsEqualTo(lastSent.get()) || (record == mShown && mPage.EditsBesideRecord())
                             : HoldsEdits(record) || (record == mShown && mPanel.touched());
  // The note holds the text the page takes into the record at the deletion.
  mPage.Deleting(record);
  NoteAsDeleted(record);
  return held;
}

std::shared_ptr<const Resource> RecordRoad::Noted(const std::shared_ptr<Resource>& record) {
  try {
    return record->CloneAsCompared();
  } catch (const RecordLimitException&) {
    // A record its file cannot hold has no copy. Noted as none, which it equals none of, it counts
    // as typed on since, as it counts as changed everywhere on the road; no store takes it, the
    // check an Apply makes of what its file can hold telling the user why.
    return nullptr;
  }
}

qsizetype RecordRoad::AsDeletedAt(const Resource* record) const {
  for (qsizetype at = 0; at < mAsDeleted.size(); ++at)
    if (const std::shared_ptr<Resource> asked = mAsDeleted[at].record.lock(); asked && asked.get() == record) return at;
  return -1;
}

void RecordRoad::ForgetAsDeleted(const Resource* record) {
  mAsDeleted.removeIf([record](const AsDeleted& a) { return a.record.expired() || a.record.lock().get() == record; });
}

void RecordRoad::NoteAsDeleted(const std::shared_ptr<Resource>& record) {
  ForgetAsDeleted(record.get());
  const std::shared_ptr<const Resource> as = Noted(record);
  mAsDeleted.append({record, as, as});
}

void RecordRoad::NoteShownBehindDeletion(const std::shared_ptr<Resource>& record) {
  if (const qsizetype at = AsDeletedAt(record.get()); at >= 0) {
    mAsDeleted[at].shown = Noted(record);
    mAsDeleted[at].behindGivenUp = true;
  }
}

void RecordRoad::NoLongerBehindUnansweredDeletion(const std::shared_ptr<Resource>& record) {
  if (const qsizetype at = AsDeletedAt(record.get()); at >= 0) mAsDeleted[at].unanswered = false;
}

bool RecordRoad::HeldBackBehindDeletion(const std::shared_ptr<Resource>& record) const {
  const qsizetype at = AsDeletedAt(record.get());
  return at >= 0 && mAsDeleted[at].behindGivenUp && mAsDeleted[at].unanswered && !TypedSinceShownDeleted(record);
}

bool RecordRoad::GoesWithTheWindow(const std::shared_ptr<Resource>& record) const {
  const EditorWindow* editor = mPanel.editorWindow();
  return editor && editor->EndsUnasked() && HeldBackBehindDeletion(record);
}

bool RecordRoad::TypedSince(const std::shared_ptr<Resource>& record,
                            std::shared_ptr<const Resource> AsDeleted::*noted) const {
  const qsizetype at = AsDeletedAt(record.get());
  if (at < 0) return false;
  return !record->IsEqualTo((mAsDeleted[at].*noted).get()) || (record == mShown && mPage.EditedBesideSinceDeleting());
}

bool RecordRoad::TypedSinceDeleted(const std::shared_ptr<Resource>& record) const {
  return TypedSince(record, &AsDeleted::as);
}

bool RecordRoad::TypedSinceShownDeleted(const std::shared_ptr<Resource>& record) const {
  return TypedSince(record, &AsDeleted::shown);
}

bool RecordRoad::EditedSinceDealtWith() const {
  if (mShown && mRows.DeletionOut(mShown)) return TypedSinceShownDeleted(mShown);
  return mEditedSinceApply;
}

bool RecordRoad::DeletionNotDone(const QString& path, const std::shared_ptr<Resource>& deleted, bool heldEdits,
                                 qint64 result, PendingStore& ticket, bool cut) {
  // Not answered in time, it may have been done all the same (GoesWithTheWindow).
  if (const qsizetype at = AsDeletedAt(deleted.get()); at >= 0) mAsDeleted[at].unanswered = result == ListenerErrors::kNoAnswer;
  // A deletion refused, or maybe not made, gives the record shown back what it holds and what the
  // page holds beside it, as edits.
  if (deleted && deleted == mShown) CheckTouched();
  if (result != ListenerErrors::kNoAnswer) return false;
  // What a store given up ahead of it put back under its old key is kept by the window, for the
  // user to apply or discard: no leave stores it unasked.
  if (deleted && deleted->Path().compare(path, Qt::CaseInsensitive) != 0 && HeldBackBehindDeletion(deleted)) {
    ticket.setRecord(KeptRecord(deleted));
    const QString applied = mPage.RecordName(mPage.TypedKeyOf(*deleted));
    const QString ends =
        QStringLiteral(" Applied again, it comes back as %1; discarded, it stays listed under its old number, as %2.")
            .arg(applied, mPage.RecordName(mPage.KeyOf(*deleted)));
    if (!cut) {
      ticket.setKeptWords([words = QStringLiteral("%1 was deleted; its file may be gone.").arg(applied) + ends] {
        return words;
      });
      return true;
    }
    // Another record copied or cut since has taken its place on the clipboard: the words say so
    // as the question is asked.
    const qsizetype at = AsDeletedAt(deleted.get());
    const std::shared_ptr<const Resource> asCut = at >= 0 ? mAsDeleted[at].as : nullptr;
    ticket.setKeptWords([asCut, applied, ends] {
      return (ResourceBundle::HoldsRecord(asCut.get())
                  ? QStringLiteral("%1 was cut and is on the clipboard; its file may be gone.")
                  : QStringLiteral("%1 was cut; the clipboard no longer holds it, and its file may be gone."))
                 .arg(applied) +
             ends;
    });
    return true;
  }
  // Its stores behind the deletion went out from a file that may be gone: the first stores the
  // record anew, and refused, leaves it one never stored until a listing finds the file still
  // holding what was stored (else a later store would ask about a file that is not there).
  if (deleted && Storing(deleted.get())) StoresAnewFrom(path, deleted, true);
  return KeepTypedOnUndeleted(path, deleted, heldEdits, ticket);
}

bool RecordRoad::KeepTypedOnUndeleted(const QString& path, const std::shared_ptr<Resource>& deleted, bool heldEdits,
                                      PendingStore& ticket) {
  const qint64 row = RowOfPath(path);
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  if (!rd || !rd->res() || (rd->res() != deleted && ReadWaits(rd->res()))) return false;
  const std::shared_ptr<Resource> record = rd->res();
  const bool typedSinceDeleted = record != deleted || heldEdits || TypedSinceDeleted(record);
  if (typedSinceDeleted && KeepTypedOnUnanswered(record, ticket)) {
    // Whether its file is gone only a listing tells: the record is one never stored until a
    // listing finds the file still holding what was stored.
    NoteStoredCopyMaybeThere(record, path);
    mRows.SetStoredCopy(*rd, nullptr);
    SetNeverStored(record, true);
    // Shown, it holds kept work as one never stored does: Apply and Revert at hand, and a leave
    // stores it, whether or not the user goes to another row and back first.
    if (record == mShown) CheckTouched();
    return true;
  }
  if (Storing(record.get())) return false;
  AwaitListing(row);
  return false;
}

PendingStore::Record RecordRoad::KeptRecord(const std::shared_ptr<Resource>& record) {
  const QPointer<RecordRoad> guard(this);
  const std::weak_ptr<Resource> weak = record;
  PendingStore::Record kept;
  kept.path = record->Path();
  kept.holder = record.get();
  kept.held = [guard, weak] {
    const std::shared_ptr<Resource> edited = weak.lock();
    return guard && edited && guard->HoldsEdits(edited);
  };
  kept.discard = [guard, weak] {
    if (const std::shared_ptr<Resource> edited = weak.lock(); guard && edited)
      guard->RevertRow(guard->mRows.RowWithResource(edited));
  };
  return kept;
}

bool RecordRoad::NothingOfTheUsers(const std::shared_ptr<Resource>& record) const {
  return record != mShown && !HoldsEdits(record) && !ReadWaits(record);
}

bool RecordRoad::HoldsEdits(const std::shared_ptr<Resource>& record) const {
  const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithResource(record));
  if (!rd || rd->res() != record) return false;
  // A row never read (a listing's, its read on its way or refused) holds nothing typed.
  const std::shared_ptr<Resource> stored = mRows.StoredCopy(*rd);
  return NeverStored(record) || (stored && !record->IsEqualTo(stored.get()));
}

bool RecordRoad::NeverStored(const std::shared_ptr<Resource>& record) const {
  return record && (record == mNewRecord || mRefusedNew.contains(record));
}

bool RecordRoad::NothingToDelete(const std::shared_ptr<Resource>& record) const {
  return NeverStored(record) && !CopyOut(record);
}

bool RecordRoad::WritesOverListedFile(const std::shared_ptr<Resource>& record) const {
  return std::any_of(mPendingStores.cbegin(), mPendingStores.cend(), [&record](const auto& store) {
    return store->record == record && store->overListed && store->applied &&
           store->applied->Path().compare(record->Path(), Qt::CaseInsensitive) == 0;
  });
}

void RecordRoad::SetNeverStored(const std::shared_ptr<Resource>& record, bool never) {
  if (!record) return;
  if (never) {
    if (!NeverStored(record)) mRefusedNew.append(record);
    return;
  }
  mRefusedNew.removeAll(record);
  if (record == mNewRecord) mNewRecord = nullptr;
}

bool RecordRoad::MayHaveFile(const std::shared_ptr<Resource>& record) const {
  return NeverStored(record) && !SentWithoutAnswer(record).isEmpty() && !Storing(record.get()) && !CopyOut(record) &&
         !mRows.PasteOut(record);
}

bool RecordRoad::AnotherHoldsFileAt(const QString& path, const Resource* except) const {
  for (qint64 row = 0; row < mRows.RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mRows.rowData(row);
    const std::shared_ptr<Resource> record = rd && !rd->folder ? rd->res() : nullptr;
    if (!record || record.get() == except || record->Path().compare(path, Qt::CaseInsensitive) != 0) continue;
    // A listing while a store of `except` waited gave its old file a row: that file is still its
    // own (an earlier store of it refused hands the old file on to this one), unless the row is
    // another record's by now (shown, typed on, or something of it on its way).
    if (ListingsViewOfOldFile(record, path, except)) continue;
    // A paste or copy of it there on its way has put nothing there yet: the queue runs it behind
    // the change that asks, which finds the file as the record's own changes left it (should the
    // paste be refused, that file would otherwise stay, the record moved away from it).
    if (mRows.PasteOut(record) || CopyOut(record)) continue;
    // A record never stored has no file there, unless a store of it not answered in time made it.
    if (!NeverStored(record) || MayHaveFile(record)) return true;
  }
  return false;
}

bool RecordRoad::ListingsViewOfOldFile(const std::shared_ptr<Resource>& record, const QString& path,
                                       const Resource* owner) const {
  if (!NothingOfTheUsers(record)) return false;
  // A file a request of the owner's not answered in time sent a copy to: the owner's store reads it
  // before it deletes it, and deletes only what was sent.
  if (const auto sent = mMaybeStored.constFind(owner); sent != mMaybeStored.cend() &&
                                                       sent->record.lock().get() == owner &&
                                                       !::SentUnanswered::To(path, sent->copies).isEmpty())
    return true;
  return std::any_of(mPendingStores.cbegin(), mPendingStores.cend(), [&path, owner](const auto& store) {
    return store->record.get() == owner && !store->wasNew && !store->oldFileTaken &&
           store->oldPath.compare(path, Qt::CaseInsensitive) == 0;
  });
}

void RecordRoad::PasteStored(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& replaced,
                             const std::shared_ptr<Resource>& listed) {
  FileWritten(record->Path(), listed.get());
  mPage.Changed({Page::Change::kCopied, replaced, record});
}

void RecordRoad::FileWritten(const QString& path, const Resource* by) {
  // Its own file written (a paste, copy or store of it made, or maybe made), no file a refused
  // renumbering left is the writer's.
  mHeirsOut.removeIf([by](const auto& out) { return out.first.expired() || out.first.lock().get() == by; });
  // Whatever a request of another record not answered in time left there, this write replaced:
  // the file is no longer one that record's store may find its own and delete.
  for (auto sent = mMaybeStored.begin(); sent != mMaybeStored.end();) {
    if (sent.key() != by) {
      sent->copies.removeIf([&path](const auto& copy) { return copy->Path().compare(path, Qt::CaseInsensitive) == 0; });
      sent->overListed.removeIf([&path](const QString& over) { return over.compare(path, Qt::CaseInsensitive) == 0; });
    }
    sent = sent->copies.isEmpty() ? mMaybeStored.erase(sent) : std::next(sent);
  }
  // The writer's own stores from that path find the file theirs again: a store of the record
  // answered after another's write there holds what the record holds, not the other's.
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores))
    if (store->oldKey != store->newKey && store->oldPath.compare(path, Qt::CaseInsensitive) == 0)
      store->oldFileTaken = store->record.get() != by;
}

QList<std::shared_ptr<Resource>> RecordRoad::SentWithoutAnswer(const std::shared_ptr<Resource>& record) const {
  const auto sent = mMaybeStored.constFind(record.get());
  if (sent == mMaybeStored.cend() || sent->record.lock() != record) return {};
  return sent->copies;
}

void RecordRoad::NoteSentWithoutAnswer(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& copy,
                                       bool overListed) {
  SentUnanswered& sent = mMaybeStored[record.get()];
  if (sent.record.lock() != record) sent = {record, {}, {}};
  sent.copies << copy;
  if (overListed) sent.overListed << copy->Path();
}

void RecordRoad::NoteStoredCopyMaybeThere(const std::shared_ptr<Resource>& record, const QString& path) {
  const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithResource(record));
  if (!rd) return;
  // A store of it out from that path holds in the row what it is to store: the file there holds
  // what was stored before it went (nothing, for a record that had no file).
  const AppliedStore* first = FirstStoreFrom(path, record);
  const std::shared_ptr<Resource> stored = first ? first->previousCopy : mRows.StoredCopy(*rd);
  if (!stored) return;
  NoteSentWithoutAnswer(record, stored);
  // The listing that tells whether the file is still there reads it, whatever its date.
  mRows.ReadAgainAtNextListing(mPage.KeyOf(*record), nullptr);
}

bool RecordRoad::CopiedOver(const std::shared_ptr<Resource>& record) const {
  const auto is = [&record](const std::weak_ptr<Resource>& over) { return over.lock() == record; };
  return std::any_of(mCopiesOverOut.cbegin(), mCopiesOverOut.cend(),
                     [&is](const auto& out) { return is(out.first); }) ||
         std::any_of(mCopiedOverUnread.cbegin(), mCopiedOverUnread.cend(), is);
}

bool RecordRoad::SentOverListed(const std::shared_ptr<Resource>& record, const QString& path) const {
  const auto sent = mMaybeStored.constFind(record.get());
  return sent != mMaybeStored.cend() && sent->record.lock() == record &&
         sent->overListed.contains(path, Qt::CaseInsensitive);
}

bool RecordRoad::MaybeStoredAt(const std::shared_ptr<Resource>& record, const QString& path) const {
  const QList<std::shared_ptr<Resource>> sent = SentWithoutAnswer(record);
  return std::any_of(sent.cbegin(), sent.cend(), [&path](const std::shared_ptr<Resource>& copy) {
    return copy->Path().compare(path, Qt::CaseInsensitive) == 0;
  });
}

std::shared_ptr<const PendingStore> RecordRoad::CopyOut(const std::shared_ptr<Resource>& record) const {
  for (const auto& [copy, ticket] : mCopiesOut)
    if (copy == record) return ticket;
  return nullptr;
}

std::function<bool()> RecordRoad::NothingStoredAt(const std::shared_ptr<Resource>& record) const {
  return NothingStoredAt(record, record->Path());
}

RecordRoad::BeforeStores RecordRoad::BeforeStoresOut(const std::shared_ptr<Resource>& record) const {
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores))
    // A record refused since its first store here went out (a paste over it) has no file there.
    if (store->record == record)
      return {store->oldPath, !store->wasNew && !NeverStored(record), store->deletionBefore};
  return {record->Path(), !NeverStored(record), nullptr};
}

std::function<bool()> RecordRoad::NothingStoredAt(const std::shared_ptr<Resource>& record, const QString& path) const {
  const auto at = [&path](const QString& other) { return other.compare(path, Qt::CaseInsensitive) == 0; };
  // A deletion of it there on its way, and nothing of it since: what that deletion leaves is no
  // file of the record's (a folder put in its place meanwhile is another's).
  if (std::shared_ptr<const DeletionAnswer> deletion = mRows.DeletionOut(record, path);
      deletion && !Storing(record.get()) && !mRows.PasteOut(record))
    return [deletion] { return deletion->emptied; };
  const BeforeStores was = BeforeStoresOut(record);
  const QString& before = was.path;
  const bool itsFile = was.itsFile;
  const std::shared_ptr<const DeletionAnswer>& deletionBefore = was.deletion;
  QList<std::shared_ptr<const PendingStore>> under;
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores))
    if (store->record == record && store->applied && at(store->applied->Path())) under << store->pending;
  // A paste or copy still out put the record where it was before them: the file there is theirs,
  // none when it is refused (one not answered in time may have made it).
  std::function<bool()> putRefused = at(before) ? mRows.PasteRefused(record) : nullptr;
  if (const std::shared_ptr<const PendingStore> copy = at(before) && !putRefused ? CopyOut(record) : nullptr)
    putRefused = [copy] {
      return copy->answered() && !copy->stored() && copy->result() != ListenerErrors::kNoAnswer;
    };
  // Its file there before them is its own still, unless a deletion of it ahead of them emptied it.
  const bool itsFileBefore = at(before) && itsFile && !putRefused;
  if (itsFileBefore && !deletionBefore) return nullptr;
  if (!itsFileBefore && under.isEmpty() && !putRefused) {
    // No file of its own there before them (never stored, or deleted), and no store of it on its
    // way puts it there: an earlier one answered since left nothing there, unless it was not
    // answered in time.
    if (MaybeStoredAt(record, path)) return nullptr;
    return [] { return true; };
  }
  // One not answered in time may have been stored all the same.
  return [under, putRefused, deletion = itsFileBefore ? deletionBefore : nullptr] {
    return (!putRefused || putRefused()) && (!deletion || deletion->emptied) &&
           std::none_of(under.cbegin(), under.cend(), [](const std::shared_ptr<const PendingStore>& ticket) {
             return ticket->stored() || ticket->result() == ListenerErrors::kNoAnswer;
           });
  };
}
