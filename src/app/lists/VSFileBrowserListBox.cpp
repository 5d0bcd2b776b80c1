#include "lists/VSFileBrowserListBox.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "AsyncItem.h"
#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "FileChooser.h"
#include "FileDescriptions.h"
#include "PendingStore.h"
#include "ResourcePictures.h"
#include "StringHelpers.h"
#include "base/ListBoxExtensions.h"
#include "base/SuperListRows.h"
#include "base/SystemBeep.h"
#include "lists/ListPaths.h"
#include "lists/ListingState.h"
#include "lists/PacedCalls.h"
#include "lists/RowTagData.h"
#include "lists/TreeRows.h"
#include "lists/UploadWindowFactory.h"
#include "lists/VSFileBrowserDropTypes.h"
#include "transport/GuardedWebDAVListener.h"
#include "transport/ListenerErrors.h"

using ListBoxExtensions::kRowTagRole;
using namespace StringExtensions;

namespace {
// The drop target's outline.
const QColor kDropOutline(0xAC, 0xD8, 0xFD);
// The colour table's text colour of labels and list rows.
constexpr qint64 kLabelColor = 22;

VSFileBrowserRowData* BrowserTagData(const SuperListRow* item) {
  return item ? item->data(0, kRowTagRole).value<VSFileBrowserRowDataPtr>().get() : nullptr;
}

// The folder an item lies in: its path without a final "/", up to and including the last "/".
QString FolderOf(const QString& itemPath) { return PathDir(PathStripTrailingSlash(itemPath)); }

QString Key(const QString& itemPath) { return itemPath.toLower(); }
}  // namespace

VSFileBrowserListBox::VSFileBrowserListBox(QWidget* parent)
    : SuperListBox(parent), mPaced(new PacedCalls(this)), mListing(new ListingState(*this)) {
  OptionKeyDown = [] { return (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0; };
  setColumnCount(4);
  QAbstractItemModel* rows = model();
  connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
    if (parent.isValid()) return;
    for (int row = first; row <= last; ++row) {
      if (const VSFileBrowserRowData* data = BrowserTagData(ItemAt(row))) mRows.insert(Key(data->path), ItemAt(row));
    }
  });
  connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid()) return;
            for (int row = first; row <= last; ++row) {
              if (const VSFileBrowserRowData* data = BrowserTagData(ItemAt(row))) mRows.remove(Key(data->path));
            }
            if (mDragOverRow >= first) mDragOverRow = -1;
          });
  connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    mRows.clear();
    mDragOverRow = -1;
  });
  // The name stands after its indent and picture: the columns share the room it is drawn in.
  CellDrawnText = [this](qint64 row, qint64 column) -> std::optional<DrawnText> {
    const VSFileBrowserRowData* data = column == 0 ? BrowserTagData(ItemAt(row)) : nullptr;
    if (!data) return std::nullopt;
    return DrawnText{double(data->indentLevel * kIndentStep + kNameLeft),
                     {{CellText(row, 0), font()}}};
  };
  connect(this, &SuperListBox::Opening, this, [this] {
    // Every local file and folder may be dropped (VSFileBrowserDropTypes::All()).
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
  });
  connect(this, &SuperListBox::RowExpanding, this, [this](qint64 row) {
    if (const VSFileBrowserRowDataPtr data = rowData(row)) StartListing(data->path, false);
  });
  connect(this, &SuperListBox::RowCollapsing, this, [this](qint64 row) { HandleRowCollapsing(row); });
  connect(this, &SuperListBox::DoublePressed, this, [this] { ToggleSelectedFolder(); });
  connect(this, &SuperListBox::UserChanged, this, [this] { UpdateListCaption(); });
}

VSFileBrowserListBox::~VSFileBrowserListBox() {
  // The base list clears its rows after this part has gone: nothing may reach it then.
  model()->disconnect(this);
}

// ---------------------------------------------------------------------------------------------
// Listings

void VSFileBrowserListBox::RefreshListing(const QString& folder, qint64) {
  DebugExtensions::Assert(mVestro != nullptr, QString());
  header()->setSortIndicator(0, Qt::AscendingOrder);
  StartListing(folder, true);
}

