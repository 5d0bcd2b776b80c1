#include "VSShowConfig.h"


#include "transport/GuardedWebDAVListener.h"
#include "controller/Vestro.h"

namespace {
const QString kShowConfigFile = QStringLiteral("show.cfg");
}  // namespace

VSShowConfig::VSShowConfig(Vestro* vestro, const QString& showPath, const QString& bundlePath, QObject* parent)
    : QObject(parent), mBundlePath(bundlePath), mVestro(vestro), mShowPath(showPath) {}

void VSShowConfig::ReadConfig() {
  if (!mVestro) {
    emit ConfigError(ListenerErrors::kRequestNotAccepted);
    return;
  }
  // The reply may come after this object is gone; the guard then drops it.
  GuardedWebDAVListener* listener = GuardedWebDAVListener::Create(this, this);
  if (!mVestro->RequestLoadFile(mShowPath, kShowConfigFile, listener, QVariant())) {
    listener->Discard();
    emit ConfigError(ListenerErrors::kRequestNotAccepted);
  }
}

bool VSShowConfig::UpdateConfigData(const QByteArray& text) {
  LibConfig::ParsedText<ShowConfig> parsed = LibConfig::ParseText<ShowConfig>(text, kShowConfigFile);
  if (!parsed.tree) return false;
  mConfig = std::move(parsed.tree);
  return true;
}

qint64 VSShowConfig::Universes() const { return mConfig ? mConfig->UniverseCount() : 0; }

template <typename Visit>
void VSShowConfig::ForEachUniverseInUse(Visit visit) const {
  if (!mConfig) return;
  // Universes() is bounded, so a huge count from the file walks no further than a show can hold.
  const qint64 count = Universes();
  for (qint64 index = 0; index < count; ++index) {
    const qint64 channels = mConfig->UniverseChannelCount(index);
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
  ForEachUniverseInUse([&](qint64 index, qint64) { result.append(mConfig->UniverseName(index)); });
  return result;
}

qint64 VSShowConfig::Playbacks() const { return mConfig ? ShowConfig::PlaybackCount(*mConfig) : 0; }

qint64 VSShowConfig::Channels() const { return mConfig ? mConfig->Channels() : 0; }

qint64 VSShowConfig::ZonePlayback(qint64 playbackIndex) const {
  if (playbackIndex < 0) return 0;
  const qint64 number = playbackIndex + 1;
  return number <= Playbacks() ? number : 0;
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
    emit ConfigError(ListenerErrors::kCouldNotParse);
}
