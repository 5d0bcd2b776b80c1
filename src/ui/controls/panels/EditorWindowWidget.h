#pragma once
// The show editor window as a widget, for what opens over it and goes with it (a dialog, a
// progress): the object its handle stands for. None for a window without a handle.
#include <QWidget>

#include "EditorWindow.h"
#include "EditorWindowHandle.h"

inline QWidget* EditorWindowWidget(EditorWindow* window) {
  EditorWindowHandle* handle = window ? window->handle() : nullptr;
  return handle ? qobject_cast<QWidget*>(handle->windowObject()) : nullptr;
}
