#pragma once
// The data a device list keeps with each row as the row's tag, made empty the first time it is
// asked for.
#include <QTreeWidgetItem>
#include <QVariant>
#include <memory>

#include "base/ListBoxExtensions.h"

template <class Data>
std::shared_ptr<Data> RowTagData(QTreeWidgetItem* item) {
  if (!item) return nullptr;
  std::shared_ptr<Data> data = item->data(0, ListBoxExtensions::kRowTagRole).value<std::shared_ptr<Data>>();
  if (!data) {
    data = std::make_shared<Data>();
    item->setData(0, ListBoxExtensions::kRowTagRole, QVariant::fromValue(data));
  }
  return data;
}
