#pragma once
// A playback as the controller reports it live (its "PLAD" record) and the one command line that
// sets a running playback to what the playback page shows.
#include <QByteArray>
#include <QString>
#include <optional>

namespace PlaybackLine {
// The values of one playback record.
struct LiveValues {
  qint64 playbackNumber = 0;  // from 1
  QString name;
  qint64 mode = 0;  // 0..5 as the mode menu lists them; other values as sent
  bool enabled = true;
  bool stopped = false;
  QString stack;
  bool ltpDisabled = false;
};
// Bits of the record's state byte.
inline constexpr quint8 kStateStopped = 0x01;
inline constexpr quint8 kStateDisabled = 0x20;
inline constexpr quint8 kStateLTPDisabled = 0x80;

// Decodes a whole record, header included; none for a record shorter than its 192 bytes or of
// another kind. The names end at their first zero byte; bytes that are not UTF-8 are replaced.
std::optional<LiveValues> Decode(const QByteArray& record);

// What the page applies.
struct Settings {
  QString name;
  qint64 mode = 0;
  bool enabled = true;
  bool stopped = false;
  bool ltpDisabled = false;
  // The STACK clause is sent only with a stack (an empty name chooses none).
  std::optional<QString> stack;
};
// "P<n> SET playback.name "…" SET playback.mode "…" ENA|DIS STO|STA [STACK "…"] SET playback.ltp 0|1",
// the names quoted so that whatever they hold stays inside their string. None when a name holds a
// character no quoted text may carry, or its quoted form would not read back as one string.
std::optional<QString> Line(qint64 playbackNumber, const Settings& settings);
}  // namespace PlaybackLine
