#include "LayoutMessages.h"

#include <QJsonObject>
#include <cmath>

#include "ShowValueNotations.h"
#include "base/RecordNumberField.h"

QString LayoutMessages::MemberText(const QJsonValue& object, const QString& member) {
  if (!object.isObject()) return QString();
  const QJsonValue value = object.toObject().value(member);
  if (value.isString()) return value.toString();
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

namespace {
// The whole part of a member's number, 0 or less for none. A JSON number is taken as it is: its
// text form may use an exponent, which text reading stops at.
double LayoutMessageNumber(const QJsonValue& object, const QString& member) {
  if (!object.isObject()) return 0;
  const QJsonValue value = object.toObject().value(member);
  const double number =
      std::trunc(value.isDouble() ? value.toDouble()
                                  : StringConversions::LeadingNumber(LayoutMessages::MemberText(object, member)));
  // NaN fails every comparison.
  return number >= 1 ? number : 0;
}
}  // namespace

std::optional<qint64> LayoutMessages::PositiveMember(const QJsonValue& object, const QString& member) {
  const double number = LayoutMessageNumber(object, member);
  // 0 is none; 2^63 and beyond do not fit.
  if (number < 1 || number >= 9223372036854775808.0) return std::nullopt;
  return qint64(number);
}

LayoutMessages::RecordNumber LayoutMessages::RecordMember(const QJsonValue& object, const QString& member,
                                                          const QString& undone) {
  const double number = LayoutMessageNumber(object, member);
  if (number < 1) return {};
  if (number <= double(RecordNumberField::kLargest)) return {qint64(number), QString()};
  QString kind = member.endsWith(QLatin1String("ID")) ? member.chopped(2) : member;
  const QString what = kind;
  if (!kind.isEmpty()) kind[0] = kind[0].toUpper();
  return {std::nullopt, QStringLiteral("%1 %2 was not %3: %4 numbers run from 1 to %5.")
                            .arg(kind, MemberText(object, member), undone, what)
                            .arg(RecordNumberField::kLargest)};
}

bool LayoutMessages::TouchedValue(const QJsonValue& object) {
  if (!object.isObject()) return false;
  const QJsonValue value = object.toObject().value(QStringLiteral("value"));
  return (value.isBool() && value.toBool()) || (value.isString() && value.toString() == QLatin1String("true"));
}

QJsonObject LayoutMessages::EditLayout(qint64 station, qint64 page, qint64 width, qint64 height, qint64 scaleMode) {
  return {{QStringLiteral("stationID"), station},
          {QStringLiteral("pageID"), page > 0 ? page : 0},
          {QStringLiteral("layoutWidth"), width},
          {QStringLiteral("layoutHeight"), height},
          {QStringLiteral("layoutScaleMode"), scaleMode}};
}
