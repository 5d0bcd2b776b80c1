#include "WebLibMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include "DebugExtensions.h"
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
      const QByteArray bytes = text.toUtf8();
      QString error;
      const QJsonDocument document = JsonReading::ParseDocument(bytes, &error);
      if (error.isEmpty() && document.isObject()) {
        values.append(document.object());
        continue;
      }
      // A text that only looks like an object is text; one past the reader's bounds is said.
      if (const QString shape = JsonReading::ShapeError(bytes); !shape.isEmpty())
        DebugExtensions::Log(QStringLiteral("A message argument goes to the page as text. ") + shape);
    }
    values.append(text);
  }
  return values;
}

}  // namespace WebLibMessage
