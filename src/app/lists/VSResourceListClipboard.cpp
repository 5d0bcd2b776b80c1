// The resource list box's copy, cut and paste through the clipboard bundle, its Edit menu items,
// its Backspace and Delete keys, and the confirmations before a record number is overwritten. A
// cut's deletion and a paste's store are stores of the editor window, which tells a refusal,
// queued in its file operations.
#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <limits>

#include "AsyncItem.h"
#include "CueResource.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "StringHelpers.h"
#include "base/ListBoxExtensions.h"
#include "base/SystemBeep.h"
#include "lists/ListingState.h"
#include "lists/RecordRoad.h"
#include "lists/ResourceBundle.h"
#include "lists/VSResourceListBox.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "transport/ListenerErrors.h"

namespace {

// Asks with the caution icon about the list; true when the action button was pressed.
bool AskToOverwrite(const QObject* list, const QString& message,
                    const QString& explanation = QStringLiteral("This operation cannot be undone.")) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  dialog.actionCaption = QStringLiteral("Overwrite");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  return DialogPresenter::AskAbout(list, dialog) == DialogPresenter::Button::Action;
}

// The number after the highest: a cue gets the next whole cue number (ids are cue number x 100).
qint64 NumberAfter(qint64 highest, const Resource& res) {
  const qint64 next = highest < std::numeric_limits<qint64>::max() ? highest + 1 : highest;
  const auto* cue = dynamic_cast<const CueResource*>(&res);
  if (!cue || cue->type == CueResource::kPreset) return next;
  // The highest number is at least -1, so `next` is never negative.
  const qint64 remainder = next % 100;
  if (remainder == 0 || next > std::numeric_limits<qint64>::max() - 100) return next;
  return next + (100 - remainder);
}

// A cut's deletion or a paste's store has been answered: stored, deleted or refused (the window
// tells a refusal), the rows show again what the device holds, once the changes queued meanwhile
// (the other records of one paste) have been made too: a listing before them would drop their
// rows and the selection. The list may have gone by then.
void ChangeAnswered(EditorWindow& window, const QPointer<VSResourceListBox>& list, const QString& path, qint64 result) {
  if (result != AsyncItem::kResultSuccess)
    DebugExtensions::Log(QStringLiteral("Request for %1 failed (%2)").arg(path).arg(result));
  window.AsyncAdd(AsyncItem::Callback(
      [list](const QVariant&) {
        if (list) list->RefreshListing(-1);
      },
      QVariant()));
}
}  // namespace

void VSResourceListBox::AddEditHandlers() {
  HandleEditCopy = [this] { return CopyResource(false); };
  HandleEditCut = [this] { return CopyResource(true); };
  HandleEditPaste = [this] { return PasteFromClipboard(); };
  MenuDispatcher::AddHandler(this, QStringLiteral("EditCopy"), [this] { return EditCopy(); });
  MenuDispatcher::AddHandler(this, QStringLiteral("EditCut"), [this] { return EditCut(); });
  MenuDispatcher::AddHandler(this, QStringLiteral("EditPaste"), [this] { return EditPaste(); });
  MenuDispatcher::SetMenuBarSelected(this, [this] { MenuBarSelected(); });
}

QString VSResourceListBox::NotCopiedUnread(const QString& named) {
  return named +
         QStringLiteral(" was not copied: its file could not be read, and a copy would hold none of what it holds.");
}

