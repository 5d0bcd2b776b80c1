#pragma once
// The layout editor page's messages to the host, read as the page sends them: one JSON object per
// message. A number may come as a JSON number or as a text holding one; the fraction is dropped
// and a text without a number reads as 0.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace LayoutMessages {
// The button, station or page number that `member` ("buttonID", "stationID", "pageID") of a page
// message names, held to the numbers a record can have (1 to RecordNumberField::kLargest), since
// a button beyond them would be stored under a file name the button list never shows.
struct RecordNumber {
  // None when the value is no object, lacks the member or holds no number in the range.
  std::optional<qint64> number;
  // For a whole number beyond the range, what the page is told: that the record was not `undone`
  // ("made", "shown") and which numbers a record has. Empty otherwise: below 1 or no number at all
  // is no record the page meant.
  QString refusal;
};
RecordNumber RecordMember(const QJsonValue& object, const QString& member, const QString& undone);
// Any other whole number of a message (a failed request's "code"): the one `member` holds when it
// is 1 or more; none when the value is no object, lacks the member or holds a smaller number (or
// none). Numbers beyond the range of a 64-bit integer read as none.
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
