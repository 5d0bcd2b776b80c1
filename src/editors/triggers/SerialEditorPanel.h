#pragma once
// The serial triggers editor: the triggers of "serial/", each running an action when its string
// arrives on a serial port, and the properties of the selected one. The controller is told
// "LOAD SERIAL" after each stored or deleted trigger.
#include "TriggerEditorPanel.h"

class SerialPropertiesPanel;

class SerialEditorPanel : public TriggerEditorPanel {
  Q_OBJECT
 public:
  // Registers the serial triggers editor with the show editor window. Called at start-up.
  static void Register();

  explicit SerialEditorPanel(QWidget* parent = nullptr);
  ~SerialEditorPanel() override;

  SerialPropertiesPanel* propertiesPanel() const;

 protected:
  std::shared_ptr<Resource> MakeRecord(qint64 id) const override;
  std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const override;
  QString RecordName(qint64 id) const override;
  QString NameOf(const Resource& record) const override;
  RecordHeaderPanel* MakeProperties() override;
  SummaryText Summary(const Resource& record) const override;
  QString DetailsSortKey(const Resource& record) const override;
  bool IsDisabled(const Resource& record) const override;
};
