// Every token of any text belongs to exactly one command, in order: the commands' parameters
// without the hints are the text's tokens again, in nested scripts too. Nothing may crash or read
// beyond the token list.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicToken.h"

namespace {

void Check(const Talvic& script) {
  const QList<TalvicCommand> commands = script.GetCommands();
  qsizetype next = 0;
  for (const TalvicCommand& command : commands) {
    if (command.params.isEmpty() || command.params.first() != script.tokens.value(next)) __builtin_trap();
    // A lone value is a command of its own; only a keyword takes parameters.
    const bool lone = command.params.first()->type != TalvicToken::Keyword;
    if (lone && (!command.isScalar || command.params.size() != 1)) __builtin_trap();
    for (const auto& param : command.params) {
      if (param->IsHint()) continue;
      if (next >= script.tokens.size()) __builtin_trap();
      const TalvicToken& token = *script.tokens[next++];
      if (param->type != token.type || param->keyword != token.keyword || param->ToStr() != token.ToStr())
        __builtin_trap();
      if (token.valueWarning() && !param->valueWarning()) __builtin_trap();
    }
  }
  if (next != script.tokens.size()) __builtin_trap();
  for (const auto& token : script.tokens)
    if (token->IsNestedScript()) Check(*token->nestedScript);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(Talvic(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size))));
  return 0;
}
