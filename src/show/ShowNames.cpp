#include "ShowNames.h"

#include "TalvicNames.h"

namespace ShowNames {
bool HasRefusedCharacter(const QString& name) {
  for (const QChar c : name) {
    if (kRefusedCharacters.contains(c) || TalvicNames::BreaksLine(c)) return true;
  }
  return false;
}

QString Problem(const QString& name) {
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return QStringLiteral("A show name cannot be \".\" or \"..\".");
  if (name.contains(QLatin1Char('/'))) return QStringLiteral("A show name cannot contain \"/\".");
  return TalvicNames::Problem(name, QStringLiteral("A show name"));
}

std::optional<QString> CommandLine(const QString& command, const QString& name) {
  if (!IsUsable(name)) return std::nullopt;
  return command + QLatin1Char(' ') + *TalvicNames::Quoted(name);
}
}  // namespace ShowNames
