#pragma once
// The rules every panel host follows when it switches from one editor panel to another, so that
// each panel sees the same notifications in the same order whatever host shows it. A host
// supplies only how an arriving panel is bound and placed.
//
// The host refers to its panel weakly: a panel its owner destroys leaves the host empty. A
// panel that refused to be suspended is closed (hidden, told it became inactive, its window
// closing raised), marked closed, and released: deleted once control returns to the event
// loop. Owners hold their panels weakly (QPointer) and make a fresh one for the next showing.
#include <QPointer>
#include <QVariant>
#include <functional>

#include "panels/VSEditorPanel.h"

class EditorWindow;
class Vestro;

class PanelSwitcher {
 public:
  VSEditorPanel* current() const { return mCurrent; }

  // True once a host has closed the panel.
  static bool IsClosed(const VSEditorPanel& panel);

  // Gives the panel the device, window and parent panel it lacks.
  static void BindMissing(VSEditorPanel& panel, Vestro* vestro, EditorWindow* window, VSEditorPanel* parentPanel);

  // Switches to `panel` (none empties the host). `lockBottom` is the arriving panel's bottom
  // lock; `place` binds and places it, and must leave it visible or make it so. A closed panel
  // is refused after the current one has left: the host is then empty. The host names no panel
  // while one leaves and the next arrives, so a handler that throws never leaves it naming a
  // panel that has already been suspended or closed; the arriving panel is named as soon as it
  // is visible, so the next switch takes it away properly even when its activation failed.
  void Show(VSEditorPanel* panel, const QVariant& data, bool lockBottom,
            const std::function<void(VSEditorPanel&)>& place);

  // The owner's own activation and field copies, passed to the current panel.
  void NotifyCopyFromFields(const QVariant& data);
  void NotifyCopyToFields(const QVariant& data, bool flag);
  void NotifyPanelDidBecomeActive();
  void NotifyPanelWillBecomeInactive();

 private:
  void Leave(VSEditorPanel& panel);

  QPointer<VSEditorPanel> mCurrent;
};
