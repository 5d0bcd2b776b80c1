// A live variables record as a controller might send it. A record is read only when its length
// field lies within the bytes received; no more variables come out than the list has room for,
// none holds a NUL, and the separator entry is never taken as a variable.
#include <cstddef>
#include <cstdint>

#include "VariablesRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<QList<LiveVariable>> variables = VariablesRecord::Read(bytes);
  if (!variables) return 0;
  for (const LiveVariable& variable : *variables) {
    if (variable.name.isEmpty() || variable.name.contains(QChar(0)) || variable.value.contains(QChar(0)))
      __builtin_trap();
    if (variable.name == QLatin1String("*") && variable.value == QLatin1String("*")) __builtin_trap();
  }
  // Every entry takes at least four bytes of the list (a name byte, two NULs, padding).
  if (variables->size() * 4 > bytes.size() - VariablesRecord::kHeaderSize + 3) __builtin_trap();
  return 0;
}
