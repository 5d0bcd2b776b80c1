#include "panels/EditorPanelScrollContainer.h"

#include "panels/VSEditorPanel.h"

EditorPanelScrollContainer::EditorPanelScrollContainer(QWidget* parent) : ScrollContainer(parent) {}

void EditorPanelScrollContainer::setCurrentPanel(VSEditorPanel* panel) { ShowPanel(panel, QVariant(), 0, 0); }

void EditorPanelScrollContainer::ShowPanel(VSEditorPanel* panel, const QVariant& data, qint64 left, qint64 top) {
  // The scrolled area decides the panel's height, so its bottom is not locked.
  mSwitcher.Show(panel, data, false, [this, left, top](VSEditorPanel& p) {
    PanelSwitcher::BindMissing(p, vestro, editorWindow, parentPanel);
    // Embedding through the panel opens it the first time; the scroll area then places it.
    if (p.parentWidget() != ScrollCanvas) p.EmbedWithin(ScrollCanvas);
    EmbedPanel(&p, left, top, true);
  });
  // The banner shows or hides with the host's emptiness.
  ScrollCanvas->update();
}

void EditorPanelScrollContainer::NotifyCopyFromFields(const QVariant& data) { mSwitcher.NotifyCopyFromFields(data); }
void EditorPanelScrollContainer::NotifyCopyToFields(const QVariant& data, bool flag) {
  mSwitcher.NotifyCopyToFields(data, flag);
}
void EditorPanelScrollContainer::NotifyPanelDidBecomeActive() { mSwitcher.NotifyPanelDidBecomeActive(); }
void EditorPanelScrollContainer::NotifyPanelWillBecomeInactive() { mSwitcher.NotifyPanelWillBecomeInactive(); }

void EditorPanelScrollContainer::resizeEvent(QResizeEvent* event) {
  ScrollContainer::resizeEvent(event);
  // The shown panel is locked to the left and right sides of the scrolled area.
  if (VSEditorPanel* panel = currentPanel()) panel->resize(ScrollCanvas->width(), panel->height());
}
