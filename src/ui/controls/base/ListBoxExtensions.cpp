#include "base/ListBoxExtensions.h"

namespace ListBoxExtensions {
qint64 FirstSelectedRow(const QTreeWidget& list) {
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    if (list.topLevelItem(row)->isSelected()) return row;
  }
  return -1;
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

qint64 RowWithTag(const QTreeWidget& list, const QVariant& value) {
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    if (TagsEqual(list.topLevelItem(row)->data(0, kRowTagRole), value)) return row;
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
