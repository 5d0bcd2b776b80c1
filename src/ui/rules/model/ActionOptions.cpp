#include "ActionOptions.h"

#include "VSRulePhrase.h"

QList<ActionOptions::Option> ActionOptions::For(qint64 code) {
  const QString inPlayback = QStringLiteral("    In Playback\u2026");
  const QString withTime = QStringLiteral("    With Time\u2026");
  switch (code) {
    case 910:
      return {{0, 2, inPlayback, QStringLiteral("1")}};
    case 911:
    case 912:
      return {{0, 1, inPlayback, QStringLiteral("1")}};
    case 913:
      return {{0, 1, QStringLiteral("    Playback\u2026"), QStringLiteral("1")}};
    case 914:
      return {{0, 2, QStringLiteral("    Of Playback\u2026"), QStringLiteral("1")},
              {1, 3, withTime, QStringLiteral("1")}};
    case 916:
      return {{0, 2, QStringLiteral("    In Stack\u2026"), QString()}};
    case 920:
    case 922:
      return {{0, 3, inPlayback, QStringLiteral("1")}, {1, 4, withTime, QStringLiteral("1")}};
    case 921:
    case 923:
      return {{0, 2, inPlayback, QStringLiteral("1")}};
    case 930:
    case 931:
    case 932:
    case 933:
      return {{0, 2, QStringLiteral("    In Zone\u2026"), QString()}};
    case 940:
    case 941:
      return {{0, 3, QStringLiteral("    Of Station\u2026"), QStringLiteral("1")}};
    default:
      return {};
  }
}

bool ActionOptions::Present(const VSRulePhrase& phrase, qsizetype i) {
  return i < phrase.param.size() && phrase.param[i] != QLatin1String(kAbsent);
}

bool ActionOptions::Toggle(VSRulePhrase& phrase, qint64 code, qint64 tag) {
  for (const Option& option : For(code)) {
    if (option.tag != tag || option.param >= phrase.param.size()) continue;
    QString& value = phrase.param[option.param];
    value = value == QLatin1String(kAbsent) ? option.switchOn : QString::fromLatin1(kAbsent);
    return true;
  }
  return false;
}
