// Any bytes through the bounded JSON readers: what they take nests no deeper than the bound, so
// copying, comparing and writing it back are safe; the three readers agree on what is refused.
#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "JsonReading.h"

namespace {
int Depth(const nlohmann::ordered_json& value) {
  if (!value.is_structured()) return 0;
  int deepest = 0;
  for (const auto& item : value) deepest = std::max(deepest, Depth(item));
  return deepest + 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const bool deep = !JsonReading::NestingError(bytes).isEmpty();
  QString error;
  const nlohmann::ordered_json ordered = JsonReading::ParseOrdered(bytes, &error);
  if (deep && (!ordered.is_discarded() || error.isEmpty())) std::abort();
  if (ordered.is_discarded() == error.isEmpty()) std::abort();
  QString plainError;
  const nlohmann::json plain = JsonReading::Parse(bytes, &plainError);
  if (plain.is_discarded() != ordered.is_discarded() || plainError != error) std::abort();
  QString documentError;
  const QJsonDocument document = JsonReading::ParseDocument(bytes, &documentError);
  if (deep && !document.isNull()) std::abort();
  if (ordered.is_discarded()) return 0;
  if (Depth(ordered) > JsonReading::kDeepestNesting) std::abort();
  const nlohmann::ordered_json copy = ordered;  // the copy that recursed past the stack before
  const std::string written = copy.dump();
  if (Depth(JsonReading::ParseOrdered(QByteArray::fromStdString(written))) != Depth(ordered)) std::abort();
  return 0;
}
