#include "ActionTalvic.h"

#include "ActionOptions.h"
#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicNames.h"
#include "TalvicToken.h"
#include "VSRulePhrase.h"

namespace {
// Appends words and parameters; the first parameter that cannot stand where it goes spoils it.
class LineBuilder {
 public:
  explicit LineBuilder(const VSRulePhrase& phrase) : mPhrase(phrase) {}

  LineBuilder& Word(const char* text) {
    mLine += QLatin1String(text);
    return *this;
  }
  // A number or word: taken as it is when it is one word the command language reads as one token.
  LineBuilder& Value(qsizetype i) {
    const QString value = Parameter(i);
    if (!IsOneWord(value)) mGood = false;
    mLine += value;
    return *this;
  }
  // A text: escaped between double quotes.
  LineBuilder& Quoted(qsizetype i) { return Add(ActionTalvic::Quoted(Parameter(i))); }
  // A zone's or stack's name: between double quotes as written, as every command line names one.
  LineBuilder& Name(qsizetype i) { return Add(TalvicNames::Quoted(Parameter(i))); }
  bool Present(qsizetype i) const { return ActionOptions::Present(mPhrase, i); }
  QString Parameter(qsizetype i) {
    if (i >= mPhrase.param.size()) mGood = false;
    return mPhrase.ParamOr(i);
  }
  std::optional<QString> Result() const { return mGood ? std::optional<QString>(mLine) : std::nullopt; }

 private:
  LineBuilder& Add(const std::optional<QString>& quoted) {
    if (!quoted) mGood = false;
    mLine += quoted.value_or(QString());
    return *this;
  }

  static bool IsOneWord(const QString& value) {
    if (value.isEmpty() || value.contains(QLatin1String("//")) || value.contains(QLatin1String("/*"))) return false;
    for (const QChar c : value) {
      if (c.isSpace() || c.category() == QChar::Other_Control) return false;
      if (QStringView(u"\"'`[]{}();=").contains(c)) return false;
    }
    return true;
  }

  const VSRulePhrase& mPhrase;
  QString mLine;
  bool mGood = true;
};

// [ "Playback " P " " ]
void OptionalPlayback(LineBuilder& line, qsizetype i) {
  if (line.Present(i)) line.Word("Playback ").Value(i).Word(" ");
}

// [ "Zone " Q P Q " " ]
void OptionalZone(LineBuilder& line, qsizetype i) {
  if (line.Present(i)) line.Word("Zone ").Name(i).Word(" ");
}

// The state words ON, OFF and FL written in upper case, any other value after "At".
void StateOrLevel(LineBuilder& line, qsizetype i) {
  const QString value = line.Parameter(i);
  for (const char* state : {"ON", "OFF", "FL"}) {
    if (value.compare(QLatin1String(state), Qt::CaseInsensitive) == 0) {
      line.Word(" ").Word(state);
      return;
    }
  }
  line.Word(" At ").Value(i);
}

// Set Channel and Set Group: [Playback P3] <object> P1 [Time P4] At P2.
void SetLevel(LineBuilder& line, const char* object) {
  OptionalPlayback(line, 3);
  line.Word(object).Value(1).Word(" ");
  if (line.Present(4)) line.Word("Time ").Value(4).Word(" ");
  line.Word("At ").Value(2);
}

// Release Channel and Release Group: [Playback P2] <object> P1 Release.
void Release(LineBuilder& line, const char* object) {
  OptionalPlayback(line, 2);
  line.Word(object).Value(1).Word(" Release");
}
}  // namespace

std::optional<QString> ActionTalvic::Quoted(const QString& text) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'\\':
        quoted += QLatin1String("\\\\");
        break;
      case u'"':
        quoted += QLatin1String("\\\"");
        break;
      case u'\n':
        quoted += QLatin1String("\\n");
        break;
      case u'\r':
        quoted += QLatin1String("\\r");
        break;
      case u'\t':
        quoted += QLatin1String("\\t");
        break;
      default:
        if (TalvicNames::BreaksLine(c)) return std::nullopt;
        quoted += c;
    }
  }
  return quoted + QLatin1Char('"');
}

bool ActionTalvic::ReadsAsWritten(const QString& line) {
  if (line.contains(QChar(10)) || line.contains(QChar(13))) return false;
  const Talvic talvic(line);
  if (!talvic.unparsedStr.isEmpty()) return false;
  // Reading the commands marks the tokens that stand where they do not belong.
  const QList<TalvicCommand> commands = talvic.GetCommands();
  for (const auto& token : talvic.tokens) {
    if (token->valueWarning()) return false;
  }
  for (const TalvicCommand& command : commands) {
    for (const auto& token : command.params) {
      if (token->valueWarning() || token->IsHint()) return false;
    }
  }
  return true;
}

std::optional<QString> ActionTalvic::Line(const VSRulePhrase& phrase) {
  LineBuilder line(phrase);
  switch (phrase.Code()) {
    case 901:
      return phrase.param.size() > 1 ? std::optional<QString>(phrase.param[1]) : std::nullopt;
    case 902:
      line.Word("Macro ").Value(1);
      break;
    case 910:
      OptionalPlayback(line, 2);
      line.Word("Cue ").Value(1).Word(" Go");
      break;
    case 911:
      OptionalPlayback(line, 1);
      line.Word("Go");
      break;
    case 912:
      OptionalPlayback(line, 1);
      line.Word("Back");
      break;
    case 913:
      OptionalPlayback(line, 1);
      line.Word("Clear");
      break;
    case 914:
      OptionalPlayback(line, 2);
      if (line.Present(3)) line.Word("Time ").Value(3).Word(" ");
      line.Word("At ").Value(1);
      break;
    case 915:
      line.Word("Playback ").Value(1);
      break;
    case 916:
      // Update takes its options before the object it updates.
      line.Word("Update ");
      if (line.Present(2)) line.Word("Stack ").Name(2).Word(" ");
      line.Word("Cue ").Value(1);
      break;
    case 920:
      SetLevel(line, "Channel ");
      break;
    case 921:
      Release(line, "Channel ");
      break;
    case 922:
      SetLevel(line, "Group ");
      break;
    case 923:
      Release(line, "Group ");
      break;
    case 930:
      OptionalZone(line, 2);
      line.Word("Preset ").Value(1).Word(" On");
      break;
    case 931:
      OptionalZone(line, 2);
      line.Word("Preset ").Value(1).Word(" Off");
      break;
    case 932:
      OptionalZone(line, 2);
      line.Word("Preset ").Value(1).Word(" Toggle On");
      break;
    case 933:
      line.Word("Update ");
      OptionalZone(line, 2);
      line.Word("Preset ").Value(1);
      break;
    case 940:
    case 941:
      if (line.Present(3)) line.Word("Station ").Value(3).Word(" ");
      line.Word(phrase.Code() == 940 ? "Indicator " : "Output ").Value(1);
      StateOrLevel(line, 2);
      break;
    case 942:
      line.Word("Write ").Quoted(2).Word(" ").Quoted(1);
      break;
    case 943:
      line.Quoted(1).Word(" = ").Quoted(2);
      break;
    default:
      return QString();
  }
  return line.Result();
}
