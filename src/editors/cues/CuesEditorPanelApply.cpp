// Apply and store, the touched state and the acknowledgements of the panel's own file requests.
#include <QTabBar>
#include <algorithm>

#include "AppliedStore.h"
#include "AsyncItem.h"
#include "CueCapturePanel.h"
#include "CueCommandLines.h"
#include "CueListTexts.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "StringHelpers.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "lists/VSResourceListBox.h"
#include "transport/ListenerErrors.h"

namespace {
// Tells the user about the page's records; false when the page went while the message was up.
bool CuesApplyTell(const QObject* page, const QString& message, const QString& explanation) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(page, dialog).has_value();
}

// The pages with an Apply under way, its questions up among it. What was typed before its answer
// is what it stores, or keeps on Cancel: a store answered meanwhile starts no Apply of its own,
// which would ask the same question again and, refused, put the number back under the first.
class CuesApplyUnderWay {
 public:
  explicit CuesApplyUnderWay(const QObject* page) : mPage(page) { Pages().append(page); }
  ~CuesApplyUnderWay() { Pages().removeOne(mPage); }
  CuesApplyUnderWay(const CuesApplyUnderWay&) = delete;
  CuesApplyUnderWay& operator=(const CuesApplyUnderWay&) = delete;
  static bool Of(const QObject* page) { return Pages().contains(page); }

 private:
  static QList<const QObject*>& Pages() {
    static QList<const QObject*> pages;
    return pages;
  }
  const QObject* mPage;
};
}  // namespace

std::optional<bool> CuesEditorPanel::AskToReplaceExisting(qint64 number) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = RecordName(number) + QStringLiteral(" already exists.");
  dialog.explanation = QStringLiteral("Do you want to replace it with the new ") +
                       (mCueIdiom ? QStringLiteral("cue") : QStringLiteral("preset")) +
                       QStringLiteral("? This operation cannot be undone.");
  dialog.actionCaption = QStringLiteral("Replace");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!answer) return std::nullopt;
  return answer == DialogPresenter::Button::Action;
}

void CuesEditorPanel::DoApply(qint64 row, bool leaving) {
  // Whoever asks (the user, a leave): a follow-up waiting for the number's entry to end is this one.
  mApplyWhenNumberEnds = false;
  // Levels on their way from the content page: the store follows them.
  if (mHandOver) return;
  const CuesApplyUnderWay underWay(this);
  VSResourceListRowDataPtr d = mObjectList->rowData(row);
  if (row < 0 || !d) return;
  const std::shared_ptr<CueResource> record = std::dynamic_pointer_cast<CueResource>(d->res());
  if (!record) return;
  EditorWindow* editor = editorWindow();
  if (!editor) return;

  // A record that its file could not hold is not stored; it stays as edited.
  try {
    record->StringValue();
  } catch (const RecordLimitException& error) {
    CuesApplyTell(this, RecordName(record->resID) + QStringLiteral(" cannot be stored."), error.Message());
    return;
  }

  // A new record is stored under the number typed for it (it keeps the one it was made with until
  // the store happens); one that would replace an existing record asks, as a renumbering onto
  // another record's number does. The questions come first: what the user decides is settled
  // before the levels are asked for.
  const bool isNew = mNewResource >= 0;
  const bool renumbered = record->newResID != -1 && record->newResID != record->resID;
  std::optional<bool> agreed = true;
  if (isNew) {
    const qint64 target = record->newResID >= 0 ? record->newResID : record->resID;
    const qint64 other = mObjectList->RowWithID(target, QString(), 0);
    if (other >= 0 && other != row) agreed = AskToReplaceExisting(target);
  } else if (renumbered) {
    agreed = ModalAnswer::About(this, [&] {
      return mObjectList->VerifyResourceMove(*record, RecordName(record->resID), RecordName(record->newResID),
                                             QString());
    });
  }
  if (!agreed) return;
  // Cancelled as the page is left: the leave does not happen, and the page stays as typed.
  if (!*agreed && leaving) return;
  if (!*agreed) {
    // Refused: the number goes back, the other edits stay unapplied.
    record->newResID = -1;
    ShowRecord(record, false);
    CheckTouched();
    mObjectList->RefreshRowWithResource(record, false);
    return;
  }

  // Of a stream cue only the head was loaded: a copy under a new number needs the whole file.
  if (!isNew && renumbered && record->PartiallyLoaded()) {
    mWholeLoadRow = row;
    const QPointer<CuesEditorPanel> guard(this);
    editor->AsyncAdd(AsyncItem::LoadFile(
        record->Path(),
        [this, guard, record](const QString& path, const QByteArray& image, const QVariant&, qint64 result) {
          if (!guard) return;
          const qint64 at = mObjectList->RowWithResource(record);
          WholeRecordLoaded(at, path, image, result);
        },
        QVariant()));
    return;
  }

  const bool levels = mContentsTouched && mContentPage;
  const std::shared_ptr<AppliedStore> store = Settle(row, record);
  if (QWidget* top = QWidget::window()) top->setFocus();
  if (levels)
    AskForLevels(store);
  else
    Send(store);
}

