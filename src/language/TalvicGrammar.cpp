// The parameter grammar of every command word but Record and Update: what may follow the word,
// slot by slot, and the hint shown where the text ends before a slot.
#include <QString>
#include <vector>

#include "TalvicCommand.h"
#include "TalvicGrammarSlots.h"

using T = Talvic::Token;
using TalvicGrammar::Accepts;
using TalvicGrammar::IsKeyword;
using TalvicGrammar::Range;

namespace {

constexpr unsigned kNumber = Accepts::kNumber, kString = Accepts::kString, kArray = Accepts::kArray,
                   kImpliedString = Accepts::kImpliedString;

// A word that takes exactly one value.
struct OneValue {
  std::vector<T> words;
  Accepts accepts;
  const char* hint;
  // The word names the object that later hints speak of.
  bool isObject = false;
};

const std::vector<OneValue>& OneValueWords() {
  static const std::vector<OneValue> words = [] {
    const std::vector<T> anyTarget{T::Star, T::Clear, T::Question, T::Semicolon};
    const auto objectWord = [&](T word, const char* hint) {
      Accepts accepts = Range(1, 999, anyTarget);
      accepts.kinds = Accepts::kDottedDecimal;
      return OneValue{{word}, accepts, hint, true};
    };
    return std::vector<OneValue>{
        {{T::Audio}, Accepts(kString, {T::Stop}), "\"filename\"|Stop"},
        objectWord(T::Button, "button number|*|Clear|?|;"),
        objectWord(T::Contact, "contact number|*|Clear|?|;"),
        objectWord(T::Control, "control number|*|Clear|?|;"),
        objectWord(T::Indicator, "indicator number|*|Clear|?|;"),
        objectWord(T::Module, "module number|*|Clear|?|;"),
        objectWord(T::Output, "output number|*|Clear|?|;"),
        {{T::Channel}, Range(1, 16384, anyTarget), "channel number|*|Clear|?|;", true},
        {{T::Cue}, Range(0, 999999.99, {T::Star, T::Question}), "cue number|*|?"},
        {{T::Effect}, Range(1, 4, anyTarget), "effect number|*|Clear|?|;", true},
        {{T::Equal, T::NotEqual, T::Less, T::GreaterOrEqual, T::LessOrEqual}, Accepts(Accepts::kAnything), "value"},
        {{T::Fade, T::Time}, Accepts(kNumber | Accepts::kFadeTime, {T::Question}), "fade time|?"},
        {{T::Fixture}, Range(1, 16384, anyTarget), "fixture number|*|Clear|?|;", true},
        // ";" is taken although the hint leaves it out.
        {{T::Follow}, Accepts(kNumber, {T::Clear, T::Question, T::Semicolon}), "follow time|Clear|?"},
        {{T::Group}, Range(0, 99999, {T::Semicolon}), "group number|;"},
        {{T::Input}, Range(1, 16384, {T::Enable, T::Disable, T::Question}), "channel number|Enable|Disable|?"},
        {{T::Join}, Range(0, 32, {T::Clear, T::Question, T::Semicolon}), "join number|Clear|?|;"},
        {{T::Length, T::Offset}, Accepts(kNumber, {T::Question}), "time|?"},
        {{T::Link}, Range(0, 999999.99, {T::Clear, T::Question, T::Semicolon}), "cue number|Clear|?|;"},
        {{T::Macro}, Range(1, 99999), "macro number"},
        {{T::Page}, Range(0, 32767, anyTarget), "page number|*|Clear|?|;"},
        {{T::Preset}, Range(1, 999), "preset number"},
        {{T::Property}, Accepts(kString, {}, 1, 255), "property number|\"property name\""},
        {{T::Random}, Accepts(kNumber | Accepts::kPair), "number|{2-element array}"},
        {{T::Return}, Accepts(kString | kNumber), "\"string\"|value"},
        {{T::Slash, T::Star}, Accepts(kNumber), "number"},
        {{T::Stack}, Accepts(kString, {T::Clear, T::Question, T::Semicolon}), "\"stack name\"|Clear|?|;"},
        {{T::Station}, Range(0, 1000, {T::Question}), "station number|?"},
        {{T::Universe}, Range(1, 128, anyTarget), "universe number|*|Clear|?|;"},
        {{T::Zone}, Accepts(kString, {T::Clear, T::Question, T::Semicolon}), "\"zone name\"|Clear|?|;"},
    };
  }();
  return words;
}

const OneValue* OneValueWord(T word) {
  for (const OneValue& entry : OneValueWords())
    for (const T candidate : entry.words)
      if (candidate == word) return &entry;
  return nullptr;
}

// A level: 0 to 100 % (255) written plain or with "%", 0 to 65535 written with "#" or "$".
bool IsLevel(const TalvicToken& token) {
  if (token.IsVariable() || token.IsNestedScript()) return true;
  if (token.type != TalvicToken::Number) return false;
  const bool raw = token.valueType == TalvicToken::Raw || token.valueType == TalvicToken::Hex;
  return token.InRange(0, raw ? 65535 : 255, TalvicToken::Percent);
}

}  // namespace

