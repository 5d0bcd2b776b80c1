#pragma once
// The groups editor: the groups of "groups/" and the properties of the selected one. The live
// column selects a row's group on the controller; the list is read again when the controller
// says its groups changed; the controller is told "LOAD GROUPS" after each stored or deleted
// group.
#include "ListEditorPanel.h"

class GroupPropertiesPanel;

class GroupsEditorPanel : public ListEditorPanel {
  Q_OBJECT
 public:
  // Registers the groups editor with the show editor window. Called at start-up.
  static void Register();

  explicit GroupsEditorPanel(QWidget* parent = nullptr);
  ~GroupsEditorPanel() override;

  GroupPropertiesPanel* propertiesPanel() const { return mProperties; }
  // Selects the row's group on the controller ("U12"); beeps for a row that is not there.
  void DoSelectGroupInRow(qint64 row);

  // The members column of a group: "C: " or "F: " and its group text, "None" (in italics) for a
  // group without members; and that line as plain text (the cell's tool tip).
  static SummaryText Members(const Resource& record);
  static QString MembersText(const Resource& record);

 protected:
  std::shared_ptr<Resource> MakeRecord(qint64 id) const override;
  std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const override;
  QString RecordName(qint64 id) const override;
  QString NameOf(const Resource& record) const override;
  void CreateEditors() override;
  void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) override;
  void ClearEditors() override;
  SuperTextField* NameField() const override;
  bool TakeEditorsText() override;
  void Deleting(const std::shared_ptr<Resource>& record) override;
  bool TypedSinceDeleting() const override;
  RecordNumberField* NumberField() const override;
  SummaryText Summary(const Resource& record) const override;
  void LiveMessage(quint32 id) override;
  void LiveAction(qint64 row) override;
  // A member list cut short in its cell is read whole in the cell's tooltip.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  GroupPropertiesPanel* mProperties = nullptr;
};
