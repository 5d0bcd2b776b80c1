#pragma once
// What the password dialog shows while the user types: whether the confirmation matches the new
// password, and whether the change may be sent. The comparison is exact (letter case counts), as
// the new password is sent exactly as typed.
#include <QString>

namespace PasswordForm {
enum class Mark { None, Good, Bad };

struct State {
  Mark confirmMark = Mark::None;
  bool okEnabled = false;
};

// current is empty when the controller has no password (its entry is hidden).
State Validate(const QString& current, const QString& newPassword, const QString& confirm);
}  // namespace PasswordForm
