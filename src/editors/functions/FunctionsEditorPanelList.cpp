// The list side of the functions editor: rows kept in step with the resource manager, grouping
// of event handlers by plugin, drawing, selection and in-place editing under the naming rule.
#include <algorithm>

#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "DisclosureListBox.h"
#include "FunctionResource.h"
#include "FunctionTexts.h"
#include "FunctionsEditorPanel.h"
#include "ListControlFillerBar.h"
#include "ListWords.h"
#include "PluginResource.h"
#include "ResourcePictures.h"
#include "base/SuperListBox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextArea.h"
#include "base/SystemBeep.h"

namespace {
constexpr qint64 kFunctionListTextOffset = 22;
}  // namespace

std::shared_ptr<Resource> FunctionsEditorPanel::RowResource(qint64 row) const {
  if (row < 0 || row >= mList->RowCount()) return nullptr;
  return mList->RowTag(row).value<std::shared_ptr<Resource>>();
}

qint64 FunctionsEditorPanel::RowWithResource(const Resource* resource) const {
  if (!resource) return -1;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    if (RowResource(row).get() == resource) return row;
  }
  return -1;
}

void FunctionsEditorPanel::RefreshRow(qint64 row) {
  const auto function = std::dynamic_pointer_cast<FunctionResource>(RowResource(row));
  if (!function) return;
  mList->SetCellText(row, 0, function->name);
  mList->SetCellText(row, 1, function->parameters);
  mList->SetCellText(row, 2, function->returns);
}

void FunctionsEditorPanel::ResourceListChanged(qint64 code, const ResourceManager::ResourceList& resources) {
  if (code == ResourceManager::kNotListedYet) {
    // Not known to be empty yet: the placard, not the empty list's banner.
    mList->setEmptyText(QString());
    mLoadingPlacard->resize(172, 88);
    mLoadingPlacard->move((mList->viewport()->width() - 172) / 2, (mList->viewport()->height() - 88) / 2);
    mLoadingPlacard->show();
    return;
  }
  mLoadingPlacard->hide();
  // The manager passes its own lists, which change while rows are added.
  const ResourceManager::ResourceList list = resources;
  if (code == ResourceManager::kAdded) {
    for (const std::shared_ptr<Resource>& resource : list) ListAddResource(resource);
    SortList();
  } else if (code == ResourceManager::kRemoved) {
    ListRemoveResources(list);
  } else if (code == ResourceManager::kUpdated) {
    ListUpdateResources(list);
    SortList();
  }
  UpdateListCaption();
}

bool FunctionsEditorPanel::HoldsEditsOf(const Resource& record) const {
  // What is typed in the code field is in the record already: only the name cell being typed is
  // beside it.
  return &record == mFunction.get() && RowResource(mList->editingRow()).get() == &record;
}

std::shared_ptr<PluginResource> FunctionsEditorPanel::ProvidingPlugin(const QString& className) {
  if (PluginResourceManager* plugins = mPluginManager()) {
    for (const std::shared_ptr<Resource>& resource : plugins->List()) {
      const auto plugin = std::dynamic_pointer_cast<PluginResource>(resource);
      if (!plugin) continue;
      if (plugin->className.compare(className, Qt::CaseInsensitive) == 0 && !plugin->className.isEmpty()) return plugin;
      if (plugin->instances.is_object()) {
        for (const auto& [key, value] : plugin->instances.items()) {
          if (QString::fromStdString(key).compare(className, Qt::CaseInsensitive) == 0) return plugin;
        }
      }
    }
  }
  return mMissingPlugin;
}

void FunctionsEditorPanel::ListAddResource(const std::shared_ptr<Resource>& resource) {
  const auto function = std::dynamic_pointer_cast<FunctionResource>(resource);
  if (!function) return;
  if (!mEventMode) {
    // One row per function: a copy or new function the manager already reported keeps its row.
    if (RowWithResource(function.get()) >= 0) return;
    mList->AddRow({function->name, function->parameters, function->returns});
    mList->SetRowTag(mList->RowCount() - 1, QVariant::fromValue(resource));
    return;
  }
  const QString className = function->className;
  const std::shared_ptr<PluginResource> plugin = ProvidingPlugin(className);
  qint64 group = -1;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    if (RowResource(row) == plugin && mList->CellText(row, 0).compare(className, Qt::CaseInsensitive) == 0) {
      group = row;
      break;
    }
  }
  if (group < 0) {
    mList->AddRow({className, QString(), QString()});
    group = mList->RowCount() - 1;
    mList->SetRowTag(group, QVariant::fromValue(std::static_pointer_cast<Resource>(plugin)));
    if (plugin == mMissingPlugin)
      mList->SetCellToolTip(group, 0, QStringLiteral("No plugin found that provides this instance"));
    mList->SetRowExpanded(group, true);
  } else if (mList->RowExpanded(group)) {
    mList->SetRowExpanded(group, false);
    mList->SetRowExpanded(group, true);
  }
}

