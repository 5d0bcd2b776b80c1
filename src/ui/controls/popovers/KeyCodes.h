#pragma once
// The character code of a key as the popover editors' key handlers read it: the keys that type
// nothing get the codes of the classic desktop key table (Enter on the keypad 3 apart from
// Return 13, the arrows 28-31, Delete 127), every other key the code of the character it types.
class QKeyEvent;

namespace KeyCodes {
constexpr int kEnter = 3;
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kLeft = 28;
constexpr int kRight = 29;
constexpr int kUp = 30;
constexpr int kDown = 31;
constexpr int kDelete = 127;

// 0 for a key that types nothing and has no code here (a lone modifier, a function key).
int CharacterCode(const QKeyEvent& event);
}  // namespace KeyCodes