std::shared_ptr<AppliedStore> CuesEditorPanel::Settle(qint64 row, const std::shared_ptr<CueResource>& record) {
  VSResourceListRowDataPtr d = mObjectList->rowData(row);
  const qint64 target = record->newResID != -1 ? record->newResID : record->resID;
  const std::shared_ptr<AppliedStore> store =
      AppliedStore::Begin(*editorWindow(), this, record, target, mNewResource >= 0, d->resCopy,
                          RecordName(target) + QStringLiteral(" could not be stored."), mPendingStores,
                          [this, record](const QString& path) { return HoldsFile(path, record.get()); });
  store->pending->setRecord(KeptRecord(record));

  // The record moves into the row of the number it replaces.
  const qint64 k = target != d->resID() ? mObjectList->RowWithID(target, QString(), 0) : -1;
  if (k >= 0 && k != row) {
    const VSResourceListRowDataPtr replaced = mObjectList->rowData(k);
    replaced->setRes(d->res());
    replaced->resCopy = store->previousCopy;
    d->setRes(nullptr);
    d->resCopy.reset();
    d = replaced;
  }
  store->TakeNumber();
  d->setResID(target);
  if (store->wasNew) {
    mNewResource = -1;
    record->newResource = false;
  }
  mPendingStores.append(store);
  // A reread asked for before this store may bring the file as it was before it.
  mObjectList->rereads().Drop(record.get());
  mObjectList->selectIDAfterRefresh = target;
  mObjectList->RemoveNilRows();
  mObjectList->RefreshRowWithResource(record, false);
  mObjectList->SortWithNoUpdates();
  if (record == mCue) mViewPath = record->Path();
  return store;
}

void CuesEditorPanel::Send(const std::shared_ptr<AppliedStore>& store) {
  EditorWindow* editor = editorWindow();
  const VSResourceListRowDataPtr d = mObjectList->rowData(mObjectList->RowWithResource(store->record));
  if (!d || !editor) {
    mPendingStores.removeOne(store);
    store->pending->Answer(ListenerErrors::kNotHandedOver, false,
                           QStringLiteral("It was no longer listed when the content editor handed over its levels."));
    return;
  }
  d->resCopy = store->applied->Clone();
  const QPointer<CuesEditorPanel> guard(this);
  // The controller is told to reload only what was written: after a refused store it would
  // reload the old file and the user could take the failure for a change that went through.
  const auto storedOk = std::make_shared<bool>(false);
  editor->AsyncAdd(AsyncItem::StoreRecord(
      store->applied, store->replacedFiles,
      [this, guard, storedOk, store](const std::shared_ptr<Resource>&, qint64 result, qint64 removed,
                                     const QStringList&) {
        *storedOk = result == AsyncItem::kResultSuccess;
        // The page keeps a refused record's edits; the
        // window tells the refusal.
        if (guard) StoreFinished(store, result, removed);
        store->pending->Answer(result, bool(guard));
      },
      store->claimed));
  editor->AsyncAdd(AsyncItem::Callback(
      [this, guard, storedOk](const QVariant&) {
        if (guard && *storedOk) CueChangedCallback();
      },
      QVariant()));
  if (store->record == mCue) {
    CheckTouched();
  } else {
    mObjectList->RefreshRowWithResource(store->record, false);
  }
}

