// The parts of whenever rows after the subject: the events of the system and the show, of the
// rule's own button, contact, control, cue or preset, DMX trigger or page (and the indicator of a
// set phrase), and of numbered buttons, contacts, controls, DMX universes and ports and the audio
// input. Held buttons and idle pages carry their time in seconds.
#include "model/RuleNumbers.h"
#include "view/VSRuleView.h"

namespace {
const char kButtonEvents[] = "1|Is Pressed\n2|Is Held\n0|Is Released";
const char kContactEvents[] = "1|Is Closed\n0|Is Opened\n2|Is Held";
const char kDataEvents[] = "1|Begins Receiving Data\n0|Stops Receiving Data";

// The menu of events of a subject whose event is parameter 1; none for the numbered subjects.
const char* EventMenu(qint64 code, bool cueIdiom) {
  switch (code) {
    case 101:
      return "1|Has Powered On\n0|Is Powering Off";
    case 102:
      return "1|Has Loaded\n0|Will Be Unloaded";
    case 111:
    case 116:
      return kButtonEvents;
    case 112:
      return kContactEvents;
    case 113:
      return cueIdiom ? "0|Is Executed" : "0|Is Activated\n1|Is Deactivated\n2|Is Modified";
    case 114:
      return "0|Enters Range\n1|Exits Range";
    case 115:
      return "4|Is Activated\n5|Is Deactivated\n-\n0|Is Viewed\n1|Is Hidden\n-\n2|Is Idle\n3|Cancels Authentication";
    case 171:
      return "1|Begins Receiving SMPTE Signal\n0|Stops Receiving SMPTE Signal";
    default:
      return nullptr;
  }
}
}  // namespace

void VSRuleView::AddWheneverParts(const Phrase& phrase, qint64 code) {
  auto menu = [&](qint64 index, const char* text) {
    Append(VSRulePart::MakeMenu(this, phrase, index, QString::fromLatin1(text), 0));
  };
  switch (code) {
    case 111:
    case 112:
    case 116:
      // The rule's own input: its event and hold time, or as a set phrase its indicator.
      if (phrase->type == VSRulePhrase::Whenever) {
        menu(1, EventMenu(code, cueIdiom));
        AddHoldTime(phrase, 1, 2, "3");
      } else if (phrase->type == VSRulePhrase::Set) {
        menu(1, "0|Indicator");
      }
      break;
    case 115:
      menu(1, EventMenu(code, cueIdiom));
      AddHoldTime(phrase, 1, 2, "15");
      break;
    case 121:
    case 123:
      AddTextField(phrase, 1);
      menu(2, kButtonEvents);
      AddHoldTime(phrase, 2, 3, "3");
      break;
    case 122:
      AddTextField(phrase, 1);
      menu(2, kContactEvents);
      break;
    case 161:
    case 162:
      AddTextField(phrase, 1);
      menu(2, kDataEvents);
      break;
    default:
      if (const char* events = EventMenu(code, cueIdiom)) menu(1, events);
      break;
  }
}
