#include "base/SuperPushButton.h"

SuperPushButton::SuperPushButton(QWidget* parent) : SuperPushButton(QString(), parent) {}

SuperPushButton::SuperPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void SuperPushButton::showEvent(QShowEvent* event) {
  QPushButton::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  emit Opening();
}
