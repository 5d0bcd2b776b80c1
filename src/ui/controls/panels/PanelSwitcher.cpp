#include "panels/PanelSwitcher.h"

#include "DebugExtensions.h"
#include "base/DesktopUIExtensions.h"

namespace {
// Where a host leaves its mark on a panel it closed; every host reads the same mark.
constexpr char kClosedProperty[] = "vsClosedByPanelHost";
}  // namespace

bool PanelSwitcher::IsClosed(const VSEditorPanel& panel) { return panel.property(kClosedProperty).toBool(); }

void PanelSwitcher::BindMissing(VSEditorPanel& panel, Vestro* vestro, EditorWindow* window,
                                VSEditorPanel* parentPanel) {
  if (!panel.vestro()) panel.setVestro(vestro);
  if (!panel.editorWindow()) panel.setEditorWindow(window);
  if (!panel.parentPanel) panel.parentPanel = parentPanel;
}

void PanelSwitcher::Leave(VSEditorPanel& panel) {
  // The weak reference goes first: whatever the panel's handlers do, the host no longer shows it.
  mCurrent = nullptr;
  QPointer<VSEditorPanel> leaving(&panel);
  if (panel.NotifyPanelWillBeSuspended()) {
    if (!leaving) return;
    panel.setVisible(false);
    panel.suspended = true;
    return;
  }
  if (!leaving) return;
  panel.NotifyPanelWillBecomeInactive();
  if (!leaving) return;
  panel.setProperty(kClosedProperty, true);
  // A panel that ignores its close is still taken out of sight.
  if (!panel.close() && leaving) panel.setVisible(false);
  // It is never shown again: it goes once its handlers have returned, and owners that kept it
  // see it gone.
  if (leaving) panel.deleteLater();
}

void PanelSwitcher::Show(VSEditorPanel* panel, const QVariant& data, bool lockBottom,
                         const std::function<void(VSEditorPanel&)>& place) {
  if (panel == mCurrent && (!panel || data == panel->data)) return;
  if (mCurrent) Leave(*mCurrent);
  if (!panel) return;
  if (IsClosed(*panel)) {
    // Its controls may be gone with its window: the owner has to supply a fresh panel.
    DebugExtensions::Log(QStringLiteral("A panel host was asked to show a panel it had closed"));
    return;
  }
  QPointer<VSEditorPanel> arriving(panel);
  panel->setVisible(false);
  using namespace DesktopUIExtensions;
  SetLocks(*panel, kLockLeft | kLockTop | kLockRight | (lockBottom ? kLockBottom : 0));
  place(*panel);
  if (!arriving) return;
  panel->setVisible(true);
  if (!arriving) return;
  mCurrent = panel;
  if (panel->suspended) {
    // A resumed panel keeps the data it had.
    panel->suspended = false;
    panel->NotifyPanelDidResume();
    return;
  }
  panel->data = data;
  panel->NotifyPanelDidBecomeActive();
  if (arriving) panel->CopyToFields(data, false);
}

void PanelSwitcher::NotifyCopyFromFields(const QVariant& data) {
  if (mCurrent) mCurrent->CopyFromFields(data);
}

void PanelSwitcher::NotifyCopyToFields(const QVariant& data, bool flag) {
  if (mCurrent) mCurrent->CopyToFields(data, flag);
}

void PanelSwitcher::NotifyPanelDidBecomeActive() {
  if (mCurrent) mCurrent->NotifyPanelDidBecomeActive();
}

void PanelSwitcher::NotifyPanelWillBecomeInactive() {
  if (mCurrent) mCurrent->NotifyPanelWillBecomeInactive();
}
