#include "ShowNames.h"

namespace ShowNames {
namespace {
bool IsControl(QChar c) { return c.category() == QChar::Other_Control; }
}  // namespace

bool HasRefusedCharacter(const QString& name) {
  for (const QChar c : name) {
    if (kRefusedCharacters.contains(c) || IsControl(c)) return true;
  }
  return false;
}

QString Problem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("A show name cannot be empty.");
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return QStringLiteral("A show name cannot be \".\" or \"..\".");
  if (name.contains(QLatin1Char('/'))) return QStringLiteral("A show name cannot contain \"/\".");
  if (name.contains(QLatin1Char('"'))) return QStringLiteral("A show name cannot contain quotation marks.");
  for (const QChar c : name) {
    if (IsControl(c)) return QStringLiteral("A show name cannot contain control characters.");
  }
  if (name.endsWith(QLatin1Char('\\'))) return QStringLiteral("A show name cannot end in a backslash.");
  return {};
}

std::optional<QString> CommandLine(const QString& command, const QString& name) {
  if (!IsUsable(name)) return std::nullopt;
  return command + QStringLiteral(" \"") + name + QLatin1Char('"');
}
}  // namespace ShowNames
