// Pictures of the rule editor view with rules of every phrase type, a trigger and a timer, light
// and dark, left in the output folder for a person to look at; each also checks what its state
// fixes in the drawing.
#include <QList>
#include <QTest>
#include <memory>

#include "../controls/DrawnControlTestSupport.h"
#include "ColorExtensions.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "RuleViewTestSupport.h"
#include "TestRegistry.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "base/VestroUIHelpers.h"
#include "popovers/VSScriptButton.h"

using namespace RuleViewSupport;
using namespace DrawnControlTest;

namespace {
// A rule that holds every kind of row: a held button, time, date, variable and own-input
// conditions, actions with and without their optional parts, a zone the show lacks, a script and
// a phrase stored short of its parameters.
const char kEveryRow[] =
    "W:121{US}4{US}2{US}3{GS}A:501{US}3{US}7{US}30{US}0{US}1{RS}O:503{US}4{US}3{US}15{US}2026{RS}A:541{US}mode{US}3{US}"
    "10{GS}"
    "T:920{US}5{US}50{US}2{US}3{RS}T:930{US}5{US}Lobby{RS}T:916{US}3{US}Main{RS}"
    "T:901{US}Cue 1 Go\nWait 2\nCue 2 Go\nWait 5\nRelease All{RS}T:940{US}3{US}ON{US}*{RS}T:920{US}1";

// Every part that shows text reads against what it is drawn on.
void CheckTextContrast(const QImage& picture, const VSRuleView& view) {
  for (const VSRulePart::Part& part : view.parts()) {
    if (part->type == VSRulePart::RowButton || part->type == VSRulePart::Spacer) continue;
    // Inside the pill's or the box's border; the view draws its parts one pixel in.
    const int inset = part->type == VSRulePart::StaticText ? 0 : 3;
    const QRect area = part->Bounds().translated(1, 1).adjusted(inset, 2, -inset, -2);
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(picture, area);
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast,
             qPrintable(Describe(*part) + QStringLiteral(": ") + seen.Describe()));
  }
}

// Shows the rows' buttons as the pointer over the view does.
void Hover(VSRuleView& view) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&view, &enter);
}
}  // namespace

class RuleViewPicturesTest : public QObject {
  Q_OBJECT

  ShowLists mShow;

 private slots:
  void initTestCase() {
    mShow.stacks = {"Main", "Stack 2"};
    mShow.zones = {"House", "Stage"};
  }

