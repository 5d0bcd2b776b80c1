#pragma once
// One phrase of a rule: its kind and its parameters, all text. In rule text a phrase is its kind
// letter, ":" and the parameters joined by US ("W:102" US "1"). The format has no escape, so a
// parameter must never hold one of the three separators; editors refuse them where they are typed
// (HoldsSeparator). Reading a phrase raises RuntimeException with error number -1 for a text that
// is not one.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

namespace RuleText {
// Between the sections of a rule, between the phrases of a section, between parameters.
inline constexpr QChar kGS = QChar(29);
inline constexpr QChar kRS = QChar(30);
inline constexpr QChar kUS = QChar(31);
// The error number of every format error of rule text.
inline constexpr int kFormatError = -1;
// True when the text holds GS, RS or US.
bool HoldsSeparator(QStringView text);
}  // namespace RuleText

class VSRulePhrase {
 public:
  // The kind, with its letter: whenever W, and A, or O, then T, set S, to V, and the single action
  // phrase "*" through which the editor edits a timer action or a trigger function.
  enum PhraseType : qint64 { Whenever = 0, And = 1, Or = 2, Then = 3, Set = 4, To = 5, Action = 6 };

  // A phrase with no parameters yet; it writes just its letter and colon.
  VSRulePhrase() = default;
  // Reads phrase text (SetStringValue).
  explicit VSRulePhrase(const QString& text);

  PhraseType type = Whenever;
  // After reading there is always at least one parameter (possibly empty).
  QStringList param;

  // The phrase text. A type outside the seven writes no prefix.
  QString StringValue() const;
  // Reads phrase text into type and param: the letter (either case), ":" and the parameters.
  void SetStringValue(const QString& text);

  // Parameter i; raises OutOfBoundsException when the phrase has no such parameter.
  const QString& Param(qsizetype i) const;
  // Parameter i, or `missing` when the phrase has no such parameter.
  QString ParamOr(qsizetype i, const QString& missing = QString()) const;
  // The numeric value of parameter 0, the phrase's code; 0 when there is none.
  qint64 Code() const;

  // The whenever subject as an English sentence ("Whenever The Show Was Loaded"), whatever the
  // phrase's kind; "Whenever ?" for an unknown subject. Raises OutOfBoundsException when the
  // subject needs a parameter the phrase lacks.
  QString Text() const;
};