void FunctionsEditorPanel::List_RowExpanding(qint64 row) {
  if (!std::dynamic_pointer_cast<PluginResource>(RowResource(row))) return;
  FunctionResourceManager* manager = mResourceManager();
  if (!manager) return;
  const QString className = mList->CellText(row, 0);
  QList<QStringList> rows;
  QVariantList tags;
  for (const std::shared_ptr<Resource>& resource : manager->List()) {
    const auto handler = std::dynamic_pointer_cast<FunctionResource>(resource);
    if (!handler || handler->className.compare(className, Qt::CaseInsensitive) != 0) continue;
    rows << QStringList{handler->name, handler->parameters, handler->returns};
    tags << QVariant::fromValue(resource);
  }
  if (!rows.isEmpty()) mList->InsertRows(row + 1, rows, 1, tags);
  // A handler that was selected keeps its selection when its group is built again.
  if (mFunction) {
    const qint64 shown = RowWithResource(mFunction.get());
    if (shown >= 0 && mList->selectedRow() < 0) mList->setSelectedRow(shown);
  }
}

void FunctionsEditorPanel::ListRemoveResources(const ResourceManager::ResourceList& resources) {
  for (const std::shared_ptr<Resource>& resource : resources) {
    const qint64 row = RowWithResource(resource.get());
    if (row < 0) continue;
    if (mList->RowSelected(row) || resource == mFunction) {
      // Nothing is chosen once the function shown goes: a highlight left on the next row would
      // show nothing, and a click there would choose nothing. Shown no more first: the list may
      // take this choice of nothing for the user's, which would store what is being let go.
      DisplayFunction(nullptr);
      mList->setSelectedRow(-1);
    }
    mList->RemoveRow(row);
  }
  if (!mEventMode) return;
  // Groups whose class no handler has any more go. The count comes from the manager's list,
  // once, not from a walk of the list per group.
  QSet<QString> classes;
  if (FunctionResourceManager* manager = mResourceManager()) {
    for (const std::shared_ptr<Resource>& resource : manager->List()) {
      if (resources.contains(resource)) continue;
      if (const auto handler = std::dynamic_pointer_cast<FunctionResource>(resource))
        classes.insert(handler->className.toCaseFolded());
    }
  }
  for (qint64 row = mList->RowCount() - 1; row >= 0; --row) {
    if (!std::dynamic_pointer_cast<PluginResource>(RowResource(row))) continue;
    const QString className = mList->CellText(row, 0);
    if (!className.isEmpty() && !classes.contains(className.toCaseFolded())) {
      if (mList->RowExpanded(row)) mList->SetRowExpanded(row, false);
      mList->RemoveRow(row);
    }
  }
}

void FunctionsEditorPanel::ListUpdateResources(const ResourceManager::ResourceList& resources) {
  for (const std::shared_ptr<Resource>& resource : resources) RefreshRow(RowWithResource(resource.get()));
  if (!mFunction || !resources.contains(mFunction)) return;
  DisplayFunction(mFunction);
  CheckTouched();
}

// Until the user presses a heading the rows keep the order they came in (the manager's, by name).
void FunctionsEditorPanel::SortList() {
  if (mList->sortColumn() >= 0) mList->SortWithNoUpdates();
}

void FunctionsEditorPanel::UpdateListCaption() {
  qint64 count = 0;
  for (qint64 row = 0; row < mList->RowCount(); ++row) {
    if (std::dynamic_pointer_cast<FunctionResource>(RowResource(row))) ++count;
  }
  // The empty list says it in its banner, as every list does, and in its caption.
  const ListWords::Counted words =
      mEventMode ? ListWords::Counted{ListWords::Empty(QStringLiteral("Event Handlers"), QStringLiteral("Event Handler")),
                                      QStringLiteral(" event handler"), QStringLiteral(" event handlers")}
                 : ListWords::Counted{ListWords::Empty(QStringLiteral("Functions"), QStringLiteral("Function")),
                                      QStringLiteral(" function"), QStringLiteral(" functions")};
  mListCaption->SetText(ListWords::Caption(count, words));
  mList->setEmptyText(words.none);
}

bool FunctionsEditorPanel::List_PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y) {
  const std::shared_ptr<Resource> resource = RowResource(row);
  if (const auto plugin = std::dynamic_pointer_cast<PluginResource>(resource); plugin && column == 0) {
    QImage icon;
    if (plugin == mMissingPlugin) {
      icon = ResourcePictures::Picture(QStringLiteral("Bullet_Exclamation"));
    } else {
      if (!plugin->icon.isEmpty()) icon.loadFromData(plugin->icon);
      if (icon.isNull()) icon = ResourcePictures::Picture(QStringLiteral("Generic_Plugin"));
    }
    g.drawImage(QRect(int(x), 2, 16, 16), icon);
    x += kFunctionListTextOffset;
    QFont bold = g.font();
    bold.setBold(true);
    g.setFont(bold);
  } else if (mEventMode && column == 0 && std::dynamic_pointer_cast<FunctionResource>(resource)) {
    g.drawImage(QPoint(int(x), 2), ResourcePictures::Picture(DisclosureListBox::EmphasizedSelection(*mList, row)
                                                                 ? QStringLiteral("Bullet_Handler_Selected")
                                                                 : QStringLiteral("Bullet_Handler")));
    x += kFunctionListTextOffset;
  }
  SuperListBox::DrawCellText(g, x, y, mList->CellText(row, column));
  return true;
}

