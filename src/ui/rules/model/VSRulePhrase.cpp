#include "VSRulePhrase.h"

#include "RuleNumbers.h"
#include "RuntimeException.h"

namespace {
constexpr char16_t kLetters[] = u"WAOTSV*";
}

bool RuleText::HoldsSeparator(QStringView text) {
  for (const QChar c : text) {
    if (c == kGS || c == kRS || c == kUS) return true;
  }
  return false;
}

VSRulePhrase::VSRulePhrase(const QString& text) { SetStringValue(text); }

QString VSRulePhrase::StringValue() const {
  QString text;
  if (type >= Whenever && type <= Action) {
    text += QChar(kLetters[type]);
    text += QLatin1Char(':');
  }
  text += param.join(RuleText::kUS);
  return text;
}

void VSRulePhrase::SetStringValue(const QString& text) {
  const QChar letter = text.isEmpty() ? QChar(u' ') : text.front().toUpper();
  qsizetype found = -1;
  for (qsizetype i = 0; i < 7; ++i) {
    if (letter == QChar(kLetters[i])) found = i;
  }
  if (text.isEmpty() || found < 0) {
    throw RuntimeException(QStringLiteral("Unknown RulePhrase Type ") + text.left(1), RuleText::kFormatError);
  }
  type = PhraseType(found);
  if (text.size() < 2 || text[1] != u':') {
    throw RuntimeException(QStringLiteral("Expected colon in char(2)"), RuleText::kFormatError);
  }
  const QString rest = text.mid(2);
  // An empty remainder still gives one (empty) parameter, so every phrase read has a parameter 0.
  param = rest.isEmpty() ? QStringList{QString()} : rest.split(RuleText::kUS);
}

const QString& VSRulePhrase::Param(qsizetype i) const {
  if (i < 0 || i >= param.size()) {
    throw OutOfBoundsException(QStringLiteral("Phrase parameter %1 of %2").arg(i).arg(param.size()));
  }
  return param[i];
}

QString VSRulePhrase::ParamOr(qsizetype i, const QString& missing) const {
  return i >= 0 && i < param.size() ? param[i] : missing;
}

qint64 VSRulePhrase::Code() const { return param.isEmpty() ? 0 : RuleNumbers::Integer(param[0]); }
