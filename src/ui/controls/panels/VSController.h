#pragma once
// Controls that work against a device implement this; their panel hands them its device and
// editor window, and the setters only keep the reference for later requests.
class Vestro;
class EditorWindow;

class VSController {
 public:
  virtual ~VSController() = default;
  virtual Vestro* vestro() const = 0;
  virtual void setVestro(Vestro* vestro) = 0;
  virtual EditorWindow* editorWindow() const = 0;
  virtual void setEditorWindow(EditorWindow* window) = 0;
};
