#pragma once
// The MIDI triggers editor: the triggers of "midi/", each running an action when a MIDI message
// arrives, and the properties of the selected one. The controller is told "LOAD MIDI" after each
// stored or deleted trigger.
#include "TriggerEditorPanel.h"

class MIDIPropertiesPanel;

class MIDIEditorPanel : public TriggerEditorPanel {
  Q_OBJECT
 public:
  // Registers the MIDI triggers editor with the show editor window. Called at start-up.
  static void Register();

  explicit MIDIEditorPanel(QWidget* parent = nullptr);
  ~MIDIEditorPanel() override;

  MIDIPropertiesPanel* propertiesPanel() const;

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