void CuesEditorPanel::WholeRecordLoaded(qint64 row, const QString& path, const QByteArray& image, qint64 result) {
  mWholeLoadRow = -1;
  const VSResourceListRowDataPtr d = mObjectList->rowData(row);
  const std::shared_ptr<CueResource> record = d ? std::dynamic_pointer_cast<CueResource>(d->res()) : nullptr;
  if (!record) return;
  CueResource whole(record->resID);
  if (result == AsyncItem::kResultSuccess) whole.SetStringValue(image);
  if (result != AsyncItem::kResultSuccess || !whole.valid || whole.type != CueResource::kStreamCue) {
    CuesApplyTell(
        this, RecordName(record->resID) + QStringLiteral(" was not renumbered."),
        QStringLiteral("Its stream could not be read from %1 (error %2); the cue keeps its number and your changes "
                       "are not applied.")
            .arg(path)
            .arg(result));
    return;
  }
  record->streamData = whole.streamData;
  if (row == SelectedRow() || touched()) DoApply(row);
}

void CuesEditorPanel::StoreFinished(const std::shared_ptr<AppliedStore>& store, qint64 result, qint64 removed) {
  if (result != AsyncItem::kResultSuccess) {
    Unsettle(store);
    return;
  }
  mPendingStores.removeOne(store);
  // A closing window's list is not read again: the edits left with the panel are stored while the
  // window closes, and the list goes with it.
  if (const EditorWindow* editor = editorWindow(); !editor || !editor->closing()) mObjectList->RefreshListing(-1);
  if (!mCueIdiom) {
    if (EditorWindow* editor = editorWindow()) editor->MarkZoneDirty(mStackName);
  }
  if (removed != AsyncItem::kResultSuccess &&
      !AppliedStore::TellOldFileKept(editorWindow(), this, RecordName(store->oldID), RecordName(store->newID),
                                     mCueIdiom ? QStringLiteral("cue") : QStringLiteral("preset"), removed))
    return;
  ApplyEditsMadeMeanwhile(store->record);
}

void CuesEditorPanel::Unsettle(const std::shared_ptr<AppliedStore>& store) {
  const qsizetype at = mPendingStores.indexOf(store);
  const bool later =
      std::any_of(mPendingStores.cbegin() + (at < 0 ? mPendingStores.size() : at + 1), mPendingStores.cend(),
                  [&](const std::shared_ptr<AppliedStore>& other) { return other->record == store->record; });
  if (at >= 0) mPendingStores.removeAt(at);
  // A later Apply of the record settled it anew, and its copy holds these edits too.
  if (later) return;
  const std::shared_ptr<CueResource> record = std::static_pointer_cast<CueResource>(store->record);
  store->PutNumberBack();
  if (store->wasNew) {
    mNewResource = store->oldID;
    record->newResource = true;
  }
  const qint64 row = mObjectList->RowWithResource(record);
  if (const VSResourceListRowDataPtr rd = mObjectList->rowData(row)) {
    rd->setResID(store->oldID);
    rd->resCopy = store->previousCopy;
  }
  mObjectList->RefreshRowWithResource(record, false);
  mObjectList->SortWithNoUpdates();
  if (record == mCue) {
    mViewPath = record->Path();
    mObjectList->selectIDAfterRefresh = record->resID;
    CheckTouched();
  }
  // A record the store replaced in the list comes back from the folder.
  if (store->oldID != store->newID) {
    if (const EditorWindow* editor = editorWindow(); !editor || !editor->closing()) mObjectList->RefreshListing(-1);
  }
}

bool CuesEditorPanel::Storing(const Resource* record) const {
  return std::any_of(mPendingStores.cbegin(), mPendingStores.cend(),
                     [record](const std::shared_ptr<AppliedStore>& store) { return store->record.get() == record; });
}

void CuesEditorPanel::ApplyEditsMadeMeanwhile(const std::shared_ptr<Resource>& stored) {
  // Only the edits typed into the record just stored; a new record waits for the user's Apply.
  // An Apply asking meanwhile takes them with its answer.
  if (CuesApplyUnderWay::Of(this)) return;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (!touched() || !rd || rd->res() != stored || mNewResource >= 0 || Storing(stored.get())) return;
  // A number the user is typing ("1" of "12") is not taken half-way.
  if (mPropertiesPanel && mPropertiesPanel->NumberField()->hasFocus()) {
    mApplyWhenNumberEnds = true;
    return;
  }
  ModalAnswer::About(this, [this] { DoApply(SelectedRow()); });
}

void CuesEditorPanel::NumberEntryEnded() {
  if (!mApplyWhenNumberEnds) return;
  // Another store of the record on its way takes the edits on when it is answered.
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (mHandOver || (rd && Storing(rd->res().get()))) return;
  mApplyWhenNumberEnds = false;
  if (touched()) ModalAnswer::About(this, [this] { DoApply(SelectedRow()); });
}

