#include "AppearanceListeners.h"

namespace AppearanceListeners {
namespace {
QList<AppearanceListener*>& List() {
  static QList<AppearanceListener*> list;
  return list;
}
}  // namespace

void Add(AppearanceListener* listener) {
  if (!listener) return;
  List().append(listener);
  listener->AppearanceChanged();
}

void Remove(AppearanceListener* listener) { List().removeOne(listener); }

void NotifyAll() {
  // A copy: a listener may register or leave while it is told.
  const QList<AppearanceListener*> listeners = List();
  for (AppearanceListener* listener : listeners) {
    if (List().contains(listener)) listener->AppearanceChanged();
  }
}

QList<AppearanceListener*> All() { return List(); }
}  // namespace AppearanceListeners
