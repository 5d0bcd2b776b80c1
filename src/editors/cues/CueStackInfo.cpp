#include "CueStackInfo.h"

#include <QtEndian>

#include "ShowValueNotations.h"

namespace {
constexpr int kRecordType = 20;
constexpr int kZonePlayback = 21;
constexpr int kPairCount = 22;
constexpr int kData = 24;

void Append(QString& text, quint64 entry) {
  if (!text.isEmpty()) text += u',';
  text += QString::number(entry);
}
}  // namespace

std::optional<CueStackInfo> CueStackInfo::FromBytes(const QByteArray& bytes, QString* problem) {
  const auto refuse = [problem](const QString& why) -> std::optional<CueStackInfo> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  if (bytes.size() != kSize) return refuse(QStringLiteral("CSI reply of %1 bytes, not %2").arg(bytes.size()).arg(kSize));
  if (bytes.left(2).toUpper() != "VS") return refuse(QStringLiteral("CSI Response Bad"));
  const auto* raw = reinterpret_cast<const uchar*>(bytes.constData());
  CueStackInfo info;
  info.recordType = raw[kRecordType];
  info.zonePlayback = raw[kZonePlayback];
  info.pairCount = qFromLittleEndian<quint16>(raw + kPairCount);
  if (info.pairCount > kMaxPairs) return refuse(QStringLiteral("CSI reply counts %1 pairs").arg(info.pairCount));
  for (int i = 0; i < 2 * kMaxPairs; ++i) info.data[i] = qFromLittleEndian<quint32>(raw + kData + 4 * i);
  return info;
}

QByteArray CueStackInfo::ToBytes() const {
  QByteArray bytes(kSize, '\0');
  auto* raw = reinterpret_cast<uchar*>(bytes.data());
  raw[0] = 'V';
  raw[1] = 'S';
  raw[kRecordType] = recordType;
  raw[kZonePlayback] = zonePlayback;
  qToLittleEndian<quint16>(pairCount, raw + kPairCount);
  for (int i = 0; i < 2 * kMaxPairs; ++i) qToLittleEndian<quint32>(data[i], raw + kData + 4 * i);
  return bytes;
}

QString CueStackInfo::LiveMarkers(bool cueStack, qint64 key) const {
  QString text;
  const int pairs = qMin<int>(pairCount, kMaxPairs);
  for (int k = 0; k < pairs; ++k) {
    const quint32 first = data[2 * k];
    const quint32 second = data[2 * k + 1];
    if (cueStack) {
      const bool marked = first >= kMarked;
      const qint64 id = marked ? first - kMarked : first;
      if (id == key) Append(text, quint64(second) + (marked ? kMarked : 0));
    } else if (first == key && second != 0) {
      Append(text, quint64(zonePlayback) + (second >= 2 ? kMarked : 0));
    }
  }
  return text;
}

QList<qint64> CueStackInfo::MarkedKeys(bool cueStack) const {
  QList<qint64> keys;
  const int pairs = qMin<int>(pairCount, kMaxPairs);
  for (int k = 0; k < pairs; ++k) {
    const quint32 first = data[2 * k];
    const quint32 second = data[2 * k + 1];
    if (!cueStack && second == 0) continue;
    const qint64 key = cueStack && first >= kMarked ? first - kMarked : first;
    if (!keys.contains(key)) keys.append(key);
  }
  return keys;
}

QList<LiveEntry> LiveMarkerText::Entries(const QString& markers) {
  QList<LiveEntry> entries;
  if (markers.isEmpty()) return entries;
  for (const QStringView part : QStringView(markers).split(u',')) {
    const qint64 value = StringConversions::LeadingInteger(part);
    const bool marked = value >= qint64(CueStackInfo::kMarked);
    entries.append({marked ? value - qint64(CueStackInfo::kMarked) : value, marked});
  }
  return entries;
}
