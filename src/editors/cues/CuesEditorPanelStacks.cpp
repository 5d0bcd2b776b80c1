// Cue stacks and zones: the settings menu, creating, renaming and deleting stacks and zones, and
// duplicating one cue or preset.
#include <QMenu>
#include <QPointer>

#include "AsyncItem.h"
#include "CueCapturePanel.h"
#include "CueCommandLines.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueStackDialogs.h"
#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "PendingStore.h"
#include "StringHelpers.h"
#include "ZoneResource.h"
#include "lists/RecordRoad.h"
#include "lists/VSResourceListBox.h"
#include "popovers/NewCueStackWindow.h"
#include "transport/ListenerErrors.h"

namespace {
enum SettingsTag : qint64 { kDuplicate = 0, kAdd = 1, kRename = 2, kDelete = 3 };

// A change not answered in time may have been made all the same.
bool Unanswered(qint64 result) { return result == ListenerErrors::kNoAnswer; }
// A change that failed, as far as is known.
bool Refused(qint64 result) { return result != AsyncItem::kResultSuccess && !Unanswered(result); }

// A name typed or listed that could not be one folder: nothing is asked of the controller.
bool RefuseName(const QString& name) {
  const QString problem = NewCueStackWindow::NameProblem(name);
  if (problem.isEmpty() && !name.isEmpty()) return false;
  DebugExtensions::Log(QStringLiteral("Stack or zone name refused: ") + problem);
  return true;
}
}  // namespace

std::unique_ptr<QMenu> CuesEditorPanel::BuildSettingsMenu() {
  auto menu = std::make_unique<QMenu>(QStringLiteral("Extras"));
  const QString kind = mCueIdiom ? QStringLiteral("Cue Stack") : QStringLiteral("Zone");
  QAction* duplicate =
      menu->addAction(mCueIdiom ? QStringLiteral("Duplicate Cue…") : QStringLiteral("Duplicate Preset…"));
  duplicate->setData(kDuplicate);
  duplicate->setEnabled(SelectedRow() >= 0);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Add New ") + kind + QStringLiteral("…"))->setData(kAdd);
  const QString selected = editorWindow() ? editorWindow()->SelectedCueStack() : QString();
  for (const auto& [word, tag] :
       {std::pair{QStringLiteral("Rename"), kRename}, std::pair{QStringLiteral("Delete"), kDelete}}) {
    QAction* action = menu->addAction(!selected.isEmpty() ? word + QStringLiteral(" \"") + selected + QStringLiteral("\"…")
                                                          : word + u' ' + kind + QStringLiteral("…"));
    action->setData(tag);
    action->setEnabled(ShowsStack(selected));
  }
  return menu;
}

// While a leave waits for the shown stack's stores, the section list already selects the stack
// chosen next: renaming or deleting goes to the shown stack's folder, so it waits with the leave.
bool CuesEditorPanel::ShowsStack(const QString& name) const {
  return !name.isEmpty() && name.compare(mStackName, Qt::CaseInsensitive) == 0;
}

void CuesEditorPanel::RunSettingsAction(qint64 tag) {
  const QString selected = editorWindow() ? editorWindow()->SelectedCueStack() : QString();
  if ((tag == kRename || tag == kDelete) && !ShowsStack(selected)) return;
  switch (tag) {
    case kDuplicate:
      DuplicateShowDialog();
      break;
    case kAdd:
      AddNewCueStackShowDialog();
      break;
    case kRename:
      if (!selected.isEmpty()) RenameCueStackShowDialog(selected);
      break;
    case kDelete:
      if (!selected.isEmpty()) DeleteCueStackShowDialog(selected);
      break;
    default:
      break;
  }
}

QStringList CuesEditorPanel::StackNamesListed() const {
  const EditorWindow* editor = editorWindow();
  if (!editor) return {};
  return mCueIdiom ? editor->CueStackNames() : editor->ZoneNames();
}

void CuesEditorPanel::AddNewCueStackShowDialog() {
  auto* dialog = new NewCueStackWindow(mCueIdiom, QWidget::window());
  dialog->setTakenNames(StackNamesListed());
  connect(dialog, &NewCueStackWindow::CreateNewCueStack, this,
          [this](NewCueStackWindow*, const QString& name) { CreateNewCueStack(name); });
  dialog->open();
}

