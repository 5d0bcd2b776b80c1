// VSRulePhrase::Text: the one-line sentence of a whenever subject, shown in the global rules list.
// These sentences are the list's own; the editor's menus word some events differently.
#include <array>

#include "RuleNumbers.h"
#include "VSRulePhrase.h"

namespace {
struct Subject {
  int code;
  const char* start;  // ends with a blank; a numbered subject continues with its number
  bool numbered;      // the number is parameter 1 and the verb parameter 2
  std::array<const char*, 4> verbs;
};

constexpr Subject kSubjects[] = {
    {101, "Whenever The System ", false, {"Is Powering Off", "Has Powered On"}},
    {102, "Whenever The Show ", false, {"Will Be Unloaded", "Was Loaded"}},
    {111, "Whenever This Button ", false, {"Is Released", "Is Pressed", "Is Held"}},
    {112, "Whenever This Contact ", false, {"Is Opened", "Is Closed", "Is Held"}},
    {113, "Whenever This Cue ", false, {"Is Executed", "Is Released", "Is Modified"}},
    {114, "Whenever This DMX Trigger ", false, {"Enters Range", "Exits Range"}},
    {115, "Whenever This Page ", false, {"Is Opened", "Is Closed", "Is Idle", "Cancels Authentication"}},
    {116, "Whenever This Control ", false, {"Is Released", "Is Pressed", "Is Held"}},
    {121, "Whenever Button ", true, {"Is Released", "Is Pressed", "Is Held"}},
    {122, "Whenever Contact ", true, {"Is Opened", "Is Closed", "Is Held"}},
    {123, "Whenever Control ", true, {"Is Released", "Is Pressed", "Is Held"}},
    {161, "Whenever Universe ", true, {"Stops Receiving Data", "Begins Receiving Data"}},
    {162, "Whenever Port ", true, {"Stops Receiving DMX", "Begins Receiving DMX"}},
    {171, "Whenever Audio Input ", false, {"Stops Receiving SMPTE Signal", "Begins Receiving SMPTE Signal"}},
};

// The verb of a code read as a number; "?" for a code the subject does not list.
QString Verb(const Subject& subject, const QString& code) {
  const double number = RuleNumbers::Number(code);
  for (int i = 0; i < int(subject.verbs.size()); ++i) {
    if (subject.verbs[i] && number == i) return QString::fromLatin1(subject.verbs[i]);
  }
  return QStringLiteral("?");
}
}  // namespace

QString VSRulePhrase::Text() const {
  const double code = RuleNumbers::Number(Param(0));
  for (const Subject& subject : kSubjects) {
    if (code != subject.code) continue;
    const QString start = QString::fromLatin1(subject.start);
    if (!subject.numbered) return start + Verb(subject, Param(1));
    return start + Param(1) + QLatin1Char(' ') + Verb(subject, Param(2));
  }
  return QStringLiteral("Whenever ?");
}
