#include "VSShowConfig.h"

#include <algorithm>

#include "transport/GuardedWebDAVListener.h"
#include "controller/Vestro.h"

namespace {
// A universe without a channel count has a full DMX frame.
constexpr qint64 kDefaultUniverseChannels = 512;
// The universe count comes from a file; no controller carries more universes than sACN can
// number, and a larger count must not keep the walk below busy for ever.
constexpr qint64 kMaxUniverses = 63999;

QString UniversePath(qint64 index, const char* key) {
  return QStringLiteral("dmx,universes,%1,%2").arg(index).arg(QLatin1String(key));
}
}  // namespace

VSShowConfig::VSShowConfig(Vestro* vestro, const QString& showPath, const QString& bundlePath, QObject* parent)
    : QObject(parent), mBundlePath(bundlePath), mVestro(vestro), mShowPath(showPath) {}

void VSShowConfig::ReadConfig() {
  if (!mVestro) {
    emit ConfigError(Vestro::kErrorRequestNotAccepted);
    return;
  }
  // The reply may come after this object is gone; the guard then drops it.
  GuardedWebDAVListener* listener = GuardedWebDAVListener::Create(this, this);
  if (!mVestro->RequestLoadFile(mShowPath, QStringLiteral("show.cfg"), listener, QVariant())) {
    listener->Discard();
    emit ConfigError(Vestro::kErrorRequestNotAccepted);
  }
}

bool VSShowConfig::UpdateConfigData(const QByteArray& text) {
  auto parsed = std::make_shared<ShowConfig>();
  if (!parsed->AddDataToConfig(text)) return false;
  mConfig = std::move(parsed);
  return true;
}

qint64 VSShowConfig::Universes() const {
  return mConfig ? mConfig->GetIntValue(QStringLiteral("dmx,universeCount"), 0) : 0;
}

template <typename Visit>
void VSShowConfig::ForEachUniverseInUse(Visit visit) const {
  if (!mConfig) return;
  const qint64 count = std::min(Universes(), kMaxUniverses);
  for (qint64 index = 0; index < count; ++index) {
    qint64 channels = mConfig->GetIntValue(UniversePath(index, "channels"), -1);
    if (channels == -1) channels = kDefaultUniverseChannels;
    if (channels > 0) visit(index, channels);
  }
}

QList<qint64> VSShowConfig::UniverseChannels() const {
  QList<qint64> result;
  ForEachUniverseInUse([&](qint64, qint64 channels) { result.append(channels); });
  return result;
}

QStringList VSShowConfig::UniverseNames() const {
  QStringList result;
  ForEachUniverseInUse(
      [&](qint64 index, qint64) { result.append(mConfig->GetStringValue(UniversePath(index, "name"), QString())); });
  return result;
}

qint64 VSShowConfig::Playbacks() const {
  return mConfig ? mConfig->GetIntValue(QStringLiteral("dmx,playbackCount"), -1) : 0;
}

QString VSShowConfig::PlaybackName(qint64 number) const {
  // Numbers below 1 address no list element (and 1 - 1 must not overflow).
  if (!mConfig || number < 1) return QString();
  return mConfig->GetStringValue(QStringLiteral("dmx,playbacks,%1,name").arg(number - 1), QString());
}

void VSShowConfig::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void VSShowConfig::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

void VSShowConfig::FILE_ReceiveError(qint64 code, const QString&, const QVariant&) { emit ConfigError(code); }

void VSShowConfig::FILE_ReceiveObjectData(const QVariant& data, const QVariant&) {
  if (UpdateConfigData(data.toByteArray()))
    emit ConfigLoaded();
  else
    emit ConfigError(kConfigParseError);
}
