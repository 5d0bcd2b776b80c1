// What the live web page sends and what the controller's playback records hold: any bytes, read
// as a message's JSON argument, a command line or a playback record, give values within their
// bounds and never crash.
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

#include "web/LiveWebMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QJsonValue argument = QJsonDocument::fromJson(bytes).object();
  LiveWebMessages::TouchedValue(argument);
  const QList<qint64> playbacks = LiveWebMessages::WatchedPlaybacks(argument);
  if (playbacks.size() > LiveWebMessages::kMostWatchedPlaybacks) std::abort();
  for (qint64 n : playbacks)
    if (n < 1 || n > 255 || playbacks.count(n) != 1) std::abort();
  const QString line = QString::fromUtf8(bytes);
  if (LiveWebMessages::CommandRefusal(line).isEmpty() &&
      (line.contains(QChar(10)) || line.contains(QChar(13)) || line.size() > LiveWebMessages::kLongestCommand))
    std::abort();
  if (const auto state = LiveWebMessages::PlaybackState(bytes))
    if (bytes.size() < 192 || state->value(QStringLiteral("playback")).toLongLong() < 1) std::abort();
  return 0;
}
