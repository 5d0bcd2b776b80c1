#pragma once
// Windows and panels that follow the light or dark appearance register here when they open and
// leave when they close. A new listener is told at once; every listener is told, in registration
// order, whenever the appearance switches (the application object watches the palette and calls
// NotifyAll). A listener registered twice is told twice.
#include <QList>

class AppearanceListener {
 public:
  virtual ~AppearanceListener() = default;
  virtual void AppearanceChanged() = 0;
};

namespace AppearanceListeners {
// Appends the listener and calls it once.
void Add(AppearanceListener* listener);
// Removes its first registration; nothing when it has none.
void Remove(AppearanceListener* listener);
// Calls every registered listener, first to last.
void NotifyAll();
// The registrations, in order.
QList<AppearanceListener*> All();
}  // namespace AppearanceListeners