bool VSResourceListBox::CopyResource(bool cut) {
  const qint64 row = selectedRow();
  const VSResourceListRowDataPtr data = rowData(row);
  const std::shared_ptr<Resource> res = data ? data->res() : nullptr;
  // A row still loading holds only the placeholder record: pasted, it would overwrite a record
  // with an empty one.
  if (!res || data->loading) {
    SystemBeep::Beep();
    return true;
  }
  if (const QString unread = NotReadToCopy ? NotReadToCopy(res) : QString(); !unread.isEmpty()) {
    SystemBeep::Beep();
    MessageDialog dialog;
    dialog.message = unread;
    DialogPresenter::AskAbout(this, dialog);
    return true;
  }
  if (res->PartiallyLoaded()) {
    SystemBeep::Beep();
    MessageDialog dialog;
    dialog.message = QStringLiteral("Copying large streaming cues is not currently implemented.");
    DialogPresenter::AskAbout(this, dialog);
    return true;
  }
  // A cut takes the record away from the page. One never stored, with no copy onto it on its way,
  // has no file to delete: on the clipboard, it goes as Cancel takes it away. Any other the page first leaves, as a choice of
  // another row makes it: its edits are stored, or they stay on the page, told, and nothing is
  // cut. Cut from under them, they would stay listed with no file of theirs.
  const bool unstored = cut && HasNothingToDelete && HasNothingToDelete(res);
  if (cut && !unstored && SelectionWillChange && SelectionWillChange(row, -1)) return true;
  ResourceBundle bundle;
  bundle.AddResource(res, data->resID(), res->resType);
  QByteArray text;
  try {
    text = bundle.StringValue();
  } catch (const RecordLimitException& error) {
    DebugExtensions::Log(QStringLiteral("Record not copied: ") + error.Message());
  }
  // A record that cannot be written whole is not copied, and not cut either.
  if (text.isEmpty()) {
    SystemBeep::Beep();
    return true;
  }
  bundle.CopyToClipboard();
  if (unstored) {
    emit UnstoredRecordCut(res);
    return true;
  }
  if (cut && RecordRoad::FolderMoveRefuses(mEditorWindow, this, path,
                                           resourceName + u' ' + res->IDString() + QStringLiteral(" cannot be cut now."),
                                           QStringLiteral("folder"),
                                           QStringLiteral("It was copied, and stays where it was.")))
    return true;
  if (cut && mEditorWindow) {
    // A store of the window's: a refusal is its to tell, and keeps a leave waiting for it.
    const std::shared_ptr<PendingStore> ticket =
        mEditorWindow->BeginStore(resourceName + u' ' + res->IDString() + QStringLiteral(" could not be cut."));
    ticket->setRefusalEnd(QStringLiteral("It was copied, and stays where it was."));
    // Queued behind the window's earlier operations, as every change of the show is.
    DeleteRecordFile(res,
                     [window = mEditorWindow, list = QPointer<VSResourceListBox>(this), ticket, cutPath = res->Path(),
                      cut = std::weak_ptr<Resource>(res),
                      heldEdits = CutAsked && CutAsked(res)](const QString& path, qint64 result, bool sent) {
                       // A file gone already is what the cut was for.
                       const qint64 outcome = ListenerErrors::DeletionResult(result);
                       ChangeAnswered(*window, list, path, outcome);
                       const std::shared_ptr<Resource> record = cut.lock();
                       if (list && outcome == AsyncItem::kResultSuccess) emit list->RecordCut(cutPath, record, sent);
                       const bool kept = list && outcome != AsyncItem::kResultSuccess && list->CutNotDone &&
                                         list->CutNotDone(cutPath, record, heldEdits, outcome, *ticket);
                       ticket->Answer(outcome, kept);
                     });
  }
  return true;
}

void VSResourceListBox::DeleteRecordFile(
    const std::shared_ptr<Resource>& res,
    const std::function<void(const QString& path, qint64 result, bool sent)>& done) {
  mDeletions.Delete(*mEditorWindow, res, NothingStoredAt ? NothingStoredAt(res) : PasteRefused(res), done);
}

std::shared_ptr<const DeletionAnswer> VSResourceListBox::DeletionOut(const std::shared_ptr<Resource>& res,
                                                                     const QString& path) const {
  return mDeletions.Out(res, path);
}

std::function<bool()> VSResourceListBox::PasteRefused(const std::shared_ptr<Resource>& res) const {
  for (const OutPaste& paste : mPastesOut)
    if (paste.record == res) return [refused = paste.refusal] { return *refused; };
  return nullptr;
}

bool VSResourceListBox::PastedOverAnothersFile(const std::shared_ptr<Resource>& res) const {
  return std::any_of(mPastesOut.cbegin(), mPastesOut.cend(),
                     [&res](const OutPaste& paste) { return paste.record == res && paste.overAnothersFile; });
}

