// The parts of condition rows after the condition menu: comparisons of the time and the date, the
// sun, the state of buttons, contacts, indicators and outputs, whether the rule's own input was
// held, and variables. Building them never changes the phrase.
#include "view/VSRuleView.h"

namespace {
const char kComparisons[] = "0|Is\n1|Is Not\n-\n2|Is After\n3|Is or After\n4|Is Before\n5|Is or Before";
const char kAmPm[] = "0|AM\n1|PM";
const char kMonths[] =
    "1|January\n2|February\n3|March\n4|April\n5|May\n6|June\n7|July\n8|August\n9|September\n10|October\n"
    "11|November\n12|December";
const char kOnOff[] = "1|Is On\n0|Is Off";
}  // namespace

void VSRuleView::AddConditionParts(const Phrase& phrase, qint64 code) {
  auto menu = [&](qint64 index, const char* text) {
    Append(VSRulePart::MakeMenu(this, phrase, index, QString::fromLatin1(text), 0));
  };
  switch (code) {
    case 501:  // hour : minute : second AM/PM
      menu(1, kComparisons);
      AddTextField(phrase, 2);
      AddLabel(":");
      AddTextField(phrase, 3);
      AddLabel(":");
      AddTextField(phrase, 4);
      menu(5, kAmPm);
      break;
    case 507:
      menu(1, kComparisons);
      AddTextField(phrase, 2);
      menu(3, kAmPm);
      break;
    case 503:  // month day , year
      menu(1, kComparisons);
      menu(2, kMonths);
      AddTextField(phrase, 3);
      AddLabel(",");
      AddTextField(phrase, 4);
      break;
    case 504:
      menu(1, kComparisons);
      menu(2, kMonths);
      break;
    case 505:
    case 506:
    case 508:
    case 509:
      menu(1, kComparisons);
      AddTextField(phrase, 2);
      break;
    case 502:
      menu(1, "1|Is Night\n5|Is Daylight");
      break;
    case 521:
      AddTextField(phrase, 1);
      menu(2, "1|Is Pressed\n2|Is Held\n0|Is Released");
      break;
    case 522:
      AddTextField(phrase, 1);
      menu(2, "1|Is Closed\n0|Is Opened\n2|Is Held");
      break;
    case 523:
    case 524:
      AddTextField(phrase, 1);
      menu(2, kOnOff);
      break;
    case 531:
    case 532:
    case 533:
      menu(1, "0|Was Not Held\n1|Was Held");
      break;
    case 541:
      AddTextField(phrase, 1);
      menu(2, "0|=\n1|!=\n-\n2|>\n3|>=\n4|<\n5|<=");
      AddTextField(phrase, 3);
      break;
    default:
      break;
  }
}
