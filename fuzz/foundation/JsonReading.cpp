// Any bytes through the bounded JSON readers: what they take nests no deeper and no object of it is
// wider than the bounds, so copying, comparing and writing it back are safe; the three readers
// agree on what is refused; and the ordered tree is the one ordered_json's own parser builds (the
// same members in the same order, a key given twice in its first place with its last value).
// The seeds and JsonReading.options (lengths up to 64 KB from the start) reach the bounds.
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

std::size_t WidestObject(const nlohmann::ordered_json& value) {
  std::size_t widest = value.is_object() ? value.size() : 0;
  if (value.is_structured())
    for (const auto& item : value) widest = std::max(widest, WidestObject(item));
  return widest;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const bool bounded = JsonReading::ShapeError(bytes).isEmpty();
  QString error;
  const nlohmann::ordered_json ordered = JsonReading::ParseOrdered(bytes, &error);
  if (!bounded && (!ordered.is_discarded() || error.isEmpty())) std::abort();
  if (ordered.is_discarded() == error.isEmpty()) std::abort();
  QString plainError;
  const nlohmann::json plain = JsonReading::Parse(bytes, &plainError);
  if (plain.is_discarded() != ordered.is_discarded() || plainError != error) std::abort();
  QString documentError;
  const QJsonDocument document = JsonReading::ParseDocument(bytes, &documentError);
  if (!bounded && (!document.isNull() || documentError.isEmpty())) std::abort();
  if (ordered.is_discarded()) return 0;
  if (Depth(ordered) > JsonReading::kDeepestNesting) std::abort();
  if (WidestObject(ordered) > std::size_t(JsonReading::kMostMembers)) std::abort();
  // The reference: ordered_json's own parser, which searches the members read before for each
  // one, is quick enough on texts of the fuzzer's lengths.
  const nlohmann::ordered_json own = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (own.is_discarded() || own.dump() != ordered.dump()) std::abort();
  const nlohmann::ordered_json copy = ordered;  // the copy that recursed past the stack before
  const std::string written = copy.dump();
  if (Depth(JsonReading::ParseOrdered(QByteArray::fromStdString(written))) != Depth(ordered)) std::abort();
  return 0;
}
