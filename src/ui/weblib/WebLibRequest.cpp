#include "WebLibRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <stdexcept>

#include "JsonReading.h"

namespace WebLibRequest {
namespace {

struct Row {
  const char* name;
  Kind kind;
  bool checked;     // exactly one parameter, a JSON object
  const char* what;  // the word of its error lines
};

// In the order the names are compared.
constexpr Row kTable[] = {
    {"popover", Kind::Popover, true, "popover"},
    {"popupMenu", Kind::PopupMenu, true, "menu"},
    {"displayDialog", Kind::DisplayDialog, true, "dialog"},
    {"zoomIn", Kind::ZoomIn, false, "zoomIn"},
    {"zoomOut", Kind::ZoomOut, false, "zoomOut"},
    {"createDirectory", Kind::CreateDirectory, true, "createDirectory"},
    {"saveFile", Kind::SaveFile, true, "saveFile"},
    {"loadFile", Kind::LoadFile, true, "loadFile"},
    {"deleteFile", Kind::DeleteFile, true, "deleteFile"},
    {"getDirectory", Kind::GetDirectory, true, "getDirectory"},
    {"chooseFixture", Kind::ChooseFixture, false, "chooseFixture"},
    {"chooseFile", Kind::ChooseFile, true, "chooseFile"},
    {"getFonts", Kind::GetFonts, true, "getFonts"},
    {"navigateTo", Kind::NavigateTo, true, "navigateTo"},
};

const Row* RowOf(const QString& name) {
  for (const Row& row : kTable)
    if (name == QLatin1String(row.name)) return &row;
  return nullptr;
}

// One parameter as JSON: its text parsed, or the object or list the page handed over as it is.
QJsonValue ParameterJSON(const QVariant& param) {
  const QJsonValue given = QJsonValue::fromVariant(param);
  if (given.isObject() || given.isArray()) return given;
  QString error;
  const QJsonDocument document = JsonReading::ParseDocument(param.toString().toUtf8(), &error);
  if (!error.isEmpty()) throw std::runtime_error("not JSON");
  if (document.isObject()) return document.object();
  if (document.isArray()) return document.array();
  throw std::runtime_error("not an object");
}

QString Text(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return {};
  if (value.isString()) return value.toString();
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
  if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  throw std::runtime_error("not text");
}

qint64 Integer(const QJsonObject& object, const char* key, qint64 fallback) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return fallback;
  if (value.isDouble()) {
    const double number = value.toDouble();
    if (number >= -9.2e18 && number <= 9.2e18) return static_cast<qint64>(number);
  } else if (value.isString()) {
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    if (ok) return number;
  }
  throw std::runtime_error("not an integer");
}

QJsonValue Required(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isObject() && !value.isArray()) throw std::runtime_error("missing");
  return value;
}

QJsonValue Context(const QJsonObject& object) {
  const QJsonValue value = object.value(QLatin1String("uuid"));
  return value.isUndefined() ? QJsonValue(QString()) : value;
}

void ReadKeys(Request& request, const QJsonObject& object) {
  switch (request.kind) {
    case Kind::Popover:
    case Kind::DisplayDialog:
      request.uuid = Context(object);
      request.type = Integer(object, "type", 0);
      request.payload = Required(object, "payload");
      break;
    case Kind::PopupMenu:
      request.x = Integer(object, "x", 0);
      request.y = Integer(object, "y", 0);
      request.menu = Required(object, "menu");
      break;
    case Kind::SaveFile:
      request.data = Text(object, "data");
      [[fallthrough]];
    case Kind::CreateDirectory:
    case Kind::LoadFile:
    case Kind::DeleteFile:
    case Kind::GetDirectory:
      request.path = Text(object, "path");
      request.uuid = Context(object);
      break;
    case Kind::ChooseFile:
      request.uuid = Text(object, "uuid");
      request.fileKind = Text(object, "type");
      break;
    case Kind::GetFonts:
      request.uuid = Text(object, "uuid");
      break;
    case Kind::NavigateTo:
      request.destination = Text(object, "destination");
      break;
    case Kind::ZoomIn:
    case Kind::ZoomOut:
    case Kind::ChooseFixture:
    case Kind::Panel:
      break;
  }
}

}  // namespace

Kind KindOf(const QString& name) {
  const Row* row = RowOf(name);
  return row ? row->kind : Kind::Panel;
}

Parsed Parse(const QString& name, const QVariantList& params) {
  Request request;
  request.name = name;
  const Row* row = RowOf(name);
  if (!row) {
    request.kind = Kind::Panel;
    if (params.size() == 1) {
      try {
        request.message = ParameterJSON(params.first());
      } catch (const std::exception&) {
        return {std::nullopt, QStringLiteral("Error occurred while parsing JSON message from WebLib")};
      }
    }
    return {request, {}};
  }
  request.kind = row->kind;
  if (!row->checked) return {request, {}};
  if (params.size() != 1)
    return {std::nullopt, QStringLiteral("Received %1 message from WebLib with wrong number of parameters").arg(name)};
  try {
    const QJsonValue json = ParameterJSON(params.first());
    if (!json.isObject()) throw std::runtime_error("not an object");
    ReadKeys(request, json.toObject());
  } catch (const std::exception&) {
    return {std::nullopt, QStringLiteral("Error occurred while parsing JSON %1 data from WebLib")
                              .arg(QLatin1String(row->what))};
  }
  return {request, {}};
}

QString ContextText(const QJsonValue& uuid) {
  if (uuid.isString()) return uuid.toString();
  if (uuid.isDouble()) return QString::number(uuid.toDouble(), 'g', 17);
  if (uuid.isBool()) return uuid.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (uuid.isObject()) return QString::fromUtf8(QJsonDocument(uuid.toObject()).toJson(QJsonDocument::Compact));
  if (uuid.isArray()) return QString::fromUtf8(QJsonDocument(uuid.toArray()).toJson(QJsonDocument::Compact));
  return {};
}

}  // namespace WebLibRequest