void VSFileBrowserListBox::StartListing(const QString& folder, bool announce) {
  const QString key = Key(folder);
  if (mListings.contains(key)) {
    mListings[key].again = true;
    return;
  }
  if (announce) emit Loading(true);
  if (folder.isEmpty()) {
    emit Loading(false);
    return;
  }
  UnvisitRowsOf(folder);
  mListings.insert(key, FolderListing());
  GuardedWebDAVListener* listener = GuardedWebDAVListener::Create(this, this);
  if (!mEditorWindow || !mEditorWindow->GetDirectoryListingFromPath(folder, listener, folder)) {
    listener->Discard();
    DebugExtensions::Log(QStringLiteral("Listing of ") + folder + QStringLiteral(" not sent"));
    mListing->Failed(folder, ListenerErrors::kRequestNotAccepted);
    EndListing(folder);
  }
}

bool VSFileBrowserListBox::IsListing(const QVariant& userData) const {
  return userData.typeId() == QMetaType::QString && mListings.contains(Key(userData.toString()));
}

void VSFileBrowserListBox::FILE_ReceiveDirectoryItem(const QString& itemPath, const QDateTime& modified, qint64 size,
                                                     bool isDirectory, const QVariant& userData) {
  const QString folder = userData.toString();
  mPaced->Run([this, itemPath, modified, size, isDirectory, folder] {
    if (!mListings.contains(Key(folder))) return;
    if (itemPath.isEmpty())
      ApplyEnd(folder);
    else
      ApplyItem(itemPath, modified, size, isDirectory, folder);
  });
}

void VSFileBrowserListBox::ApplyItem(const QString& itemPath, const QDateTime& modified, qint64 size, bool isDirectory,
                                     const QString& folder) {
  // The root folder reports itself; entries outside the listed folder are not the show's.
  if (itemPath.compare(path, Qt::CaseInsensitive) == 0) return;
  if (!ListPaths::StaysInside(itemPath, PathForceTrailingSlash(path)) ||
      !ListPaths::StaysInside(itemPath, PathForceTrailingSlash(folder)))
    return;
  AddItemWithPath(itemPath, modified, size, isDirectory);
}

void VSFileBrowserListBox::ApplyEnd(const QString& folder) {
  DeleteUnvisitedRows(folder);
  // The folder's rows are its whole listing again.
  mListing->Listed(folder, false);
  const QPointer<VSFileBrowserListBox> alive(this);
  emit DirectoryUpdated();
  if (!alive) return;
  EndListing(folder);
  if (alive) UpdateListCaption();
}

void VSFileBrowserListBox::EndListing(const QString& folder) {
  const bool again = mListings.take(Key(folder)).again;
  const QPointer<VSFileBrowserListBox> alive(this);
  emit Loading(false);
  if (alive && again) StartListing(folder, true);
}

void VSFileBrowserListBox::FILE_ReceiveError(qint64 code, const QString& errorPath, const QVariant& userData) {
  // The list's own requests are its listings; the changes it asks for are queued items.
  if (!IsListing(userData) || errorPath.compare(userData.toString(), Qt::CaseInsensitive) != 0) return;
  const QString folder = userData.toString();
  mPaced->Run([this, code, errorPath, folder] {
    if (mListings.contains(Key(folder))) ApplyError(code, errorPath, folder);
  });
}

void VSFileBrowserListBox::ApplyError(qint64 code, const QString& errorPath, const QString& folder) {
  // A folder that does not exist yet is made when it is listed, once.
  FolderListing& listing = mListings[Key(folder)];
  if (code == 404 && !listing.createdFolder && mEditorWindow) {
    listing.createdFolder = true;
    // A change of the show, which the window counts and tells the refusal of, queued behind the
    // changes asked before it (a deletion of the folder among them).
    const std::shared_ptr<PendingStore> ticket =
        mEditorWindow->BeginStore(QStringLiteral("The folder ") + PathInQuotes(errorPath) + QStringLiteral(" could not be made."));
    ticket->setRefusalEnd(QStringLiteral("Its list stays empty until it can be."));
    mEditorWindow->AsyncAdd(AsyncItem::CreateDirectory(
        errorPath,
        [list = QPointer<VSFileBrowserListBox>(this), ticket](const QString& made, const QVariant& listed,
                                                              qint64 result) {
          if (list) list->FolderMade(made, listed.toString(), result);
          ticket->Answer(result, false);
        },
        folder));
    return;
  }
  DebugExtensions::Log(QStringLiteral("Listing of %1 failed (%2)").arg(folder).arg(code));
  // The folder's rows are an earlier listing's: the list says so, on itself.
  mListing->Failed(folder, code);
  EndListing(folder);
}

