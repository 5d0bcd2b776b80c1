#include "devicelist/NavigatorListBox.h"

#include <QDropEvent>
#include <QHeaderView>

NavigatorListBox::NavigatorListBox(const QStringList& headings, QWidget* parent) : SuperListBox(parent) {
  setColumnCount(int(headings.size()));
  setHeaderLabels(headings);
  setHeaderHidden(false);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(true);
  // Drops land on the viewport, which must take them as the list does.
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  connect(header(), &QHeaderView::sortIndicatorChanged, this, [this] { SortWithNoUpdates(); });
}

void NavigatorListBox::SortBy(int column) {
  header()->setSortIndicator(column, Qt::AscendingOrder);
  header()->setSortIndicatorShown(true);
}

void NavigatorListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (DragEnterRefused && DragEnterRefused(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void NavigatorListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (DragOverRefused && DragOverRefused(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void NavigatorListBox::dropEvent(QDropEvent* event) {
  if (DropObject) DropObject(event->mimeData());
  event->acceptProposedAction();
}
