#include "RecordSummaries.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "TimeTexts.h"
#include "TimerResource.h"
#include "model/VSRule.h"

namespace RecordSummaries {
namespace {
void Plain(SummaryText& out, const QString& text) { out.append({SummaryPiece::Plain, text}); }
void Bold(SummaryText& out, const QString& text) { out.append({SummaryPiece::Bold, text}); }
void BoldOrNone(SummaryText& out, const QString& text) {
  if (text.isEmpty())
    out.append({SummaryPiece::Italic, QStringLiteral("<none>")});
  else
    Bold(out, text);
}

// The phrases given a subject or function: the empty action of a new rule is not one yet.
qsizetype ChosenPhrases(const QList<VSRule::Phrase>& phrases) {
  return std::count_if(phrases.begin(), phrases.end(),
                       [](const VSRule::Phrase& phrase) { return !phrase->ParamOr(0).trimmed().isEmpty(); });
}

QString TargetLabel(const TimerResource& timer, int slot) {
  const QString& param = timer.param1.at(size_t(slot));
  switch (timer.target.at(size_t(slot))) {
    case 0: return QStringLiteral("Channel ") + param;
    case 1: return QStringLiteral("Group ") + param;
    case 2: return QStringLiteral("Submaster ") + param;
    case 3: return QStringLiteral("Cue ") + CueNumber(param);
    case 4: return QStringLiteral("Preset ") + param;
    case 5: return QStringLiteral("Variable ") + param;
    default: return QStringLiteral("Unknown");
  }
}
}  // namespace

QString CueNumber(const QString& hundredths) {
  bool ok = false;
  const double value = hundredths.trimmed().toDouble(&ok);
  const qint64 n = ok && std::isfinite(value) && std::fabs(value) < 9e15 ? qint64(std::trunc(value)) : 0;
  if (n % 100 == 0) return QString::number(n / 100);
  QString text = QString::number(double(n) / 100.0, 'f', 2);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
  return text;
}

QString ActionText(const TimerResource& timer, int slot) {
  if (slot < 0 || slot > 1) return QString();
  const QString& param = timer.param1.at(size_t(slot));
  switch (timer.fn.at(size_t(slot))) {
    case 1: return QStringLiteral("Turn On ") + TargetLabel(timer, slot);
    case 2: return QStringLiteral("Turn Off ") + TargetLabel(timer, slot);
    case 3: return QStringLiteral("Toggle ") + TargetLabel(timer, slot);
    case 8: return QStringLiteral("Increment ") + TargetLabel(timer, slot);
    case 9: return QStringLiteral("Decrement ") + TargetLabel(timer, slot);
    case 51: return u'"' + param + u'"';
    case 52: return QStringLiteral("Macro ") + param;
    case 91: return QStringLiteral("Point To Control Definition ") + param;
    case 92: return QStringLiteral("Point To Button Definition ") + param;
    case 93: return QStringLiteral("Point To Contact Definition ") + param;
    case 255: return QString();
    default: return QStringLiteral("Unknown");
  }
}

SummaryText Timer(const TimerResource& timer) {
  SummaryText out;
  if (timer.offType == 0) {
    Plain(out, QStringLiteral("At: "));
    Bold(out, timer.Time1Str());
  } else {
    if (timer.repeatSeconds > 0) {
      Plain(out, QStringLiteral("Every "));
      Bold(out, QString::number(timer.repeatSeconds));
      Plain(out, timer.repeatSeconds == 1 ? QStringLiteral(" second ") : QStringLiteral(" seconds "));
    } else if (timer.repeatSeconds == -1) {
      Plain(out, QStringLiteral("At "));
      QStringList moments;
      for (qint16 seconds : timer.hourlySchedule) moments << StringConversions::SecondsToHourlyTime(seconds);
      BoldOrNone(out, moments.join(QStringLiteral(", ")));
      Plain(out, QStringLiteral(" hourly "));
    }
    Plain(out, timer.repeatSeconds == 0 ? QStringLiteral("From: ") : QStringLiteral("from "));
    Bold(out, timer.Time1Str());
    Plain(out, timer.offType == 2 ? QStringLiteral(" for ") : QStringLiteral(" to "));
    Bold(out, timer.Time2Str());
  }
  if (timer.dayType == 1) {
    Plain(out, QStringLiteral(", From: "));
    Bold(out, timer.Date1Str());
    Plain(out, QStringLiteral(" to "));
    Bold(out, timer.Date2Str());
    if (const QString days = timer.DOTWStr(); !days.isEmpty()) {
      Plain(out, QStringLiteral(", On: "));
      Bold(out, days);
    }
  } else if (timer.dayType == 2) {
    if (const QString days = timer.DaysStr(); !days.isEmpty()) {
      Plain(out, QStringLiteral(", On: "));
      Bold(out, days);
    }
  }
  if (timer.offType == 0 || timer.repeatSeconds != 0) {
    Plain(out, QStringLiteral(", Function: "));
    BoldOrNone(out, ActionText(timer, 0));
  } else {
    Plain(out, QStringLiteral(", On: "));
    BoldOrNone(out, ActionText(timer, 0));
    Plain(out, QStringLiteral(", Off: "));
    BoldOrNone(out, ActionText(timer, 1));
  }
  return out;
}

SummaryText Rule(const QString& ruleStr) {
  SummaryText out;
  if (ruleStr.isEmpty()) return out;
  try {
    const VSRule rule(ruleStr);
    Plain(out, rule.Text());
    if (const qsizetype conditions = ChosenPhrases(rule.conditions); conditions > 0) {
      Plain(out, QStringLiteral(", Conditions: "));
      Bold(out, QString::number(conditions));
    }
    if (const qsizetype actions = ChosenPhrases(rule.actions); actions > 0) {
      Plain(out, QStringLiteral(", Actions: "));
      Bold(out, QString::number(actions));
    }
  } catch (const std::exception&) {
    out = {{SummaryPiece::Italic, QStringLiteral("unreadable rule")}};
  }
  return out;
}
}  // namespace RecordSummaries
