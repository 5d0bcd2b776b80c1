#include "CenteredControlHelper.h"

void CenteredControlHelper::Add(QWidget* control) {
  if (!control) return;
  mControlList.insert(control, Entry{control, initialCenter - control->x()});
}

void CenteredControlHelper::MoveAll(QWidget* window) {
  if (!window || mControlList.isEmpty()) return;
  const qint64 centre = window->width() / 2;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    const auto found = mControlList.constFind(control);
    if (found == mControlList.constEnd() || found->control != control) continue;
    control->move(int(centre - found->offset), control->y());
  }
}
