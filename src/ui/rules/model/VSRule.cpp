#include "VSRule.h"

#include "RuntimeException.h"

namespace {
// A text with n separators gives n + 1 texts, empty ones included; the empty text none.
QStringList Split(const QString& text, QChar separator) {
  if (text.isEmpty()) return {};
  return text.split(separator);
}

QString Joined(const QList<VSRule::Phrase>& phrases) {
  QString text;
  for (qsizetype i = 0; i < phrases.size(); ++i) {
    if (!phrases[i]) throw RuntimeException(QStringLiteral("VSRule holds a missing phrase"));
    if (i > 0) text += RuleText::kRS;
    text += phrases[i]->StringValue();
  }
  return text;
}
}  // namespace

VSRule::VSRule(const QString& text) { SetStringValue(text); }

QString VSRule::StringValue() const {
  if (!whenever) throw RuntimeException(QStringLiteral("VSRule has no whenever phrase"));
  return whenever->StringValue() + RuleText::kGS + Joined(conditions) + RuleText::kGS + Joined(actions);
}

void VSRule::SetStringValue(const QString& text) {
  const QStringList sections = Split(text, RuleText::kGS);
  if (sections.size() != 3) {
    throw RuntimeException(QStringLiteral("VSRule Strings Must Have Exactly 3 Sections"), RuleText::kFormatError);
  }
  whenever = std::make_shared<VSRulePhrase>(sections[0]);
  for (const QString& phrase : Split(sections[1], RuleText::kRS))
    conditions.append(std::make_shared<VSRulePhrase>(phrase));
  for (const QString& phrase : Split(sections[2], RuleText::kRS)) actions.append(std::make_shared<VSRulePhrase>(phrase));
}

QString VSRule::Text() const {
  if (!whenever) throw RuntimeException(QStringLiteral("VSRule has no whenever phrase"));
  return whenever->Text();
}