void TalvicCommand::AddParamsForCommand(T word, const Tokens& tokens, qsizetype& index, ParseState& state) {
  ParamSlots slot(*this, tokens, index);
  const QString noun = NounName(state.mLastObject, QStringLiteral(" "));

  if (const OneValue* entry = OneValueWord(word)) {
    if (entry->isObject) state.mLastObject = quint32(word);
    slot.Take(entry->accepts, QString::fromUtf8(entry->hint));
    return;
  }

  switch (word) {
    case T::And:
    case T::Or:
      slot.Take(Accepts(kNumber | kString), state.mLastObject != 0
                                                ? NounName(state.mLastObject, QStringLiteral(" number"))
                                                : QStringLiteral("value|\"string\""));
      return;

    case T::Assign:
      if (IsKeyword(slot.Take(Accepts(kNumber | kString | kArray, {T::Minus}), QStringLiteral("value")), T::Minus))
        slot.Take(Accepts(kNumber), QStringLiteral("value"));
      return;

    case T::At:
    case T::Remainder:
    case T::Toggle: {
      // A "!" may come once before the level; every further "!" is marked.
      bool negated = false;
      const TalvicToken* level = nullptr;
      for (;;) {
        const QString hint = noun + (negated ? QStringLiteral("value|{array}|+/-|On|Off|Cue|Input|Page|Playback|"
                                                              "Output|Release|?")
                                             : QStringLiteral("value|{array}|+/-|On|Off|Cue|Input|Page|Playback|"
                                                              "Output|Release|!|?"));
        level = slot.Take(
            [negated](const TalvicToken& token) {
              return IsLevel(token) || token.IsArray() ||
                     Accepts(0, {T::Plus, T::Minus, T::On, T::Off, T::Question, T::Cue, T::Input, T::Page, T::Playback,
                                 T::Output, T::Release, T::FL})(token) ||
                     (!negated && token.id() == T::Not);
            },
            hint);
        if (!IsKeyword(level, T::Not)) break;
        negated = true;
      }
      if (IsKeyword(level, T::Plus) || IsKeyword(level, T::Minus))
        slot.Take(IsLevel, QStringLiteral("value"));
      else if (IsKeyword(level, T::Cue))
        slot.Take(Range(0, 999999.99), QStringLiteral("cue number"));
      else if (IsKeyword(level, T::Playback))
        slot.Take(Range(1, 32), QStringLiteral("playback number"));
      return;
    }

    case T::Filter:
      if (IsKeyword(slot.Take(Accepts(kString, {T::Group, T::Next, T::Previous, T::Clear, T::Semicolon, T::Question}),
                              QStringLiteral("\"filter expression\"|Group|Next|Previous|Clear|?|;")),
                    T::Group))
        slot.Take(Range(0, 99999), QStringLiteral("group number"));
      return;

    case T::Greater:
    case T::Minus:
      slot.Take(Accepts(kNumber), state.mPreviousScalar ? QStringLiteral("value") : noun + QStringLiteral("value"));
      return;

    case T::Plus:
      // After a lone value "+" joins texts too; once it has its operand the result is a value.
      if (slot.Take(Accepts(state.mPreviousScalar ? kNumber | kString : kNumber),
                    state.mPreviousScalar ? QStringLiteral("value|\"string\"") : noun + QStringLiteral("number")))
        isScalar = true;
      return;

    case T::If: {
      if (!slot.Take(Accepts(Accepts::kNestedScript), QStringLiteral("(expression)"))) return;
      // "Then" belongs to the If; anything else is not taken and starts the next command.
      if (index + 1 >= tokens.size()) {
        ++index;
        AppendHint(QStringLiteral("Then|statement(s)"));
      } else if (tokens[index + 1]->id() == T::Then) {
        slot.Take(Accepts(Accepts::kAnything), QString());
      }
      return;
    }

    case T::Log: {
      // One "!" or "~" may come before the value.
      bool prefixed = false;
      for (;;) {
        const TalvicToken* taken = slot.Take(
            [prefixed](const TalvicToken& token) {
              return Accepts(kString | kNumber, {T::Clear, T::Reset, T::Question})(token) ||
                     (!prefixed && (token.id() == T::Not || token.id() == T::Tilde));
            },
            prefixed ? QStringLiteral("\"string\"|value|Clear|Reset|?")
                     : QStringLiteral("[!|~] \"string\"|value|Clear|Reset|?"));
        if (!IsKeyword(taken, T::Not) && !IsKeyword(taken, T::Tilde)) return;
        prefixed = true;
      }
    }

    case T::Playback: {
      // An optional "Set" before the number; after it "*" and "?" no longer stand for one.
      bool set = false;
      for (;;) {
        const TalvicToken* taken = slot.Take(
            [set](const TalvicToken& token) {
              return Range(0, 32, {T::Live, T::Next, T::Previous})(token) ||
                     (!set && Accepts(0, {T::Star, T::Question, T::Set})(token));
            },
            set ? QStringLiteral("playback number|Live|Next|Previous")
                : QStringLiteral("[Set] playback number|Live|Next|Previous|*|?"));
        if (set || !IsKeyword(taken, T::Set)) return;
        set = true;
      }
    }

    case T::Record:
    case T::Update:
      AddRecordParams(word == T::Record, tokens, index);
      return;

    case T::Set:
      if (!slot.Take(Accepts(kImpliedString), QStringLiteral("\"string\""))) return;
      if (IsKeyword(slot.Take(Accepts(kNumber | kString, {T::Minus}), QStringLiteral("value|\"string\"")), T::Minus))
        slot.Take(Accepts(kNumber), QStringLiteral("value"));
      return;

    case T::SMPTE: {
      const TalvicToken* first =
          slot.Take(Accepts(kString | kNumber, {T::Start, T::Stop, T::Clear, T::Plus, T::Minus, T::Input}),
                    QStringLiteral("Start|Stop|Clear|\"timecode\"|frame number|+/-|Input"));
      if (IsKeyword(first, T::Input)) {
        slot.Take(
            [](const TalvicToken& token) {
              return token.InRange(0, 1, TalvicToken::Plain) ||
                     (token.IsString() && (token.str.compare(QLatin1String("Internal"), Qt::CaseInsensitive) == 0 ||
                                           token.str.compare(QLatin1String("Audio"), Qt::CaseInsensitive) == 0));
            },
            QStringLiteral("0|1|\"Internal\"|\"Audio\""));
      } else if (IsKeyword(first, T::Plus) || IsKeyword(first, T::Minus)) {
        slot.Take(Accepts(kNumber), QStringLiteral("frame number"));
      }
      return;
    }

    case T::Wait:
      if (IsKeyword(
              slot.Take(Accepts(kNumber, {T::Clear, T::Stop, T::Question}), QStringLiteral("wait time|Clear|Stop|?")),
              T::Stop))
        slot.Take(Accepts(kNumber), QStringLiteral("wait id"));
      return;

    case T::Write:
      if (slot.Take(Accepts(kImpliedString), QStringLiteral("COM1|COM2|\"ip-address\"|\"ip-address:port\"")))
        slot.Take(Accepts(kString | kNumber), QStringLiteral("value|\"string\""));
      return;

    default:
      // A word without parameters.
      return;
  }
}