void CuesEditorPanel::QueueStackChange(const QString& failure, const QString& refusalEnd, qint64 ackType,
                                       const std::function<std::shared_ptr<AsyncItem>(StackChangeEnd end)>& change,
                                       const QString& newName) {
  EditorWindow* editor = editorWindow();
  if (!editor) return;
  // A store of the window's: a refusal is its to tell, and keeps a leave waiting for it.
  const std::shared_ptr<PendingStore> ticket = editor->BeginStore(failure);
  ticket->setRefusalEnd(refusalEnd);
  const QString taken = NewCueStackWindow::TakenWords(mCueIdiom, newName);
  editor->AsyncAdd(
      change([panel = QPointer<CuesEditorPanel>(this), window = QPointer<EditorWindowHandle>(editor->handle()), ticket,
              ackType, newName, taken](const QString& path, qint64 result) {
        if (panel && result == AsyncItem::kResultSuccess) panel->FILE_ReceiveACK(path, ackType, QVariant());
        // Not answered in time, the folder may have been made or renamed all the same:
        // the section list shows what the show holds, a renamed stack chosen there.
        if (!newName.isEmpty() && Unanswered(result) && window) {
          if (ackType == VSWebDAVListener::kAckMove) window->window().SelectCueStackAfterRefresh(newName);
          window->window().RefreshCueStacks();
        }
        ticket->Answer(result, false, result == ListenerErrors::kNameTaken ? taken : QString());
      }));
}

QString CuesEditorPanel::StackWords(const QString& name) const {
  return (mCueIdiom ? QStringLiteral("The cue stack ") : QStringLiteral("The zone ")) +
         StringExtensions::InQuotes(name);
}

void CuesEditorPanel::CreateNewCueStack(const QString& name) {
  if (RefuseName(name)) return;
  const QString folder = (mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/")) + name + u'/';
  // Never onto a folder the show holds: the queued item looks for the name once its turn comes,
  // online and offline alike, whatever the section list showed when it was typed.
  QueueStackChange(
      StackWords(name) + QStringLiteral(" could not be created."), QStringLiteral("Nothing was made."),
      VSWebDAVListener::kAckCreateDirectory,
      [&folder](const StackChangeEnd& end) {
        return AsyncItem::MakeFolder(folder, [end, folder](qint64 result) { end(folder, result); });
      },
      name);
}

void CuesEditorPanel::CreateEmptyZone(const QString& path) {
  auto zone = std::make_shared<ZoneResource>(-1);
  zone->resID = 0;
  zone->directory = path;
  QueueStackChange(
      QStringLiteral("The settings of the zone ") +
          StringExtensions::InQuotes(StringExtensions::PathLeaf(StringExtensions::PathStripTrailingSlash(path))) +
          QStringLiteral(" could not be stored."),
      QStringLiteral("Its folder was made without them."), VSWebDAVListener::kAckStore,
      [&zone](const StackChangeEnd& end) {
        return AsyncItem::StoreResource(zone, QVariant(),
                                        [end](const std::shared_ptr<Resource>& stored, qint64 result, const QVariant&) {
                                          end(stored->Path(), result);
                                        });
      });
}

void CuesEditorPanel::RenameCueStackShowDialog(const QString& name) {
  auto* dialog = new RenameCueStackWindow(mCueIdiom, name, QWidget::window());
  dialog->setTakenNames(StackNamesListed());
  connect(dialog, &RenameCueStackWindow::RenameCueStack, this,
          [this](RenameCueStackWindow*, const QString& oldName, const QString& newName) {
            RenameCueStack(oldName, newName);
          });
  dialog->open();
}

void CuesEditorPanel::RenameCueStack(const QString& oldName, const QString& newName) {
  if (newName.isEmpty() || newName == oldName || !ShowsStack(oldName)) return;
  if (RefuseName(oldName) || RefuseName(newName) || !editorWindow()) return;
  if (newName.compare(oldName, Qt::CaseInsensitive) == 0) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = StackWords(oldName) + QStringLiteral(" cannot be renamed ") + StringExtensions::InQuotes(newName) + u'.';
    dialog.explanation = QStringLiteral("Names that differ only in letter case count as the same name. It keeps its "
                                        "name: rename it to another name first.");
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  // The window holds edits that are not stored (refused, or on their way) under the stack's
  // folder, of a cue or of the zone's settings: the stack keeps its name until they are stored or
  // reverted, so they stay where the window and the page find them.
  const auto refuseWhileHeld = [&](const QString& held) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = StackWords(oldName) + QStringLiteral(" cannot be renamed now.");
    dialog.explanation = held + QStringLiteral(" not stored. Apply or revert them, then rename the ") +
                         (mCueIdiom ? QStringLiteral("stack.") : QStringLiteral("zone."));
    DialogPresenter::AskAbout(this, dialog);
  };
  for (qint64 row = 0; row < mObjectList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    if (!rd || !rd->res() || !mRoad->HoldsUnstoredEdits(rd->res())) continue;
    refuseWhileHeld(RecordName(rd->res()->resID) + QStringLiteral(" has changes that are"));
    return;
  }
  if (!mCueIdiom && (mZoneKept->refused || mZoneKept->storesOut > 0)) {
    refuseWhileHeld(QStringLiteral("Its settings have changes that are"));
    return;
  }
  const QString prefix = mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/");
  const QString from = prefix + oldName + u'/';
  const QString to = prefix + newName + u'/';
  mObjectList->FolderLeaving(true);
  // No change of the stack's files goes out while the move is on its way: it would go to the
  // folder under a name it may no longer have. Once the window knows where the folder is, the
  // records (and the zone's settings) are stored there.
  editorWindow()->FolderMoveOut(from, to, [page = QPointer<CuesEditorPanel>(this)](const QString& at) {
    if (!page) return;
    if (at.isEmpty()) {
      page->mObjectList->FolderLeaving(false);
      return;
    }
    page->mRoad->FolderMoveAnswered(at);
    if (page->mZonePanel) page->mZonePanel->FolderMoved(at);
    // The window keeps this page for the stack under its new name: it is that stack's page.
    page->mStackName = StringExtensions::PathLeaf(StringExtensions::PathStripTrailingSlash(at));
    page->data = page->mStackName;
    if (page->mPropertiesPanel) page->mPropertiesPanel->stackName = page->mStackName;
    if (page->mCapturePanel) page->mCapturePanel->setStackName(page->mStackName);
    page->UpdatePanelTitle();
    page->UpdateListCaption();
    // What the move held back (an Apply refused meanwhile) goes to the folder where it is now, as
    // a leave of the page would store it.
    (void)page->StorePendingEdits();
  });
  // Queued, it runs after every change of the stack's files asked for before it: a cue stored or
  // copied into the stack goes to the folder under its old name, and moves with it. It never
  // moves onto another stack: a move replaces what it is moved onto.
  QueueStackChange(
      StackWords(oldName) + QStringLiteral(" could not be renamed ") + StringExtensions::InQuotes(newName) + u'.',
      QStringLiteral("It keeps its name."), VSWebDAVListener::kAckMove,
      [&](const StackChangeEnd& end) {
        return AsyncItem::RenameFolder(
            from, to, [end, from, to, window = QPointer<EditorWindowHandle>(editorWindow()->handle())](qint64 result) {
              // Not answered in time, it may have moved all the same: the stacks are listed
              // again (end), and that listing tells.
              if (window) window->window().FolderMoveAnswered(from, result);
              end(from + u',' + to, result);
            });
      },
      newName);
}

