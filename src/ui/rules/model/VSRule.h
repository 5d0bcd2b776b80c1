#pragma once
// One rule as the records keep it: a whenever phrase (the event), the condition phrases and the
// action phrases. Its text, the only form in which rules are stored, is the whenever phrase, GS,
// the conditions joined by RS, GS, the actions joined by RS. Phrases are shared: the editor's
// parts change their parameters in place, so StringValue always gives the edited rule.
#include <QList>
#include <QString>
#include <memory>

#include "VSRulePhrase.h"

class VSRule {
 public:
  using Phrase = std::shared_ptr<VSRulePhrase>;

  // Reads rule text; a format error (RuntimeException, error number -1) leaves no rule.
  explicit VSRule(const QString& text);

  Phrase whenever;
  QList<Phrase> conditions;
  QList<Phrase> actions;

  // The rule text. Raises RuntimeException when the whenever phrase or a list entry is missing.
  QString StringValue() const;
  // Reads rule text: replaces the whenever phrase and appends to the two lists.
  void SetStringValue(const QString& text);
  // The wording of the whenever phrase (VSRulePhrase::Text).
  QString Text() const;
};
