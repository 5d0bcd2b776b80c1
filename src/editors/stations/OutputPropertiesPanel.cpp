#include "OutputPropertiesPanel.h"

#include <QLabel>

#include "TextResources.h"
#include "base/SuperTextField.h"

OutputPropertiesPanel::OutputPropertiesPanel(QWidget* parent)
    : QWidget(parent), mRows(this, QStringLiteral("Output"), QStringLiteral("output-name")) {
  mRows.Finish();
  resize(sizeHint().expandedTo(QSize(360, 176)));
  connect(mRows.nameField, &SuperTextField::TextChanged, this, &OutputPropertiesPanel::NameField_TextChanged);
}

void OutputPropertiesPanel::CopyToFields(const std::shared_ptr<OutputResource>& output, bool refreshOnly) {
  PopulateUIWithData(DefinitionNameRows::RecordToShow(mOutput, output, refreshOnly));
}

void OutputPropertiesPanel::PopulateUIWithData(const std::shared_ptr<OutputResource>& output) {
  if (!output) return;
  mRows.Show(QStringLiteral("Output %1").arg(output->resID), output->name);
}

void OutputPropertiesPanel::ClearFields() { mRows.Clear(); }

void OutputPropertiesPanel::FocusPanel() { mRows.nameField->setFocus(Qt::OtherFocusReason); }

void OutputPropertiesPanel::NameField_TextChanged() {
  if (!mOutput) return;
  mOutput->name = mRows.nameField->text();
  emit DataChanged(this, mOutput, true);
}
