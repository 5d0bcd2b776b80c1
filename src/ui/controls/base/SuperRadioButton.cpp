#include "base/SuperRadioButton.h"

SuperRadioButton::SuperRadioButton(QWidget* parent) : SuperRadioButton(QString(), parent) {}

SuperRadioButton::SuperRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  connect(this, &QRadioButton::toggled, this, &SuperRadioButton::ValueChanged);
}

void SuperRadioButton::setSelected(bool value) {
  // QRadioButton reports the change synchronously, inside setChecked, while the counter is raised.
  ++mDisableActionEvents;
  if (!value && isChecked() && autoExclusive()) {
    // An exclusive button refuses to be unchecked while it is the checked one of its siblings.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
  } else {
    setChecked(value);
  }
  --mDisableActionEvents;
}

void SuperRadioButton::ValueChanged(bool value) {
  if (mDisableActionEvents <= 0 && value) emit UserSelected();
}
