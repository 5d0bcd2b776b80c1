#include "base/SystemBeep.h"

#include <QApplication>

namespace SystemBeep {
namespace {
std::function<void()>& Sound() {
  static std::function<void()> sound;
  return sound;
}
}  // namespace

void Beep() {
  if (Sound()) {
    Sound()();
  } else {
    QApplication::beep();
  }
}

std::function<void()> SetBeep(std::function<void()> sound) {
  std::function<void()> previous = std::move(Sound());
  Sound() = std::move(sound);
  return previous;
}
}  // namespace SystemBeep
