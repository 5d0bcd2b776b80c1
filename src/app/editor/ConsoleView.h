#pragma once
// The place of the command console in the show editor window: it embeds the console container
// the console library registers (filling the view) and hands it the window's controller
// and window. Without a registered console it stays empty.
#include <QPointer>
#include <QWidget>
#include <functional>

class EditorWindow;
class Vestro;

// What the window asks of the console container.
class ConsoleContainerControl {
 public:
  virtual ~ConsoleContainerControl() = default;
  virtual void setVestro(Vestro* vestro) = 0;
  virtual void setEditorWindow(EditorWindow* window) = 0;
  // 1 while the command-language input has the focus, 2 the JavaScript input, else 0.
  virtual qint64 FocusField() const = 0;
  // -1 the console used last, 1 the command-language input, 2 the JavaScript input.
  virtual void setFocusField(qint64 field) = 0;
};

class ConsoleView : public QWidget {
  Q_OBJECT

 public:
  // The container maker the console library installs; it returns a widget implementing
  // ConsoleContainerControl.
  using ContainerMaker = std::function<QWidget*()>;
  static void SetContainerMaker(ContainerMaker maker);

  explicit ConsoleView(QWidget* parent = nullptr);

  // The container, or none without a console library.
  ConsoleContainerControl* container() const;
  QWidget* containerWidget() const { return mContainer; }

  Vestro* vestro() const { return mVestro; }
  void setVestro(Vestro* vestro);
  EditorWindow* editorWindow() const { return mEditorWindow; }
  void setEditorWindow(EditorWindow* window);

 private:
  QPointer<QWidget> mContainer;
  Vestro* mVestro = nullptr;
  EditorWindow* mEditorWindow = nullptr;
};