void CuesEditorPanel::DeleteCueStackShowDialog(const QString& name) {
  auto* dialog = new DeleteCueStackWindow(mCueIdiom, name, QWidget::window());
  connect(dialog, &DeleteCueStackWindow::DeleteCueStack, this, [this](DeleteCueStackWindow*, const QString& name) {
    if (ShowsStack(name)) DeleteCueStack();
  });
  dialog->open();
}

void CuesEditorPanel::DeleteCueStack() {
  const QString path = mObjectList->path;
  // Only a stack or zone folder goes: never "cues/" or "presets/" itself.
  if (mStackName.isEmpty() || !editorWindow()) return;
  const QPointer<EditorWindowHandle> editor = editorWindow()->handle();
  mObjectList->FolderLeaving(true);
  // The user chose to delete the stack with all it holds: its edits not stored go with it, so no
  // leave stores them into its folder again, and the page takes none until the deletion is
  // answered. (The window drops the refused stores it kept of the stack once the folder is gone.)
  DropEdits();
  setEnabled(false);
  // A store of the window's, which tells a refusal. The item leaves the section list only once
  // the folder is gone, and the page with it.
  const std::shared_ptr<PendingStore> ticket =
      editorWindow()->BeginStore(StackWords(mStackName) + QStringLiteral(" could not be deleted."));
  ticket->setRefusalEnd(QStringLiteral("It stays in the list."));
  editorWindow()->AsyncAdd(AsyncItem::DeleteFile(path, QVariant(),
                                                 [editor, ticket, panel = QPointer<CuesEditorPanel>(this)](
                                                     const QString& deleted, qint64 result, const QVariant&) {
                                                   if (result != AsyncItem::kResultSuccess && panel) {
                                                     // Not answered in time, it may be gone all the same: the stacks
                                                     // are listed again, and the page leaves if it is.
                                                     if (Refused(result)) panel->mObjectList->FolderLeaving(false);
                                                     panel->setEnabled(true);
                                                   }
                                                   if (editor && result == AsyncItem::kResultSuccess)
                                                     editor->window().HandleCueStackPathDeleted(deleted);
                                                   else if (editor && Unanswered(result))
                                                     editor->window().RefreshCueStacks();
                                                   ticket->Answer(result, false);
                                                 }));
}

void CuesEditorPanel::DropEdits() {
  if (mTouchedOverride && mZonePanel) mZonePanel->DoRevert();
  mZoneKept->refused.reset();
  if (touched() || newResource() >= 0) RevertButton_Pressed();
}

// A cue's or preset's copy is the record road's, as every record page's.
void CuesEditorPanel::DuplicateShowDialog() { mRoad->DuplicateShowDialog(); }

void CuesEditorPanel::Duplicate(qint64 srcID, qint64 dstID) {
  mRoad->Duplicate(RecordKey::Number(srcID), RecordKey::Number(dstID));
}
