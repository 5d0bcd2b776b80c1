#pragma once
// The trigger editors of one design: the triggers of one device folder listed above the properties
// panel of the selected one. What differs between the kinds is given to the constructor (the list
// constants and the File menu's New item); the kind's class makes its properties panel and answers
// for its record class.
#include "ListEditorPanel.h"

class RecordHeaderPanel;

class TriggerEditorPanel : public ListEditorPanel {
  Q_OBJECT
 public:
  ~TriggerEditorPanel() override;

 protected:
  TriggerEditorPanel(Kind kind, const QString& fileNewText, QWidget* parent);

  // The kind's properties panel, made on the first activation; its events are bound here, its
  // script tests by the kind.
  virtual RecordHeaderPanel* MakeProperties() = 0;
  // Triggers that can be switched off show a red mark before their Details.
  virtual bool IsDisabled(const Resource&) const { return false; }
  RecordHeaderPanel* properties() const { return mProperties; }

  void CreateEditors() override;
  void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) override;
  void ClearEditors() override;
  SuperTextField* NameField() const override;
  RecordNumberField* NumberField() const override;
  bool SummaryMarked(const Resource& record) const override;
  void LiveMessage(quint32) override {}

 private:
  RecordHeaderPanel* mProperties = nullptr;
};
