#pragma once
// Short written forms of tokens and commands, so that a test row states a whole reading at once.
//   tokens:   "K:Cue N:1 S:\"x\" A:{1,2} F:2-5 D:1.2 X:(K:Go) C:// x B:/* y */", a marked token
//             prefixed with "⚠";
//   commands: "Cue 1 ¦ Go ⚠5 <hint>", commands separated by " ¦ ", hints in angle brackets, marked
//             tokens prefixed with "⚠", a nested script as "(" its commands ")".
#include <QString>
#include <QStringList>

#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicToken.h"

namespace TalvicText {

inline QString DescribeTokens(const Talvic& script);

inline QString DescribeToken(const TalvicToken& token) {
  static const char* const kKinds[] = {"K", "N", "S", "A", "F", "D", "X", "L", "C", "B"};
  const QString mark = token.valueWarning() ? QStringLiteral("⚠") : QString();
  const QString kind = QString::fromLatin1(kKinds[token.type]) + u':';
  if (token.IsNestedScript()) return mark + kind + u'(' + DescribeTokens(*token.nestedScript) + u')';
  return mark + kind + token.ToStr();
}

inline QString DescribeTokens(const Talvic& script) {
  QStringList parts;
  for (const auto& token : script.tokens) parts << DescribeToken(*token);
  return parts.join(u' ');
}

inline QString DescribeCommands(const QList<TalvicCommand>& commands);

inline QString DescribeParam(const TalvicToken& token) {
  const QString mark = token.valueWarning() ? QStringLiteral("⚠") : QString();
  if (token.IsHint()) return mark + u'<' + token.str + u'>';
  if (token.IsNestedScript()) return mark + u'(' + DescribeCommands(token.nestedScript->GetCommands()) + u')';
  return mark + token.ToStr();
}

inline QString DescribeCommands(const QList<TalvicCommand>& commands) {
  QStringList parts;
  for (const TalvicCommand& command : commands) {
    QStringList params;
    for (const auto& token : command.params) params << DescribeParam(*token);
    parts << params.join(u' ');
  }
  return parts.join(QStringLiteral(" ¦ "));
}

inline QString DescribeCommands(const QString& text) { return DescribeCommands(Talvic(text).GetCommands()); }

// The text of tokens as the display shows them, nested scripts in parentheses; a line comment ends
// its line.
inline QString TokensText(const Talvic& script) {
  QString text;
  for (const auto& token : script.tokens) {
    if (!text.isEmpty() && !text.endsWith(u'\n')) text += u' ';
    text += token->IsNestedScript() ? u'(' + TokensText(*token->nestedScript) + u')' : token->ToStr();
    if (token->type == TalvicToken::LineComment) text += u'\n';
  }
  return text;
}

}  // namespace TalvicText
