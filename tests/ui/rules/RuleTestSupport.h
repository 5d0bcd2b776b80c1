#pragma once
// Helpers shared by the rule tests: rule text written with visible separators.
#include <QString>
#include <QStringList>

#include "model/VSRulePhrase.h"

namespace RuleTest {
// "{GS}", "{RS}" and "{US}" in a readable text replaced by the separators of rule text.
inline QString Text(const QString& readable) {
  QString text = readable;
  text.replace(QLatin1String("{GS}"), QString(QChar(29)));
  text.replace(QLatin1String("{RS}"), QString(QChar(30)));
  text.replace(QLatin1String("{US}"), QString(QChar(31)));
  return text;
}

// A phrase of the kind with the parameters, as if read from its text.
inline VSRulePhrase Phrase(VSRulePhrase::PhraseType type, const QStringList& params) {
  VSRulePhrase phrase;
  phrase.type = type;
  phrase.param = params;
  return phrase;
}
}  // namespace RuleTest
