#include "CueListTexts.h"

#include "CueResource.h"
#include "ShowValueNotations.h"
#include "TimeTexts.h"

namespace CueListTexts {

QString CueNumberText(qint64 id) {
  const bool negative = id < 0;
  const quint64 magnitude = negative ? 0 - quint64(id) : quint64(id);
  QString text = (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100);
  const quint64 hundredths = magnitude % 100;
  if (hundredths % 10 != 0)
    text += QStringLiteral(".%1").arg(hundredths, 2, 10, QLatin1Char('0'));
  else if (hundredths != 0)
    text += QStringLiteral(".%1").arg(hundredths / 10);
  return text;
}

QString SortKey(qint64 resID, qint64 newResID) {
  return QStringLiteral("%1/%2").arg(resID, 8, 10, QLatin1Char('0')).arg(newResID);
}

QString TimingText(const CueResource& record) {
  const QString follow = StringConversions::SingleString(record.followTime);
  if (record.type == CueResource::kCue || record.type == CueResource::kPreset) {
    QString text = StringConversions::FadeTimeString(record.fadeTimes());
    if (text == QLatin1String("0")) text.clear();
    if (record.followTime > 0) {
      if (!text.isEmpty()) text += u' ';
      text += u'(' + follow + u')';
    }
    return text;
  }
  if (record.type == CueResource::kStreamCue) {
    QString text = StringConversions::TimecodeString(float(record.streamDuration) / 40.0f, 0);
    if (text.startsWith(QLatin1String("00:"))) text.remove(0, 3);
    if (record.followTime > 0) text += QStringLiteral(" (") + follow + u')';
    return text;
  }
  return QString();
}

std::optional<QString> CellText(const CueResource& record, int column) {
  if (column == kNumber) return SortKey(record.resID, record.newResID);
  if (!record.valid) return QString();
  switch (column) {
    case kLive:
      return std::nullopt;
    case kName:
      return record.name;
    case kTiming:
      return TimingText(record);
    case kLink:
      return record.linkCue >= 0 ? StringConversions::CueNumberFromID(qint32(record.linkCue)) : QString();
    default:
      return QString();
  }
}

QString NumberText(const QString& sortKey, bool cueStack) {
  const qsizetype slash = sortKey.indexOf(u'/');
  // Read exactly and held at the 64-bit limits: a controller's file name may carry any digits.
  const qint64 number = StringConversions::LeadingInteger(QStringView(sortKey).left(slash < 0 ? sortKey.size() : slash));
  const qint64 pending = slash < 0 ? -1 : StringConversions::LeadingInteger(QStringView(sortKey).mid(slash + 1));
  const qint64 shown = pending != -1 ? pending : number;
  const QString text = cueStack ? CueNumberText(shown) : QString::number(shown);
  return pending != -1 ? u'(' + text + u')' : text;
}

Extras ExtrasOf(const CueResource& record) {
  return {record.rules.size(),
          record.effectStr.count(QLatin1String("type = ")) - record.effectStr.count(QLatin1String("type =  0"))};
}

QString ExtrasText(const Extras& extras) {
  QString text;
  if (extras.rules > 0)
    text = QString::number(extras.rules) + (extras.rules == 1 ? QStringLiteral(" rule") : QStringLiteral(" rules"));
  if (extras.effects > 0) {
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text += QString::number(extras.effects) + (extras.effects == 1 ? QStringLiteral(" effect") : QStringLiteral(" effects"));
  }
  return text;
}

QString NewRecordName(bool cueStack) {
  return cueStack ? QStringLiteral("Untitled Cue") : QStringLiteral("Untitled Preset");
}
}  // namespace CueListTexts
