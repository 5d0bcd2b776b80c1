#include "CueCommandLines.h"

#include "CueListTexts.h"
#include "TalvicNames.h"
#include "popovers/NewCueStackWindow.h"

namespace CueCommandLines {
namespace {
std::optional<QString> Quoted(const QString& name) { return QuotedName(name); }

// The word a channel mode puts into a snapshot line; none for the existing channels and for
// tags no row carries.
QString ModeWord(qint64 mode) {
  switch (mode) {
    case 0: return QStringLiteral("All ");
    case 1: return QStringLiteral("Selected ");
    case 3: return QStringLiteral("Active ");
    case 4: return QStringLiteral("Empty ");
    case 5: return QStringLiteral("Merge Active ");
    case 6: return QStringLiteral("Merge Selected ");
    default: return QString();
  }
}

QString SourceWord(qint64 source) {
  if (source == 0) return QStringLiteral("Input ");
  if (source == 254) return QStringLiteral("Live ");
  if (source == 255) return QString();
  return QStringLiteral("Playback ") + QString::number(source) + u' ';
}

// A typed number of the stream fields: digits and points only, as the fields let the user type.
bool PlainNumberText(const QString& text) {
  for (const QChar c : text)
    if (!c.isDigit() && c != u'.') return false;
  return true;
}
}  // namespace

// Stack and zone names as the stack dialogs allow them, between quotes.
std::optional<QString> QuotedName(const QString& name) {
  if (!NewCueStackWindow::NameProblem(name).isEmpty()) return std::nullopt;
  return TalvicNames::Quoted(name);
}

std::optional<QString> Snapshot(bool cueStack, const QString& name, qint64 channelMode, qint64 source, qint64 resID) {
  const std::optional<QString> quoted = Quoted(name);
  if (!quoted || source < 0) return std::nullopt;
  return QStringLiteral("Update ") + (cueStack ? QStringLiteral("Stack ") : QStringLiteral("Zone ")) + *quoted + u' ' +
         ModeWord(channelMode) + SourceWord(source) +
         (cueStack ? QStringLiteral("Cue ") + CueListTexts::CueNumberText(resID)
                   : QStringLiteral("Preset ") + QString::number(resID));
}

std::optional<QString> StreamStart(const QString& stackName, const QString& triggerChannel, const QString& length,
                                   qint64 resID) {
  const std::optional<QString> quoted = Quoted(stackName);
  if (!quoted || !PlainNumberText(triggerChannel) || !PlainNumberText(length)) return std::nullopt;
  QString line = QStringLiteral("Update Stack ") + *quoted + u' ';
  if (!triggerChannel.isEmpty()) line += QStringLiteral("Channel ") + triggerChannel;
  if (!length.isEmpty()) line += QStringLiteral("Time ") + length;
  return line + QStringLiteral("Stream ") + CueListTexts::CueNumberText(resID);
}

std::optional<QString> PlayCue(const QString& stackName, qint64 cueID, qint64 playback, qint64 playbackCount) {
  const std::optional<QString> stack = Quoted(stackName);
  if (!stack) return std::nullopt;
  QString prefix;
  if (playbackCount < playback)
    prefix = QStringLiteral("L ");
  else if (playback >= 1)
    prefix = u'P' + QString::number(playback) + u' ';
  return prefix + QStringLiteral("STACK ") + *stack + QStringLiteral(" Q") + CueListTexts::CueNumberText(cueID) + u'G';
}

std::optional<QString> PlayPreset(const QString& zoneName, qint64 preset, qint64 level) {
  const std::optional<QString> zone = Quoted(zoneName);
  if (!zone) return std::nullopt;
  const QString amount = level == 100 ? QStringLiteral("ON") : u'@' + QString::number(level);
  return QStringLiteral("ZONE ") + *zone + QStringLiteral(" PR") + QString::number(preset) + amount;
}

std::optional<QString> Reload(bool cueStack, const QString& name) {
  if (cueStack) return QStringLiteral("LOAD CUES");
  const std::optional<QString> zone = Quoted(name);
  if (!zone) return std::nullopt;
  return QStringLiteral("LOAD ZONE ") + *zone;
}
}  // namespace CueCommandLines
