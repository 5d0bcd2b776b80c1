#include "lists/ResourceListBox.h"

#include "DebugExtensions.h"

ResourceListBox::ResourceListBox(QWidget* parent) : SuperListBox(parent) {}

std::shared_ptr<Resource> ResourceListBox::RowResource(qint64 row) const {
  return RowTag(row).value<std::shared_ptr<Resource>>();
}

void ResourceListBox::SetRowResource(qint64 row, const std::shared_ptr<Resource>& res) {
  if (row >= 0 && row < RowCount()) SetRowTag(row, QVariant::fromValue(res));
}

void ResourceListBox::RefreshRow(qint64 row) {
  if (row < 0 || row >= RowCount()) return;
  const std::shared_ptr<Resource> res = RowResource(row);
  for (qint64 column = 0; column < columnCount(); ++column) {
    if (!GetCellText) {
      SetCellText(row, column, QString());
      continue;
    }
    // A cell the host cannot fill keeps its text; the next column is still filled.
    try {
      if (const std::optional<QString> text = GetCellText(res, column)) SetCellText(row, column, *text);
    } catch (...) {
      DebugExtensions::Log(QStringLiteral("Cell text of column %1 failed").arg(column));
    }
  }
}

void ResourceListBox::RefreshRowWithResource(const std::shared_ptr<Resource>& res) { RefreshRow(RowWithResource(res)); }

qint64 ResourceListBox::RowWithResource(const std::shared_ptr<Resource>& res) const {
  if (!res) return -1;
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (RowResource(row) == res) return row;
  }
  return -1;
}

qint64 ResourceListBox::RowWithValue(const QString& text, qint64 column) const {
  for (qint64 row = 0; row < RowCount(); ++row) {
    if (CellText(row, column).compare(text, Qt::CaseInsensitive) == 0) return row;
  }
  return -1;
}

std::shared_ptr<Resource> ResourceListBox::SelectedResource() const { return RowResource(selectedRow()); }
