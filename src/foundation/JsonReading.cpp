#include "JsonReading.h"

#include <QJsonParseError>

namespace JsonReading {
namespace {
const QString kNotJson = QStringLiteral("The text is no valid JSON.");

template <typename Json>
Json ParseWith(QByteArrayView bytes, QString* error) {
  QString reason = NestingError(bytes);
  Json parsed = reason.isEmpty() ? Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false)
                                 : Json(Json::value_t::discarded);
  if (reason.isEmpty() && parsed.is_discarded()) reason = kNotJson;
  if (error) *error = reason;
  return parsed;
}
}  // namespace

QString NestingError(QByteArrayView bytes, int deepest) {
  int depth = 0;
  bool inText = false;
  bool escaped = false;
  for (const char c : bytes) {
    if (inText) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inText = false;
      continue;
    }
    switch (c) {
      case '"':
        inText = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest)
          return QStringLiteral("The text nests deeper than %1 levels of lists and objects.").arg(deepest);
        break;
      case ']':
      case '}':
        // An unbalanced closing bracket is a syntax error the parser reports.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return QString();
}

nlohmann::json Parse(QByteArrayView bytes, QString* error) { return ParseWith<nlohmann::json>(bytes, error); }

nlohmann::ordered_json ParseOrdered(QByteArrayView bytes, QString* error) {
  return ParseWith<nlohmann::ordered_json>(bytes, error);
}

QJsonDocument ParseDocument(QByteArrayView bytes, QString* error) {
  QString reason = NestingError(bytes);
  QJsonDocument document;
  if (reason.isEmpty()) {
    QJsonParseError parseError;
    document = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError) reason = parseError.errorString();
  }
  if (error) *error = reason;
  return document;
}
}  // namespace JsonReading
