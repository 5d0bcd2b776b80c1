#pragma once
// A host that shows one editor panel at a time inside its vertically scrolling area, with the
// same switching rules as EditorPanelView. Settings containers use it for the sub-panel of the
// entry chosen in their list and pass their own activation and field copies on through it.
#include <QPointer>
#include <QString>
#include <QVariant>

#include "ScrollContainer.h"
#include "controller/Vestro.h"
#include "panels/PanelSwitcher.h"

class EditorWindow;
class VSEditorPanel;

class EditorPanelScrollContainer : public ScrollContainer {
  Q_OBJECT
 public:
  explicit EditorPanelScrollContainer(QWidget* parent = nullptr);

  // Given to panels that have none.
  QPointer<Vestro> vestro;
  EditorWindow* editorWindow = nullptr;
  QPointer<VSEditorPanel> parentPanel;

  // The panel shown, or none; none also after its owner destroyed it.
  VSEditorPanel* currentPanel() const { return mSwitcher.current(); }
  // Shows the panel with no data at the top left of the scrolled area.
  void setCurrentPanel(VSEditorPanel* panel);

  virtual void NotifyCopyFromFields(const QVariant& data);
  virtual void NotifyCopyToFields(const QVariant& data, bool flag);
  virtual void NotifyPanelDidBecomeActive();
  virtual void NotifyPanelWillBecomeInactive();
  // Switches to panel with data, placed at (left, top) of the scrolled area; none empties the
  // host. Showing the current panel with equal data does nothing.
  virtual void ShowPanel(VSEditorPanel* panel, const QVariant& data, qint64 left, qint64 top);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The empty host's banner (nothingChosenText) shows while the switcher holds no panel.
  bool ShowsPanel() const override { return currentPanel() != nullptr; }

 private:
  PanelSwitcher mSwitcher;
};
