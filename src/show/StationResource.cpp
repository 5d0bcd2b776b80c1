#include "StationResource.h"

#include "IndicatorStates.h"

StationResource::StationResource() : Resource(-1), mConfig(std::make_shared<LibConfig::Config>()) {}

QString StationResource::FileName() const { return QStringLiteral("station.cfg"); }

std::shared_ptr<Resource> StationResource::NewInstance() const { return std::make_shared<StationResource>(); }

LibConfig::ConfigRef StationResource::config() {
  if (!mConfig) mConfig = std::make_shared<LibConfig::Config>();
  return mConfig;
}

Color StationResource::colors(qint64 index) const {
  if (!mConfig) return IndicatorStates::kCleared;
  const QString text =
      mConfig->GetStringValue(VestroUIHelpers::GetIndicatorPropertyName(index, true), QStringLiteral("000000FF"));
  return StringConversions::StringToColor(text).value_or(IndicatorStates::kCleared);
}

void StationResource::setColors(qint64 index, const Color& colour) {
  config()->SetStringValue(VestroUIHelpers::GetIndicatorPropertyName(index, true),
                           StringConversions::ColorToString(colour), false);
}

QByteArray StationResource::EncodeImage() const { return mConfig ? mConfig->StringValue(0) : QByteArray(); }

void StationResource::DecodeImage(const QByteArray& image) {
  LibConfig::ParsedText<LibConfig::Config> parsed = LibConfig::ParseText(image, Path());
  valid = parsed.tree != nullptr;
  if (valid) mConfig = std::move(parsed.tree);
}

qint64 StationResource::Int(const char* key, qint64 absent) const {
  return mConfig ? mConfig->GetIntValue(QLatin1String(key), absent) : absent;
}

void StationResource::SetInt(const char* key, qint64 value) { config()->SetIntValue(QLatin1String(key), value); }

QString StationResource::Text(const char* key) const {
  return mConfig ? mConfig->GetStringValue(QLatin1String(key), QString()) : QString();
}

void StationResource::SetText(const char* key, const QString& value) {
  config()->SetStringValue(QLatin1String(key), value, false);
}
