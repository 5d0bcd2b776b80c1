#include "menus/MenuDispatcher.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace MenuDispatcher {
namespace {
struct Owner {
  QHash<QString, Handler> handlers;
  std::function<void()> menuBarSelected;
};

struct Registry {
  QHash<QObject*, Owner> owners;
  QPointer<QObject> application;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

Owner& OwnerEntry(QObject* owner) {
  Registry& registry = TheRegistry();
  auto found = registry.owners.find(owner);
  if (found == registry.owners.end()) {
    found = registry.owners.insert(owner, Owner());
    QObject::connect(owner, &QObject::destroyed, [owner] { TheRegistry().owners.remove(owner); });
  }
  return *found;
}

// The owner's handler for the item, if it has one. A copy: the handler may change the registry.
Handler HandlerOf(QObject* owner, const QString& name) {
  const Registry& registry = TheRegistry();
  const auto found = registry.owners.constFind(owner);
  if (found == registry.owners.constEnd()) return {};
  return found->handlers.value(name);
}
}  // namespace

void AddHandler(QObject* owner, const QString& name, Handler handler) {
  if (!owner) return;
  OwnerEntry(owner).handlers.insert(name, std::move(handler));
}

void RemoveHandler(QObject* owner, const QString& name) {
  auto found = TheRegistry().owners.find(owner);
  if (found != TheRegistry().owners.end()) found->handlers.remove(name);
}

void SetMenuBarSelected(QObject* owner, std::function<void()> step) {
  if (!owner) return;
  OwnerEntry(owner).menuBarSelected = std::move(step);
}

void SetApplicationObject(QObject* application) { TheRegistry().application = application; }

QList<QObject*> Context() {
  QList<QObject*> chain;
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* widget = focus; widget; widget = widget->parentWidget()) {
    chain.append(widget);
    if (widget->isWindow()) break;
  }
  QWidget* active = QApplication::activeWindow();
  if (active && !chain.contains(active)) chain.append(active);
  if (QObject* application = TheRegistry().application) chain.append(application);
  return chain;
}

bool HasHandler(const QString& name) {
  for (QObject* owner : Context()) {
    if (HandlerOf(owner, name)) return true;
  }
  return false;
}

void UpdateItems(const QList<QAction*>& items) {
  const QList<QObject*> chain = Context();
  for (QAction* item : items) {
    bool handled = false;
    for (QObject* owner : chain) {
      if (HandlerOf(owner, item->objectName())) {
        handled = true;
        break;
      }
    }
    item->setEnabled(handled);
  }
  // The application first, the focused control last: the nearest owner has the last word.
  for (auto owner = chain.crbegin(); owner != chain.crend(); ++owner) {
    const auto found = TheRegistry().owners.constFind(*owner);
    if (found == TheRegistry().owners.constEnd() || !found->menuBarSelected) continue;
    const std::function<void()> step = found->menuBarSelected;
    step();
  }
}

bool Dispatch(const QString& name) {
  for (QObject* owner : Context()) {
    const Handler handler = HandlerOf(owner, name);
    if (handler && handler()) return true;
  }
  return false;
}

bool Trigger(QAction* item) {
  UpdateItems({item});
  const bool enabled = item->isEnabled();
  // Items rest enabled, so that their shortcuts reach this check; menus decide them when opened.
  // The steps just run may have decided the item's siblings too (a window greys Save): they all
  // rest again, or their keys would do nothing in every window until a menu was opened.
  const QList<QAction*> shared =
      item->parent() ? item->parent()->findChildren<QAction*>(Qt::FindDirectChildrenOnly) : QList<QAction*>{item};
  for (QAction* action : shared) action->setEnabled(true);
  item->setEnabled(true);
  return enabled && Dispatch(item->objectName());
}

}  // namespace MenuDispatcher