void VSFileBrowserListBox::FolderMade(const QString& madePath, const QString& folder, qint64 result) {
  // The folder made for a listing is listed now; one that could not be made ends its listing.
  mPaced->Run([this, madePath, folder, result] {
    if (!mListings.contains(Key(folder))) return;
    if (result == AsyncItem::kResultSuccess) {
      GuardedWebDAVListener* listener = GuardedWebDAVListener::Create(this, this);
      if (mEditorWindow && mEditorWindow->GetDirectoryListingFromPath(madePath, listener, folder)) return;
      listener->Discard();
      mListing->Failed(folder, ListenerErrors::kRequestNotAccepted);
    } else {
      DebugExtensions::Log(QStringLiteral("Listing of %1 failed (%2)").arg(folder).arg(result));
      mListing->Failed(folder, result);
    }
    EndListing(folder);
  });
}

void VSFileBrowserListBox::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void VSFileBrowserListBox::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}

// ---------------------------------------------------------------------------------------------
// Rows

VSFileBrowserRowDataPtr VSFileBrowserListBox::rowData(qint64 row) {
  return RowTagData<VSFileBrowserRowData>(*this, row);
}

void VSFileBrowserListBox::setRowData(qint64 row, const VSFileBrowserRowDataPtr& data) {
  const SuperListRow* item = ItemAt(row);
  if (!item) return;
  if (const VSFileBrowserRowData* old = BrowserTagData(item)) mRows.remove(Key(old->path));
  SetRowTag(row, QVariant::fromValue(data));
  if (data) mRows.insert(Key(data->path), item);
}

QString VSFileBrowserListBox::listingProblem() const { return mListing->problem(); }

qint64 VSFileBrowserListBox::RowWithPath(const QString& itemPath) const { return RowOf(mRows.value(Key(itemPath))); }

qint64 VSFileBrowserListBox::ParentRowForPath(const QString& text) const { return RowWithPath(PathDir(text)); }

void VSFileBrowserListBox::AddItemWithPath(const QString& itemPath, const QDateTime& modified, qint64 size,
                                           bool isFolder) {
  const QString item = isFolder ? PathForceTrailingSlash(itemPath) : itemPath;
  const SuperListRow* rowItem = mRows.value(Key(item));
  if (!rowItem) {
    const qint64 parentRow = ParentRowForPath(PathStripTrailingSlash(item));
    // The rows of a folder show while its row is expanded; a later expansion lists them.
    const bool inRoot = FolderOf(item).compare(PathForceTrailingSlash(path), Qt::CaseInsensitive) == 0;
    if (!inRoot && (parentRow < 0 || !RowExpanded(parentRow))) return;
    auto data = std::make_shared<VSFileBrowserRowData>();
    data->path = item;
    data->indentLevel = parentRow < 0 ? 0 : rowData(parentRow)->indentLevel + 1;
    data->dirty = true;
    const QString name = PathLeaf(item);
    // Among its siblings, before the first whose name sorts after it; after them otherwise.
    qint64 place = parentRow + 1;
    while (place < RowCount() && RowDepth(place) >= data->indentLevel) {
      if (RowDepth(place) == data->indentLevel && name.compare(CellText(place, 0), Qt::CaseInsensitive) < 0) break;
      ++place;
    }
    InsertRows(place, {{name}}, data->indentLevel, {QVariant::fromValue(data)});
    rowItem = ItemAt(place);
  }
  VSFileBrowserRowData* data = BrowserTagData(rowItem);
  data->visited = true;
  data->lastModified = modified;
  data->fileSize = size;
  data->isDirectory = isFolder;
  RefreshRow(RowOf(rowItem));
}

void VSFileBrowserListBox::RefreshRow(qint64 row) {
  if (!ItemAt(row)) return;
  const VSFileBrowserRowDataPtr data = rowData(row);
  const bool folder = PathIsDirectory(data->path);
  SetCellText(row, 0, PathLeaf(data->path));
  SetCellText(row, 1, folder ? QStringLiteral("-") : StringConversions::FileSizeString(data->fileSize));
  SetCellText(row, 2, StringConversions::FileTypeFromPath(data->path));
  const QLocale locale;
  SetCellText(row, 3,
              data->lastModified.isValid() ? locale.toString(data->lastModified.date(), QLocale::ShortFormat) + u' ' +
                                                 locale.toString(data->lastModified.time(), QLocale::ShortFormat)
                                           : QString());
}

