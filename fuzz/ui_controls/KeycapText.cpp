// Keycap texts from trigger records: any text must read without a failure, keep its label through
// every setting written and removed, and report at most three lines.
#include <cstddef>
#include <cstdint>

#include "popovers/VSKeycapString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VSKeycapString keycap;
  keycap.setStr(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QString label = keycap.labelStr();
  const qint64 lines = keycap.lineCount();
  if (lines < 0 || lines > 3) __builtin_trap();
  (void)keycap.line(lines + 1);
  (void)keycap.font();
  (void)keycap.size();
  keycap.setIcon(42);
  if (keycap.icon() != 42 || keycap.labelStr() != label) __builtin_trap();
  keycap.setIcon(-1);
  if (keycap.icon() != -1 || keycap.labelStr() != label) __builtin_trap();
  keycap.setLabelStr(label);
  if (keycap.labelStr() != label) __builtin_trap();
  // The stored text alone reads back the same.
  VSKeycapString stored;
  stored.setStr(keycap.str());
  if (stored.labelStr() != label || stored.metadataStr() != keycap.metadataStr()) __builtin_trap();
  return 0;
}
