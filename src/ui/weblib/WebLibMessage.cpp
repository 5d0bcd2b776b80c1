#include "WebLibMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include "JsonReading.h"

namespace WebLibMessage {

QJsonArray Arguments(const QVariantList& arguments) {
  QJsonArray values;
  for (const QVariant& argument : arguments) {
    // A map is an object already: taken as text it would reach the page empty.
    if (argument.typeId() == QMetaType::QVariantMap) {
      values.append(QJsonObject::fromVariantMap(argument.toMap()));
      continue;
    }
    QString text;
    switch (argument.typeId()) {
      case QMetaType::Double:
      case QMetaType::Float:
        text = QString::number(argument.toDouble(), 'g', 17);
        break;
      case QMetaType::Bool:
        text = argument.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
      default:
        text = argument.toString();
    }
    if (text.startsWith(QLatin1Char('{'))) {
      QString error;
      const QJsonDocument document = JsonReading::ParseDocument(text.toUtf8(), &error);
      if (error.isEmpty() && document.isObject()) {
        values.append(document.object());
        continue;
      }
    }
    values.append(text);
  }
  return values;
}

}  // namespace WebLibMessage
