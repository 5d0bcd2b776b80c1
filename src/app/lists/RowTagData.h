#pragma once
// The data a device list keeps with each row as the row's tag, made empty the first time it is
// asked for.
#include <QVariant>
#include <memory>

#include "base/SuperListBox.h"

template <class Data>
std::shared_ptr<Data> RowTagData(SuperListBox& list, qint64 row) {
  if (row < 0 || row >= list.RowCount()) return nullptr;
  std::shared_ptr<Data> data = list.RowTag(row).value<std::shared_ptr<Data>>();
  if (!data) {
    data = std::make_shared<Data>();
    list.SetRowTag(row, QVariant::fromValue(data));
  }
  return data;
}
