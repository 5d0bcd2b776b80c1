// Apply and store, the touched state and the acknowledgements of the panel's own file requests.
#include <QTabBar>

#include "AsyncItem.h"
#include "CueCommandLines.h"
#include "CueCapturePanel.h"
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
#include "editor/ShowEditorWindow.h"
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
}  // namespace

std::optional<bool> CuesEditorPanel::AskToReplaceExisting(const CueResource& record) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = RecordName(record.resID) + QStringLiteral(" already exists.");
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

void CuesEditorPanel::DoApply(qint64 row) {
  // Levels on their way from the content page: the store follows them.
  if (mHandOver) return;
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

  // A new record takes the number typed for it; one that would replace an existing record asks.
  // The questions come first: what the user decides is settled before the levels are asked for.
  const bool isNew = mNewResource >= 0;
  if (isNew) {
    if (record->newResID >= 0) {
      record->resID = record->newResID;
      record->newResID = -1;
    }
    const qint64 other = mObjectList->RowWithID(record->resID, QString(), 0);
    const std::optional<bool> replace = other >= 0 && other != row ? AskToReplaceExisting(*record) : true;
    if (!replace) return;
    if (!*replace) {
      record->resID = mNewResource;
      ShowRecord(record, false);
      CheckTouched();
      return;
    }
  }

  const bool renumbered = record->newResID != -1 && record->newResID != record->resID;
  const std::optional<bool> moved =
      isNew || !renumbered ? std::optional<bool>(true) : ModalAnswer::About(this, [&] {
        return mObjectList->VerifyResourceMove(*record, RecordName(record->resID), RecordName(record->newResID),
                                               QString());
      });
  if (!moved) return;
  if (!*moved) {
    // Refused: the number goes back, the other edits stay unapplied.
    record->newResID = -1;
    ShowRecord(record, false);
    CheckTouched();
    mObjectList->RefreshRowWithResource(record, false);
    return;
  }

  // Of a stream cue only the head was loaded: a copy under a new number needs the whole file.
  if (renumbered && record->PartiallyLoaded()) {
    mWholeLoadRow = row;
    const QPointer<CuesEditorPanel> guard(this);
    editor->AsyncAdd(AsyncItem::LoadFile(record->Path(),
                                         [this, guard, record](const QString& path, const QByteArray& image,
                                                               const QVariant&, qint64 result) {
                                           if (!guard) return;
                                           const qint64 at = mObjectList->RowWithResource(record);
                                           WholeRecordLoaded(at, path, image, result);
                                         },
                                         QVariant()),
                     false);
    return;
  }

  if (mContentsTouched) {
    AskForLevels(record);
    return;
  }
  StoreRecord(row, nullptr);
}

void CuesEditorPanel::StoreRecord(qint64 row, std::shared_ptr<PendingStore> pending) {
  VSResourceListRowDataPtr d = mObjectList->rowData(row);
  EditorWindow* editor = editorWindow();
  const std::shared_ptr<CueResource> record = d ? std::dynamic_pointer_cast<CueResource>(d->res()) : nullptr;
  if (row < 0 || !record || !editor) {
    if (pending)
      pending->Answer(ListenerErrors::kNotHandedOver, false,
                      QStringLiteral("It was no longer listed when the content editor handed over its levels."));
    return;
  }
  if (pending) {
    // The levels the page handed over may make the record more than its file holds.
    try {
      record->StringValue();
    } catch (const RecordLimitException& error) {
      CheckTouched();
      pending->Answer(ListenerErrors::kNotHandedOver, true, error.Message());
      return;
    }
  }
  const bool isNew = mNewResource >= 0;
  const bool renumbered = record->newResID != -1 && record->newResID != record->resID;
  if (!pending)
    pending = editor->BeginStore(RecordName(renumbered ? record->newResID : record->resID) +
                                 QStringLiteral(" could not be stored."));
  pending->setRecord(KeptRecord(record));

  // The record moves into the row of the number it replaces.
  const qint64 k = renumbered ? mObjectList->RowWithID(record->newResID, QString(), 0) : -1;
  const std::shared_ptr<Resource> previousCopy = d->resCopy;
  const QPointer<CuesEditorPanel> guard(this);
  mPendingStores.append(record);
  // A reread asked for before this store may bring the file as it was before it.
  DropRereadsOf(record.get());
  // The controller is told to reload only what was written: after a refused store it would
  // reload the old file and the user could take the failure for a change that went through.
  const auto storedOk = std::make_shared<bool>(false);
  editor->AsyncAdd(AsyncItem::StoreResource(record, QVariant(),
                                            [this, guard, storedOk, pending](const std::shared_ptr<Resource>& stored,
                                                                             qint64 result, const QVariant&) {
                                              *storedOk = result == AsyncItem::kResultSuccess;
                                              // The page keeps a refused record's edits; the
                                              // window tells the refusal.
                                              if (guard) StoreFinished(stored, result);
                                              pending->Answer(result, bool(guard));
                                            }),
                   false);
  editor->AsyncAdd(AsyncItem::Callback(
                       [this, guard, storedOk](const QVariant&) {
                         if (guard && *storedOk) CueChangedCallback();
                       },
                       QVariant()),
                   false);
  if (k >= 0 && k != row) {
    const VSResourceListRowDataPtr target = mObjectList->rowData(k);
    target->setRes(d->res());
    target->resCopy = previousCopy;
    d->setRes(nullptr);
    d->resCopy.reset();
    d = target;
  }
  if (isNew) {
    mNewResource = -1;
    record->newResource = false;
  }
  mObjectList->selectIDAfterRefresh = record->newResID != -1 ? record->newResID : record->resID;
  mObjectList->RemoveNilRows();
  mObjectList->RefreshRowWithResource(record, false);
  d->resCopy = record->Clone();
  setTouched(false);
  UpdateTouched(false);
  if (QWidget* top = QWidget::window()) top->setFocus();
}

