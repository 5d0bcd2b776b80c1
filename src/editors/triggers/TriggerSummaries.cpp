#include "TriggerSummaries.h"

#include "InputTriggerResources.h"
#include "TriggerResource.h"
#include "base/VestroUIHelpers.h"
#include "model/ActionPhrase.h"
#include "model/TriggerFunctionMapping.h"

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
           << SummaryTexts::Value(trigger->action)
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

SummaryText MIDI(const MIDIResource& trigger) {
  QString command;
  if (trigger.command == 8 || trigger.command == 9) {
    const QString key = VestroUIHelpers::MIDINoteNumberToKeyName(trigger.data1);
    command = QStringLiteral("Note ") + QString::number(trigger.data1) +
              (key.isEmpty() ? QString() : QStringLiteral(" (") + key + u')') +
              (trigger.command == 9 ? QStringLiteral(" On") : QStringLiteral(" Off"));
  } else if (trigger.command == 12) {
    command = QStringLiteral("Program Change ") + QString::number(trigger.data1);
  }
  SummaryText text = {
      {SummaryPiece::Plain, QStringLiteral("Channel: ")},
      {SummaryPiece::Bold, trigger.channel == 0 ? QStringLiteral("Any") : QString::number(trigger.channel)},
      {SummaryPiece::Plain, QStringLiteral(", Command: ")}};
  // A command this program does not know shows nothing.
  if (!command.isEmpty()) text << SummaryPiece{SummaryPiece::Bold, command};
  text << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Action: ")}
       << SummaryTexts::Value(trigger.action);
  return text;
}

SummaryText Serial(const SerialResource& trigger) {
  return {{SummaryPiece::Plain, QStringLiteral("Port: ")},
          {SummaryPiece::Bold,
           trigger.port == 0 ? QStringLiteral("Any") : QStringLiteral("COM") + QString::number(trigger.port)},
          {SummaryPiece::Plain, QStringLiteral(", Trigger: ")},
          SummaryTexts::Value(trigger.search),
          {SummaryPiece::Plain, QStringLiteral(", Action: ")},
          SummaryTexts::Value(trigger.action)};
}

SummaryText Control(const TriggerResource& control) {
  const QString name = TriggerFunctionMapping::FunctionName(control.fn);
  QString function;
  if (control.fn >= 1 && control.fn <= 11)
    function = name + u' ' + control.TargetName() + u' ' + ActionPhrase::TargetText(control.target, control.param1);
  else if (control.fn == 51)
    function = VestroUIHelpers::MakeSingleLineTalvic(control.param1);
  else if (control.fn == 52)
    function = QStringLiteral("Macro ") + control.param1;
  else if (control.fn == 53)
    function = QStringLiteral("Page ") + control.param1;
  else if (control.fn >= 91 && control.fn <= 93)
    function = name + u' ' + control.param1;
  else if (control.fn != 255)
    function = QStringLiteral("Unknown");
  SummaryText text = {{SummaryPiece::Plain, QStringLiteral("Function: ")}, SummaryTexts::Value(function)};
  if (!control.rules.isEmpty())
    text << SummaryPiece{SummaryPiece::Plain, QStringLiteral(", Rules: ")}
         << SummaryPiece{SummaryPiece::Bold, QString::number(control.rules.size())};
  return text;
}
}  // namespace TriggerSummaries
