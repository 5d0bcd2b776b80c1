#include "devicelist/VSProjectListBox.h"

#include <QColor>
#include <QDir>
#include <QMimeData>
#include <QPainter>

#include "FileHelpers.h"
#include "ResourcePictures.h"
#include "StringHelpers.h"
#include "base/ListBoxExtensions.h"
#include "controller/Vestro.h"
#include "base/ListBanner.h"

VSProjectListBox::VSProjectListBox(QWidget* parent)
    : NavigatorListBox({QStringLiteral("Project"), QStringLiteral("Path")}, parent) {
  setObjectName(QStringLiteral("ProjectList"));
  connect(this, &SuperListBox::Opening, this, &VSProjectListBox::Open);
}

VSProjectListBox::~VSProjectListBox() {
  for (qint64 row = 0; row < RowCount(); ++row) delete rowData(row)->device.data();
}

void VSProjectListBox::Open() {
  if (mOpened) return;
  mOpened = true;
  SortBy(0);
  emit ListOpening();
}

VSProjectListRowDataPtr VSProjectListBox::rowData(qint64 row) { return RowDataOf<VSProjectListRowData>(row); }

void VSProjectListBox::setRowData(qint64 row, const VSProjectListRowDataPtr& data) { SetRowDataOf(row, data); }

qint64 VSProjectListBox::RowOfPath(const QString& path) {
  // A folder is named with its trailing "/" by the editor and the gate, without it in the list.
  const auto plain = [](const QString& absolute) {
    return QDir::toNativeSeparators(StringExtensions::PathStripTrailingSlash(absolute));
  };
  const QString wanted = plain(QFileInfo(path).absoluteFilePath());
  for (qint64 row = 0; row < RowCount(); ++row)
    if (plain(rowData(row)->file.absoluteFilePath()).compare(wanted, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

VSProjectListRowDataPtr VSProjectListBox::AddProjectToList(const QFileInfo& file) {
  if (const qint64 listed = RowOfPath(file.absoluteFilePath()); listed >= 0) return rowData(listed);
  const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
  // The project's own controller object: no address, so its file requests work on the disk.
  auto* vestro = new Vestro();
  vestro->setIsRealDevice(false);
  vestro->localFile = file.absoluteFilePath();
  vestro->deviceName = file.fileName();
  emit ListBecameEmpty(false);
  AddRow(QStringList());
  const qint64 row = RowCount() - 1;
  const VSProjectListRowDataPtr data = rowData(row);
  data->device = vestro;
  data->file = file;
  data->path = path;
  RefreshRow(row);
  SortWithNoUpdates();
  emit ProjectsChanged();
  return data;
}

QStringList VSProjectListBox::ProjectPaths() {
  QStringList paths;
  for (qint64 row = 0; row < RowCount(); ++row) paths << rowData(row)->path;
  return paths;
}

QString VSProjectListBox::GetCellText(const VSProjectListRowData& data, qint64 column) const {
  if (column == 0) return data.file.fileName();
  if (column == 1) return QDir::toNativeSeparators(data.file.absoluteFilePath());
  return QStringLiteral("?");
}

void VSProjectListBox::RefreshRow(qint64 row) {
  if (row < 0 || row >= RowCount()) return;
  const VSProjectListRowDataPtr data = rowData(row);
  for (qint64 column = 0; column < columnCount(); ++column) SetCellText(row, column, GetCellText(*data, column));
}

void VSProjectListBox::RefreshFolderItems() {
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSProjectListRowDataPtr data = rowData(row);
    data->file = QFileInfo(QDir::fromNativeSeparators(data->path));
    if (data->device) data->device->localFile = data->file.absoluteFilePath();
  }
}

void VSProjectListBox::RenameItem(const QString& oldPath, const QString& newPath) {
  const QString from = QFileInfo(oldPath).absoluteFilePath();
  bool renamed = false;
  for (qint64 row = 0; row < RowCount(); ++row) {
    const VSProjectListRowDataPtr data = rowData(row);
    if (data->file.absoluteFilePath().compare(from, Qt::CaseInsensitive) != 0) continue;
    // The row is made anew from the new path: the old one names a file that is gone.
    data->file = QFileInfo(newPath);
    data->path = QDir::toNativeSeparators(data->file.absoluteFilePath());
    if (data->device) {
      data->device->localFile = data->file.absoluteFilePath();
      data->device->deviceName = data->file.fileName();
    }
    RefreshRow(row);
    renamed = true;
  }
  SortWithNoUpdates();
  if (renamed) emit ProjectsChanged();
}

void VSProjectListBox::RemoveSelectedRows() {
  for (qint64 row = 0; row <= RowCount() - 1; ++row) {
    if (RowSelected(row)) HandleRemoveRow(row);
  }
}

void VSProjectListBox::HandleRemoveRow(qint64 row) {
  if (row < 0 || row >= RowCount()) return;
  if (RowExpanded(row)) SetRowExpanded(row, false);
  // The offline controller goes with its row, once the current event is over (a request of
  // it may be answering right now).
  if (Vestro* vestro = rowData(row)->device) vestro->deleteLater();
  RemoveRow(row);
  if (RowCount() == 0) emit ListBecameEmpty(true);
  emit ProjectsChanged();
}

bool VSProjectListBox::RemoveProject(const QString& path) {
  const qint64 row = RowOfPath(path);
  HandleRemoveRow(row);
  return row >= 0;
}

bool VSProjectListBox::HandleKeyDown(const QString& key) {
  if (ListBoxExtensions::IsRemoveKey(key)) {
    RemoveSelectedRows();
    return true;
  }
  return SuperListBox::HandleKeyDown(key);
}

bool VSProjectListBox::ShouldAcceptDrag(const QMimeData* data) {
  if (!data) return false;
  if (data->hasFormat(QStringLiteral("vs2.show"))) return true;
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return false;
  return FileExtensions::IsValidVestroProject(QFileInfo(urls.first().toLocalFile()));
}

bool VSProjectListBox::HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width,
                                           int height) {
  Q_UNUSED(width);
  // The list's own row colours: a selection in a window that is not active is drawn unemphasized,
  // with the ordinary text colour.
  QColor ink;
  QColor background;
  GetRowColors(RowSelected(row), ink, background);
  g.setPen(ink);
  if (column == 0) {
    const QImage picture = ResourcePictures::Picture(QStringLiteral("File_Show"));
    g.drawImage(QPointF(double(x), double(height - picture.height()) / 2), picture);
    x += 22;
  }
  DrawCellText(g, x, y, CellText(row, column));
  return true;
}

void VSProjectListBox::paintEvent(QPaintEvent* event) {
  SuperListBox::paintEvent(event);
  if (RowCount() > 0) return;
  const QStringList lines = EmptyLines();
  ListBanner::Paint(*viewport(), lines.at(0), lines.at(1));
}

QStringList VSProjectListBox::EmptyLines() {
  return {QStringLiteral("No offline shows. Choose File > New… to make one,"),
          QStringLiteral("or drag a show file here from the Desktop or from a Vestro above.")};
}
