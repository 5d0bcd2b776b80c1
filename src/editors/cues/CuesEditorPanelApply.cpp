// Apply and store: what the cue page adds to the record road's store of a cue (the question before
// a new cue replaces another, the whole cue read before a renumbering), the touched state's buttons
// and the acknowledgements of the panel's own file requests.
#include <QPointer>
#include <QTabBar>

#include "AsyncItem.h"
#include "CueCapturePanel.h"
#include "CueCommandLines.h"
#include "CueResource.h"
#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "StringHelpers.h"
#include "base/SuperPushButton.h"
#include "lists/RecordRoad.h"
#include "lists/VSResourceListBox.h"

std::optional<bool> CuesEditorPanel::AskToReplaceExisting(qint64 number) {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = StringExtensions::AlreadyExists(RecordName(number));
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

bool CuesEditorPanel::DoApply(qint64 row) { return mRoad->DoApply(row, RecordRoad::ApplyBy::User); }

bool CuesEditorPanel::ReadWholeFirst(const std::shared_ptr<CueResource>& record,
                                     const std::function<void(qint64 row)>& applyAgain) {
  // Of a stream cue only the head was read: a copy under a new number needs the whole file.
  EditorWindow* editor = editorWindow();
  if (!record->PartiallyLoaded() || !editor) return false;
  const QPointer<CuesEditorPanel> guard(this);
  editor->AsyncAdd(AsyncItem::LoadFile(
      record->Path(),
      [this, guard, record, applyAgain](const QString& path, const QByteArray& image, const QVariant&, qint64 result) {
        if (!guard) return;
        WholeRecordLoaded(mObjectList->RowWithResource(record), path, image, result, applyAgain);
      },
      QVariant()));
  return true;
}

void CuesEditorPanel::WholeRecordLoaded(qint64 row, const QString& path, const QByteArray& image, qint64 result,
                                        const std::function<void(qint64 row)>& applyAgain) {
  const VSResourceListRowDataPtr d = mObjectList->rowData(row);
  const std::shared_ptr<CueResource> record = d ? std::dynamic_pointer_cast<CueResource>(d->res()) : nullptr;
  if (!record) return;
  CueResource whole(record->resID);
  if (result == AsyncItem::kResultSuccess) whole.SetStringValue(image);
  if (result != AsyncItem::kResultSuccess || !whole.valid || whole.type != CueResource::kStreamCue) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = RecordName(record->resID) + QStringLiteral(" was not renumbered.");
    dialog.explanation =
        QStringLiteral("Its stream could not be read from %1 (error %2); the cue keeps its number and your changes "
                       "are not applied.")
            .arg(path)
            .arg(result);
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  record->streamData = whole.streamData;
  if (row == SelectedRow() || touched()) applyAgain(row);
}

bool CuesEditorPanel::StorePendingEdits() {
  if (mTouchedOverride && mZonePanel && mZonePanel->touched()) {
    if (!ModalAnswer::About(this, [this] { mZonePanel->DoApply(); })) return false;
    if (mZonePanel->touched()) return false;
  }
  // The road tells the user whenever it keeps edits unapplied. Levels it asks the content page
  // for are part of the record's store, which the window waits for.
  return mRoad->StorePendingEdits();
}

bool CuesEditorPanel::HasPendingEdits() const { return mRoad->HasPendingEdits(); }

void CuesEditorPanel::CueChangedCallback() { Send(CueCommandLines::Reload(mCueIdiom, mStackName)); }

void CuesEditorPanel::ApplyButton_Pressed() {
  if (mTouchedOverride) {
    if (mZonePanel) mZonePanel->DoApply();
    return;
  }
  const QPointer<CuesEditorPanel> guard(this);
  // Applied, the record is the window's: no field keeps the keyboard focus.
  if (DoApply(SelectedRow()) && guard)
    if (QWidget* top = QWidget::window()) top->setFocus();
}

void CuesEditorPanel::TouchedChanged(bool) { UpdateButtons(); }

void CuesEditorPanel::UpdateButtons() {
  const bool isNew = mRoad->ShownNeverStored();
  if (mCapturePanel) mCapturePanel->ChangeTouchedState(touched(), isNew);
  // The zone panel holds the buttons while its settings have unapplied edits.
  if (mTouchedOverride) return;
  mApplyButton->setText(isNew ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevertButton->setText(isNew ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
  mApplyButton->setEnabled(touched());
  mApplyButton->setDefault(touched());
  mRevertButton->setEnabled(mRoad->RevertEnabled());
}

void CuesEditorPanel::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant&) {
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
    case VSWebDAVListener::kAckMove: {
      const QStringList paths = path.split(u',');
      if (path.endsWith(u'/') || path.endsWith(u'\\')) {
        if (editor && paths.size() > 1) {
          editor->SelectCueStackAfterRefresh(StringExtensions::PathLeaf(paths.at(1)));
          editor->RefreshCueStacks();
        }
        Send(mCueIdiom ? CueCommandLines::kLoadStacks : CueCommandLines::kLoadZones);
      } else {
        mRoad->RefreshList();
      }
      if (!mCueIdiom && editor) editor->MarkZoneDirty(mStackName);
      break;
    }
    case VSWebDAVListener::kAckStore:
      if (path.endsWith(QLatin1String(".zone"), Qt::CaseInsensitive)) {
        if (editor) editor->RefreshCueStacks();
        Send(CueCommandLines::kLoadZones);
      } else {
        mRoad->RefreshList();
        if (!mCueIdiom && editor) editor->MarkZoneDirty(mStackName);
      }
      break;
    default:
      break;
  }
}
