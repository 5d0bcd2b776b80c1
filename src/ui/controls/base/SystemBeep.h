#pragma once
// The alert sound of the controls. Tests replace it to hear the beeps.
#include <functional>

namespace SystemBeep {
// Sounds the alert (QApplication::beep unless replaced).
void Beep();
// Replaces the alert; an empty function restores the system's. Returns the previous one.
std::function<void()> SetBeep(std::function<void()> sound);
}  // namespace SystemBeep
