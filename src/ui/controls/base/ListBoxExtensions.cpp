#include "base/ListBoxExtensions.h"

#include <QItemSelectionModel>

namespace ListBoxExtensions {
qint64 FirstSelectedRow(const QAbstractItemView& list) {
  qint64 first = -1;
  if (!list.selectionModel()) return first;
  for (const QModelIndex& index : list.selectionModel()->selectedRows())
    if (!index.parent().isValid() && (first < 0 || index.row() < first)) first = index.row();
  return first;
}

bool TagsEqual(const QVariant& a, const QVariant& b) {
  if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
  }
  const bool aNumber = a.canConvert<double>() && a.typeId() != QMetaType::QString;
  const bool bNumber = b.canConvert<double>() && b.typeId() != QMetaType::QString;
  if (aNumber && bNumber) return a.toDouble() == b.toDouble();
  return a.isValid() && a == b;
}

qint64 RowWithTag(const QAbstractItemView& list, const QVariant& value) {
  const QAbstractItemModel* rows = list.model();
  if (!rows) return -1;
  for (int row = 0; row < rows->rowCount(); ++row) {
    if (TagsEqual(rows->index(row, 0).data(kRowTagRole), value)) return row;
  }
  return -1;
}

void SelectByText(QComboBox& popup, const QString& text) {
  for (int row = 0; row < popup.count(); ++row) {
    if (popup.itemText(row).compare(text, Qt::CaseInsensitive) == 0) {
      popup.setCurrentIndex(row);
      return;
    }
  }
}
}  // namespace ListBoxExtensions
