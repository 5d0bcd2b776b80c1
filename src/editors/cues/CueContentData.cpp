#include "CueContentData.h"

#include <QJsonObject>
#include <limits>
#include <nlohmann/json.hpp>

#include "CueResource.h"
#include "ZoneResource.h"

namespace CueContentData {
namespace {
std::string Base64(const QByteArray& bytes) { return bytes.toBase64().toStdString(); }

std::optional<QByteArray> FromBase64(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  return decoded.decoded;
}
}  // namespace

std::optional<QString> EditCueData(const CueResource* record, const ZoneResource* zone, qint64 showChannels) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  if (record) {
    if (record->type == CueResource::kCue || record->type == CueResource::kPreset) {
      object["levels"] = Base64(record->levels);
      object["mask"] = Base64(record->mask);
      object["type"] = std::to_string(record->type);
      // A preset whose zone has not arrived yet goes without the zone's mask.
      if (record->type == CueResource::kPreset && zone) object["zoneMask"] = Base64(zone->mask);
      if (!record->effectStr.isEmpty()) object["effects"] = record->effectStr.toStdString();
      if (showChannels > 0) object["showChannels"] = showChannels;
    } else if (record->type == CueResource::kStreamCue) {
      object["streamDuration"] = record->streamDuration;
    } else {
      return std::nullopt;
    }
  }
  return QString::fromStdString(object.dump());
}

std::variant<Contents, QString> ReadCurrentCueData(const QJsonValue& data) {
  const QJsonObject object = data.toObject();
  if (!object.contains(QLatin1String("mask")) || !object.contains(QLatin1String("levels")))
    return QStringLiteral("Required JSON properties not present");
  const std::optional<QByteArray> mask = FromBase64(object.value(QLatin1String("mask")));
  const std::optional<QByteArray> levels = FromBase64(object.value(QLatin1String("levels")));
  if (!mask || !levels) return QStringLiteral("Cue data are not Base64 text");
  if (levels->isEmpty()) return QStringLiteral("No channel levels");
  if (levels->size() != 8 * mask->size()) return QStringLiteral("Sizes don't make sense");
  // The record counts its channels in 16 bits.
  if (levels->size() > std::numeric_limits<quint16>::max()) return QStringLiteral("Too many channels");
  return Contents{*mask, *levels, object.value(QLatin1String("effects")).toString()};
}

void Apply(const Contents& contents, CueResource& record) {
  record.mask = contents.mask;
  record.levels = contents.levels;
  record.channels = contents.levels.size();
  record.effectStr = contents.effects;
}

bool TouchedValue(const QJsonValue& data) {
  const QJsonValue value = data.toObject().value(QLatin1String("value"));
  if (value.isBool()) return value.toBool();
  return value.isString() && value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
}  // namespace CueContentData
