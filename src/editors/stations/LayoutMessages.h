#pragma once
// The layout editor page's messages to the host, read as the page sends them: one JSON object per
// message. A number may come as a JSON number or as a text holding one; the fraction is dropped
// and a text without a number reads as 0.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace LayoutMessages {
// The whole number that `member` of the object holds when it is 1 or more; none when the value
// is no object, lacks the member or holds a smaller number (or none). Numbers beyond the range of
// a 64-bit integer read as none.
std::optional<qint64> PositiveMember(const QJsonValue& object, const QString& member);
// "touchedChanged": true when "value" is the literal true or the text "true".
bool TouchedValue(const QJsonValue& object);
// The argument of "editLayout", which points the layout page at a station's page: "stationID",
// "pageID" (0 for a station without pages), "layoutWidth", "layoutHeight" and "layoutScaleMode",
// all integers. It goes to the page as a value, never spliced into script text.
QJsonObject EditLayout(qint64 station, qint64 page, qint64 width, qint64 height, qint64 scaleMode);
// The text form of a member (a number in its shortest decimal form); empty when absent.
QString MemberText(const QJsonValue& object, const QString& member);
}  // namespace LayoutMessages
