#include "base/SuperCheckbox.h"

SuperCheckbox::SuperCheckbox(QWidget* parent) : SuperCheckbox(QString(), parent) {}

SuperCheckbox::SuperCheckbox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  connect(this, &QCheckBox::toggled, this, &SuperCheckbox::ValueChanged);
}

void SuperCheckbox::setSelected(bool value) {
  // QCheckBox reports the change synchronously, inside setChecked, while the counter is raised.
  ++mDisableActionEvents;
  setChecked(value);
  --mDisableActionEvents;
}

void SuperCheckbox::ValueChanged(bool) {
  if (mDisableActionEvents <= 0) emit UserChanged();
}
