// Cue stacks and zones: the settings menu, creating, renaming and deleting stacks and zones, and
// duplicating one cue or preset.
#include <QMenu>
#include <QPointer>

#include "AsyncItem.h"
#include "CueCommandLines.h"
#include "CueNumbering.h"
#include "CueResource.h"
#include "CueStackDialogs.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "StringHelpers.h"
#include "ZoneResource.h"
#include "editor/DuplicateWindow.h"
#include "lists/VSResourceListBox.h"
#include "popovers/NewCueStackWindow.h"

namespace {
enum SettingsTag : qint64 { kDuplicate = 0, kAdd = 1, kRename = 2, kDelete = 3 };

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

void CuesEditorPanel::AddNewCueStackShowDialog() {
  auto* dialog = new NewCueStackWindow(mCueIdiom, QWidget::window());
  connect(dialog, &NewCueStackWindow::CreateNewCueStack, this,
          [this](NewCueStackWindow*, const QString& name) { CreateNewCueStack(name); });
  dialog->open();
}

void CuesEditorPanel::QueueStackChange(const QString& failure, const QString& refusalEnd, qint64 ackType,
                                       const std::function<std::shared_ptr<AsyncItem>(StackChangeEnd end)>& change) {
  EditorWindow* editor = editorWindow();
  if (!editor) return;
  // A store of the window's: a refusal is its to tell, and keeps a leave waiting for it.
  const std::shared_ptr<PendingStore> ticket = editor->BeginStore(failure);
  ticket->setRefusalEnd(refusalEnd);
  editor->AsyncAdd(change([panel = QPointer<CuesEditorPanel>(this), ticket, ackType](const QString& path,
                                                                                      qint64 result) {
                     if (panel && result == AsyncItem::kResultSuccess)
                       panel->FILE_ReceiveACK(path, ackType, QVariant());
                     ticket->Answer(result, false);
                   }),
                   false);
}

QString CuesEditorPanel::StackWords(const QString& name) const {
  return (mCueIdiom ? QStringLiteral("The cue stack ") : QStringLiteral("The zone ")) +
         StringExtensions::InQuotes(name);
}

void CuesEditorPanel::CreateNewCueStack(const QString& name) {
  if (RefuseName(name)) return;
  const QString folder = (mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/")) + name + u'/';
  QueueStackChange(StackWords(name) + QStringLiteral(" could not be created."),
                   QStringLiteral("Create it again once it can be."), VSWebDAVListener::kAckCreateDirectory,
                   [&folder](const StackChangeEnd& end) {
                     return AsyncItem::CreateDirectory(
                         folder, [end](const QString& path, const QVariant&, qint64 result) { end(path, result); },
                         QVariant());
                   });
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
  connect(dialog, &RenameCueStackWindow::RenameCueStack, this,
          [this](RenameCueStackWindow*, const QString& oldName, const QString& newName) {
            RenameCueStack(oldName, newName);
          });
  dialog->open();
}

void CuesEditorPanel::RenameCueStack(const QString& oldName, const QString& newName) {
  if (newName.isEmpty() || newName.compare(oldName, Qt::CaseInsensitive) == 0 || !ShowsStack(oldName)) return;
  if (RefuseName(oldName) || RefuseName(newName) || !editorWindow()) return;
  // The window holds a cue's edits that are not stored (refused, or on their way) under the
  // stack's folder: the stack keeps its name until they are stored or reverted, so they stay
  // where the window and the page find them.
  for (qint64 row = 0; row < mObjectList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    if (!rd || !rd->res() || !mObjectList->IsResourceUnsaved || !mObjectList->IsResourceUnsaved(rd->res())) continue;
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = StackWords(oldName) + QStringLiteral(" cannot be renamed now.");
    dialog.explanation = RecordName(rd->res()->resID) +
                         QStringLiteral(" has changes that are not stored. Apply or revert them, then rename the "
                                        "stack.");
    DialogPresenter::AskAbout(this, dialog);
    return;
  }
  const QString prefix = mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/");
  mObjectList->FolderLeaving(true);
  // Queued, it runs after every change of the stack's files asked for before it: a cue stored or
  // copied into the stack goes to the folder under its old name, and moves with it.
  QueueStackChange(
      StackWords(oldName) + QStringLiteral(" could not be renamed ") + StringExtensions::InQuotes(newName) + u'.',
      QStringLiteral("It keeps its name."), VSWebDAVListener::kAckMove, [&](const StackChangeEnd& end) {
        return AsyncItem::MovePath(prefix + oldName + u'/', prefix + newName + u'/',
                                   [end, list = QPointer<VSResourceListBox>(mObjectList)](
                                       const QString& from, const QString& to, qint64 result) {
                                     if (result != AsyncItem::kResultSuccess && list) list->FolderLeaving(false);
                                     end(from + u',' + to, result);
                                   });
      });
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
  // A store of the window's, which tells a refusal. The item leaves the section list only once
  // the folder is gone.
  const std::shared_ptr<PendingStore> ticket =
      editorWindow()->BeginStore(StackWords(mStackName) + QStringLiteral(" could not be deleted."));
  ticket->setRefusalEnd(QStringLiteral("It stays in the list."));
  editorWindow()->AsyncAdd(
      AsyncItem::DeleteFile(path, QVariant(),
                            [editor, ticket, list = QPointer<VSResourceListBox>(mObjectList)](
                                const QString& deleted, qint64 result, const QVariant&) {
                              if (result != AsyncItem::kResultSuccess && list) list->FolderLeaving(false);
                              if (result == AsyncItem::kResultSuccess && editor)
                                editor->window().HandleCueStackPathDeleted(deleted);
                              ticket->Answer(result, false);
                            }),
      false);
}

void CuesEditorPanel::DuplicateShowDialog() {
  if (touched() && !ModalAnswer::About(this, [this] { DoApply(SelectedRow()); })) return;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (SelectedRow() < 0 || !rd || mObjectList->RefuseNewNumber()) return;
  DuplicateWindow* dialog = DuplicateWindow::Shared();
  dialog->objectName = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
  dialog->idMultiplier = double(CueNumbering::Multiplier(mCueIdiom));
  dialog->srcID = rd->resID();
  dialog->dstID = CueNumbering::NextWholeID(mObjectList->HighestID(QString()), mCueIdiom);
  dialog->newName.clear();
  dialog->disconnect(this);
  connect(dialog, &DuplicateWindow::Duplicate, this,
          [this](DuplicateWindow*, qint64 srcID, qint64 dstID) { Duplicate(srcID, dstID); });
  if (!dialog->isVisible()) {
    dialog->setParent(QWidget::window(), dialog->windowFlags());
    dialog->open();
  }
}

void CuesEditorPanel::Duplicate(qint64 srcID, qint64 dstID) {
  if (!mObjectList->VerifyResourceCopy(dstID, RecordName(srcID), RecordName(dstID), QString())) return;
  const qint64 row = mObjectList->RowWithID(srcID, QString(), 0);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd || !rd->res() || !editorWindow()) return;
  const QString source = rd->res()->Path();
  const QString destination = CueNumbering::PathInFolderOf(source, dstID, mCueIdiom);
  // A store of the window's, which tells a refusal, queued behind its earlier operations: a
  // renumbering's deletion of the number copied to goes first.
  const std::shared_ptr<PendingStore> ticket = editorWindow()->BeginStore(
      RecordName(srcID) + QStringLiteral(" could not be copied to ") + RecordName(dstID) + u'.');
  ticket->setRefusalEnd(QStringLiteral("No copy was made."));
  const auto copied = [panel = QPointer<CuesEditorPanel>(this), ticket, dstID](const QString& from, const QString& to,
                                                                               qint64 result) {
    if (panel && result == AsyncItem::kResultSuccess)
      panel->FILE_ReceiveACK(from + u',' + to, VSWebDAVListener::kAckCopy, dstID);
    ticket->Answer(result, false);
  };
  editorWindow()->AsyncAdd(AsyncItem::CopyFile(source, destination, copied), false);
  if (!(ticket->answered() && !ticket->stored())) mCopiesOut.append({destination, ticket});
}
