#pragma once
// The Option (Alt) key as it is at this moment: read from the keyboard rather than from the last
// input event, so a command chosen from a menu still sees the key the user holds. Tests replace
// the reading.
#include <functional>

namespace OptionKey {
bool Held();
// Replaces the reading; an empty function restores the keyboard's. Returns the previous one.
std::function<bool()> SetSource(std::function<bool()> source);
}  // namespace OptionKey
