#include "TriggerSummaries.h"

#include "InputTriggerResources.h"

namespace TriggerSummaries {
SummaryText DMX(const DMXTrigResource& record) {
  const DMXTrigResource* trigger = &record;
  const auto number = [](qint64 value) { return QString::number(value); };
  SummaryText text = {{SummaryPiece::Plain, QStringLiteral("Channel: ")},
                      {SummaryPiece::Bold, number(trigger->channel + 1)}};
  switch (trigger->mode) {
    case DMXTrigResource::kRange:
      text << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Range: ")}
           << SummaryPiece{SummaryPiece::Bold, number(trigger->rangeLow)}
           << SummaryPiece{SummaryPiece::Plain, QStringLiteral("…")}
           << SummaryPiece{SummaryPiece::Bold, number(trigger->rangeHigh)}
           << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Rules: ")}
           << SummaryPiece{SummaryPiece::Bold, number(trigger->rules.size())};
      return text;
    case DMXTrigResource::kSubmaster:
      text << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Submaster: ")}
           << SummaryPiece{SummaryPiece::Bold, number(trigger->playback + 1)};
      if (trigger->invert) text << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Inverted")};
      return text;
    case DMXTrigResource::kChange:
      text << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Act: ")}
           << SummaryPiece{SummaryPiece::Bold, trigger->action}
           << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Delay: ")}
           << SummaryPiece{SummaryPiece::Bold, number(trigger->delay)};
      return text;
    default:
      return {};
  }
}

// Channel first, then the type's letter and values: "00001 R 128 255 002", "00005 S 01 I".
QString DMXSortKey(const DMXTrigResource& record) {
  const DMXTrigResource* trigger = &record;
  const auto padded = [](qint64 value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
  };
  const QString channel = padded(trigger->channel + 1, 5);
  switch (trigger->mode) {
    case DMXTrigResource::kRange:
      return channel + QStringLiteral(" R ") + padded(trigger->rangeLow, 3) + u' ' + padded(trigger->rangeHigh, 3) +
             u' ' + padded(trigger->rules.size(), 3);
    case DMXTrigResource::kSubmaster:
      return channel + QStringLiteral(" S ") + padded(trigger->playback + 1, 2) + u' ' +
             (trigger->invert ? QStringLiteral("I") : QString());
    default:
      return {};
  }
}
}  // namespace TriggerSummaries
