// The frame of every phrase row: the heading, the fixed subject name or the code menu, the parts of
// the code, the row buttons; and the error marker of a row that cannot be built.
#include "RuntimeException.h"
#include "model/ParameterDefaults.h"
#include "model/RuleNumbers.h"
#include "view/VSRuleView.h"

namespace {
const char kSubjectMenu[] =
    "101|The System\n102|The Show\n-\n121|Button\n122|Contact\n123|Control\n-\n161|DMX Universe\n162|DMX Port\n-\n"
    "171|Audio Input";
const char kConditionMenu[] =
    "501|The Time\n507|The Hour\n508|The Minute\n509|The Second\n-\n503|The Date\n504|The Month\n505|The Day\n"
    "506|The Year\n-\n502|The Sun Brightness\n-\n521|Button\n522|Contact\n523|Indicator\n524|Output\n-\n541|Variable";
const char kActionMenu[] =
    "901|Perform Talvic\n902|Perform Macro\n-\n910|Execute Cue\n911|Next Cue\n916|Update Cue\n915|Select Playback\n"
    "913|Clear Playback\n914|Set Submaster\n-\n920|Set Channel\n922|Set Group\n921|Release Channel\n923|Release "
    "Group\n-\n"
    "930|Activate Preset\n932|Toggle Preset\n931|Deactivate Preset\n933|Update Preset\n-\n940|Set Indicator\n"
    "941|Set Output\n943|Set Variable\n942|Send String";
const char kStateMenu[] = "801|The State of Cue\n802|The State of Preset\n803|The State of Channel";

QString Heading(VSRulePhrase::PhraseType type) {
  switch (type) {
    case VSRulePhrase::Whenever:
      return QStringLiteral("WHENEVER");
    case VSRulePhrase::And:
      return QStringLiteral("    AND");
    case VSRulePhrase::Or:
      return QStringLiteral("        OR");
    case VSRulePhrase::Then:
      return QStringLiteral("THEN");
    case VSRulePhrase::Set:
      return QStringLiteral("SET");
    case VSRulePhrase::To:
      return QStringLiteral("    TO");
    default:
      return QString();
  }
}

bool Within(qint64 code, qint64 first, qint64 last) { return code >= first && code <= last; }
}  // namespace

QString VSRuleView::StaticObjectName(qint64 code) const { return ParameterDefaults::StaticObjectName(code, cueIdiom); }

QString VSRuleView::CodeMenu(const VSRulePhrase& phrase, const VSRule* rule) const {
  switch (phrase.type) {
    case VSRulePhrase::Whenever:
      return QString::fromLatin1(kSubjectMenu);
    case VSRulePhrase::And:
    case VSRulePhrase::Or: {
      if (!rule || !rule->whenever) throw RuntimeException(QStringLiteral("A condition row needs its rule"));
      // The rule's own button, contact or control can be asked whether it was held.
      QString own;
      switch (RuleNumbers::Integer(rule->whenever->Param(0))) {
        case 111:
          own = QStringLiteral("531|This Button\n-\n");
          break;
        case 112:
          own = QStringLiteral("532|This Contact\n-\n");
          break;
        case 116:
          own = QStringLiteral("533|This Control\n-\n");
          break;
        default:
          break;
      }
      return own + QString::fromLatin1(kConditionMenu);
    }
    case VSRulePhrase::Then:
      return QString::fromLatin1(kActionMenu);
    case VSRulePhrase::To:
      return QString::fromLatin1(kStateMenu);
    default:
      return QString();
  }
}

