#include "DefinitionNameRows.h"

#include <QLabel>

#include "Resource.h"
#include "base/SuperTextField.h"
#include "help/HelpRegionControl.h"

namespace {
constexpr int kDefinitionRowsRightMargin = 12;
}  // namespace

DefinitionNameRows::DefinitionNameRows(QWidget* panel, const QString& title, int helpWidth, const QString& helpTopic)
    : titleLabel(new QLabel(title, panel)),
      // The help icon lies under the label it explains, so it is made before it.
      nameHelpRegion(new HelpRegionControl(panel)),
      nameLabel(new QLabel(QStringLiteral("Name:"), panel)),
      nameField(new SuperTextField(panel)) {
  titleLabel->setGeometry(12, 8, 0, 20);
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  nameHelpRegion->setGeometry(36, 40, helpWidth, 20);
  nameHelpRegion->setUri(helpTopic);
  nameLabel->setGeometry(36, 40, 42, 20);
  nameField->setGeometry(144, 39, 0, 22);
  nameField->setAccessibleName(title + QStringLiteral(" name"));
}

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

void DefinitionNameRows::Stretch(int panelWidth) {
  for (QWidget* control : {static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(nameField)})
    control->resize(qMax(0, panelWidth - kDefinitionRowsRightMargin - control->x()), control->height());
}

bool DefinitionNameRows::SameDefinition(const Resource* held, const Resource& given) {
  if (!held || held->resID != given.resID) return false;
  try {
    return held->StringValue() == given.StringValue();
  } catch (const RecordLimitException&) {
    return false;
  }
}
