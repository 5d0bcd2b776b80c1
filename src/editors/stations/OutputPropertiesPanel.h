#pragma once
// The property panel of one output of a station: its name.
//
// The panel edits the record its host hands it in place: every keystroke in the name field is
// written into that very object at once and reported with DataChanged(record, true); storing,
// the touched state, Apply and Revert are the host's, which answers by handing the record back
// with CopyToFields(record, true).
#include <QWidget>
#include <memory>

#include "DefinitionNameRows.h"

class OutputResource;

class OutputPropertiesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit OutputPropertiesPanel(QWidget* parent = nullptr);

  // Shows DefinitionNameRows::RecordToShow: the held record again, or the given one anew.
  void CopyToFields(const std::shared_ptr<OutputResource>& output, bool refreshOnly);
  void CopyFromFields(const std::shared_ptr<OutputResource>&) {}  // every edit is already in the record
  // Disables and empties the name field; the title and the held record stay.
  void ClearFields();
  void FocusPanel();
  // Fills the fields from the record without raising DataChanged; none changes nothing.
  void PopulateUIWithData(const std::shared_ptr<OutputResource>& output);

  const std::shared_ptr<OutputResource>& output() const { return mOutput; }
  QLabel* TitleLabel() const { return mRows.titleLabel; }
  QLabel* NameLabel() const { return mRows.nameLabel; }
  SuperTextField* NameField() const { return mRows.nameField; }
  HelpRegionControl* NameHelpRegion() const { return mRows.nameHelpRegion; }

 signals:
  void DataChanged(OutputPropertiesPanel* sender, const std::shared_ptr<OutputResource>& record, bool refresh);

 protected:

 private:
  void NameField_TextChanged();

  std::shared_ptr<OutputResource> mOutput;
  DefinitionNameRows mRows;
};
