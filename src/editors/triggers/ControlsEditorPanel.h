#pragma once
// The shared controls editor: the controls of "controls/" (button definitions every station
// shares, trigger records of kind 2), edited in the station editor's trigger properties panel.
// Buttons and contacts copied in the station editor are pasted here as shared controls. The
// controller is told "LOAD STATIONS" after each stored or deleted control.
#include "ListEditorPanel.h"

class TriggerPropertiesPanel;

class ControlsEditorPanel : public ListEditorPanel {
  Q_OBJECT
 public:
  // Registers the shared controls editor with the show editor window. Called at start-up.
  static void Register();

  explicit ControlsEditorPanel(QWidget* parent = nullptr);
  ~ControlsEditorPanel() override;

  TriggerPropertiesPanel* propertiesPanel() const { return mProperties; }

 protected:
  std::shared_ptr<Resource> MakeRecord(qint64 id) const override;
  std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const override;
  QString RecordName(qint64 id) const override;
  QString NameOf(const Resource& record) const override;
  void CreateEditors() override;
  void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) override;
  void ClearEditors() override;
  SuperTextField* NameField() const override;
  RecordNumberField* NumberField() const override;
  SummaryText Summary(const Resource& record) const override;
  void LiveMessage(quint32) override {}

 private:
  TriggerPropertiesPanel* mProperties = nullptr;
};