void VSFileBrowserListBox::RefreshRowWithPath(const QString& itemPath) { RefreshRow(RowWithPath(itemPath)); }

void VSFileBrowserListBox::UnvisitAllRows() {
  for (qint64 row = 0; row < RowCount(); ++row) rowData(row)->visited = false;
}

void VSFileBrowserListBox::UnvisitRowsOf(const QString& folder) {
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSFileBrowserRowDataPtr data = rowData(row);
    if (FolderOf(data->path).compare(folder, Qt::CaseInsensitive) == 0) data->visited = false;
  }
}

void VSFileBrowserListBox::DeleteUnvisitedRows(const QString& folder) {
  for (qint64 row = RowCount() - 1; row >= 0; --row) {
    if (row >= RowCount()) continue;
    const VSFileBrowserRowDataPtr data = rowData(row);
    if (data->visited || FolderOf(data->path).compare(folder, Qt::CaseInsensitive) != 0) continue;
    if (RowExpanded(row)) SetRowExpanded(row, false);
    RemoveRow(row);
  }
}

void VSFileBrowserListBox::HandleRowCollapsing(qint64 row) { TreeRows::RemoveRowsBelow(*this, row); }

void VSFileBrowserListBox::ToggleSelectedFolder() {
  const qint64 row = selectedRow();
  const VSFileBrowserRowDataPtr data = rowData(row);
  if (data && data->isDirectory) SetRowExpanded(row, !RowExpanded(row));
}

void VSFileBrowserListBox::UpdateListCaption() {
  const VSFileBrowserRowDataPtr data = rowData(selectedRow());
  if (!data) {
    emit ListCaptionUpdated(QString());
    return;
  }
  // Where the item is as the user knows it: in the controller's show folder, or in the offline
  // project's file (its working folder is no place the user looks).
  const QString project = mEditorWindow ? mEditorWindow->projectFile() : QString();
  emit ListCaptionUpdated(!project.isEmpty() ? QFileInfo(project).fileName() + u'/' + data->path
                                             : QStringLiteral("/show/") + data->path);
}

// ---------------------------------------------------------------------------------------------
// Delete and add

void VSFileBrowserListBox::DoDelete() {
  const VSFileBrowserRowDataPtr data = rowData(selectedRow());
  if (!data || !mEditorWindow) return;
  if (!(OptionKeyDown && OptionKeyDown())) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Do you want to delete the ") +
                     (PathIsDirectory(data->path) ? QStringLiteral("directory") : QStringLiteral("file")) +
                     QStringLiteral(" \"") + PathLeaf(data->path) + QStringLiteral("\"?");
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  // A store of the window's: a refusal is its to tell, and keeps a leave waiting for it.
  const std::shared_ptr<PendingStore> ticket = mEditorWindow->BeginStore(
      (PathIsDirectory(data->path) ? QStringLiteral("The directory ") : QStringLiteral("The file ")) +
      InQuotes(PathLeaf(data->path)) + QStringLiteral(" could not be deleted."));
  ticket->setRefusalEnd(QStringLiteral("It stays in the list."));
  // Queued behind the changes asked before it (a store into the folder among them), so that what
  // they put there goes with it; its folder is listed again once it is done, deleted or not.
  const QString item = data->path;
  mEditorWindow->AsyncAdd(AsyncItem::DeleteFile(item, FolderOf(item),
                                                [list = QPointer<VSFileBrowserListBox>(this), ticket](
                                                    const QString& path, qint64 result, const QVariant& folder) {
                                                  if (result != AsyncItem::kResultSuccess)
                                                    DebugExtensions::Log(QStringLiteral("Deleting %1 failed (%2)")
                                                                             .arg(path)
                                                                             .arg(result));
                                                  if (list) list->RefreshListing(folder.toString(), -1);
                                                  ticket->Answer(result, false);
                                                }));
}

void VSFileBrowserListBox::DoNew() {
  FileChooser::Request request;
  request.title = QStringLiteral("Select a File to Add");
  request.actionCaption = QStringLiteral("Add");
  request.nameFilter = nameFilter;
  request.about = this;
  const std::optional<QString> chosen = FileChooser::File(request);
  if (!chosen || !mEditorWindow) return;
  // The road of a dropped file: read off the interface thread, with its progress and Cancel.
  DoUploadFiles(PathForceTrailingSlash(path), {*chosen});
}

