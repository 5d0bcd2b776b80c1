#pragma once
// The navigator's list of offline projects: project data files (".vs2") and show folders the user
// added, one row per path, sorted by name. Each row has its own offline controller object that
// serves the project's files from the disk; the host opens the project's editor through it. The
// list shows a banner while empty, takes show rows dragged from the device list and project
// files (the host performs the drop), and removes the selected row on Delete or Backspace.
#include <QFileInfo>
#include <QPointer>
#include <memory>

#include "devicelist/NavigatorListBox.h"

class Vestro;

struct VSProjectListRowData {
  // The project's offline controller object, owned by the list.
  QPointer<Vestro> device;
  QFileInfo file;
  // The native path of `file` when the row was added.
  QString path;
};
using VSProjectListRowDataPtr = std::shared_ptr<VSProjectListRowData>;
Q_DECLARE_METATYPE(VSProjectListRowDataPtr)

class VSProjectListBox : public NavigatorListBox {
  Q_OBJECT

 public:
  explicit VSProjectListBox(QWidget* parent = nullptr);
  ~VSProjectListBox() override;

  // Sorts by name and tells the host (ListOpening). Runs once, when first shown or called.
  void Open();

  // Adds a row for the project unless one with the same native path (letter case ignored) is
  // listed; returns the new or the existing row's data.
  VSProjectListRowDataPtr AddProjectToList(const QFileInfo& file);
  VSProjectListRowDataPtr rowData(qint64 row);
  void setRowData(qint64 row, const VSProjectListRowDataPtr& data);
  QString GetCellText(const VSProjectListRowData& data, qint64 column) const;
  void RefreshRow(qint64 row);
  // Every row's file is made anew from its stored path and handed to its offline controller.
  void RefreshFolderItems();
  // After a project was renamed on the disk: the renamed row gets the new path (its file, its
  // stored path, its controller's file and its texts) and the list is sorted again.
  void RenameItem(const QString& oldPath, const QString& newPath);
  void RemoveSelectedRows();
  void HandleRemoveRow(qint64 row);
  // Removes the row of the project at `path` (a folder's with or without its trailing "/"),
  // matched as AddProjectToList matches; false when none lists it.
  bool RemoveProject(const QString& path);
  // The drag carries a show row ("vs2.show") or a project file or folder.
  static bool ShouldAcceptDrag(const QMimeData* data);

  // The two lines the list shows while it is empty: what to do to fill it.
  static QStringList EmptyLines();

  // Every row's native path, in list order.
  QStringList ProjectPaths();

 signals:
  void ListOpening();
  void ListBecameEmpty(bool empty);
  // A row was added or removed, or a project was renamed.
  void ProjectsChanged();

 protected:
  bool HandleKeyDown(const QString& key) override;
  bool HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width, int height) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The row listing the project at `path` (letter case ignored), -1 when none does.
  qint64 RowOfPath(const QString& path);

  bool mOpened = false;
};
