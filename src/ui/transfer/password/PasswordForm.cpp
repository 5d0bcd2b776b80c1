#include "password/PasswordForm.h"

namespace PasswordForm {
State Validate(const QString& current, const QString& newPassword, const QString& confirm) {
  if (!newPassword.isEmpty() && newPassword == confirm) return {Mark::Good, true};
  // An empty new password removes the controller's password; it needs the current one.
  if (newPassword.isEmpty()) return {Mark::None, !current.isEmpty()};
  if (!confirm.isEmpty()) return {Mark::Bad, false};
  return {Mark::None, false};
}
}  // namespace PasswordForm
