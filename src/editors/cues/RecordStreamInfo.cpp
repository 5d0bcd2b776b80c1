#include "RecordStreamInfo.h"

#include <QtEndian>

RecordStreamInfo RecordStreamInfo::Read(const QByteArray& reply) {
  RecordStreamInfo info;
  if (reply.size() < kSize) return info;
  const auto* bytes = reinterpret_cast<const uchar*>(reply.constData());
  info.valid = bytes[0] == 'V' && bytes[1] == 'S' && qFromLittleEndian<qint16>(bytes + 2) == 1;
  info.elapsed = qFromLittleEndian<quint32>(bytes + 4);
  info.state = bytes[12];
  return info;
}

RecordStreamInfo RecordStreamInfo::OfCue(quint32 streamDuration) {
  RecordStreamInfo info;
  info.valid = true;
  info.elapsed = streamDuration;
  return info;
}

QByteArray RecordStreamInfo::Bytes() const {
  QByteArray bytes(kSize, '\0');
  auto* out = reinterpret_cast<uchar*>(bytes.data());
  out[0] = 'V';
  out[1] = 'S';
  qToLittleEndian<qint16>(valid ? 1 : 0, out + 2);
  qToLittleEndian<quint32>(elapsed, out + 4);
  out[12] = uchar(state);
  return bytes;
}

namespace StreamStatus {
QString TimeText(quint32 elapsed) {
  const float seconds = float(elapsed) / 40.0f;
  const qint64 hundredths = qint64(double(seconds) * 100.0 + 0.5);
  return QStringLiteral("%1:%2:%3.%4")
      .arg(hundredths / 360000, 2, 10, QChar(u'0'))
      .arg(hundredths / 6000 % 60, 2, 10, QChar(u'0'))
      .arg(hundredths / 100 % 60, 2, 10, QChar(u'0'))
      .arg(hundredths % 100, 2, 10, QChar(u'0'));
}

QString Caption(qint64 state, const QString& length, const QString& triggerChannel) {
  switch (state) {
    case RecordStreamInfo::kReady:
      if (length.isEmpty() && triggerChannel.isEmpty()) return QStringLiteral("Ready to Record");
      if (length.isEmpty()) return QStringLiteral("Ready to Record (Will wait for Channel %1)").arg(triggerChannel);
      if (triggerChannel.isEmpty()) return QStringLiteral("Ready to Record (Will stop after %1 seconds)").arg(length);
      return QStringLiteral("Ready (Wait for Channel %1, Stop after %2 seconds)").arg(triggerChannel, length);
    case RecordStreamInfo::kRecording:
      return QStringLiteral("Recording");
    case RecordStreamInfo::kWaiting:
      return QStringLiteral("Waiting for Trigger Channel");
    case RecordStreamInfo::kError:
      return QStringLiteral("Stopped Due To Error");
    default:
      return QStringLiteral("Unknown Status (%1)").arg(state);
  }
}

QString ButtonCaption(qint64 state) {
  switch (state) {
    case RecordStreamInfo::kReady:
      return QStringLiteral(" Record");
    case RecordStreamInfo::kRecording:
    case RecordStreamInfo::kWaiting:
      return QStringLiteral(" Stop");
    case RecordStreamInfo::kError:
      return QStringLiteral(" Reset");
    default:
      return QStringLiteral("?");
  }
}

QString ButtonIcon(qint64 state, bool enabled) {
  switch (state) {
    case RecordStreamInfo::kReady:
      return enabled ? QStringLiteral("Stream_Record") : QStringLiteral("Stream_Disabled");
    case RecordStreamInfo::kRecording:
    case RecordStreamInfo::kWaiting:
      return QStringLiteral("Stream_Stop");
    case RecordStreamInfo::kError:
      return QStringLiteral("Bullet_Warning");
    default:
      return QString();
  }
}

QString DisplayText(const RecordStreamInfo& info) {
  if (!info.valid) return QStringLiteral("Com Error");
  if (info.state == RecordStreamInfo::kError) return QStringLiteral("Card Error");
  return TimeText(info.elapsed);
}

QColor Backlight(const RecordStreamInfo& info) {
  const auto light = [](float hue) { return QColor::fromHsvF(hue, 0.4f, 1.0f); };
  if (!info.valid) return light(0.083f);
  switch (info.state) {
    case RecordStreamInfo::kReady:
      return QColor();
    case RecordStreamInfo::kRecording:
      return light(0.0f);
    case RecordStreamInfo::kWaiting:
      return light(0.166f);
    case RecordStreamInfo::kError:
      return light(0.083f);
    default:
      return light(0.833f);
  }
}

float RecordedFraction(quint32 elapsed, const QString& length) {
  const float seconds = length.toFloat();
  if (!(seconds > 0.0f)) return -1.0f;
  const float total = seconds * 40.0f;
  return 1.0f - (total - float(elapsed)) / total;
}
}  // namespace StreamStatus