void FunctionsEditorPanel::List_UserChanged() {
  const auto function = std::dynamic_pointer_cast<FunctionResource>(RowResource(mList->selectedRow()));
  if (function == mFunction) return;
  if (touched()) ApplyChanges();
  DisplayFunction(function);
  // The page is touched by the function it shows: one whose store was refused still holds its
  // edits, while the one left may have been refused before ApplyChanges returned. One whose file
  // could not be read has nothing stored to differ from; one never stored is all edits.
  const FunctionResourceManager* manager = mResourceManager();
  setTouched(function &&
             (function->mOriginalResource() ? function->Touched() : manager && manager->NeverStored(*function)));
}

void FunctionsEditorPanel::List_DoublePressed() {
  const qint64 row = mList->lastRow();
  const qint64 column = mList->lastColumn();
  if (row < 0 || row >= mList->RowCount()) return;
  if (std::dynamic_pointer_cast<PluginResource>(RowResource(row))) {
    mList->SetRowExpanded(row, !mList->RowExpanded(row));
    return;
  }
  if (mEventMode || column < 0 || column > 2) return;
  EditCell(row, column);
}

void FunctionsEditorPanel::EditCell(qint64 row, qint64 column) {
  mList->EditCellBegin(row, column);
  if (mList->editingRow() != row || mList->editingColumn() != column) return;
  mCellOpenedWith = mList->CellText(row, column);
  // The editor the list opened (editors it closed are hidden until they go) takes only the
  // characters of the naming rule.
  QLineEdit* editor = nullptr;
  for (QLineEdit* candidate : mList->viewport()->findChildren<QLineEdit*>()) {
    if (!candidate->isHidden()) editor = candidate;
  }
  mCellEditor = editor;
  if (!editor) return;
  static const QRegularExpression kNameCharacters(QStringLiteral("[0-9A-Za-z_]*"));
  static const QRegularExpression kParameterCharacters(QStringLiteral("[0-9A-Za-z_ ,.=-]*"));
  editor->setValidator(new QRegularExpressionValidator(column == 1 ? kParameterCharacters : kNameCharacters, editor));
  connect(editor, &QLineEdit::inputRejected, this, [] { SystemBeep::Beep(); });
  editor->installEventFilter(this);
}

bool FunctionsEditorPanel::List_ValidateCell(qint64 row, qint64 column, const QString& text) {
  // A name another row has stays in its cell too: taken, it would be given up without a word.
  if (column == 0 && (!FunctionTexts::IsValidName(text) || DoesFunctionNameExist(QString(), text, row))) return true;
  if (column == 1 && !FunctionTexts::IsValidParameters(text)) return true;
  return false;
}

bool FunctionsEditorPanel::DoesFunctionNameExist(const QString& className, const QString& name, qint64 row) const {
  const FunctionResourceManager* manager = mResourceManager();
  return manager && manager->NameTaken(className, name, RowResource(row).get());
}

void FunctionsEditorPanel::List_CellAction(qint64 row, qint64 column) {
  const auto function = std::dynamic_pointer_cast<FunctionResource>(RowResource(row));
  if (!function || function != mFunction) return;
  const QString text = mList->CellText(row, column);
  bool taken = false;
  // A cell closed as it opened takes nothing: what a listing took into the field meanwhile stays.
  if (text != mCellOpenedWith) {
    // A name that another row has, or that breaks the rule, and parameters against theirs are
    // refused: what the function holds comes back.
    if (column == 0 && text != function->name) {
      if (DoesFunctionNameExist(QString(), text, row) || !FunctionTexts::IsValidName(text)) {
        SystemBeep::Beep();
      } else {
        function->name = text;
        // Names are edited in function mode only, where the file is named by the name alone.
        function->resName = text;
        taken = true;
      }
    } else if (column == 1) {
      if (FunctionTexts::IsValidParameters(text)) {
        function->parameters = text;
        taken = true;
      } else {
        SystemBeep::Beep();
      }
    } else if (column == 2) {
      function->returns = text;
      taken = true;
    }
  }
  // A listing that ended while the cell was open took another client's change into the record but
  // left the page as it was (showing it anew would have lost the cell's typing): shown now, so
  // that neither a key typed in the code field nor an Apply puts back or stores what the user
  // never saw.
  RefreshRow(row);
  const bool shownAnew =
      mCodeField->toPlainText() != function->code || mLanguageMenu->itemIndex() != (function->language == 0 ? 0 : 1);
  if (shownAnew) DisplayFunction(function);
  if (taken) mTypedSinceApply = true;
  if (!taken && !shownAnew) return;
  UpdateFunctionHeader(function.get());
  CheckTouched();
}
