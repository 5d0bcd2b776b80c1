// The language's vocabulary: the written forms of every keyword in their fixed order of trial,
// and the display text of every id.
#include <QHash>
#include <QStringView>
#include <array>
#include <vector>

#include "Talvic.h"
#include "TalvicCursor.h"

namespace {

using T = Talvic::Token;

// A form matches its required letters and then as many of its optional letters as follow.
struct Form {
  QStringView required;
  QStringView optional;
  T id;
};

// The order decides every overlap: a longer form before a shorter one with the same start, and a
// one-letter form after every other form of its letter.
constexpr Form kForms[] = {
    {u"ACT", u"IVE", T::Active},
    {u"ALL", u"", T::All},
    {u"AND", u"", T::And},
    {u"AS", u"SERT", T::Assert},
    {u"AUDIO", u"", T::Audio},
    {u"A", u"T", T::At},
    {u"BOOTLOADER", u"", T::Bootloader},
    {u"BR", u"EAK", T::Break},
    {u"B", u"UTTON", T::Button},
    {u"CL", u"EAR", T::Clear},
    {u"CONTR", u"OL", T::Control},
    {u"CO", u"NTACT", T::Contact},
    {u"CTRL", u"", T::Control},
    {u"CU", u"E", T::Cue},
    {u"C", u"HANNEL", T::Channel},
    {u"DEF", u"AULT", T::Default},
    {u"DELETE", u"", T::Delete},
    {u"DEV", u"ICE", T::Device},
    {u"DIS", u"ABLE", T::Disable},
    {u"DO", u"", T::Do},
    {u"EF", u"FECT", T::Effect},
    {u"ELSE", u"", T::Else},
    {u"EMPTY", u"", T::Empty},
    {u"ENA", u"BLE", T::Enable},
    {u"ENDIF", u"", T::Endif},
    {u"FACTORY", u"", T::Factory},
    {u"FA", u"DE", T::Fade},
    {u"FIL", u"TER", T::Filter},
    {u"FO", u"LLOW", T::Follow},
    {u"F", u"IXTURE", T::Fixture},
    {u"GR", u"OUP", T::Group},
    {u"G", u"O", T::Go},
    {u"IF", u"", T::If},
    {u"IND", u"ICATOR", T::Indicator},
    {u"IN", u"PUT", T::Input},
    {u"JOIN", u"", T::Join},
    {u"K", u"", T::Control},
    {u"LOAD", u"", T::Load},
    {u"LOCK", u"", T::Lock},
    {u"LOG", u"", T::Log},
    {u"LEN", u"GTH", T::Length},
    {u"LIN", u"K", T::Link},
    {u"L", u"IVE", T::Live},
    {u"ME", u"RGE", T::Merge},
    {u"MOD", u"ULE", T::Module},
    {u"M", u"ACRO", T::Macro},
    {u"NA", u"ME", T::Name},
    {u"NEW", u"", T::New},
    {u"NEXT", u"", T::Next},
    {u"OFFSET", u"", T::Offset},
    {u"OFF", u"", T::Off},
    {u"ON", u"", T::On},
    {u"OR", u"", T::Or},
    {u"O", u"UTPUT", T::Output},
    {u"PARK", u"", T::Park},
    {u"PA", u"GE", T::Page},
    {u"PRESS", u"", T::Press},
    {u"PREV", u"IOUS", T::Previous},
    {u"PRO", u"PERTY", T::Property},
    {u"PR", u"ESET", T::Preset},
    {u"P", u"LAYBACK", T::Playback},
    {u"Q", u"", T::Cue},
    {u"RAND", u"OM", T::Random},
    {u"REBOOT", u"", T::Reboot},
    {u"REM", u"AINDER", T::Remainder},
    {u"RESET", u"", T::Reset},
    {u"REL", u"EASE", T::Release},
    {u"RET", u"URN", T::Return},
    {u"R", u"ECORD", T::Record},
    {u"SELF", u"", T::Self},
    {u"SEL", u"ECTED", T::Selected},
    {u"SET", u"", T::Set},
    {u"SMPTE", u"", T::SMPTE},
    {u"STACK", u"", T::Stack},
    {u"STAT", u"ION", T::Station},
    {u"STA", u"RT", T::Start},
    {u"STO", u"P", T::Stop},
    {u"STR", u"EAM", T::Stream},
    {u"THEN", u"", T::Then},
    {u"TOG", u"GLE", T::Toggle},
    {u"T", u"IME", T::Time},
    {u"UNIV", u"ERSE", T::Universe},
    {u"UNLOCK", u"", T::Unlock},
    {u"UNPARK", u"", T::Unpark},
    {u"UP", u"DATE", T::Update},
    {u"U", u"", T::Group},
    {u"WR", u"ITE", T::Write},
    {u"W", u"AIT", T::Wait},
    {u"ZO", u"NE", T::Zone},
    {u"Z", u"", T::Release},
    {u"!=", u"", T::NotEqual},
    {u"!", u"", T::Not},
    {u"%", u"", T::Percent},
    {u"*", u"", T::Star},
    {u"++", u"", T::Next},
    {u"+", u"", T::Plus},
    {u"--", u"", T::Previous},
    {u"-", u"", T::Minus},
    {u".", u"", T::Point},
    {u";", u"", T::Semicolon},
    {u"==", u"", T::Equal},
    {u"=", u"", T::Assign},
    {u">=", u"", T::GreaterOrEqual},
    {u">", u"", T::Greater},
    {u"<=", u"", T::LessOrEqual},
    {u"<", u"", T::Less},
    {u"@", u"", T::At},
    {u"~", u"", T::Tilde},
    {u"^", u"", T::Caret},
    {u"?", u"", T::Question},
    {u"/", u"", T::Slash},
};

const QHash<quint32, QString>& DisplayTexts() {
  static const QHash<quint32, QString> texts = [] {
    const std::pair<T, const char*> table[] = {
        {T::Active, "Active"},
        {T::All, "All"},
        {T::And, "And"},
        {T::Assert, "Assert"},
        {T::Assign, "="},
        {T::At, "At"},
        {T::Audio, "Audio"},
        {T::Bootloader, "Bootloader"},
        {T::Break, "Break"},
        {T::Button, "Button"},
        {T::Caret, "^"},
        {T::Channel, "Channel"},
        {T::Clear, "Clear"},
        {T::Contact, "Contact"},
        {T::Control, "Control"},
        {T::Cue, "Cue"},
        {T::Default, "Default"},
        {T::Delete, "Delete"},
        {T::Device, "Device"},
        {T::Disable, "Disable"},
        {T::Do, "Do"},
        {T::Effect, "Effect"},
        {T::Empty, "Empty"},
        {T::Else, "Else"},
        {T::Enable, "Enable"},
        {T::Endif, "Endif"},
        {T::Equal, "=="},
        {T::Factory, "Factory"},
        {T::Fade, "Fade"},
        {T::Filter, "Filter"},
        {T::Fixture, "Fixture"},
        {T::Follow, "Follow"},
        {T::Go, "Go"},
        {T::GreaterOrEqual, ">="},
        {T::Greater, ">"},
        {T::Group, "Group"},
        {T::If, "If"},
        {T::Indicator, "Indicator"},
        {T::Input, "Input"},
        {T::Tilde, "~"},
        {T::Join, "Join"},
        {T::Length, "Length"},
        {T::LessOrEqual, "<="},
        {T::Less, "<"},
        {T::Link, "Link"},
        {T::Live, "Live"},
        {T::Lock, "Lock"},
        {T::Load, "Load"},
        {T::Log, "Log"},
        {T::Merge, "Merge"},
        {T::Macro, "Macro"},
        {T::Minus, "-"},
        {T::Module, "Module"},
        {T::Name, "Name"},
        {T::New, "New"},
        {T::Next, "Next"},
        {T::Not, "!"},
        {T::NotEqual, "!="},
        {T::Offset, "Offset"},
        {T::Off, "Off"},
        {T::On, "On"},
        {T::Or, "Or"},
        {T::Output, "Output"},
        {T::Page, "Page"},
        {T::Park, "Park"},
        {T::Percent, "%"},
        {T::Playback, "Playback"},
        {T::Plus, "+"},
        {T::Point, "."},
        {T::Preset, "Preset"},
        {T::Press, "Press"},
        {T::Previous, "Previous"},
        {T::Property, "Property"},
        {T::Question, "?"},
        {T::Random, "Random"},
        {T::Reboot, "Reboot"},
        {T::Record, "Record"},
        {T::Release, "Release"},
        {T::Remainder, "Remainder"},
        {T::Reset, "Reset"},
        {T::Return, "Return"},
        {T::Selected, "Selected"},
        {T::Self, "Self"},
        {T::Semicolon, ";"},
        {T::Set, "Set"},
        {T::Slash, "/"},
        {T::SMPTE, "SMPTE"},
        {T::Stack, "Stack"},
        {T::Start, "Start"},
        {T::Station, "Station"},
        {T::Stop, "Stop"},
        {T::Stream, "Stream"},
        {T::Then, "Then"},
        {T::Time, "Time"},
        {T::Toggle, "Toggle"},
        {T::Universe, "Universe"},
        {T::Unlock, "Unlock"},
        {T::Unpark, "Unpark"},
        {T::Update, "Update"},
        {T::Wait, "Wait"},
        {T::Star, "*"},
        {T::Write, "Write"},
        {T::Zone, "Zone"},
        {T::FL, "FL"},
    };
    QHash<quint32, QString> map;
    for (const auto& [id, text] : table) map.insert(quint32(id), QString::fromLatin1(text));
    return map;
  }();
  return texts;
}

// The forms by their first character, in the order of trial: only these can match.
const std::array<std::vector<const Form*>, 128>& FormsByFirst() {
  static const auto forms = [] {
    std::array<std::vector<const Form*>, 128> byFirst;
    for (const Form& form : kForms) byFirst[form.required.front().unicode()].push_back(&form);
    return byFirst;
  }();
  return forms;
}

}  // namespace

qsizetype TalvicCursor::MatchingLetters(qsizetype at, QStringView upper) const {
  qsizetype count = 0;
  for (; count < upper.size() && at + count < mEnd; ++count) {
    char16_t c = mText[at + count].unicode();
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (c != upper[count].unicode()) break;
  }
  return count;
}

bool TalvicCursor::IsToken(QStringView required, QStringView optional) {
  if (MatchingLetters(mPosition, required) != required.size()) return false;
  mPosition += required.size();
  mPosition += MatchingLetters(mPosition, optional);
  return true;
}

Talvic::Token TalvicCursor::ParseToken() {
  if (AtEnd()) return T::NoToken;
  char16_t first = mText[mPosition].unicode();
  if (first >= u'a' && first <= u'z') first = char16_t(first - u'a' + u'A');
  if (first >= 128) return T::NoToken;
  for (const Form* form : FormsByFirst()[first])
    if (IsToken(form->required, form->optional)) return form->id;
  return T::NoToken;
}

QString Talvic::KeywordForID(quint32 id) {
  const auto found = DisplayTexts().constFind(id);
  if (found != DisplayTexts().constEnd()) return *found;
  return QStringLiteral("{unknown token %1}").arg(id);
}
