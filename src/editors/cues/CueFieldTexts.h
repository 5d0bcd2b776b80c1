#pragma once
// The number fields of the cue properties: a typed text is taken only when it is exactly the
// canonical text of the value it spells ("1.5" is taken, "1.50", "01.5" and "1." are not), so
// the field never shows a value other than the one stored.
#include <QString>

namespace CueFieldTexts {
// A value read from a field's text and the text that stands for it.
struct Reading {
  qint64 id = 0;
  QString canonical;
};
// The number field: a cue id (the value x 100, to the nearest hundredth) in the cue idiom, the
// whole value for a preset. An empty text is id 0 with an empty canonical text.
Reading Number(const QString& text, bool cueIdiom);
// The link field: -1 for an empty text, else a cue id as for a cue number.
Reading Link(const QString& text);
// The follow field: the value in seconds; "0" and the empty text stand for no follow (empty).
struct FollowReading {
  float seconds = 0;
  QString canonical;
};
FollowReading Follow(const QString& text);

// What the number, follow and link fields show for stored values.
QString NumberDisplay(qint64 id, bool cueIdiom);
QString FollowDisplay(float seconds);
QString LinkDisplay(qint64 linkCue);
// The fade field: the fade times' text, the empty text for no fade.
QString FadeDisplay(const QString& fadeTimeString);
}  // namespace CueFieldTexts
