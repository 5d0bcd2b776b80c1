#pragma once
// The properties of one timecode event: the timecode it fires at (its record number, typed as
// HH:MM:SS:FF; a new timecode renumbers the event when applied), name, note and action.
#include "ActionTriggerPanel.h"
#include "InputTriggerResources.h"

class TimecodeTextField;

class TimecodePropertiesPanel : public ActionTriggerPanel<TimecodeResource> {
  Q_OBJECT
 public:
  explicit TimecodePropertiesPanel(QWidget* parent = nullptr);
  ~TimecodePropertiesPanel() override;

  TimecodeTextField* TimeField() const { return mTimeField; }

 protected:
  void ShowKind(TimecodeResource* event) override;

 private:
  TimecodeTextField* mTimeField = nullptr;
};
