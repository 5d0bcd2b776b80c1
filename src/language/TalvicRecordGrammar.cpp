// The grammar of Record and Update: any number of option words, each with its value where it takes
// one, then Stop, or the recorded object with its number. The object (or Stop) marks the options
// already written that do not go with it.
#include <QString>
#include <vector>

#include "TalvicCommand.h"
#include "TalvicGrammarSlots.h"

using T = Talvic::Token;
using TalvicGrammar::Accepts;
using TalvicGrammar::Range;

namespace {

struct Option {
  T word;
  bool takesValue;
  Accepts accepts;
  const char* hint;
};

const std::vector<Option>& Options() {
  static const std::vector<Option> options{
      {T::Active, false, Accepts(), ""},
      {T::All, false, Accepts(), ""},
      {T::Empty, false, Accepts(), ""},
      {T::Input, false, Accepts(), ""},
      {T::Live, false, Accepts(), ""},
      {T::Merge, false, Accepts(), ""},
      {T::Selected, false, Accepts(), ""},
      {T::Channel, true, Range(1, 16384), "trigger-channel number"},
      {T::Fade, true, Accepts(Accepts::kNumber | Accepts::kFadeTime), "fade time"},
      {T::Follow, true, Accepts(Accepts::kNumber), "follow time"},
      {T::Link, true, Range(0, 999999.99), "link cue"},
      {T::Name, true, Accepts(Accepts::kImpliedString), "\"name\""},
      {T::Playback, true, Range(1, 32), "playback number"},
      {T::Stack, true, Accepts(Accepts::kString), "\"stack name\""},
      {T::Zone, true, Accepts(Accepts::kString), "\"zone name\""},
      // Numbers after Time are read as fade times.
      {T::Time, true, Accepts(Accepts::kNumber | Accepts::kFadeTime), "record time"},
  };
  return options;
}

const Option* OptionFor(T word) {
  for (const Option& option : Options())
    if (option.word == word) return &option;
  return nullptr;
}

// What ends the options: its number, that number's hint, and the options that do not go with it.
struct Ending {
  T word;
  Accepts number;
  const char* hint;
  std::vector<T> excludes;
};

const std::vector<Ending>& Endings() {
  static const std::vector<Ending> endings{
      {T::Stop,
       Accepts(),
       "",
       {T::Active, T::All, T::Channel, T::Empty, T::Fade, T::Follow, T::Input, T::Link, T::Live, T::Merge, T::Name,
        T::Playback, T::Selected, T::Stack, T::Time}},
      {T::Cue, Range(0, 999999.99), "cue number", {T::Channel, T::Time, T::Zone}},
      {T::Preset, Range(1, 999), "preset number", {T::Channel, T::Stack, T::Time}},
      {T::Stream,
       Range(0, 999999.99),
       "cue number",
       {T::Active, T::All, T::Empty, T::Fade, T::Input, T::Live, T::Merge, T::Playback, T::Selected}},
      {T::Group, Range(0, 99999), "group number", {T::Channel, T::Fade, T::Follow, T::Link, T::Stack, T::Time}},
  };
  return endings;
}

// Any other token stands where the object belongs: it is marked, and what follows it is taken.
const Ending& EndingFor(T word) {
  static const Ending kOther{T::NoToken, Accepts(Accepts::kAnything), "", {}};
  for (const Ending& ending : Endings())
    if (ending.word == word) return ending;
  return kOther;
}

}  // namespace

void TalvicCommand::AddRecordParams(bool record, const Tokens& tokens, qsizetype& index) {
  const QString closingHint =
      record ? QStringLiteral(
                   "Cue|Preset|Stop|Stream|Group [Active|All|Channel|Empty|Fade|Follow|Input|Link|Live|"
                   "Merge|Name|Playback|Selected|Stack|Time|Zone]")
             : QStringLiteral(
                   "Cue|Preset|Group [Active|All|Empty|Fade|Follow|Input|Link|Live|Merge|Name|Playback|"
                   "Selected|Stack|Zone]");
  ParamSlots slot(*this, tokens, index);
  for (;;) {
    ++index;
    if (index >= tokens.size()) {
      AppendHint(closingHint);
      return;
    }
    auto copy = std::make_shared<TalvicToken>(*tokens[index]);
    const T word = copy->type == TalvicToken::Keyword ? copy->id() : T::NoToken;
    if (const Option* option = OptionFor(word)) {
      params.append(copy);
      if (option->takesValue) slot.Take(option->accepts, QString::fromUtf8(option->hint));
      continue;
    }
    const Ending& ending = EndingFor(word);
    if (word == T::Stop) {
      for (const T excluded : ending.excludes) InvalidateToken(excluded, 0);
      params.append(copy);
      return;
    }
    const bool valid = word == T::Cue || word == T::Preset || word == T::Group || (word == T::Stream && record);
    copy->setValueWarning(!valid);
    params.append(copy);
    for (const T excluded : ending.excludes) InvalidateToken(excluded, 0);
    slot.Take(ending.number, QString::fromUtf8(ending.hint));
    return;
  }
}
