#pragma once
// The timecode events editor: the events of "timecode/", each running an action when the timecode
// reaches its time, listed in timecode order, and the properties of the selected one. An event's
// number is its timecode (01:02:03:04 is 1020304, file "01020304.tcevent"). The controller is told
// "LOAD TIMECODE" after each stored or deleted event.
#include "TriggerEditorPanel.h"

class TimecodePropertiesPanel;

class TimecodeEditorPanel : public TriggerEditorPanel {
  Q_OBJECT
 public:
  // Registers the timecode events editor with the show editor window. Called at start-up.
  static void Register();

  explicit TimecodeEditorPanel(QWidget* parent = nullptr);
  ~TimecodeEditorPanel() override;

  TimecodePropertiesPanel* propertiesPanel() const;
  // "01:02:03:04" for the event numbered 1020304.
  QString NumberText(qint64 number) const override;

 protected:
  std::shared_ptr<Resource> MakeRecord(qint64 id) const override;
  std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const override;
  QString RecordName(qint64 id) const override;
  QString NameOf(const Resource& record) const override;
  RecordHeaderPanel* MakeProperties() override;
  // The number is typed as a timecode, in a field of its own.
  RecordNumberField* NumberField() const override { return nullptr; }
  QWidget* NumberEntry() const override;
  void CreateEditors() override;
  SummaryText Summary(const Resource& record) const override;
  QString DetailsSortKey(const Resource& record) const override;
};
