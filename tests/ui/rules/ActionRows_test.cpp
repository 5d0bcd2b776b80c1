#include <QSignalSpy>
#include <QTest>

#include "RuleViewTestSupport.h"
#include "TestRegistry.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "base/SystemBeep.h"

using namespace RuleViewSupport;

namespace {
// The fields of an action that decide its row.
struct Action {
  int fn = 255;
  int target = 0;
  QString param1 = QStringLiteral("1");
  qint64 value = 0;
  int options = 0;
};
}  // namespace
Q_DECLARE_METATYPE(Action)

namespace {
std::shared_ptr<TimerResource> Timer(const Action& a, int slot = 0) {
  auto timer = std::make_shared<TimerResource>();
  timer->fn[slot] = quint8(a.fn);
  timer->target[slot] = quint8(a.target);
  timer->param1[slot] = a.param1;
  timer->value[slot] = qint32(a.value);
  timer->optionFlags[slot] = quint8(a.options);
  timer->fadeUpTime[slot] = 2;
  timer->fadeDownTime[slot] = 3;
  return timer;
}

std::shared_ptr<TriggerResource> Trigger(const Action& a) {
  auto trigger = std::make_shared<TriggerResource>(1);
  trigger->fn = quint8(a.fn);
  trigger->target = quint8(a.target);
  trigger->param1 = a.param1;
  trigger->value = a.value;
  trigger->optionFlags = a.options;
  trigger->fadeUpTime = 1;
  trigger->fadeDownTime = 1;
  trigger->recordHoldTime = 3;
  return trigger;
}
}  // namespace

