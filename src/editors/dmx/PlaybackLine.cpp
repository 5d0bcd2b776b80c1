#include "PlaybackLine.h"

#include "DMXKeys.h"
#include "Talvic.h"
#include "TalvicToken.h"
#include "live/LiveRecords.h"
#include "model/ActionTalvic.h"

namespace {
// The text in the command language's quotes, when the parser reads it back as exactly one string
// and nothing else: whatever the text holds cannot end its string or add a command.
std::optional<QString> QuotedForPlayback(const QString& text) {
  const std::optional<QString> quoted = ActionTalvic::Quoted(text);
  if (!quoted || !ActionTalvic::ReadsAsWritten(*quoted)) return std::nullopt;
  const Talvic read(*quoted);
  if (read.tokens.size() != 1 || !read.tokens.first()->IsString()) return std::nullopt;
  return quoted;
}
}  // namespace

std::optional<PlaybackLine::LiveValues> PlaybackLine::Decode(const QByteArray& record) {
  if (record.size() < LiveRecords::PlaybackDataMessage::kSize) return std::nullopt;
  const LiveRecords::PlaybackDataMessage message(record);
  if (message.code() != LiveRecords::kPLAD) return std::nullopt;
  LiveValues values;
  values.playbackNumber = message.playbackNumber();
  const quint8 state = message.playbackFlags();
  values.stopped = (state & kStateStopped) != 0;
  values.enabled = (state & kStateDisabled) == 0;
  values.ltpDisabled = (state & kStateLTPDisabled) != 0;
  values.mode = message.mode();
  QByteArray stack = message.stackName();
  if (const qsizetype end = stack.indexOf('\0'); end >= 0) stack.truncate(end);
  values.stack = QString::fromUtf8(stack);
  values.name = message.playbackName();
  return values;
}

std::optional<QString> PlaybackLine::Line(qint64 playbackNumber, const Settings& settings) {
  const std::optional<QString> name = QuotedForPlayback(settings.name);
  if (!name) return std::nullopt;
  QString line = QStringLiteral("P%1 SET playback.name ").arg(playbackNumber) + *name;
  line += QStringLiteral(" SET playback.mode \"%1\"").arg(DMXKeys::ModeName(settings.mode));
  line += settings.enabled ? QStringLiteral(" ENA") : QStringLiteral(" DIS");
  line += settings.stopped ? QStringLiteral(" STO") : QStringLiteral(" STA");
  if (settings.stack) {
    const std::optional<QString> stack = QuotedForPlayback(*settings.stack);
    if (!stack) return std::nullopt;
    line += QStringLiteral(" STACK ") + *stack;
  }
  line += settings.ltpDisabled ? QStringLiteral(" SET playback.ltp 0") : QStringLiteral(" SET playback.ltp 1");
  return line;
}
