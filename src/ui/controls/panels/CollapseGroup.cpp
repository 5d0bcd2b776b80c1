#include "panels/CollapseGroup.h"

#include <QStackedWidget>
#include <QTabWidget>

#include "DebugExtensions.h"
#include "base/DesktopUIExtensions.h"

namespace {
// The tab panel a page belongs to, or none.
QTabWidget* TabPanelOfPage(const QWidget* page) {
  auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// What the group compares controls by: the tab panel for a control on one of its pages (every
// page of one tab panel counts as one place), else the control's parent.
const QWidget* Place(const QWidget* control) {
  QWidget* parent = control->parentWidget();
  if (QTabWidget* tabs = TabPanelOfPage(parent)) return tabs;
  return parent;
}
}  // namespace

CollapseGroup::CollapseGroup(QWidget* parent) : QWidget(parent) {}

void CollapseGroup::Event_Opening() {
  if (mOpened) return;
  mOpened = true;
  const QWidget* place = Place(this);
  const QTabWidget* tabs = TabPanelOfPage(parentWidget());
  QWidget* window = tabs ? tabs->parentWidget() : parentWidget();
  if (!window) {
    DebugExtensions::Log(QStringLiteral("CollapseGroup: no window or container to sort the controls of"));
    return;
  }
  const qint64 top = y();
  const qint64 bottom = DesktopUIExtensions::Bottom(*this);
  // Every control of the window, nested ones included, in the window's order.
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (ShouldIgnore && ShouldIgnore(control)) continue;
    if (Place(control) != place) continue;
    if (control->y() < top) continue;
    if (DesktopUIExtensions::Bottom(*control) <= bottom)
      mContained.append(control);
    else
      mBelow.append(control);
  }
}

void CollapseGroup::Hold(const QList<QWidget*>& controls) {
  mOpened = true;
  mBelow.clear();
  mContained.clear();
  for (QWidget* control : controls) mContained.append(control);
  // Its own canvas is inside too, as when it sorts a window's controls: hidden with the band, so
  // that showing the window does not unfold it.
  mContained.append(this);
  setGeometry(0, 0, 0, 0);
}

void CollapseGroup::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Event_Opening();
}

void CollapseGroup::SetControlVisible(QWidget* control, bool visible) {
  // This very property stands for "expanded" on the group, so its canvas goes through the base.
  if (control == this)
    QWidget::setVisible(visible);
  else
    control->setVisible(visible);
}

void CollapseGroup::MoveBelow(qint64 delta) {
  for (QWidget* control : mBelow)
    if (control) control->move(control->x(), int(control->y() + delta));
}

void CollapseGroup::Collapse(bool collapse) {
  if (collapse == mCollapsed) return;
  Event_Opening();
  mCollapsed = collapse;
  const qint64 height = this->height();
  if (collapse) {
    for (QWidget* control : mContained)
      if (control) SetControlVisible(control, false);
    MoveBelow(-height);
    emit HeightChanged(-height);
  } else {
    MoveBelow(height);
    for (QWidget* control : mContained)
      if (control) SetControlVisible(control, true);
    emit HeightChanged(height);
  }
}

void CollapseGroup::SetHeight(qint64 height) {
  if (height == this->height()) return;
  Event_Opening();
  const qint64 difference = height - this->height();
  resize(width(), int(height));
  // While collapsed the new height only counts at the next expansion.
  if (mCollapsed) return;
  MoveBelow(difference);
  emit HeightChanged(difference);
}

void CollapseGroup::setVisible(bool visible) {
  // The toolkit shows the canvas with its window; that (and any call that matches the group's
  // state) only reaches the canvas itself.
  if (visible == !mCollapsed) {
    QWidget::setVisible(visible);
    return;
  }
  Collapse(!visible);
}
