#pragma once
// A host that shows one editor panel at a time laid over its own area (no scrolling). The owner
// creates and owns the panels; the host suspends or closes the panel that leaves, binds the
// arriving one to the device and window, and activates or resumes it. Empty, it draws the
// "no editor" picture in its middle, or what to choose while nothing is chosen.
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "controller/Vestro.h"
#include "panels/PanelSwitcher.h"

class EditorWindow;
class Resource;
class VSEditorPanel;

class EditorPanelView : public QWidget {
  Q_OBJECT
 public:
  explicit EditorPanelView(QWidget* parent = nullptr);

  // Given to panels that have none (the device also to every panel at its first showing).
  QPointer<Vestro> vestro;
  EditorWindow* editorWindow = nullptr;
  QPointer<VSEditorPanel> parentPanel;
  // Kept for the owner; the host does not use it.
  std::shared_ptr<Resource> resource;

  bool showBorder() const { return mShowBorder; }
  // True frames the host and insets the shown panel by 1 pixel on every side.
  void setShowBorder(bool show);

  // The panel shown, or none; none also after its owner destroyed it.
  VSEditorPanel* currentPanel() const { return mSwitcher.current(); }

  virtual void NotifyCopyFromFields(const QVariant& data);
  virtual void NotifyCopyToFields(const QVariant& data, bool flag);
  virtual void NotifyPanelDidBecomeActive();
  virtual void NotifyPanelWillBecomeInactive();
  // Switches to panel with data; none empties the host. Showing the current panel with equal
  // data does nothing.
  virtual void ShowPanel(VSEditorPanel* panel, const QVariant& data);

  // Always a deferred redraw.
  virtual void Refresh(bool immediately = false);

  // What the view says beneath its picture while no panel shows: the section has no editor.
  static QStringList NoEditorLines();
  // While nothing is chosen there is no section to lack an editor: the view shows this text
  // instead (in the empty lists' banner, "\n" between its lines); empty for the picture.
  QString nothingChosenText() const { return mNothingChosenText; }
  void setNothingChosenText(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A panel destroyed by its owner leaves the host: the placeholder comes back.
  void childEvent(QChildEvent* event) override;

 private:
  void Place(VSEditorPanel& panel);
  QRect PanelArea() const;

  bool mShowBorder = false;
  QString mNothingChosenText;
  PanelSwitcher mSwitcher;
};