bool VSResourceListBox::PasteFromClipboard() {
  std::optional<ResourceBundle> bundle;
  try {
    bundle = ResourceBundle::GetFromClipboard();
  } catch (const RuntimeException& error) {
    DebugExtensions::Log(QStringLiteral("Clipboard bundle not read: ") + error.Message());
    SystemBeep::Beep();
    return true;
  }
  if (!bundle) return false;
  // Records of another kind than the list's (a macro copied, pasted among controls) would land in
  // its folder as records they are not: they stay out (below), and a paste with none of the
  // list's kind is refused, and said. A list of no one kind (className empty) lets its page judge
  // each record (PasteResourceEvent).
  const auto ofTheListsKind = [this](const std::shared_ptr<Resource>& res) {
    return className.isEmpty() ||
           (res && ResourceBundle::ClassNameOf(*res).compare(className, Qt::CaseInsensitive) == 0);
  };
  if (std::none_of(bundle->res.cbegin(), bundle->res.cend(), ofTheListsKind)) {
    SystemBeep::Beep();
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message =
        QStringLiteral("The clipboard holds no %1.").arg(pasteName.isEmpty() ? resourceName : pasteName);
    dialog.explanation = QStringLiteral("What was copied is of another kind: nothing was pasted.");
    DialogPresenter::AskAbout(this, dialog);
    return true;
  }
  // A paste chooses the pasted row, so the page first leaves the record it shows, as a user's
  // choice of a row makes it: its edits are stored, or they stay on the page, told, and nothing
  // is pasted. Left after the paste, the leave would meet rows the paste has changed under it.
  if (SelectionWillChange && selectedRow() >= 0 && SelectionWillChange(selectedRow(), -1)) return true;
  for (qsizetype i = 0; i < bundle->res.size(); ++i) {
    const std::shared_ptr<Resource> res = bundle->res.at(i);
    if (!res) continue;
    if (!ofTheListsKind(res)) {
      DebugExtensions::Log(QStringLiteral("Pasted record of another class left out"));
      continue;
    }
    // The list goes with its page, which may be freed while a paste asks.
    if (!ModalAnswer::About(this, [&] { PasteResource(res); })) return true;
  }
  return true;
}

