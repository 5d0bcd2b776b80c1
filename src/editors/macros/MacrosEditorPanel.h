#pragma once
// The macros editor: the macros of "macros/" and the properties of the selected one. The live
// column runs a row's macro on the controller while the show is its active show; the controller is
// told "LOAD MACROS" after each stored or deleted macro.
#include "ListEditorPanel.h"

class MacroPropertiesPanel;

class MacrosEditorPanel : public ListEditorPanel {
  Q_OBJECT
 public:
  // Registers the macros editor with the show editor window. Called at start-up.
  static void Register();

  explicit MacrosEditorPanel(QWidget* parent = nullptr);
  ~MacrosEditorPanel() override;

  MacroPropertiesPanel* propertiesPanel() const { return mProperties; }
  // Runs the macro of the row on the controller ("M12"); beeps for a row that is not there.
  void DoExecuteMacroInRow(qint64 row);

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
  bool SummaryMarked(const Resource& record) const override;
  void LiveMessage(quint32 id) override;
  void LiveAction(qint64 row) override;

 private:
  MacroPropertiesPanel* mProperties = nullptr;
};
