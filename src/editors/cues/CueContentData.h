#pragma once
// The messages between the cue stack editor and the content editor page of the web library.
//
// To the page, "editCueData" with one JSON object: a cue or preset sends "levels" and "mask"
// (Base64 of its bytes), "type" ("0" or "2", a string), a preset also "zoneMask" (the zone's
// mask, when the zone is known), when not empty "effects", and while the show has channels
// "showChannels" (a number: the show's DMX channels, which bound the channels the page shows and
// edits; the record's others stay as they are); a stream cue sends only "streamDuration" (a
// number); no record sends "{}". "requestCueData" asks the page for its data;
// "cueEditorSuspended" tells it that the editor is being hidden.
//
// From the page, "currentCueData" with "mask" and "levels" (Base64, required) and "effects"
// (optional), and "touchedChanged" with "value".
#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <variant>

class CueResource;
class ZoneResource;

namespace CueContentData {
inline const QString kEditCueData = QStringLiteral("editCueData");
inline const QString kRequestCueData = QStringLiteral("requestCueData");
inline const QString kCueEditorSuspended = QStringLiteral("cueEditorSuspended");
inline const QString kCurrentCueData = QStringLiteral("currentCueData");
inline const QString kTouchedChanged = QStringLiteral("touchedChanged");

// The JSON text of "editCueData" for the record (none: "{}") of a show of `showChannels` DMX
// channels (ShowConfig::Channels; 0 or less sends none); none for a record of a type that sends
// no message.
std::optional<QString> EditCueData(const CueResource* record, const ZoneResource* zone, qint64 showChannels);

// The contents the page answered with, checked.
struct Contents {
  QByteArray mask;
  QByteArray levels;
  QString effects;
};
// The contents of a "currentCueData" object, or the reason it is refused: members missing, text
// that is not Base64, no levels at all, levels not exactly 8 times the mask, or more channels than
// a cue holds.
std::variant<Contents, QString> ReadCurrentCueData(const QJsonValue& data);
// Writes checked contents into the record: mask, levels, the channel count, the effects.
void Apply(const Contents& contents, CueResource& record);

// The page's touched state: the JSON true or a string "true" in any letter case.
bool TouchedValue(const QJsonValue& data);
}  // namespace CueContentData