void VSRuleView::AddPartsForPhrase(const Phrase& phrase, qint64 index, const VSRule* rule) {
  try {
    if (!phrase) throw RuntimeException(QStringLiteral("A rule row without its phrase"));
    Append(VSRulePart::MakeStaticText(this, Heading(phrase->type), VSRulePart::Bold, true));
    const qint64 code = RuleNumbers::Integer(phrase->Param(0));
    QString name = StaticObjectName(code);
    if (!name.isEmpty()) {
      if (phrase->type == VSRulePhrase::Set) name += QStringLiteral("'s");
      Append(VSRulePart::MakeStaticText(this, name, VSRulePart::Bold | VSRulePart::Underline, false));
    } else {
      Append(VSRulePart::MakeMenu(this, phrase, 0, CodeMenu(*phrase, rule), 0));
    }
    AddPartsForCode(phrase, code);
    AddRowButtons(*phrase, index);
  } catch (const std::exception&) {
    AddErrorPart(phrase.get(), index);
  }
}

void VSRuleView::AddPartsForCode(const Phrase& phrase, qint64 code) {
  if (Within(code, 101, 171)) {
    AddWheneverParts(phrase, code);
  } else if (Within(code, 501, 541)) {
    AddConditionParts(phrase, code);
  } else if (Within(code, 801, 804) || Within(code, 901, 943)) {
    AddActionParts(phrase, code);
  }
}

bool VSRuleView::MayDeleteRow(const VSRulePhrase& phrase, qint64 index) const {
  if (phrase.type == VSRulePhrase::Set || phrase.type == VSRulePhrase::To) return false;
  return index > 0 || (index < 0 && mRule && mRule->actions.size() >= 2);
}

void VSRuleView::AddRowButtons(const VSRulePhrase& phrase, qint64 index) {
  if (phrase.type == VSRulePhrase::Set || phrase.type == VSRulePhrase::To) return;
  if (phrase.type == VSRulePhrase::Then)
    Append(VSRulePart::MakeRowButton(this, index, VSRulePart::More, phrase.Param(0)));
  if (MayDeleteRow(phrase, index)) Append(VSRulePart::MakeRowButton(this, index, VSRulePart::Delete, QString()));
  if (index >= 0) Append(VSRulePart::MakeRowButton(this, index, VSRulePart::And, QString()));
  if (index > 0) Append(VSRulePart::MakeRowButton(this, index, VSRulePart::Or, QString()));
  if (index < 0) Append(VSRulePart::MakeRowButton(this, index, VSRulePart::Then, QString()));
}

void VSRuleView::AddErrorPart(const VSRulePhrase* phrase, qint64 index) {
  Append(
      VSRulePart::MakeStaticText(this, QStringLiteral("*ERROR*"), VSRulePart::Bold | VSRulePart::ErrorColour, false));
  // A row stored short of its parameters cannot be edited, but it can be taken out of the rule.
  if (phrase && mRule && MayDeleteRow(*phrase, index)) {
    Append(VSRulePart::MakeRowButton(this, index, VSRulePart::Delete, QString()));
  }
}

void VSRuleView::AddTextField(const Phrase& phrase, qint64 index) {
  Append(VSRulePart::MakeTextField(this, phrase, index));
}

void VSRuleView::AddLabel(const char* text, qint64 style) {
  Append(VSRulePart::MakeStaticText(this, QString::fromUtf8(text), style, false));
}

void VSRuleView::AddScriptButton(const Phrase& phrase, qint64 index) {
  const Part part = VSRulePart::MakeScriptButton(this, phrase, index);
  part->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  Append(part);
}

void VSRuleView::AddHoldTime(const Phrase& phrase, qint64 eventIndex, qint64 timeIndex, const char* defaultTime) {
  if (RuleNumbers::Number(phrase->Param(eventIndex)) == 2) {
    AddLabel("for");
    if (phrase->param.size() <= timeIndex) {
      phrase->param.resize(timeIndex + 1);
      phrase->param[timeIndex] = QString::fromLatin1(defaultTime);
    }
    AddTextField(phrase, timeIndex);
    AddLabel("seconds");
  } else if (phrase->param.size() > timeIndex) {
    phrase->param.resize(timeIndex);
  }
}
