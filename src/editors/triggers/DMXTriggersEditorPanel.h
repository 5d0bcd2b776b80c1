#pragma once
// The DMX triggers editor: the triggers of "dmxtriggers/", each watching one channel of the
// controller's DMX input, and the properties of the selected one. The controller is told
// "LOAD DMXTRIG" after each stored or deleted trigger.
#include <memory>

#include "TriggerEditorPanel.h"

class DMXTriggersPropertiesPanel;
class ShowWindowLists;

class DMXTriggersEditorPanel : public TriggerEditorPanel {
  Q_OBJECT
 public:
  // Registers the DMX triggers editor with the show editor window. Called at start-up.
  static void Register();

  explicit DMXTriggersEditorPanel(QWidget* parent = nullptr);
  ~DMXTriggersEditorPanel() override;

  DMXTriggersPropertiesPanel* propertiesPanel() const;

 protected:
  std::shared_ptr<Resource> MakeRecord(qint64 id) const override;
  std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const override;
  QString RecordName(qint64 id) const override;
  QString NameOf(const Resource& record) const override;
  RecordHeaderPanel* MakeProperties() override;
  SummaryText Summary(const Resource& record) const override;
  QString DetailsSortKey(const Resource& record) const override;

 private:
  // What the rule rows' menus list.
  std::unique_ptr<ShowWindowLists> mLists;
};
