#include "ModifierKeyDetector.h"

#include <QGuiApplication>

ModifierKeyDetector::ModifierKeyDetector(QObject* parent) : QTimer(parent) {
  setInterval(100);
  setSingleShot(false);
  connect(this, &QTimer::timeout, this, &ModifierKeyDetector::Tick);
  start();
}

Qt::KeyboardModifiers ModifierKeyDetector::CurrentModifiers() const {
  return QGuiApplication::queryKeyboardModifiers();
}

void ModifierKeyDetector::Tick() {
  const bool down = CurrentModifiers().testFlag(Qt::AltModifier);
  // The flag changes first, so a handler reading optionPressed sees the new state.
  if (down && !mOptionPressed) {
    mOptionPressed = true;
    emit OptionDown();
  } else if (!down && mOptionPressed) {
    mOptionPressed = false;
    emit OptionUp();
  }
}
