#include "WebLibRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <stdexcept>

#include "JsonReading.h"
#include "WebLibChoosers.h"

namespace WebLibRequest {
namespace {

struct Row {
  const char* name;
  Kind kind;
  bool checked;     // exactly one parameter, a JSON object
  const char* what;  // the word of its error lines
  qsizetype longest;  // the most characters of the parameter's text
};

// A parameter is refused before it is read when it is longer than any the page sends: a file's
// data goes in Base64 (WebLibChoosers::kMaxFileBytes), everything else fits in a few kilobytes.
// Reading 2 MB takes the interface thread about 50 ms.
constexpr qsizetype kLongestParameter = qsizetype(2) << 20;
constexpr qsizetype kLongestFileParameter = WebLibChoosers::kMaxFileBase64 + kLongestParameter;

// In the order the names are compared.
constexpr Row kTable[] = {
    {"popover", Kind::Popover, true, "popover", kLongestParameter},
    {"popupMenu", Kind::PopupMenu, true, "menu", kLongestParameter},
    {"displayDialog", Kind::DisplayDialog, true, "dialog", kLongestParameter},
    {"zoomIn", Kind::ZoomIn, false, "zoomIn", 0},
    {"zoomOut", Kind::ZoomOut, false, "zoomOut", 0},
    {"createDirectory", Kind::CreateDirectory, true, "createDirectory", kLongestParameter},
    {"saveFile", Kind::SaveFile, true, "saveFile", kLongestFileParameter},
    {"loadFile", Kind::LoadFile, true, "loadFile", kLongestParameter},
    {"deleteFile", Kind::DeleteFile, true, "deleteFile", kLongestParameter},
    {"getDirectory", Kind::GetDirectory, true, "getDirectory", kLongestParameter},
    {"chooseFixture", Kind::ChooseFixture, false, "chooseFixture", 0},
    {"chooseFile", Kind::ChooseFile, true, "chooseFile", kLongestParameter},
    {"getFonts", Kind::GetFonts, true, "getFonts", kLongestParameter},
    {"navigateTo", Kind::NavigateTo, true, "navigateTo", kLongestParameter},
};

const Row* RowOf(const QString& name) {
  for (const Row& row : kTable)
    if (name == QLatin1String(row.name)) return &row;
  return nullptr;
}

// A parameter the JSON reader refused, with the reader's reason.
struct RefusedParameter : std::runtime_error {
  explicit RefusedParameter(const QString& why) : std::runtime_error("not JSON"), reason(why) {}
  QString reason;
};

// One parameter as JSON: its text parsed, or the object or list the page handed over as it is.
QJsonValue ParameterJSON(const QVariant& param) {
  const QJsonValue given = QJsonValue::fromVariant(param);
  if (given.isObject() || given.isArray()) return given;
  QString error;
  const QJsonDocument document = JsonReading::ParseDocument(param.toString().toUtf8(), &error);
  if (!error.isEmpty()) throw RefusedParameter(error);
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
      const QString error = QStringLiteral("Error occurred while parsing JSON message from WebLib");
      try {
        request.message = ParameterJSON(params.first());
      } catch (const RefusedParameter& refused) {
        return {std::nullopt, error + QStringLiteral(". ") + refused.reason};
      } catch (const std::exception&) {
        return {std::nullopt, error};
      }
    }
    return {request, {}};
  }
  request.kind = row->kind;
  if (!row->checked) return {request, {}};
  if (params.size() != 1)
    return {std::nullopt, QStringLiteral("Received %1 message from WebLib with wrong number of parameters").arg(name)};
  if (params.first().typeId() == QMetaType::QString && params.first().toString().size() > row->longest)
    return {std::nullopt, QStringLiteral("Received %1 message from WebLib with a parameter of more than %2 characters")
                              .arg(name)
                              .arg(row->longest)};
  const QString error = QStringLiteral("Error occurred while parsing JSON %1 data from WebLib").arg(QLatin1String(row->what));
  try {
    const QJsonValue json = ParameterJSON(params.first());
    if (!json.isObject()) throw std::runtime_error("not an object");
    ReadKeys(request, json.toObject());
  } catch (const RefusedParameter& refused) {
    return {std::nullopt, error + QStringLiteral(". ") + refused.reason};
  } catch (const std::exception&) {
    return {std::nullopt, error};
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
