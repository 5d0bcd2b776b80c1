#include "DefinitionNameRows.h"

#include <QGridLayout>
#include <QLabel>

#include "Resource.h"
#include "base/SuperTextField.h"
#include "help/HelpRegionControl.h"

namespace {
// The form's design: rows indented 24 under the title, fields from 144 at the design font.
constexpr int kDefinitionRowsMargin = 12;
constexpr int kDefinitionRowsIndent = 24;
constexpr int kDefinitionRowsFieldLeft = 144;
}  // namespace

DefinitionNameRows::DefinitionNameRows(QWidget* panel, const QString& title, const QString& helpTopic)
    : form(new QGridLayout(panel)),
      titleLabel(new QLabel(title, panel)),
      nameHelpRegion(new HelpRegionControl(panel)),
      nameLabel(new QLabel(QStringLiteral("Name:"), panel)),
      nameField(new SuperTextField(panel)) {
  form->setContentsMargins(kDefinitionRowsMargin, 8, kDefinitionRowsMargin, kDefinitionRowsMargin);
  form->setHorizontalSpacing(6);
  form->setVerticalSpacing(10);
  form->setColumnMinimumWidth(0, kDefinitionRowsIndent - form->horizontalSpacing());
  form->setColumnMinimumWidth(
      1, kDefinitionRowsFieldLeft - kDefinitionRowsMargin - kDefinitionRowsIndent - form->horizontalSpacing());
  form->setColumnStretch(2, 1);
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  form->addWidget(titleLabel, 0, 0, 1, 3);
  nameHelpRegion->setUri(helpTopic);
  nameField->setAccessibleName(title + QStringLiteral(" name"));
  AddRow(nameLabel, nameField);
  nameHelpRegion->Cover(nameLabel);
}

void DefinitionNameRows::AddRow(QWidget* label, QWidget* field) {
  const int row = form->rowCount();
  if (label) form->addWidget(label, row, 1);
  form->addWidget(field, row, 2);
}

void DefinitionNameRows::Finish() { form->setRowStretch(form->rowCount(), 1); }

void DefinitionNameRows::Show(const QString& title, const QString& name) {
  titleLabel->setText(title);
  nameField->setEnabled(true);
  // The field's own setter sees "com1" and "COM1" as the same text.
  if (nameField->text() != name) nameField->setMText(QString());
  nameField->setMText(name);
}

void DefinitionNameRows::Clear() {
  nameField->setEnabled(false);
  nameField->setMText(QString());
}

bool DefinitionNameRows::SameDefinition(const Resource* held, const Resource& given) {
  if (!held || held->resID != given.resID) return false;
  try {
    return held->StringValue() == given.StringValue();
  } catch (const RecordLimitException&) {
    return false;
  }
}
