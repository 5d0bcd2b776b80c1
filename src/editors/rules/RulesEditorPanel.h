#pragma once
// The global rules editor: the rules of "rules/" and the properties of the selected one. The
// controller is told "LOAD STATIONS" after each stored rule.
#include "ListEditorPanel.h"

#include <memory>

class RulePropertiesPanel;
class ShowWindowLists;

class RulesEditorPanel : public ListEditorPanel {
  Q_OBJECT
 public:
  // Registers the rules and the timers editor with the show editor window. Called at start-up.
  static void Register();

  explicit RulesEditorPanel(QWidget* parent = nullptr);
  ~RulesEditorPanel() override;

  RulePropertiesPanel* propertiesPanel() const { return mProperties; }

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
  void LiveMessage(quint32 id) override;

 private:
  RulePropertiesPanel* mProperties = nullptr;
  std::unique_ptr<ShowWindowLists> mLists;
};
