#include "TalvicCommand.h"

#include <algorithm>

#include "TalvicGrammarSlots.h"

using T = Talvic::Token;

TalvicCommand::TalvicCommand(const Tokens& tokens, qsizetype& index, ParseState& state) {
  const std::shared_ptr<TalvicToken>& first = tokens.at(index);
  if (first->type != TalvicToken::Keyword) {
    params.append(first);
    isScalar = true;
    state.mPreviousScalar = true;
    return;
  }
  // Qualifiers of Record and Update; on their own they begin no command.
  const T word = first->id();
  if (word == T::Active || word == T::All || word == T::Empty || word == T::Merge || word == T::Selected)
    first->setValueWarning(true);
  params.append(first);
  AddParamsForCommand(word, tokens, index, state);
  state.mPreviousScalar = isScalar;
}

QString TalvicCommand::NounName(quint32 objectId, const QString& suffix) {
  switch (T(objectId)) {
    case T::Button:
      return QStringLiteral("button") + suffix;
    case T::Channel:
      return QStringLiteral("channel") + suffix;
    case T::Contact:
      return QStringLiteral("contact") + suffix;
    case T::Control:
      return QStringLiteral("control") + suffix;
    case T::Effect:
      return QStringLiteral("effect") + suffix;
    case T::Fixture:
      return QStringLiteral("fixture") + suffix;
    case T::Indicator:
      return QStringLiteral("indicator") + suffix;
    case T::Module:
      return QStringLiteral("module") + suffix;
    case T::Output:
      return QStringLiteral("output") + suffix;
    default:
      break;
  }
  return objectId == 0 ? QString() : QStringLiteral("unknown") + suffix;
}

void TalvicCommand::InvalidateToken(T id, qsizetype fromIndex) {
  for (qsizetype i = qMax<qsizetype>(fromIndex, 0); i < params.size(); ++i) {
    TalvicToken& entry = *params[i];
    if (entry.type != TalvicToken::Keyword || entry.id() != id) continue;
    entry.setValueWarning(true);
    // These options take a value that goes with them; the last entry has none after it.
    const bool withValue = id == T::Channel || id == T::Playback || id == T::Stack || id == T::Time || id == T::Zone;
    if (withValue && i + 1 < params.size()) params[i + 1]->setValueWarning(true);
    return;
  }
}

void TalvicCommand::AppendHint(const QString& hint) {
  params.append(std::make_shared<TalvicToken>(hint, QStringLiteral("#")));
}

const TalvicToken* TalvicCommand::ParamSlots::Take(const std::function<bool(const TalvicToken&)>& passes,
                                                   const QString& hint) {
  ++mIndex;
  if (mIndex >= mTokens.size()) {
    if (!hint.isEmpty()) mCommand.AppendHint(hint);
    return nullptr;
  }
  // Marks go on the copy: the token of the text keeps only the tokenizer's own.
  auto copy = std::make_shared<TalvicToken>(*mTokens[mIndex]);
  if (!passes(*copy)) copy->setValueWarning(true);
  mCommand.params.append(copy);
  return copy.get();
}

namespace TalvicGrammar {

bool Accepts::operator()(const TalvicToken& token) const {
  const bool kind = (kinds & kAnything) || ((kinds & kNumber) && token.IsNumber()) ||
                    ((kinds & kString) && token.IsString()) || ((kinds & kImpliedString) && token.IsImpliedString()) ||
                    ((kinds & kArray) && token.IsArray()) || ((kinds & kFadeTime) && token.IsFadeTime()) ||
                    ((kinds & kDottedDecimal) && token.IsDottedDecimal()) ||
                    ((kinds & kNestedScript) && token.IsNestedScript()) ||
                    ((kinds & kPair) && token.IsArray() && token.arrayValues.size() == 2);
  if (kind) return true;
  if (low <= high && token.InRange(low, high, TalvicToken::Plain)) return true;
  return std::find(keywords.begin(), keywords.end(), token.id()) != keywords.end();
}

Accepts Range(double low, double high, std::vector<Talvic::Token> keywords) {
  return Accepts(0, std::move(keywords), low, high);
}

bool IsKeyword(const TalvicToken* token, Talvic::Token id) { return token && token->id() == id; }

}  // namespace TalvicGrammar
