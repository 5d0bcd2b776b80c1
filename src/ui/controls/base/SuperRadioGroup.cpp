#include "base/SuperRadioGroup.h"

#include "base/SuperRadioButton.h"

SuperRadioGroup::SuperRadioGroup(QWidget* parent) : QWidget(parent) {}

QList<SuperRadioButton*> SuperRadioGroup::Buttons() const {
  return findChildren<SuperRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

qint64 SuperRadioGroup::value() const {
  for (const SuperRadioButton* button : Buttons())
    if (button->selected()) return button->selectedValue;
  return -1;
}

void SuperRadioGroup::setValue(qint64 value) {
  for (SuperRadioButton* button : Buttons()) {
    if (button->selectedValue != value) {
      button->setSelected(false);
    } else {
      button->setSelected(true);
      return;
    }
  }
}

void SuperRadioGroup::HandleUserSelected(SuperRadioButton*) { emit UserChanged(); }

void SuperRadioGroup::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  Opening();
}

void SuperRadioGroup::Opening() {
  for (SuperRadioButton* button : Buttons())
    connect(button, &SuperRadioButton::UserSelected, this, [this, button] { HandleUserSelected(button); });
}
