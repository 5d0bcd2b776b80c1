#include "LiveWebMessages.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "PlaybackLine.h"
#include "model/ActionTalvic.h"
#include "transport/ListenerErrors.h"

namespace LiveWebMessages {

std::optional<bool> TouchedValue(const QJsonValue& argument) {
  if (!argument.isObject()) return std::nullopt;
  const QJsonValue value = argument.toObject().value(QStringLiteral("value"));
  QString text;
  if (value.isBool())
    text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  else if (value.isString())
    text = value.toString();
  return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

qint64 SaveResult(const QJsonValue& argument) {
  const QJsonValue result = argument.toObject().value(QStringLiteral("result"));
  const double number = result.toDouble(-1);
  if (!result.isDouble() || number < 0 || number != std::floor(number) || number > double(std::numeric_limits<int>::max()))
    return ListenerErrors::kProtocol;
  return qint64(number);
}

QList<qint64> WatchedPlaybacks(const QJsonValue& argument) {
  QList<qint64> numbers;
  const QJsonArray list = argument.toObject().value(QStringLiteral("playbacks")).toArray();
  for (const QJsonValue& entry : list) {
    if (numbers.size() >= kMostWatchedPlaybacks) break;
    if (!entry.isDouble()) continue;
    const double value = entry.toDouble();
    if (value < 1 || value > 255 || std::floor(value) != value) continue;
    const qint64 number = qint64(value);
    if (!numbers.contains(number)) numbers.append(number);
  }
  return numbers;
}

std::optional<QVariantMap> PlaybackState(const QByteArray& record) {
  const std::optional<PlaybackLine::LiveValues> values = PlaybackLine::Decode(record);
  if (!values || values->playbackNumber < 1) return std::nullopt;
  return QVariantMap{{QStringLiteral("playback"), values->playbackNumber},
                     {QStringLiteral("name"), values->name},
                     {QStringLiteral("mode"), values->mode},
                     {QStringLiteral("stack"), values->stack},
                     {QStringLiteral("stopped"), values->stopped},
                     {QStringLiteral("enabled"), values->enabled}};
}

QString CommandRefusal(const QString& line) {
  if (line.trimmed().isEmpty()) return QStringLiteral("The command is empty.");
  if (line.size() > kLongestCommand)
    return QStringLiteral("The command is longer than %1 characters.").arg(kLongestCommand);
  if (!ActionTalvic::ReadsAsWritten(line))
    return QStringLiteral("The controller would not read the command as written.");
  return {};
}

}  // namespace LiveWebMessages
