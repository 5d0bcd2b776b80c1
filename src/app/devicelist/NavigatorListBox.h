#pragma once
// What the navigator's two lists share: headed columns sorted by a clicked heading, one row-data
// object per row made on first use, and drags the host window accepts and takes.
#include <QMimeData>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/SuperListBox.h"

class NavigatorListBox : public SuperListBox {
  Q_OBJECT

 public:
  NavigatorListBox(const QStringList& headings, QWidget* parent = nullptr);

  // The host's answers: true refuses a drag entering or moving over the list; a dropped drag.
  std::function<bool(const QMimeData* data)> DragEnterRefused;
  std::function<bool(const QMimeData* data)> DragOverRefused;
  std::function<void(const QMimeData* data)> DropObject;

 protected:
  // The row's data of type Data, made and stored on first use; none outside the list.
  template <typename Data>
  std::shared_ptr<Data> RowDataOf(qint64 row) {
    if (row < 0 || row >= RowCount()) return nullptr;
    const QVariant tag = RowTag(row);
    if (tag.metaType() == QMetaType::fromType<std::shared_ptr<Data>>()) {
      if (std::shared_ptr<Data> data = tag.value<std::shared_ptr<Data>>()) return data;
    }
    auto data = std::make_shared<Data>();
    SetRowTag(row, QVariant::fromValue(data));
    return data;
  }
  template <typename Data>
  void SetRowDataOf(qint64 row, const std::shared_ptr<Data>& data) {
    if (row >= 0 && row < RowCount()) SetRowTag(row, QVariant::fromValue(data));
  }

  // Sorts by the column, ascending, as if its heading had been clicked once.
  void SortBy(int column);

  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};
