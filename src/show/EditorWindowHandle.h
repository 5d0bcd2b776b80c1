#pragma once
// Stands for a show editor window where something of a page may outlast the window: a callback
// of a queued item, a dialog that belongs to the window, a listener of its close. The window owns
// it (it is a child of the window's own object), so a QPointer to it turns null as the window
// goes. The interface EditorWindow is no QObject (the show library knows no widgets, and the
// window is a widget already), hence this small object beside it.
#include <QObject>

class EditorWindow;

class EditorWindowHandle : public QObject {
  Q_OBJECT

 public:
  // `windowObject`: the window's own object, which owns the handle.
  EditorWindowHandle(EditorWindow& window, QObject& windowObject) : QObject(&windowObject), mWindow(window) {}

  EditorWindow& window() const { return mWindow; }
  // The window's own object: the parent of what is to go with the window (its dialogs, its
  // lines of work), and the window widget a dialog opens over.
  QObject* windowObject() const { return parent(); }

 signals:
  // The window has finished closing and is about to go.
  void Closed();

 private:
  EditorWindow& mWindow;
};
