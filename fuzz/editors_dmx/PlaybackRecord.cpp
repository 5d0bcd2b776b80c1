// A playback record as the live channel might deliver it, and the Apply line made from its names.
// A record is taken only whole (192 bytes and more, "PLAD"); its names never hold a zero byte; the
// line, when there is one, is one line whose strings cannot end early.
#include <cstddef>
#include <cstdint>

#include "PlaybackLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<PlaybackLine::LiveValues> values = PlaybackLine::Decode(bytes);
  if (!values) return 0;
  if (bytes.size() < 192 || !bytes.startsWith("PLAD")) __builtin_trap();
  if (values->name.contains(QChar(0)) || values->stack.contains(QChar(0))) __builtin_trap();
  if (values->playbackNumber < 0 || values->playbackNumber > 255 || values->mode < 0 || values->mode > 255)
    __builtin_trap();
  const std::optional<QString> line = PlaybackLine::Line(
      values->playbackNumber,
      {values->name, values->mode, values->enabled, values->stopped, values->ltpDisabled, values->stack});
  if (line &&
      (line->contains(u'\n') || line->contains(u'\r') ||
       (!line->endsWith(QLatin1String("SET playback.ltp 1")) && !line->endsWith(QLatin1String("SET playback.ltp 0")))))
    __builtin_trap();
  return 0;
}
