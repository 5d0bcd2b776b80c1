#include "dialogs/CloseKeyOver.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

#include "menus/MainMenuBar.h"

CloseKeyOver::CloseKeyOver(QWidget& progress, QWidget* over) : QObject(&progress), mOver(over) {}

void CloseKeyOver::Install(QWidget& progress, QWidget* over) {
  // One filter a window: opened again over the same window, the progress keeps the one it has.
  if (progress.findChild<CloseKeyOver*>(QString(), Qt::FindDirectChildrenOnly)) return;
  progress.installEventFilter(new CloseKeyOver(progress, over));
}

bool CloseKeyOver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !mOver) return QObject::eventFilter(watched, event);
  const QAction* close = MainMenuBar::FileClose();
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!close || close->shortcut().isEmpty() || QKeySequence(key->keyCombination()) != close->shortcut())
    return QObject::eventFilter(watched, event);
  event->accept();
  mOver->window()->close();
  return true;
}
