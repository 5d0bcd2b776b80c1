#include "CueFieldTexts.h"

#include "CueListTexts.h"
#include "ShowValueNotations.h"

namespace CueFieldTexts {
namespace {
// A cue number in hundredths; bounded however many digits are typed.
qint64 CueIDOf(const QString& text) { return StringConversions::LeadingScaled(text, 100); }
}  // namespace

Reading Number(const QString& text, bool cueIdiom) {
  const qint64 id = cueIdiom ? CueIDOf(text) : StringConversions::LeadingInteger(text);
  if (text.isEmpty()) return {id, QString()};
  return {id, NumberDisplay(id, cueIdiom)};
}

Reading Link(const QString& text) {
  if (text.isEmpty()) return {-1, QString()};
  const qint64 id = CueIDOf(text);
  return {id, CueListTexts::CueNumberText(id)};
}

FollowReading Follow(const QString& text) {
  const float seconds = float(StringConversions::LeadingNumber(text));
  if (text.isEmpty() || text == QLatin1String("0")) return {seconds, QString()};
  return {seconds, StringConversions::SingleString(seconds)};
}

QString NumberDisplay(qint64 id, bool cueIdiom) {
  return cueIdiom ? CueListTexts::CueNumberText(id) : QString::number(id);
}

QString FollowDisplay(float seconds) { return seconds == 0 ? QString() : StringConversions::SingleString(seconds); }

QString LinkDisplay(qint64 linkCue) { return linkCue == -1 ? QString() : CueListTexts::CueNumberText(linkCue); }

QString FadeDisplay(const QString& fadeTimeString) {
  return fadeTimeString == QLatin1String("0") ? QString() : fadeTimeString;
}
}  // namespace CueFieldTexts
