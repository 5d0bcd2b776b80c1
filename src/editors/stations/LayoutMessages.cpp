#include "LayoutMessages.h"

#include <QJsonObject>
#include <cmath>

#include "ShowValueNotations.h"

QString LayoutMessages::MemberText(const QJsonValue& object, const QString& member) {
  if (!object.isObject()) return QString();
  const QJsonValue value = object.toObject().value(member);
  if (value.isString()) return value.toString();
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

std::optional<qint64> LayoutMessages::PositiveMember(const QJsonValue& object, const QString& member) {
  if (!object.isObject()) return std::nullopt;
  // A JSON number is taken as it is: its text form may use an exponent, which text reading stops at.
  const QJsonValue value = object.toObject().value(member);
  const double number =
      std::trunc(value.isDouble() ? value.toDouble() : StringConversions::LeadingNumber(MemberText(object, member)));
  // 2^63 and beyond do not fit; NaN fails every comparison.
  if (!(number >= 1 && number < 9223372036854775808.0)) return std::nullopt;
  return qint64(number);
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
