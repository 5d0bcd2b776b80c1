#pragma once
// The parameter slots of the grammar: what a slot accepts, and how a command takes the next token
// into a slot. Shared by the grammar's files only.
#include <QString>
#include <functional>
#include <vector>

#include "TalvicCommand.h"

namespace TalvicGrammar {

// What a slot takes: a token passes when it is any one of these.
struct Accepts {
  enum Kind : unsigned {
    kNumber = 1,         // a number, a variable or a nested script
    kString = 2,         // quoted or bracketed, or a nested script
    kImpliedString = 4,  // any string, a bare word included, or a nested script
    kArray = 8,
    kFadeTime = 16,
    kDottedDecimal = 32,
    kNestedScript = 64,
    kPair = 128,      // an array of exactly two elements
    kAnything = 256,  // never marked
  };
  explicit Accepts(unsigned kinds = 0, std::vector<Talvic::Token> keywords = {}, double low = 1, double high = 0)
      : kinds(kinds), low(low), high(high), keywords(std::move(keywords)) {}

  unsigned kinds = 0;
  // A number from low to high, both included, compared as written (percentages on the 0-255
  // scale); no range when low > high.
  double low = 1;
  double high = 0;
  std::vector<Talvic::Token> keywords;

  bool operator()(const TalvicToken& token) const;
};

// A number from low to high, or one of the keywords.
Accepts Range(double low, double high, std::vector<Talvic::Token> keywords = {});
bool IsKeyword(const TalvicToken* token, Talvic::Token id);

}  // namespace TalvicGrammar

class TalvicCommand::ParamSlots {
 public:
  ParamSlots(TalvicCommand& command, const Tokens& tokens, qsizetype& index)
      : mCommand(command), mTokens(tokens), mIndex(index) {}

  // Takes the next token: its copy joins params, marked unless it passes. When the text has
  // ended the hint joins params instead (nothing for an empty hint) and the answer is null. A
  // token that does not fit is taken all the same: the grammar never skips one.
  const TalvicToken* Take(const std::function<bool(const TalvicToken&)>& passes, const QString& hint);

 private:
  TalvicCommand& mCommand;
  const Tokens& mTokens;
  qsizetype& mIndex;
};
