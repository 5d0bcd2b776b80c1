#include "CueCommandLines.h"

#include "CueListTexts.h"
#include "TalvicNames.h"
#include "popovers/NewCueStackWindow.h"

namespace CueCommandLines {
namespace {
// Stack and zone names as the stack dialogs allow them, between quotes.
std::optional<QString> Quoted(const QString& name) {
  if (!NewCueStackWindow::NameProblem(name).isEmpty()) return std::nullopt;
  return TalvicNames::Quoted(name);
}
}  // namespace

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
