#include "panels/OpenEditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

#include "base/SuperListBox.h"
#include "popovers/Popover.h"

namespace {
bool OpenEditorsInside(const QWidget& page, const QWidget* widget) {
  return widget && (widget == &page || page.isAncestorOf(widget));
}

}  // namespace

// The editor of the cell being edited: the one the program's own list opened (not always in its
// current cell), else the view's current cell's. No list of the program keeps a widget in a cell
// for good, and Qt's isPersistentEditorOpen could not tell one apart: it answers true for every
// open editor.
QWidget* OpenEditors::CellEditor(const QAbstractItemView& list) {
  if (const auto* own = qobject_cast<const SuperListBox*>(&list)) {
    if (own->editingRow() < 0 || own->editingColumn() < 0) return nullptr;
    return own->indexWidget(own->model()->index(int(own->editingRow()), int(own->editingColumn())));
  }
  const QModelIndex cell = list.currentIndex();
  return cell.isValid() ? list.indexWidget(cell) : nullptr;
}

namespace {

// Takes the list's open cell; false when the list refuses its text.
bool OpenEditorsTakeCell(QAbstractItemView& list) {
  if (auto* own = qobject_cast<SuperListBox*>(&list)) return own->EditCellEnd();
  QWidget* editor = OpenEditors::CellEditor(list);
  if (!editor) return true;
  if (const auto* line = qobject_cast<const QLineEdit*>(editor); line && !line->hasAcceptableInput()) return false;
  // The view's own slots, as its delegate calls them when the editor loses the focus.
  QMetaObject::invokeMethod(&list, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
  QMetaObject::invokeMethod(&list, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  return true;
}
}  // namespace

QString OpenEditors::OpenCellText(const QAbstractItemView& list) {
  const auto* line = qobject_cast<const QLineEdit*>(OpenEditors::CellEditor(list));
  return line ? line->text() : QString();
}

bool OpenEditors::End(QWidget& page, QAbstractItemView** refusedIn) {
  const QPointer<QWidget> alive(&page);
  // Popovers are windows of their own, above the page's window.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* popover = qobject_cast<Popover*>(top);
    if (popover && popover->isVisible() && !popover->closing() && OpenEditorsInside(page, popover->anchor()))
      popover->LoseActivation();
    if (!alive) return true;
  }
  QList<QPointer<QAbstractItemView>> lists;
  for (QAbstractItemView* list : page.findChildren<QAbstractItemView*>()) lists << list;
  for (const QPointer<QAbstractItemView>& list : std::as_const(lists)) {
    if (!list || !OpenEditors::CellEditor(*list)) continue;
    if (!OpenEditorsTakeCell(*list)) {
      if (refusedIn) *refusedIn = list;
      return false;
    }
    if (!alive) return true;
  }
  QWidget* focus = QApplication::focusWidget();
  if (OpenEditorsInside(page, focus)) focus->clearFocus();
  return true;
}