bool VSFileBrowserListBox::HandleKeyDown(const QString& key) {
  if (ListBoxExtensions::IsRemoveKey(key)) {
    DoDelete();
    return true;
  }
  return SuperListBox::HandleKeyDown(key);
}

void VSFileBrowserListBox::keyPressEvent(QKeyEvent* event) {
  // Some keyboards send these keys without their character.
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    HandleKeyDown(QString(
        QChar(event->key() == Qt::Key_Backspace ? ListBoxExtensions::kBackspaceKey : ListBoxExtensions::kDeleteKey)));
    return;
  }
  const qint64 row = selectedRow();
  const VSFileBrowserRowDataPtr data = rowData(row);
  if (data && data->isDirectory && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
    SetRowExpanded(row, event->key() == Qt::Key_Right);
    return;
  }
  SuperListBox::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool VSFileBrowserListBox::HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width,
                                               int height) {
  if (column != 0) return SuperListBox::HandlePaintCellText(g, row, column, x, y, width, height);
  const VSFileBrowserRowData* data = BrowserTagData(ItemAt(row));
  if (!data) return SuperListBox::HandlePaintCellText(g, row, column, x, y, width, height);
  if (row == mDragOverRow) {
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kDropOutline, 2));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 2.5, 2.5);
    g.restore();
  }
  const qint64 left = x + data->indentLevel * kIndentStep;
  const QImage picture =
      ResourcePictures::Picture(data->isDirectory ? QStringLiteral("File_Folder") : QStringLiteral("File_Document"));
  if (!picture.isNull()) g.drawImage(QPointF(double(left + 3), 1.0), picture);
  const qint64 textLeft = left + kNameLeft;
  QColor selectedText, background;
  GetRowColors(true, selectedText, background);
  g.setPen(RowSelected(row) ? selectedText : ColorExtensions::UIColor(kLabelColor));
  DrawCellText(g, textLeft, y, CellText(row, 0));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drops

void VSFileBrowserListBox::SetDragOverRow(qint64 row) {
  if (row == mDragOverRow) return;
  const qint64 old = std::exchange(mDragOverRow, row);
  for (const qint64 changed : {old, row}) viewport()->update(RowRect(changed));
}

void VSFileBrowserListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (VSFileBrowserDropTypes::LocalItems(*event->mimeData()).isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void VSFileBrowserListBox::dragMoveEvent(QDragMoveEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  qint64 target = -1;
  if (index.isValid() && !index.parent().isValid()) target = ParentRowForPath(rowData(index.row())->path);
  SetDragOverRow(target);
  event->acceptProposedAction();
}

void VSFileBrowserListBox::dragLeaveEvent(QDragLeaveEvent* event) {
  SetDragOverRow(-1);
  event->accept();
}

void VSFileBrowserListBox::dropEvent(QDropEvent* event) {
  const VSFileBrowserRowDataPtr target = rowData(mDragOverRow);
  const QString destination = target ? PathDir(target->path) : PathForceTrailingSlash(path);
  const QStringList items = VSFileBrowserDropTypes::LocalItems(*event->mimeData());
  SetDragOverRow(-1);
  event->acceptProposedAction();
  if (!items.isEmpty()) DoUploadFiles(destination, items);
}

void VSFileBrowserListBox::DoUploadFiles(const QString& destination, const QStringList& items) {
  UploadWindowFactory* factory = UploadWindowFactory::Current();
  if (!factory || !mEditorWindow) {
    DebugExtensions::Log(QStringLiteral("No upload window for ") + destination);
    SystemBeep::Beep();
    return;
  }
  const QPointer<VSFileBrowserListBox> list(this);
  UploadWindowFactory::Handlers handlers;
  handlers.collapseRowForPath = [list](const QString& itemPath) {
    if (list) list->HandleCollapseRowForPath(itemPath);
  };
  handlers.uploadFinished = [list](const QString& dstPath) {
    if (list) list->HandleUploadFinished(dstPath);
  };
  // What the upload brings goes through the window's queue, which marks an offline project changed
  // as each item arrives.
  factory->ShowUploadWindow(*mEditorWindow, destination, items, window(), std::move(handlers));
}

void VSFileBrowserListBox::HandleCollapseRowForPath(const QString& itemPath) {
  const qint64 row = RowWithPath(itemPath);
  if (row >= 0 && RowExpanded(row)) SetRowExpanded(row, false);
}

void VSFileBrowserListBox::HandleUploadFinished(const QString& dstPath) { RefreshListing(dstPath, -1); }
