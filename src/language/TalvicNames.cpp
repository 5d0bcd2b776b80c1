#include "TalvicNames.h"

namespace TalvicNames {

bool BreaksLine(QChar c) {
  const QChar::Category category = c.category();
  return category == QChar::Other_Control || category == QChar::Separator_Line ||
         category == QChar::Separator_Paragraph;
}

QString Problem(const QString& name, const QString& subject) {
  if (name.isEmpty()) return subject + QStringLiteral(" cannot be empty.");
  if (name.contains(QLatin1Char('"'))) return subject + QStringLiteral(" cannot contain quotation marks.");
  for (const QChar c : name) {
    if (BreaksLine(c)) return subject + QStringLiteral(" cannot contain control characters.");
  }
  if (name.endsWith(QLatin1Char('\\'))) return subject + QStringLiteral(" cannot end in a backslash.");
  return {};
}

std::optional<QString> Quoted(const QString& name) {
  if (!IsUsable(name)) return std::nullopt;
  return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace TalvicNames
