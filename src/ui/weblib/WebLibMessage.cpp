#include "WebLibMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace WebLibMessage {

QJsonArray Arguments(const QVariantList& arguments) {
  QJsonArray values;
  for (const QVariant& argument : arguments) {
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
      QJsonParseError error{};
      const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
      if (error.error == QJsonParseError::NoError && document.isObject()) {
        values.append(document.object());
        continue;
      }
    }
    values.append(text);
  }
  return values;
}

}  // namespace WebLibMessage