  void everyRow_data() { AppearanceRows(); }
  void everyRow() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    ShownView shown;
    shown.view.editorWindow = &mShow;
    shown.view.resize(760, 44);
    shown.SetRule(kEveryRow);
    Hover(shown.view);
    const VSRulePart::Part field = Find(shown.view, QStringLiteral("[mode]"));
    shown.Click(field);
    QVERIFY(shown.view.focusPart() == field);
    const QImage picture = Grab(shown.view);
    Keep(picture, "RuleView-rule-" + DesktopAppearance::Name(dark));
    CheckTextContrast(picture, shown.view);
    QCOMPARE(picture.height(), 26 * 10 + 18);
    // The background of the control and its frame.
    QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() - 4), ColorExtensions::UIColor(2));
    QCOMPARE(picture.pixelColor(0, picture.height() / 2), ColorExtensions::UIColor(42));
    // A zone the show lacks is drawn in red, one it has in its row's colour.
    const VSRulePart::Part missing = Find(shown.view, QStringLiteral("{!=Lobby}"));
    QCOMPARE(Pixel(picture, int(missing->x + missing->width / 2) + 1, int(missing->y) + 4),
             VestroUIHelpers::GetPopupButtonColor(0, 0.0, true, false, QString()).rgb());
    const VSRulePart::Part stack = Find(shown.view, QStringLiteral("{=Main}"));
    QCOMPARE(Pixel(picture, int(stack->x + stack->width / 2) + 1, int(stack->y) + 4),
             VestroUIHelpers::GetPopupButtonColor(0, 0.3, true, false, QString()).rgb());
    // The focused field shows its whole value selected.
    const QRect selection = field->Bounds().translated(1, 1).adjusted(3, 3, -3, -3);
    QVERIFY(HasPixel(picture, selection, shown.view.palette().color(QPalette::Highlight).rgb()));
  }

  void indicatorRule_data() { AppearanceRows(); }
  void indicatorRule() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    ShownView shown;
    shown.view.resize(560, 44);
    shown.SetRule("S:111{US}0{GS}{GS}V:801{US}12");
    const QImage picture = Grab(shown.view);
    Keep(picture, "RuleView-indicator-" + DesktopAppearance::Name(dark));
    CheckTextContrast(picture, shown.view);
    QCOMPARE(picture.height(), 70);
  }

  void newRule_data() { AppearanceRows(); }
  void newRule() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    ShownView shown;
    shown.view.resize(560, 44);
    shown.SetRule("W:{GS}A:{RS}O:{GS}T:{RS}T:901{US}");
    Hover(shown.view);
    const QImage picture = Grab(shown.view);
    Keep(picture, "RuleView-new-" + DesktopAppearance::Name(dark));
    CheckTextContrast(picture, shown.view);
    QCOMPARE(shown.view.height(), 26 * 5 + 18);
  }

  void trigger_data() { AppearanceRows(); }
  void trigger() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    auto trigger = std::make_shared<TriggerResource>(1);
    trigger->fn = 1;
    trigger->target = 1;
    trigger->param1 = QStringLiteral("12");
    trigger->value = 255;
    trigger->optionFlags = 0x1F & ~0x10;
    trigger->fadeUpTime = 1.5f;
    trigger->fadeDownTime = 3;
    trigger->recordHoldTime = 2;
    ShownView shown;
    shown.view.resize(560, 44);
    shown.view.setTrigger(trigger);
    Hover(shown.view);
    const QImage picture = Grab(shown.view);
    Keep(picture, "RuleView-trigger-" + DesktopAppearance::Name(dark));
    CheckTextContrast(picture, shown.view);
    QCOMPARE(picture.height(), 26 * 4 + 18);
  }

  void timers_data() { AppearanceRows(); }
  void timers() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    auto timer = std::make_shared<TimerResource>();
    timer->fn = {3, 51};
    timer->target = {3, 0};
    timer->param1 = {QStringLiteral("250"),
                     QStringLiteral("Playback 2 Release\nPlayback 3 Release\nLog \"timer ended\"")};
    timer->optionFlags = {0x02, 0};
    timer->fadeUpTime = {2, 0};
    timer->fadeDownTime = {2, 0};
    QWidget window;
    window.resize(460, 200);
    VSRuleView on(&window);
    VSRuleView off(&window);
    on.setGeometry(0, 0, 440, 44);
    off.setGeometry(0, 90, 440, 44);
    off.resIndex = 1;
    on.setTimer(timer);
    off.setTimer(timer);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    Keep(Grab(window), "RuleView-timer-" + DesktopAppearance::Name(dark));
    CheckTextContrast(Grab(on), on);
    CheckTextContrast(Grab(off), off);
    QCOMPARE(on.height(), 70);
    QCOMPARE(off.height(), 44);
    // The long script is cut to the view with "…".
    const VSRulePart::Part script = off.parts().back();
    QCOMPARE(script->type, VSRulePart::ScriptButton);
    QVERIFY(script->x + script->width <= off.width() - 6);
  }

  // "None" (an action that does nothing, or an empty script in the rule view or a form's script
  // button) is drawn on one pill colour, and its text reads on it.
  void noneLooksAlike_data() { AppearanceRows(); }
  void noneLooksAlike() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    auto timer = std::make_shared<TimerResource>();
    timer->fn = {255, 51};
    timer->param1 = {QString(), QString()};
    QWidget window;
    window.resize(460, 160);
    VSRuleView noAction(&window);
    VSRuleView noScript(&window);
    noAction.setGeometry(0, 0, 440, 44);
    noScript.setGeometry(0, 50, 440, 44);
    noScript.resIndex = 1;
    noAction.setTimer(timer);
    noScript.setTimer(timer);
    VSScriptButton button(&window);
    button.setGeometry(0, 110, 200, 22);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    Keep(Grab(window), "RuleView-none-" + DesktopAppearance::Name(dark));
    const auto pillText = [](VSRuleView& view, const QString& described) {
      const VSRulePart::Part part = Find(view, described);
      return part ? DesktopAppearance::MeasureText(Grab(view), part->Bounds().translated(1, 1).adjusted(3, 2, -3, -2))
                  : DesktopAppearance::TextSample{};
    };
    const QList<DesktopAppearance::TextSample> seen{pillText(noAction, QStringLiteral("{None}")),
                                                    pillText(noScript, QStringLiteral("()")),
                                                    DesktopAppearance::MeasureText(Grab(button), QRect(3, 3, 40, 16))};
    for (const DesktopAppearance::TextSample& sample : seen) {
      QVERIFY2(sample.inkPixels > 0, qPrintable(sample.Describe()));
      QVERIFY2(sample.ratio >= DesktopAppearance::kTextContrast, qPrintable(sample.Describe()));
      QVERIFY2(sample.background.rgb() == seen.front().background.rgb(),
               qPrintable(sample.Describe() + QStringLiteral(" / ") + seen.front().Describe()));
    }
    // The pill is the one every "None" is drawn on.
    QCOMPARE(seen.front().background.rgb(),
             VestroUIHelpers::GetPillColors(VestroUIHelpers::kNoActionHue, true, false, QStringLiteral("None")).fill.rgb());
  }
};

VS_TEST(RuleViewPicturesTest)
#include "RuleViewPictures_test.moc"
