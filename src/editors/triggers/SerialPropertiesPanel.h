#pragma once
// The properties of one serial trigger: the shared header, whether it is enabled, the port it
// listens on (or any), the string looked for in what arrives, and the action.
#include "ActionTriggerPanel.h"
#include "InputTriggerResources.h"

class SuperPopupMenu;

class SerialPropertiesPanel : public ActionTriggerPanel<SerialResource> {
  Q_OBJECT
 public:
  explicit SerialPropertiesPanel(QWidget* parent = nullptr);
  ~SerialPropertiesPanel() override;

  SuperPopupMenu* PortMenu() const { return mPortMenu; }
  SuperTextField* SearchTextField() const { return mSearchField; }

 protected:
  void ShowKind(SerialResource* trigger) override;

 private:
  SuperPopupMenu* mPortMenu = nullptr;
  SuperTextField* mSearchField = nullptr;
};