void VSResourceListBox::PasteResource(std::shared_ptr<Resource> res) {
  if (!res) return;
  if (PasteResourceEvent && PasteResourceEvent(res)) return;
  if (!res) return;
  const QString name = pasteName.isEmpty() ? resourceName : pasteName;
  if (RecordRoad::FolderMoveRefuses(mEditorWindow, this, path,
                                    name + u' ' + res->IDString() + QStringLiteral(" cannot be pasted now."),
                                    QStringLiteral("folder"), QStringLiteral("Paste it again once it has its new name.")))
    return;
  const std::optional<qint64> target = PasteTarget(*res, name + u' ' + res->IDString(), name.toLower());
  if (!target) return;
  qint64 row = *target;
  // Pasted over a listed record, a refusal leaves that record's file as it was. A record never
  // stored there, with no copy onto it on its way, has no file, and the paste lands as on a free
  // number: the page's new one, or one whose first store or renumbering onto this number, on its
  // way now, is refused before the paste's answer comes.
  std::shared_ptr<Resource> replaced;
  bool replacedHasNoFile = false;
  // Pasted over a record being renumbered onto this number over another's listed file (the user
  // agreeing to overwrite it), the paste lands as on a free number all the same: that file is the
  // one the user agreed to overwrite. Should both be refused it is still there, under this
  // paste's row: a paste over that row, refused, leaves it as over any listed record.
  bool overAnothersFile = false;
  bool ontoAnothersFile = false;
  if (row != -1) {
    // The dialog may have let the list change: the row is looked up again.
    row = RowWithID(res->resID, QString(), recordType);
    if (const VSResourceListRowDataPtr data = rowData(row)) {
      replaced = data->res();
      replacedHasNoFile = HasNothingToDelete && HasNothingToDelete(replaced);
      overAnothersFile = WritesOverListedFile && WritesOverListedFile(replaced);
      ontoAnothersFile = PastedOverAnothersFile(replaced);
      data->setRes(res);
      // Its copy is taken once the record is in the list's folder (below): a copy from the
      // clipboard's would put a Revert of it, and its next store, outside the folder.
      data->resCopy = nullptr;
      RefreshRow(row, false);
    }
  }
  AddResourceWithID(res->resID, res, QString(), recordType, QDateTime());
  // The row holds the record as it is being stored: pasted, it is no edit of the page's.
  if (const VSResourceListRowDataPtr data = rowData(RowWithResource(res)); data && !data->resCopy)
    data->resCopy = res->Clone();
  if (mEditorWindow) {
    const auto refusal = std::make_shared<bool>(false);
    mPastesOut.append({res, refusal, overAnothersFile});
    const std::shared_ptr<PendingStore> ticket =
        mEditorWindow->BeginStore(name + u' ' + res->IDString() + QStringLiteral(" could not be pasted."));
    ticket->setRefusalEnd(QStringLiteral("Nothing was changed: paste it again once it can be stored."));
    // Queued behind the window's earlier operations (a renumbering's deletion of the number this
    // lands on among them); what goes out is the record as pasted, whatever is edited meanwhile.
    mEditorWindow->AsyncAdd(AsyncItem::StoreResource(
        res->Clone(), QVariant(),
        [window = mEditorWindow, list = QPointer<VSResourceListBox>(this), ticket,
         listed = std::weak_ptr<Resource>(res), replaced, replacedHasNoFile, ontoAnothersFile,
         refusal](const std::shared_ptr<Resource>& stored, qint64 result, const QVariant&) {
          const std::shared_ptr<Resource> row = listed.lock();
          const bool refused = result != AsyncItem::kResultSuccess;
          // The record replaced has a file under this number when it was
          // stored there, not when a store of it onto the number (a
          // renumbering) was refused meanwhile and took it back; nor when
          // it was a paste there refused, unless that paste stood over
          // another's listed file.
          const bool overListed = ontoAnothersFile ||
                                  (replaced && !replacedHasNoFile &&
                                   replaced->Path().compare(stored->Path(), Qt::CaseInsensitive) == 0 &&
                                   !(list && list->HasNothingToDelete && list->HasNothingToDelete(replaced)));
          // Not answered in time, it may have put the record there all
          // the same: a deletion of the path still deletes.
          *refusal = refused && result != ListenerErrors::kNoAnswer;
          if (list) list->mPastesOut.removeIf([&refusal](const OutPaste& paste) { return paste.refusal == refusal; });
          // A read of the row on its way, or one made in the second
          // of the store, may hold the file before it: read again. So
          // is the file a refused paste over a listed record left as it
          // was: the row shows it again, under any edits typed since.
          if (list && (!refused || overListed)) list->RecordRewritten(stored->resID, nullptr);
          ChangeAnswered(*window, list, stored->Path(), result);
          if (list && !refused) emit list->PasteStored(stored, overListed ? replaced : nullptr, row);
          // Typed on since, a record pasted on a free number is the
          // user's to keep.
          const bool kept = refused && !overListed && list && row && list->KeepRefusedPaste &&
                            list->KeepRefusedPaste(row, *ticket, result);
          ticket->Answer(result, kept);
        }));
  }
  // The pasted row is chosen as the user would choose it, so the page shows the record pasted and
  // what is typed next goes into it; pasted over the row shown, the row's record is another one.
  const qint64 pasted = RowWithID(res->resID, QString(), recordType);
  if (pasted >= 0 && pasted == selectedRow())
    emit UserChanged();
  else
    ChooseRow(pasted);
  selectIDAfterRefresh = res->resID;
}

