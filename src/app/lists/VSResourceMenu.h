#pragma once
// What the stations editor's two popup menus share: a menu of the numbered sub-folders of one
// device folder, one row per number in ascending order, each row with the row data of the
// resource lists (its record, a clean copy, its number and folder name, the listing flags). The
// menu fills itself from a listing of `path`, makes an empty record for every new folder, and lets
// its owner read those records one at a time; the owner gives every row's text.
//
// The owner: sets vestro, editorWindow and path; calls RefreshListing; after DirectoryUpdated
// calls RequestNextDirtyRow(itself). Every record is read into a copy (rereads()), so that what
// the user types while a read is on its way stays: the owner's FILE_ReceiveObjectData gets the
// copy with the row's record as its user data, lets rereads().Take make it the row's record where
// the page holds no edits of it (else clears the row's dirty flag), refreshes the row and asks for
// the next. One listing runs at a time (a refresh asked for meanwhile lists once more after it),
// on the window's queue, ordered with the changes of the folder; a listing that fails ends with
// Loading(false); a refused load is asked again a little later.
//
// Rows are numbered from 0 over the menu's own rows: the unknown-value row and its separator that
// the popup menu may put at its top (rowOffset) are not counted.
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "base/SuperPopupMenu.h"
#include "controller/Vestro.h"
#include "lists/RecordRereads.h"
#include "lists/VSResourceListRowData.h"
#include "panels/VSController.h"
#include "transport/VSWebDAVListener.h"

class EditorWindow;
class LoadRetry;
class Resource;

class VSResourceMenu : public SuperPopupMenu, public VSController, public VSWebDAVListener {
  Q_OBJECT

 public:
  explicit VSResourceMenu(QWidget* parent = nullptr);
  ~VSResourceMenu() override;

  // The folder listed, relative to the show and ending in "/".
  QString path;
  // The number of the row to select when the running listing ends; -1 for none.
  qint64 selectIDAfterRefresh = -1;

  // The text of the row holding the record. Unset: empty.
  std::function<QString(const std::shared_ptr<Resource>& res)> GetRowText;
  // True when the owner holds unsaved changes of the record. Unset: false.
  std::function<bool(const std::shared_ptr<Resource>& res)> IsResourceUnsaved;

  // ---- VSController
  Vestro* vestro() const override { return mVestro; }
  void setVestro(Vestro* vestro) override { mVestro = vestro; }
  EditorWindow* editorWindow() const override { return mEditorWindow; }
  void setEditorWindow(EditorWindow* window) override { mEditorWindow = window; }

  // Lists `path`; selectID: the number to select when it ends (-1: none).
  void RefreshListing(qint64 selectID);
  // A change of the folder was asked for after the listing on its way, which lists the folder as
  // it was before that change: its replies are dropped, and the folder is listed again behind the
  // change. Nothing when no listing is on its way.
  void ListBehindChange();
  // Adds the row of a new number in its place, or marks the row of a known one visited.
  void AddResourceWithID(qint64 number, std::shared_ptr<Resource> record, const QString& category, qint64 type,
                         const QDateTime& modified);
  // Asks the editor window to read the next dirty row's record again, into a copy, for the
  // listener; true when asked.
  bool RequestNextDirtyRow(VSWebDAVListener* listener);
  RecordRereads& rereads() { return mRereads; }
  // Rebuilds one row's text: "*" while loading, else the owner's text.
  void RefreshRow(qint64 row, bool loading);
  void RefreshRowWithResource(const std::shared_ptr<Resource>& res, bool loading);
  // The row's data, made empty on first use; none for a row outside the menu.
  VSResourceListRowDataPtr rowData(qint64 row);
  void setRowData(qint64 row, const VSResourceListRowDataPtr& data);
  // The first row of the number; -1 when none or for a negative number. The category and type
  // are not looked at.
  qint64 RowWithID(qint64 number, const QString& category = QString(), qint64 type = 0) const;
  qint64 RowWithResource(const std::shared_ptr<Resource>& res) const;
  std::shared_ptr<Resource> GetResourceByID(qint64 number) const;
  // The highest number; -1 when the menu is empty. While the rows are no whole listing (one on
  // its way, failed or never run) the folder may hold higher ones: see WhenListed.
  qint64 HighestID() const;
  // Runs `then` once the rows are a whole listing of `path`: now when they are, else when the
  // listing on its way (started here when none is) ends; `whole` false when it failed. A number
  // taken as free is taken only then, never from rows a listing has not filled.
  void WhenListed(std::function<void(bool whole)> then);
  // The folder may hold what the rows do not show (a change made or left folders): the rows are
  // no whole listing until the next one has ended.
  void Unlisted() { mListedWhole = false; }
  // Selects the first row of the number, or clears the selection; the menu's change events
  // follow as for any selection.
  void SelectRowWithID(qint64 number);
  VSResourceListRowDataPtr SelectedRowData();
  void DeleteRow(qint64 row);
  void RemoveAllRows();
  // The number of the menu's own rows.
  qint64 MenuRowCount() const { return count() - rowOffset(); }

  // ---- VSWebDAVListener: the replies of the menu's listing
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 signals:
  void DirectoryUpdated();
  void Loading(bool loading);

 protected:
  // The number and the empty record of a listed sub-folder (its name and its path as listed);
  // no record when the folder is not one of the menu's.
  virtual std::shared_ptr<Resource> RecordForFolder(const QString& name, const QString& folderPath,
                                                    qint64& number) const = 0;
  // The record's folder when the menu adds it; empty leaves the record's own.
  virtual QString RecordDirectory(const QString& category) const = 0;
  // Gives the row a new number as its tag (its text stays).
  void SetRowNumber(qint64 row, qint64 number);
  // Exchanges the tags and the row data of two rows (their texts stay).
  void ExchangeRows(qint64 a, qint64 b);

 private:
  // The row before which a new number goes: the first with a greater number, or the end.
  qint64 RowToInsertID(qint64 number) const;
  void UnvisitAllRows();
  void DeleteUnvisitedRows();
  void EndListing();
  void ApplyEntry(const QString& entryPath, bool isDirectory);
  void ApplyEnd();
  // Makes mRowData exactly as long as the menu has rows.
  void SyncRowData();
  // Runs a change of the menu's rows with its change events held back.
  template <typename Change>
  void Quietly(Change change);

  QPointer<Vestro> mVestro;
  EditorWindow* mEditorWindow = nullptr;
  // Element i belongs to row i; made as long as the menu has rows whenever it is read.
  QList<VSResourceListRowDataPtr> mRowData;
  LoadRetry* mLoadRetry = nullptr;
  RecordRereads mRereads;
  bool mListing = false;
  // The last listing of `path` ended whole, and none has started since.
  bool mListedWhole = false;
  QList<std::function<void(bool)>> mWhenListed;
  bool mListAgain = false;
  qint64 mListAgainSelectID = -1;
  // Identifies the replies of the running listing (their user data) and its folder.
  quint64 mGeneration = 0;
  QString mListedPath;
};
