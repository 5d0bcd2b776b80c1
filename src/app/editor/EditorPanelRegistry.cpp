#include "editor/EditorPanelRegistry.h"

#include <QHash>

namespace EditorPanelRegistry {
namespace {
QHash<QString, Maker>& Makers() {
  static QHash<QString, Maker> makers;
  return makers;
}
}  // namespace

void Register(const QString& panelClass, Maker maker) {
  if (maker)
    Makers().insert(panelClass, std::move(maker));
  else
    Makers().remove(panelClass);
}

bool IsRegistered(const QString& panelClass) { return Makers().contains(panelClass); }

QStringList Classes() {
  QStringList classes = Makers().keys();
  classes.sort();
  return classes;
}

VSEditorPanel* Make(const QString& panelClass, const QVariant& argument) {
  const auto it = Makers().constFind(panelClass);
  return it == Makers().constEnd() ? nullptr : (*it)(argument);
}
}  // namespace EditorPanelRegistry
