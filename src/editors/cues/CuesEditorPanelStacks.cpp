// Cue stacks and zones: the settings menu, creating, renaming and deleting stacks and zones, and
// duplicating one cue or preset.
#include <QMenu>

#include "AsyncItem.h"
#include "CueCommandLines.h"
#include "CueNumbering.h"
#include "CueResource.h"
#include "CueStackDialogs.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "ModalAnswer.h"
#include "ZoneResource.h"
#include "editor/DuplicateWindow.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "popovers/NewCueStackWindow.h"
#include "sourcelist/SourceList.h"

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
  ShowEditorWindow* editor = window();
  const bool selected = editor && editor->IsCueStackSelected();
  const SourceListItemPtr item = selected ? editor->SourceListControl()->SelectedItem() : nullptr;
  for (const auto& [word, tag] : {std::pair{QStringLiteral("Rename"), kRename}, std::pair{QStringLiteral("Delete"), kDelete}}) {
    QAction* action = menu->addAction(item ? word + QStringLiteral(" \"") + item->Name + QStringLiteral("\"…")
                                           : word + u' ' + kind + QStringLiteral("…"));
    action->setData(tag);
    action->setEnabled(item != nullptr);
  }
  return menu;
}

void CuesEditorPanel::RunSettingsAction(qint64 tag) {
  ShowEditorWindow* editor = window();
  const SourceListItemPtr item = editor ? editor->SourceListControl()->SelectedItem() : nullptr;
  switch (tag) {
    case kDuplicate:
      DuplicateShowDialog();
      break;
    case kAdd:
      AddNewCueStackShowDialog();
      break;
    case kRename:
      if (item) RenameCueStackShowDialog(item->Name);
      break;
    case kDelete:
      if (item) DeleteCueStackShowDialog(item->Name);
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

void CuesEditorPanel::CreateNewCueStack(const QString& name) {
  if (RefuseName(name) || !editorWindow()) return;
  editorWindow()->RequestCreateDirectory((mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/")) + name + u'/',
                                         this, QVariant());
}

void CuesEditorPanel::CreateEmptyZone(const QString& path) {
  if (!editorWindow()) return;
  auto zone = std::make_shared<ZoneResource>(-1);
  zone->resID = 0;
  zone->directory = path;
  editorWindow()->RequestStoreResource(zone, this, QVariant());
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
  if (newName.isEmpty() || newName.compare(oldName, Qt::CaseInsensitive) == 0) return;
  if (RefuseName(oldName) || RefuseName(newName) || !editorWindow()) return;
  const QString prefix = mCueIdiom ? QStringLiteral("cues/") : QStringLiteral("presets/");
  editorWindow()->RequestMoveFile(prefix + oldName + u'/', prefix + newName + u'/', this, QVariant());
}

void CuesEditorPanel::DeleteCueStackShowDialog(const QString& name) {
  auto* dialog = new DeleteCueStackWindow(mCueIdiom, name, QWidget::window());
  connect(dialog, &DeleteCueStackWindow::DeleteCueStack, this, [this](DeleteCueStackWindow*, const QString&) {
    DeleteCueStack();
  });
  dialog->open();
}

void CuesEditorPanel::DeleteCueStack() {
  const QString path = mObjectList->path;
  // Only a stack or zone folder goes: never "cues/" or "presets/" itself.
  if (mStackName.isEmpty() || !editorWindow()) return;
  const QPointer<ShowEditorWindow> editor = window();
  // The item leaves the section list only once the folder is gone.
  editorWindow()->AsyncAdd(
      AsyncItem::DeleteFile(path, QVariant(),
                            [editor, kind = mCueIdiom](const QString& deleted, qint64 result, const QVariant&) {
                              if (result == AsyncItem::kResultSuccess) {
                                if (editor) editor->HandleCueStackPathDeleted(deleted);
                                return;
                              }
                              MessageDialog dialog;
                              dialog.icon = MessageDialog::Icon::Caution;
                              dialog.message = QStringLiteral("The %1 could not be deleted.")
                                                   .arg(kind ? QStringLiteral("cue stack") : QStringLiteral("zone"));
                              dialog.explanation = QStringLiteral("The controller answered with error %1.").arg(result);
                              DialogPresenter::AskAbout(editor, dialog);
                            }),
      false);
}

void CuesEditorPanel::DuplicateShowDialog() {
  if (touched() && !ModalAnswer::About(this, [this] { DoApply(SelectedRow()); })) return;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (SelectedRow() < 0 || !rd) return;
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
  editorWindow()->RequestCopyFile(source, destination, this, dstID);
}