std::optional<qint64> VSResourceListBox::PasteTarget(Resource& res, const QString& name, const QString& kind) {
  const qint64 row = RowWithID(res.resID, QString(), recordType);
  // Rows that are no whole listing do not tell whether the number is free: the user is asked.
  if (row == -1) {
    if (mListing->whole() ||
        AskToOverwrite(
            this, name + QStringLiteral(" may already exist."),
            mListing->problem() + QStringLiteral(" Paste it all the same, over the one there if there is one?")))
      return -1;
    return std::nullopt;
  }
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = StringExtensions::AlreadyExists(name);
  // No number is known to be free while the rows are no whole listing.
  dialog.explanation =
      mListing->whole()
          ? QStringLiteral("Do you want to replace it with the one being pasted, or paste as a new ") + kind + u'?'
          : QStringLiteral("Do you want to replace it with the one being pasted?");
  dialog.actionCaption = QStringLiteral("Replace");
  dialog.alternateCaption = QStringLiteral("Paste as New");
  dialog.alternateVisible = mListing->whole();
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!answer || *answer == DialogPresenter::Button::Cancel) return std::nullopt;
  if (*answer == DialogPresenter::Button::Alternate) {
    // A number a store on its way may give back is no free one: the paste would overwrite it.
    res.resID = FreeNumber ? FreeNumber() : NumberAfter(HighestID(QString()), res);
    return -1;
  }
  // The dialog may have let the list change: the row is looked up again.
  return RowWithID(res.resID, QString(), recordType);
}

void VSResourceListBox::MenuBarSelected() {
  if (EnableMenuItems && EnableMenuItems()) return;
  const bool selected = selectedRow() >= 0;
  MainMenuBar::EditCut()->setEnabled(selected);
  MainMenuBar::EditCopy()->setEnabled(selected);
  // Records of any kind on the clipboard keep Paste at hand: one of another kind is refused, and
  // said, by the paste itself (PasteFromClipboard), not by a greyed item that says nothing.
  MainMenuBar::EditPaste()->setEnabled(!className.isEmpty() && ResourceBundle::IsBundleAvailable());
}

void VSResourceListBox::keyPressEvent(QKeyEvent* event) {
  // Some keyboards send these keys without their character.
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    HandleKeyDown(QString(
        QChar(event->key() == Qt::Key_Backspace ? ListBoxExtensions::kBackspaceKey : ListBoxExtensions::kDeleteKey)));
    return;
  }
  VSFileListbox::keyPressEvent(event);
}

bool VSResourceListBox::HandleKeyDown(const QString& key) {
  if (ListBoxExtensions::IsRemoveKey(key)) {
    emit DeleteSelectedItems();
    return true;
  }
  return VSFileListbox::HandleKeyDown(key);
}

bool VSResourceListBox::VerifyResourceCopy(qint64 number, const QString& sourceName, const QString& targetName,
                                           const QString& category) {
  const QString copy =
      QStringLiteral("Are you sure you want to copy ") + sourceName + QStringLiteral(" to ") + targetName;
  if (RowWithID(number, category, recordType) != -1)
    return AskToOverwrite(this, copy + QStringLiteral(" which will overwrite the existing ") + targetName + u'?');
  // Rows that are no whole listing do not tell whether the number is free.
  if (!mListing->whole())
    return AskToOverwrite(this, copy + QStringLiteral(", which may overwrite an existing ") + targetName + u'?',
                          mListing->problem());
  return true;
}

bool VSResourceListBox::VerifyResourceMove(const Resource& res, const QString& currentName, const QString& newName,
                                           const QString& category) {
  if (res.resID == res.newResID) return true;
  const QString move =
      QStringLiteral("Are you sure you want to change the number of ") + currentName + QStringLiteral(" to ") + newName;
  if (RowWithID(res.newResID, category, recordType) != -1)
    return AskToOverwrite(this, move + QStringLiteral(" which will overwrite the existing ") + newName + u'?');
  if (!mListing->whole())
    return AskToOverwrite(this, move + QStringLiteral(", which may overwrite an existing ") + newName + u'?',
                          mListing->problem());
  return true;
}

bool VSResourceListBox::RefuseNewNumber(const QString& alsoWhy) {
  if (mListing->whole() && alsoWhy.isEmpty()) return false;
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Stop;
  dialog.message = QStringLiteral("No number is known to be free for a new ") + resourceName.toLower() + u'.';
  dialog.explanation = mListing->whole() ? alsoWhy : mListing->problem();
  DialogPresenter::AskAbout(this, dialog);
  return true;
}
