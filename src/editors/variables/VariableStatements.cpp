#include "VariableStatements.h"

#include "model/ActionTalvic.h"

namespace {
const QString kVariableNonVolatileMark = QStringLiteral("#NV#");
const QString kVariableDeleteMark = QStringLiteral("#DELETE#");

std::optional<QString> VariableAssignment(const QString& name, const QString& value) {
  const std::optional<QString> quotedName = ActionTalvic::Quoted(name);
  const std::optional<QString> quotedValue = ActionTalvic::Quoted(value);
  if (!quotedName || !quotedValue || name.isEmpty()) return std::nullopt;
  return *quotedName + QLatin1Char('=') + *quotedValue;
}
}  // namespace

namespace VariableStatements {

bool IsNameCharacter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
}

bool IsName(const QString& name) {
  if (name.isEmpty() || name.front() == QLatin1Char('-')) return false;
  for (const QChar c : name)
    if (!IsNameCharacter(c)) return false;
  return true;
}

bool IsValue(const QString& value) {
  return !value.startsWith(kVariableNonVolatileMark, Qt::CaseInsensitive) &&
         !value.startsWith(kVariableDeleteMark, Qt::CaseInsensitive);
}

std::optional<QString> Set(const QString& name, const QString& value, bool nonVolatile) {
  if (!IsValue(value)) return std::nullopt;
  return VariableAssignment(name, nonVolatile ? kVariableNonVolatileMark + value : value);
}

std::optional<QString> Rename(const QString& newName, const QString& oldName, const QString& currentValue,
                              bool nonVolatile) {
  const std::optional<QString> assign = Set(newName, currentValue, nonVolatile);
  const std::optional<QString> remove = Delete(oldName);
  if (!assign || !remove) return std::nullopt;
  return *assign + QLatin1Char(';') + *remove;
}

std::optional<QString> Delete(const QString& name) { return VariableAssignment(name, kVariableDeleteMark); }

std::optional<QString> NonVolatileOn(const QString& name) { return VariableAssignment(name, kVariableNonVolatileMark); }

}  // namespace VariableStatements