bool CuesEditorPanel::StorePendingEdits() {
  if (mTouchedOverride && mZonePanel && mZonePanel->touched()) {
    if (!ModalAnswer::About(this, [this] { mZonePanel->DoApply(); })) return false;
    if (mZonePanel->touched()) return false;
  }
  if (!HasPendingEdits()) return true;
  // DoApply tells the user whenever it keeps edits unapplied. Levels it asks the content page for
  // are part of the record's store, which the window waits for.
  if (!ModalAnswer::About(this, [this] { DoApply(SelectedRow(), true); })) return false;
  return !HasPendingEdits();
}

bool CuesEditorPanel::HasPendingEdits() const { return touched() && !mHandOver; }

void CuesEditorPanel::CueChangedCallback() { Send(CueCommandLines::Reload(mCueIdiom, mStackName)); }

void CuesEditorPanel::ApplyButton_Pressed() {
  if (mTouchedOverride) {
    if (mZonePanel) mZonePanel->DoApply();
    return;
  }
  DoApply(SelectedRow());
}

void CuesEditorPanel::CheckTouched() {
  const VSResourceListRowDataPtr d = mObjectList->rowData(SelectedRow());
  if (SelectedRow() < 0 || !d) return;
  const bool differs = !d->res() || !d->res()->IsEqualTo(d->resCopy.get());
  setTouched(differs || mContentsTouched || mNewResource >= 0);
  UpdateTouched(touched());
}

void CuesEditorPanel::TouchedChanged(bool touched) {
  mTouchedCache = touched;
  UpdateTouched(touched);
}

void CuesEditorPanel::UpdateTouched(bool touched) {
  if (mCapturePanel) mCapturePanel->ChangeTouchedState(touched, mNewResource >= 0);
  // The zone panel holds the buttons while its settings have unapplied edits.
  if (mTouchedOverride) return;
  const VSResourceListRowDataPtr d = mObjectList->rowData(SelectedRow());
  const bool hasCopy = SelectedRow() >= 0 && d && d->resCopy;
  const bool isNew = mNewResource >= 0;
  mApplyButton->setText(isNew ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevertButton->setText(isNew ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
  mApplyButton->setEnabled(touched);
  mApplyButton->setDefault(touched);
  mRevertButton->setEnabled(touched && (hasCopy || isNew));
}

void CuesEditorPanel::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) {
  EditorWindow* editor = editorWindow();
  switch (ackType) {
    case VSWebDAVListener::kAckCreateDirectory:
      if (mCueIdiom) {
        if (editor) editor->RefreshCueStacks();
        Send(CueCommandLines::kLoadStacks);
      } else {
        CreateEmptyZone(path);
      }
      break;
    case VSWebDAVListener::kAckDelete:
      // A cue applied after its deletion was asked for stays shown: its store follows, anew.
      if (path.compare(mViewPath, Qt::CaseInsensitive) == 0 && !(mCue && Storing(mCue.get()))) ClearRecord();
      mObjectList->RefreshListing(-1);
      if (!mCueIdiom && editor) editor->MarkZoneDirty(mStackName);
      break;
    case VSWebDAVListener::kAckMove: {
      const QStringList paths = path.split(u',');
      if (path.endsWith(u'/') || path.endsWith(u'\\')) {
        if (editor && paths.size() > 1) {
          editor->SelectCueStackAfterRefresh(StringExtensions::PathLeaf(paths.at(1)));
          editor->RefreshCueStacks();
        }
        Send(mCueIdiom ? CueCommandLines::kLoadStacks : CueCommandLines::kLoadZones);
      } else {
        mObjectList->RefreshListing(-1);
      }
      if (!mCueIdiom && editor) editor->MarkZoneDirty(mStackName);
      break;
    }
    case VSWebDAVListener::kAckStore:
      if (path.endsWith(QLatin1String(".zone"), Qt::CaseInsensitive)) {
        if (editor) editor->RefreshCueStacks();
        Send(CueCommandLines::kLoadZones);
      } else {
        mObjectList->RefreshListing(-1);
        if (!mCueIdiom && editor) editor->MarkZoneDirty(mStackName);
      }
      break;
    case VSWebDAVListener::kAckCopy:
      mObjectList->selectIDAfterRefresh = userData.toLongLong();
      mObjectList->RefreshListing(-1);
      if (!mCueIdiom && editor) editor->MarkZoneDirty(mStackName);
      CueChangedCallback();
      break;
    default:
      break;
  }
}
