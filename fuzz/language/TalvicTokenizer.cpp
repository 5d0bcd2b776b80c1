// Command-language text comes from show files and from people typing. Any text must read without
// a crash, in time linear in its length, with parentheses no deeper than the limit; what is left
// unread is exactly the end of the text, and line numbers only grow.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "Talvic.h"
#include "TalvicToken.h"

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView Trimmed(QStringView text) {
  while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && IsBlank(text.back())) text.chop(1);
  return text;
}

// `text` is the whole text at the top and bounds every nested script.
void Check(const Talvic& script, const QStringView text, int depth) {
  if (depth > Talvic::kMaxNesting + 1) __builtin_trap();
  if (script.tokens.size() > text.size()) __builtin_trap();
  if (depth == 0 && !Trimmed(text).endsWith(script.unparsedStr)) __builtin_trap();
  if (script.unparsedStr != Trimmed(script.unparsedStr)) __builtin_trap();
  qint64 line = 1;
  for (const auto& token : script.tokens) {
    if (!token || token->line < line || token->type == TalvicToken::Newline) __builtin_trap();
    line = token->line;
    if (token->IsNestedScript()) {
      if (!token->nestedScript) __builtin_trap();
      Check(*token->nestedScript, text, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const Talvic script(text);
  Check(script, text, 0);
  return 0;
}