void CuesEditorPanel::WholeRecordLoaded(qint64 row, const QString& path, const QByteArray& image, qint64 result) {
  mWholeLoadRow = -1;
  const VSResourceListRowDataPtr d = mObjectList->rowData(row);
  const std::shared_ptr<CueResource> record = d ? std::dynamic_pointer_cast<CueResource>(d->res()) : nullptr;
  if (!record) return;
  CueResource whole(record->resID);
  if (result == AsyncItem::kResultSuccess) whole.SetStringValue(image);
  if (result != AsyncItem::kResultSuccess || !whole.valid || whole.type != CueResource::kStreamCue) {
    CuesApplyTell(this, RecordName(record->resID) + QStringLiteral(" was not renumbered."),
         QStringLiteral("Its stream could not be read from %1 (error %2); the cue keeps its number and your changes "
                        "are not applied.")
             .arg(path)
             .arg(result));
    return;
  }
  record->streamData = whole.streamData;
  if (row == SelectedRow() || touched()) DoApply(row);
}

void CuesEditorPanel::StoreFinished(const std::shared_ptr<Resource>& stored, qint64 result) {
  mPendingStores.removeOne(stored);
  if (result == AsyncItem::kResultSuccess) {
    const qint64 row = mObjectList->RowWithResource(stored);
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    if (stored->newResID != -1 && stored->newResID != stored->resID) {
      // Stored under its new number, which the record now bears. The row already stands where the
      // number puts it; the old file is removed after this, so no listing is read now.
      const bool unedited = rd && stored->IsEqualTo(rd->resCopy.get());
      stored->resID = stored->newResID;
      stored->newResID = -1;
      if (rd) {
        rd->setResID(stored->resID);
        if (unedited) rd->resCopy = stored->Clone();
      }
      mObjectList->RefreshRowWithResource(stored, false);
      if (stored == mCue) ShowRecord(mCue, true);
    } else if (const ShowEditorWindow* editor = window(); !editor || !editor->closing()) {
      // A closing window's list is not read again: the edits left with the panel are stored
      // while the window closes, and the list goes with it.
      mObjectList->RefreshListing(-1);
    }
    if (!mCueIdiom) {
      if (ShowEditorWindow* editor = window()) editor->MarkZoneDirty(mStackName);
    }
    ApplyEditsMadeMeanwhile(stored);
    return;
  }
  // The record stays as edited and counts as unapplied again.
  const qint64 row = mObjectList->RowWithResource(stored);
  if (const VSResourceListRowDataPtr rd = mObjectList->rowData(row)) {
    rd->resCopy.reset();
    if (row == SelectedRow()) CheckTouched();
  }
}

void CuesEditorPanel::ApplyEditsMadeMeanwhile(const std::shared_ptr<Resource>& stored) {
  // Only the edits typed into the record just stored; a new record waits for the user's Apply.
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (!touched() || !rd || rd->res() != stored || mNewResource >= 0 || mPendingStores.contains(stored)) return;
  ModalAnswer::About(this, [this] { DoApply(SelectedRow()); });
}

bool CuesEditorPanel::StorePendingEdits() {
  if (mTouchedOverride && mZonePanel && mZonePanel->touched()) {
    if (!ModalAnswer::About(this, [this] { mZonePanel->DoApply(); })) return false;
    if (mZonePanel->touched()) return false;
  }
  if (!HasPendingEdits()) return true;
  // DoApply tells the user whenever it keeps edits unapplied. Levels it asks the content page for
  // are part of the record's store, which the window waits for.
  if (!ModalAnswer::About(this, [this] { DoApply(SelectedRow()); })) return false;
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
  ShowEditorWindow* editor = window();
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
      if (path.compare(mViewPath, Qt::CaseInsensitive) == 0) ClearRecord();
      mObjectList->RefreshListing(-1);
      if (!mCueIdiom && editor) editor->MarkZoneDirty(mStackName);
      break;
    case VSWebDAVListener::kAckMove: {
      const QStringList paths = path.split(u',');
      if (path.endsWith(u'/') || path.endsWith(u'\\')) {
        if (editor && paths.size() > 1) {
          editor->selectStackAfterRefresh = StringExtensions::PathLeaf(paths.at(1));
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
