#pragma once
// One folder of the edited show ("web/", "audio/") as an expandable tree: a row per file or
// folder, with the columns name, size, kind and date. Each folder is listed through the editor
// window when it is shown or expanded and kept in step with the device by a mark-and-sweep: a
// listing marks the rows of its folder unvisited, visits or adds a row per entry and removes the
// rows of that folder it did not see. The user deletes an item (after a confirmation), and adds
// one local file or drops local files and folders, which the upload window (UploadWindowFactory)
// uploads with its progress and Cancel, reading them off the interface thread; in an offline
// project every item that arrives marks the project changed. The list tells its host the device
// path of the selected item.
//
// Rows are found by path (letter case ignored) through an index. Rows of a folder sit directly
// below its row, siblings in ascending order of their names; a collapsed folder shows no rows.
// One listing of a folder runs at a time: a refresh of a folder being listed lists it once more
// after. A missing folder is created when it is listed; a listing that fails ends with
// Loading(false) all the same, and the list says on itself that the folder's rows are an earlier
// listing's (ListingState) until the folder lists whole.
#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "base/SuperListBox.h"
#include "controller/Vestro.h"
#include "panels/VSController.h"
#include "transport/VSWebDAVListener.h"

class EditorWindow;
class ListingState;
class PacedCalls;

struct VSFileBrowserRowData {
  bool dirty = false;      // set when the row is made
  qint64 fileSize = 0;     // bytes, as last listed
  qint64 indentLevel = 0;  // 0 for items directly in the root folder, one more per folder level
  bool isDirectory = false;
  QDateTime lastModified;  // as last listed; invalid when none
  QString path;            // relative to the show folder ("web/img/logo.png"); a folder's ends in "/"
  bool visited = false;    // reported by the latest listing of its folder
};
using VSFileBrowserRowDataPtr = std::shared_ptr<VSFileBrowserRowData>;
Q_DECLARE_METATYPE(VSFileBrowserRowDataPtr)

class VSFileBrowserListBox : public SuperListBox, public VSController, public VSWebDAVListener {
  Q_OBJECT

 public:
  explicit VSFileBrowserListBox(QWidget* parent = nullptr);
  ~VSFileBrowserListBox() override;

  // The root folder shown, relative to the show folder and ending in "/" ("web/", "audio/").
  QString path;
  // The kinds of file the chooser of DoNew offers (FileChooser::Request::nameFilter); empty for
  // every file.
  QString nameFilter;
  // The row drawn as the drop target while items are dragged over the list; -1 for none.
  qint64 dragOverRow() const { return mDragOverRow; }
  // Whether the Option (Alt) key is down at this moment; tests replace it.
  std::function<bool()> OptionKeyDown;

  // ---- VSController
  Vestro* vestro() const override { return mVestro; }
  void setVestro(Vestro* vestro) override { mVestro = vestro; }
  EditorWindow* editorWindow() const override { return mEditorWindow; }
  void setEditorWindow(EditorWindow* window) override { mEditorWindow = window; }

  // ---- What the host calls
  // Lists a folder (relative to the show) again; the number is not used (callers pass -1).
  void RefreshListing(const QString& folder, qint64 unused = -1);
  // Asks for one local file and uploads it into the root folder.
  void DoNew();
  // Deletes the selected item on the device after a confirmation (none with Option held down).
  void DoDelete();

  // ---- Rows
  // The row's data, attached empty on first use; none outside the list.
  VSFileBrowserRowDataPtr rowData(qint64 row);
  void setRowData(qint64 row, const VSFileBrowserRowDataPtr& data);
  // Adds the item's row (below its folder's row) or updates it.
  void AddItemWithPath(const QString& itemPath, const QDateTime& modified, qint64 size, bool isFolder);
  qint64 RowWithPath(const QString& itemPath) const;
  // The row of the folder part of the text (up to and including its last "/"); -1 when none.
  qint64 ParentRowForPath(const QString& text) const;
  void RefreshRow(qint64 row);
  void RefreshRowWithPath(const QString& itemPath);
  void UnvisitAllRows();
  // Removes the rows of one folder that its latest listing did not report (with their rows).
  void DeleteUnvisitedRows(const QString& folder);
  // Why the rows are no whole listing of the folders shown, in words (the list says it too);
  // empty while they are.
  QString listingProblem() const;
  // Tells the host where the selected item is: its device path ("/show/web/logo.png"), or in an
  // offline project its path in the project file ("Gala.vs2/web/logo.png"); empty for none.
  void UpdateListCaption();

  // ---- Uploads (paths relative to the show folder, "web/img/")
  // Runs the upload window for the local items into the destination folder.
  void DoUploadFiles(const QString& destination, const QStringList& items);
  // The upload window: the item at that path is about to be replaced.
  void HandleCollapseRowForPath(const QString& itemPath);
  // The upload window has ended; dstPath is listed anew.
  void HandleUploadFinished(const QString& dstPath);

  // ---- VSWebDAVListener
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

  // Backspace and Delete delete the selected item.
  bool HandleKeyDown(const QString& key) override;
  bool HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width,
                           int height) override;

  // Width of one indentation level, in pixels.
  static constexpr int kIndentStep = 16;
  // Where a row's name starts after its indent (its picture before it).
  static constexpr int kNameLeft = 24;

 signals:
  void DirectoryUpdated();
  void Loading(bool loading);
  // The caption of UpdateListCaption. (The operation has the event's name.)
  void ListCaptionUpdated(const QString& caption);

 protected:
  // Right and Left expand and collapse the selected folder; Backspace and Delete delete.
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct FolderListing {
    bool again = false;          // listed once more when this listing ends
    bool createdFolder = false;  // the missing folder was created once already
  };

  void StartListing(const QString& folder, bool announce);
  void ApplyItem(const QString& itemPath, const QDateTime& modified, qint64 size, bool isDirectory,
                 const QString& folder);
  void ApplyEnd(const QString& folder);
  void ApplyError(qint64 code, const QString& errorPath, const QString& folder);
  // The queued making of the missing folder `madePath` for the listing of `folder` has ended.
  void FolderMade(const QString& madePath, const QString& folder, qint64 result);
  void EndListing(const QString& folder);
  bool IsListing(const QVariant& userData) const;
  void UnvisitRowsOf(const QString& folder);
  const SuperListRow* ItemAt(qint64 row) const { return Row(row); }
  void SetDragOverRow(qint64 row);
  void ToggleSelectedFolder();
  void HandleRowCollapsing(qint64 row);

  QPointer<Vestro> mVestro;
  EditorWindow* mEditorWindow = nullptr;
  qint64 mDragOverRow = -1;
  PacedCalls* mPaced = nullptr;
  // What the list says about listings that failed.
  ListingState* mListing;
  // Rows by path in lower case.
  QHash<QString, const SuperListRow*> mRows;
  // Listings under way, by folder in lower case.
  QHash<QString, FolderListing> mListings;
};