class ActionRowsTest : public QObject {
  Q_OBJECT
 private slots:
  void timerRows_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<int>("height");
    const QString fade = " / _24 #Fade Time of [2/3] seconds <D>";
    QTest::newRow("none") << Action{} << "{None}" << 44;
    QTest::newRow("turn on a channel") << Action{1, 0} << "{Turn On} {Channel} [1] in Playback [1] <M:1>" << 44;
    QTest::newRow("turn on with a level")
        << Action{1, 0, "1", 255, 0x01} << "{Turn On} {Channel} [1] @ [100] in Playback [1] <M:1>" << 44;
    QTest::newRow("increment a group by")
        << Action{8, 1, "2", 25, 0x81} << "{Increment} {Group} [2] by [#25] in Playback [1] <M:8>" << 44;
    QTest::newRow("decrement a channel by")
        << Action{9, 0, "2", 25, 0x81} << "{Decrement} {Channel} [2] by [#25] in Playback [1] <M:9>" << 44;
    QTest::newRow("a cue takes no level")
        << Action{1, 3, "150", 255, 0x01} << "{Turn On} {Cue} [1.5] in Playback [1] <M:1>" << 44;
    QTest::newRow("turn off a submaster") << Action{2, 2, "4", 255, 0x01} << "{Turn Off} {Submaster} [4] <M:2>" << 44;
    QTest::newRow("turn off a preset") << Action{2, 4} << "{Turn Off} {Preset} [1] <M:2>" << 44;
    QTest::newRow("toggle a variable") << Action{3, 5, "v", 255, 0xC1} << "{Toggle} {Variable} [v] @ [FL] <M:3>" << 44;
    QTest::newRow("script") << Action{51, 0, "Cue 1 Go"} << "{Perform Talvic} (Cue 1 Go)" << 44;
    QTest::newRow("macro") << Action{52, 0, "4"} << "{Perform Macro} [4]" << 44;
    QTest::newRow("shared control definition")
        << Action{91, 0, "2"} << "{Point to Shared Control Definition} [2]" << 44;
    QTest::newRow("button definition") << Action{92, 0, "2"} << "{Point to Button Definition} [2]" << 44;
    QTest::newRow("code the menu lacks") << Action{4, 0} << "{} {Channel} [1] in Playback [1] <M:4>" << 44;
    QTest::newRow("fade time") << Action{1, 0, "1", 0, 0x02} << "{Turn On} {Channel} [1] in Playback [1] <M:1>" + fade
                               << 70;
    QTest::newRow("fade time without a function") << Action{255, 0, "1", 0, 0x02} << "{None}" + fade << 70;
  }

  void timerRows() {
    QFETCH(Action, action);
    QFETCH(QString, parts);
    QFETCH(int, height);
    for (const int slot : {0, 1}) {
      VSRuleView view;
      view.resIndex = slot;
      view.setTimer(Timer(action, slot));
      QCOMPARE(Describe(view), parts);
      QCOMPARE(view.height(), height);
    }
  }

  void timerSlotOutsideTheTimer() {
    VSRuleView view;
    view.resIndex = 2;
    auto timer = Timer(Action{1, 0});
    view.setTimer(timer);
    QCOMPARE(Describe(view), QStringLiteral("{Choose\u2026} !*ERROR*"));
    QCOMPARE(view.timer(), timer);
    QCOMPARE(timer->fn[0], quint8(1));
  }

  void timerTargetMenu_data() {
    QTest::addColumn<int>("fn");
    QTest::addColumn<QStringList>("items");
    const QStringList all = {"Channel", "Group", "Cue", "Preset", "Submaster", "Variable"};
    QTest::newRow("turn on") << 1 << all;
    QTest::newRow("toggle") << 3 << all;
    QTest::newRow("increment") << 8 << QStringList{"Channel", "Group", "~Cue", "Preset", "Submaster", "Variable"};
    QTest::newRow("decrement") << 9 << QStringList{"Channel", "Group", "~Cue", "Preset", "Submaster", "Variable"};
    QTest::newRow("raise") << 4 << QStringList{"Channel", "Group", "~Cue", "Preset", "Submaster", "~Variable"};
  }

  // The target menus of timers and triggers alike: items, tags and what a function rules out.
  void timerTargetMenu() {
    QFETCH(int, fn);
    QFETCH(QStringList, items);
    VSRuleView view;
    const RuleMenu forTimer = view.BuildTargetMenuForTimer(*Timer(Action{fn, 0}));
    const RuleMenu forTrigger = view.BuildTargetMenuForTrigger(*Trigger(Action{fn, 0}));
    for (const RuleMenu& menu : {forTimer, forTrigger}) {
      QStringList shown;
      QList<qint64> tags;
      for (const RuleMenuItem& item : menu.items) {
        shown << QString(item.enabled ? "" : "~") + item.text;
        tags << item.tag;
      }
      QCOMPARE(shown, items);
      QCOMPARE(tags, (QList<qint64>{0, 1, 3, 4, 2, 5}));
    }
  }

  // Choosing a function lays the row out for it at once; reading the timer takes the edit.
  void timerFunctionChoice() {
    ShownView shown;
    auto timer = Timer(Action{1, 0, "1200"}, 1);
    shown.view.resIndex = 1;
    shown.view.setTimer(timer);
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    MenuAnswers answers({QStringLiteral("Perform Macro")});
    shown.Click(Find(shown.view, QStringLiteral("{Turn On}")));
    QCOMPARE(Describe(shown.view), QStringLiteral("{Perform Macro} [1200]"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(shown.view.timer()->fn[1], quint8(52));
    QCOMPARE(timer->param1[1], QStringLiteral("1200"));
    QCOMPARE(timer->fn[0], quint8(255));  // the other action is untouched
  }

  // A timers panel shows the start and end actions of one timer in two views over the same record
  // and stores the record each time either view reports a change: neither view undoes the other.
  void bothActionsOfOneTimer() {
    auto timer = Timer(Action{1, 0, "1"});
    timer->fn[1] = 1;
    timer->param1[1] = QStringLiteral("2");
    ShownView start;
    ShownView end;
    end.view.resIndex = 1;
    start.view.setTimer(timer);
    end.view.setTimer(timer);
    std::shared_ptr<TimerResource> stored;
    for (VSRuleView* view : {&start.view, &end.view})
      connect(view, &VSRuleView::UserChanged, view, [&stored, view] { stored = view->timer(); });
    start.Click(Find(start.view, QStringLiteral("[1]")));
    QTest::keyClicks(&start.view, QStringLiteral("7"));
    QCOMPARE(stored, timer);
    QCOMPARE(timer->param1[0], QStringLiteral("7"));
    MenuAnswers answers({QStringLiteral("Perform Macro")});
    end.Click(Find(end.view, QStringLiteral("{Turn On}")));
    QVERIFY(answers.AllUsed());
    QCOMPARE(end.view.timer()->fn[1], quint8(52));
    start.view.timer();
    QCOMPARE(timer->fn[0], quint8(1));
    QCOMPARE(timer->param1[0], QStringLiteral("7"));
    QCOMPARE(timer->fn[1], quint8(52));
    QCOMPARE(timer->param1[1], QStringLiteral("2"));
  }

  void timerFadeLineDelete() {
    ShownView shown;
    auto timer = Timer(Action{1, 0, "1", 0, 0x02});
    shown.view.setTimer(timer);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<D>")));
    QCOMPARE(Describe(shown.view), QStringLiteral("{Turn On} {Channel} [1] in Playback [1] <M:1>"));
    QCOMPARE(shown.view.height(), 44);
    QCOMPARE(timer->optionFlags[0], quint8(0));
    QCOMPARE(shown.view.timer()->fadeUpTime[0], 0.0f);
  }

  void triggerRows_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<int>("height");
    const QString indicator = " / _24 #Indicator turns on when #%1 {Is Non-Zero}";
    const QString fade = " / _24 #Fade Time of [1] seconds <D>";
    QTest::newRow("new record") << Action{} << "{None}" << 44;
    QTest::newRow("function 0") << Action{0} << "{}" << 44;
    QTest::newRow("code 20") << Action{20} << "{} <M:20>" << 44;
    QTest::newRow("channel with level and fade")
        << Action{1, 0, "12", 255, 0x07}
        << "{Turn On} {Channel} [12] @ [100] in Playback [1] <M:1>" + indicator.arg("Channel") + fade << 96;
    QTest::newRow("increment a group") << Action{8, 1, "1", 255, 0xC5}
                                       << "{Increment} {Group} [1] by [FL] in Playback [1] <M:8>" +
                                              indicator.arg("Group")
                                       << 70;
    QTest::newRow("decrement a channel") << Action{9, 0, "1", 0x20, 0x45}
                                         << "{Decrement} {Channel} [1] by [$20] in Playback [1] <M:9>" +
                                                indicator.arg("Channel")
                                         << 70;
    QTest::newRow("toggle a cue, recording") << Action{3, 3, "150", 0, 0x0D}
                                             << "{Toggle} {Cue} [1.5] in Playback [1] <M:3>" + indicator.arg("Cue") +
                                                    " / _24 #Records Channels when held for [3] seconds <D>"
                                             << 96;
    QTest::newRow("preset recording channels") << Action{1, 4, "2", 0, 0x0C}
                                               << "{Turn On} {Preset} [2] <M:1>" + indicator.arg("Preset") +
                                                      " / _24 #Records Channels when held for [3] seconds <D>"
                                               << 96;
    QTest::newRow("preset recording a level") << Action{1, 4, "2", 255, 0x0D}
                                              << "{Turn On} {Preset} [2] @ [100] <M:1>" + indicator.arg("Preset") +
                                                     " / _24 #Records Level when held for [3] seconds <D>"
                                              << 96;
    QTest::newRow("submaster adjusting") << Action{1, 2, "2", 0, 0x14}
                                         << "{Turn On} {Submaster} [2] <M:1>" + indicator.arg("Submaster") +
                                                " / _24 #Raises/Lowers Level when held for [3] seconds <D>"
                                         << 96;
    QTest::newRow("both hold options record")
        << Action{1, 0, "2", 0, 0x1C}
        << "{Turn On} {Channel} [2] in Playback [1] <M:1>" + indicator.arg("Channel") +
               " / _24 #Records Level when held for [3] seconds <D>"
        << 96;
    QTest::newRow("raise shows no level")
        << Action{4, 0, "2", 255, 0x05} << "{Raise} {Channel} [2] in Playback [1] <M:4>" + indicator.arg("Channel")
        << 70;
    QTest::newRow("mimic shows no level")
        << Action{11, 1, "2", 255, 0x05} << "{Mimic} {Group} [2] in Playback [1] <M:11>" + indicator.arg("Group") << 70;
    QTest::newRow("variable has no playback")
        << Action{7, 5, "v", 255, 0x05} << "{Momentary} {Variable} [v] @ [100] <M:7>" + indicator.arg("Variable") << 70;
    QTest::newRow("script") << Action{51, 0, "Cue 1 Go"} << "{Perform Talvic} (Cue 1 Go)" << 44;
    QTest::newRow("page") << Action{53, 0, "12"} << "{Switch to Page} [12]" << 44;
    QTest::newRow("contact definition") << Action{93, 0, "4"} << "{Point to Contact Definition} [4]" << 44;
    QTest::newRow("lines stay for a script")
        << Action{51, 0, "Go", 0, 0x0A}
        << "{Perform Talvic} (Go)" + fade + " / _24 #Records Level when held for [3] seconds <D>" << 96;
  }

  void triggerRows() {
    QFETCH(Action, action);
    QFETCH(QString, parts);
    QFETCH(int, height);
    VSRuleView view;
    view.setTrigger(Trigger(action));
    QCOMPARE(Describe(view), parts);
    QCOMPARE(view.height(), height);
    // Building twice gives the same parts.
    view.LayoutParts();
    QCOMPARE(Describe(view), parts);
  }

  void groupIndicatorOffersRgb() {
    VSRuleView view;
    view.setTrigger(Trigger(Action{1, 1}));
    QCOMPARE(view.parts().back()->text,
             QStringLiteral("0|Is Non-Zero\n1|Is Zero\n2|Is At Value\n3|Is Not At Value\n128|Is RGB Value"));
    view.setTrigger(Trigger(Action{1, 0}));
    QCOMPARE(view.parts().back()->text, QStringLiteral("0|Is Non-Zero\n1|Is Zero\n2|Is At Value\n3|Is Not At Value"));
  }

  // A new function reaches the record before the rows are laid out again.
  void triggerFunctionChoice() {
    ShownView shown;
    auto trigger = Trigger(Action{1, 0, "1200", 0, 0x06});
    shown.view.setTrigger(trigger);
    MenuAnswers answers({QStringLiteral("Perform Macro")});
    shown.Click(Find(shown.view, QStringLiteral("{Turn On}")));
    QCOMPARE(trigger->fn, quint8(52));
    QCOMPARE(Describe(shown.view), QStringLiteral("{Perform Macro} [1200]"));
    QCOMPARE(shown.view.trigger()->optionFlags, qint64(0));
  }

  // A new target takes effect on the row at once (no playback for a preset).
  void triggerTargetChoice() {
    ShownView shown;
    auto trigger = Trigger(Action{1, 0, "3"});
    shown.view.setTrigger(trigger);
    MenuAnswers answers({QStringLiteral("Preset")});
    shown.Click(Find(shown.view, QStringLiteral("{Channel}")));
    QCOMPARE(answers.shown[0], (QStringList{"*Channel", "Group", "Cue", "Preset", "Submaster", "Variable"}));
    QCOMPARE(Describe(Row(shown.view, 0)), QStringLiteral("{Turn On} {Preset} [3] <M:1>"));
    QCOMPARE(trigger->target, quint8(4));
  }

  // The last target kind chosen in the view carries over to a new level function.
  void lastTargetKindCarriesOver() {
    ShownView shown;
    auto trigger = Trigger(Action{1, 0, "3"});
    shown.view.setTrigger(trigger);
    MenuAnswers answers({QStringLiteral("Group"), QStringLiteral("Perform Macro"), QStringLiteral("Toggle")});
    shown.Click(Find(shown.view, QStringLiteral("{Channel}")));
    shown.Click(Find(shown.view, QStringLiteral("{Turn On}")));
    shown.Click(Find(shown.view, QStringLiteral("{Perform Macro}")));
    QCOMPARE(Describe(Row(shown.view, 0)), QStringLiteral("{Toggle} {Group} [3] in Playback [1] <M:3>"));
  }

  void triggerDeleteButtons() {
    ShownView shown;
    auto trigger = Trigger(Action{1, 0, "2", 0, 0x0E});
    shown.view.setTrigger(trigger);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<D>"), 1));  // the press/hold line
    QCOMPARE(trigger->optionFlags & 0x18, qint64(0));
    QCOMPARE(shown.view.height(), 96);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<D>")));  // the fade-time line
    QCOMPARE(trigger->optionFlags, qint64(0x04));
    QCOMPARE(shown.view.height(), 70);
    QCOMPARE(shown.view.trigger()->fadeUpTime, 0.0f);
    QCOMPARE(trigger->recordHoldTime, quint8(0));
  }

  // The level of an action is stored as shown: a value it would not read back is refused.
  void refusedLevelKeystroke() {
    int beeps = 0;
    const auto previous = SystemBeep::SetBeep([&] { ++beeps; });
    ShownView shown;
    auto trigger = Trigger(Action{1, 0, "2", 255, 0x05});
    shown.view.setTrigger(trigger);
    const VSRulePart::Part level = Find(shown.view, QStringLiteral("[100]"));
    shown.Click(level);
    QTest::keyClicks(&shown.view, QStringLiteral("150"));
    QCOMPARE(level->value, QStringLiteral("15"));
    QCOMPARE(beeps, 1);
    QCOMPARE(shown.view.trigger()->value, qint64(38));
    shown.Click(level);
    QTest::keyClicks(&shown.view, QStringLiteral("$1FF"));
    QCOMPARE(level->value, QStringLiteral("$1F"));
    QCOMPARE(shown.view.trigger()->value, qint64(31));
    QCOMPARE(beeps, 2);
    SystemBeep::SetBeep(previous);
  }
};

VS_TEST(ActionRowsTest)
#include "ActionRows_test.moc"
