#include <QSignalSpy>
#include <QTest>

#include "RuleViewTestSupport.h"
#include "TestRegistry.h"
#include "TimerResource.h"
#include "TriggerResource.h"
#include "base/SystemBeep.h"

using namespace RuleViewSupport;
using RuleTest::Text;

namespace {
// The items as a popup shows them: "-" a separator, "~" before a disabled item, "*" before a
// ticked one.
QStringList Items(const RuleMenu& menu) {
  QStringList items;
  for (const RuleMenuItem& item : menu.items) {
    if (item.separator) {
      items << QStringLiteral("-");
      continue;
    }
    items << QString(item.checked ? "*" : "") + QString(item.enabled ? "" : "~") + item.text;
  }
  return items;
}

RuleMenuItem Tagged(qint64 tag) {
  RuleMenuItem item;
  item.tag = tag;
  return item;
}

const QString kEllipsis = QStringLiteral("\u2026");
}  // namespace

class MoreMenusTest : public QObject {
  Q_OBJECT
 private slots:
  void actionMenu_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<bool>("testable");
    QTest::addColumn<QStringList>("items");
    const QString heading = QStringLiteral("~Additional Parameters:");
    const QStringList commands = {"-", "Test this Action", "Convert to Talvic"};
    QTest::newRow("playback absent") << QStringList{"910", "5", "*"} << true
                                     << QStringList{heading, "    In Playback" + kEllipsis} + commands;
    QTest::newRow("playback present") << QStringList{"910", "5", "3"} << true
                                      << QStringList{heading, "*    In Playback" + kEllipsis} + commands;
    // Present, but no command line names a stack without a name.
    QTest::newRow("empty stack is present")
        << QStringList{"916", "5", ""} << true
        << QStringList{heading, "*    In Stack" + kEllipsis, "-", "~Test this Action", "~Convert to Talvic"};
    QTest::newRow("submaster has two") << QStringList{"914", "100", "*", "2"} << true
                                       << QStringList{heading, "    Of Playback" + kEllipsis,
                                                      "*    With Time" + kEllipsis} +
                                              commands;
    QTest::newRow("clear playback") << QStringList{"913", "2"} << true
                                    << QStringList{heading, "*    Playback" + kEllipsis} + commands;
    QTest::newRow("zone") << QStringList{"933", "1", "*"} << true
                          << QStringList{heading, "    In Zone" + kEllipsis} + commands;
    QTest::newRow("station") << QStringList{"941", "1", "ON", "2"} << true
                             << QStringList{heading, "*    Of Station" + kEllipsis} + commands;
    QTest::newRow("script cannot be converted")
        << QStringList{"901", "Go"} << true
        << QStringList{heading, "~    (none)", "-", "Test this Action", "~Convert to Talvic"};
    QTest::newRow("select playback has none")
        << QStringList{"915", "1"} << true << QStringList{heading, "~    (none)"} + commands;
    QTest::newRow("no test without the host")
        << QStringList{"942", "a", "b"} << false
        << QStringList{heading, "~    (none)", "-", "~Test this Action", "Convert to Talvic"};
    QTest::newRow("no line for a broken channel")
        << QStringList{"920", "1\nReboot", "100", "*", "*"} << true
        << QStringList{heading, "    In Playback" + kEllipsis, "    With Time" + kEllipsis,
                       "-",     "~Test this Action",           "~Convert to Talvic"};
    QTest::newRow("a word the language lacks")
        << QStringList{"912", "*"} << true
        << QStringList{heading, "    In Playback" + kEllipsis, "-", "~Test this Action", "~Convert to Talvic"};
    QTest::newRow("missing slot is absent")
        << QStringList{"910", "5"} << true << QStringList{heading, "    In Playback" + kEllipsis} + commands;
  }

  void actionMenu() {
    QFETCH(QStringList, params);
    QFETCH(bool, testable);
    QFETCH(QStringList, items);
    VSRuleView view;
    QStringList asked;
    if (testable) {
      view.TestScript = [&](const QString& line) {
        asked << line;
        return true;
      };
    }
    const VSRulePhrase phrase = RuleTest::Phrase(VSRulePhrase::Then, params);
    const RuleMenu menu = view.BuildMoreMenuForAction(params[0], phrase);
    QCOMPARE(Items(menu), items);
    QCOMPARE(phrase.param, params);
    if (testable) QCOMPARE(asked, QStringList{QString()});  // only the question
  }

  // Tags 0 and 1 switch an optional parameter between "*" and its starting value.
  void optionalParameters_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("playback on") << QStringList{"910", "5", "*"} << 0 << QStringList{"910", "5", "1"};
    QTest::newRow("playback off") << QStringList{"910", "5", "7"} << 0 << QStringList{"910", "5", "*"};
    QTest::newRow("time alone") << QStringList{"914", "100", "*", "*"} << 1 << QStringList{"914", "100", "*", "1"};
    QTest::newRow("stack on is empty") << QStringList{"916", "3", "*"} << 0 << QStringList{"916", "3", ""};
    QTest::newRow("stack off") << QStringList{"916", "3", ""} << 0 << QStringList{"916", "3", "*"};
    QTest::newRow("zone dropped") << QStringList{"930", "5", "Stage"} << 0 << QStringList{"930", "5", "*"};
    QTest::newRow("channel time") << QStringList{"920", "1", "100", "*", "*"} << 1
                                  << QStringList{"920", "1", "100", "*", "1"};
    QTest::newRow("group playback") << QStringList{"922", "1", "100", "*", "*"} << 0
                                    << QStringList{"922", "1", "100", "1", "*"};
    QTest::newRow("station") << QStringList{"940", "1", "ON", "*"} << 0 << QStringList{"940", "1", "ON", "1"};
    QTest::newRow("next cue playback") << QStringList{"911", "4"} << 0 << QStringList{"911", "*"};
    QTest::newRow("code without options") << QStringList{"902", "4"} << 0 << QStringList{"902", "4"};
    QTest::newRow("tag without option") << QStringList{"910", "5", "*"} << 1 << QStringList{"910", "5", "*"};
    QTest::newRow("slot missing") << QStringList{"910", "5"} << 0 << QStringList{"910", "5"};
  }

  void optionalParameters() {
    QFETCH(QStringList, params);
    QFETCH(int, tag);
    QFETCH(QStringList, after);
    VSRuleView view;
    VSRulePhrase phrase = RuleTest::Phrase(VSRulePhrase::Then, params);
    view.HandleMoreMenuForAction(Tagged(tag), params[0], phrase);
    QCOMPARE(phrase.param, after);
  }

  void switchedOffValueIsNotRemembered() {
    VSRuleView view;
    VSRulePhrase phrase = RuleTest::Phrase(VSRulePhrase::Then, {"911", "4"});
    view.HandleMoreMenuForAction(Tagged(0), "911", phrase);
    view.HandleMoreMenuForAction(Tagged(0), "911", phrase);
    QCOMPARE(phrase.param, (QStringList{"911", "1"}));
  }

  void testAndConvert_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("line");
    QTest::newRow("macro") << QStringList{"902", "4"} << "Macro 4";
    QTest::newRow("script unchanged") << QStringList{"901", "Cue 1 Go\nCue 2 Go"} << "Cue 1 Go\nCue 2 Go";
    QTest::newRow("release channel") << QStringList{"921", "1", "*"} << "Channel 1 Release";
    QTest::newRow("no conversion") << QStringList{"999", "1"} << "";
  }

  void testAndConvert() {
    QFETCH(QStringList, params);
    QFETCH(QString, line);
    VSRuleView view;
    QStringList tested;
    view.TestScript = [&](const QString& text) {
      tested << text;
      return true;
    };
    VSRulePhrase phrase = RuleTest::Phrase(VSRulePhrase::Then, params);
    view.HandleMoreMenuForAction(Tagged(-2), params[0], phrase);
    QCOMPARE(tested, QStringList{line});
    QCOMPARE(phrase.param, params);
    view.HandleMoreMenuForAction(Tagged(-1), params[0], phrase);
    QCOMPARE(phrase.param, (QStringList{"901", line}));
    QCOMPARE(phrase.type, VSRulePhrase::Then);
  }

  // A line that would break or carry a second command is neither tested nor stored.
  void unsoundLineIsRefused() {
    int beeps = 0;
    const auto previous = SystemBeep::SetBeep([&] { ++beeps; });
    VSRuleView view;
    QStringList tested;
    view.TestScript = [&](const QString& text) {
      tested << text;
      return true;
    };
    const QStringList params = {"920", "1\nReboot", "100", "*", "*"};
    VSRulePhrase phrase = RuleTest::Phrase(VSRulePhrase::Then, params);
    view.HandleMoreMenuForAction(Tagged(-2), "920", phrase);
    view.HandleMoreMenuForAction(Tagged(-1), "920", phrase);
    // A line the command language would not read as written is not stored either.
    VSRulePhrase back = RuleTest::Phrase(VSRulePhrase::Then, {"912", "2"});
    view.HandleMoreMenuForAction(Tagged(-1), "912", back);
    QCOMPARE(back.param, (QStringList{"912", "2"}));
    QVERIFY(tested.isEmpty());
    QCOMPARE(phrase.param, params);
    QCOMPARE(beeps, 3);
    SystemBeep::SetBeep(previous);
  }

  // The road of one change through the rows: an action, a time, then its command line.
  void actionRowThroughItsMoreMenu() {
    ShownView shown;
    shown.view.TestScript = [](const QString&) { return true; };
    shown.SetRule("W:102{US}1{GS}{GS}T:");
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    MenuAnswers answers({QStringLiteral("Set Channel"), QStringLiteral("    With Time") + kEllipsis,
                         QStringLiteral("Convert to Talvic")});
    shown.Click(Find(shown.view, QStringLiteral("{Choose\u2026}")));
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<M:920>")));
    QCOMPARE(Describe(Row(shown.view, 1)),
             QStringLiteral("#THEN {Set Channel} [1] to [100] with time [1] <M:920> <T>"));
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<M:920>")));
    QCOMPARE(Describe(Row(shown.view, 1)),
             QStringLiteral("#THEN {Perform Talvic} (Channel 1 Time 1 At 100) <M:901> <T>"));
    QCOMPARE(shown.RuleText(), Text("W:102{US}1{GS}{GS}T:901{US}Channel 1 Time 1 At 100"));
    QCOMPARE(changes.size(), 3);
    QVERIFY(answers.AllUsed());
  }

  void timerMenu_data() {
    QTest::addColumn<int>("fn");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("items");
    const QString heading = QStringLiteral("~Additional Options:");
    const QString level = "    Add Level" + kEllipsis;
    const QString fade = "    Add Fade Time" + kEllipsis;
    QTest::newRow("turn on a channel") << 1 << 0 << 0 << QStringList{heading, level, fade};
    QTest::newRow("both set") << 1 << 0 << 3 << QStringList{heading, '*' + level, '*' + fade};
    QTest::newRow("cue level not ticked") << 1 << 3 << 1 << QStringList{heading, '~' + level, fade};
    QTest::newRow("variable fade ticked though off") << 1 << 5 << 2 << QStringList{heading, level, "*~" + fade};
    QTest::newRow("mimic") << 11 << 0 << 0 << QStringList{heading, '~' + level, '~' + fade};
    QTest::newRow("turn off") << 2 << 0 << 0 << QStringList{heading, '~' + level, fade};
    QTest::newRow("decrement") << 9 << 0 << 0 << QStringList{heading, level, fade};
  }

  void timerMenu() {
    QFETCH(int, fn);
    QFETCH(int, target);
    QFETCH(int, options);
    QFETCH(QStringList, items);
    for (const int slot : {0, 1}) {
      TimerResource timer;
      timer.fn[slot] = quint8(fn);
      timer.target[slot] = quint8(target);
      timer.optionFlags[slot] = quint8(options);
      VSRuleView view;
      view.resIndex = slot;
      QCOMPARE(Items(view.BuildMoreMenuForTimer(timer)), items);
    }
  }

  // The level comes back in the action's notation at full; options flip; the phrase follows.
  void timerChoices_data() {
    QTest::addColumn<int>("notation");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("full");
    QTest::newRow("percent") << 0x00 << 40 << "100";
    QTest::newRow("hexadecimal") << 0x40 << 40 << "$FF";
    QTest::newRow("decimal") << 0x80 << 40 << "#255";
    QTest::newRow("named") << 0xC0 << 255 << "FL";
  }

  void timerChoices() {
    QFETCH(int, notation);
    QFETCH(int, start);
    QFETCH(QString, full);
    auto timer = std::make_shared<TimerResource>();
    timer->fn[1] = 1;
    timer->value[1] = start;
    timer->optionFlags[1] = quint8(notation);
    timer->fadeUpTime[1] = 3;
    timer->fadeDownTime[1] = 5;
    ShownView shown;
    shown.view.resIndex = 1;
    shown.view.setTimer(timer);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    MenuAnswers answers({"    Add Level" + kEllipsis, "    Add Fade Time" + kEllipsis});
    shown.Click(Find(shown.view, QStringLiteral("<M:1>")));
    QCOMPARE(timer->value[1], 255);
    QCOMPARE(Describe(Row(shown.view, 0)), "{Turn On} {Channel} [] @ [" + full + "] in Playback [1] <M:1>");
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<M:1>")));
    QCOMPARE(timer->fadeUpTime[1], 1.0f);
    QCOMPARE(timer->fadeDownTime[1], 1.0f);
    QCOMPARE(Describe(Row(shown.view, 1)), QStringLiteral("_24 #Fade Time of [1] seconds <D>"));
    QCOMPARE(shown.view.height(), 70);
    // Switched off, the values stay in the record.
    shown.view.HandleMoreMenuForTimer(Tagged(1), *timer);
    shown.view.HandleMoreMenuForTimer(Tagged(2), *timer);
    QCOMPARE(timer->optionFlags[1], quint8(notation));
    QCOMPARE(timer->value[1], 255);
    QCOMPARE(timer->fadeUpTime[1], 1.0f);
    QCOMPARE(timer->fn[0], quint8(255));
  }

  void triggerMenu_data() {
    QTest::addColumn<int>("fn");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("enabled");  // level, fade, record, adjust: "+" enabled, "-" disabled
    QTest::addColumn<QString>("ticked");
    QTest::newRow("turn on a channel") << 1 << 0 << 0 << "++++"
                                       << "....";
    QTest::newRow("toggle a cue") << 3 << 3 << 0 << "-++-"
                                  << "....";
    QTest::newRow("mimic") << 11 << 0 << 0 << "----"
                           << "....";
    QTest::newRow("turn off a group") << 2 << 1 << 0 << "-+--"
                                      << "....";
    QTest::newRow("momentary variable") << 7 << 5 << 0 << "+---"
                                        << "....";
    QTest::newRow("kept fade on a variable") << 7 << 5 << 0x03 << "+---"
                                             << "**..";
    QTest::newRow("level on a cue shows no tick") << 1 << 3 << 0x19 << "-++-"
                                                  << "..**";
  }

  void triggerMenu() {
    QFETCH(int, fn);
    QFETCH(int, target);
    QFETCH(int, options);
    QFETCH(QString, enabled);
    QFETCH(QString, ticked);
    TriggerResource trigger(1);
    trigger.fn = quint8(fn);
    trigger.target = quint8(target);
    trigger.optionFlags = options;
    VSRuleView view;
    const RuleMenu menu = view.BuildMoreMenuForTrigger(trigger);
    QCOMPARE(menu.items.size(), 5);
    QCOMPARE(menu.items[0].text, QStringLiteral("Additional Options:"));
    QVERIFY(!menu.items[0].enabled && !menu.items[0].hasTag);
    const QStringList captions = {"Add Level", "Add Fade Time", "Add Press/Hold to Record",
                                  "Add Press/Hold to Adjust Level"};
    const QList<qint64> tags = {1, 2, 8, 16};
    for (int i = 0; i < 4; ++i) {
      const RuleMenuItem& item = menu.items[i + 1];
      QCOMPARE(item.text, "    " + captions[i] + kEllipsis);
      QCOMPARE(item.tag, tags[i]);
      QCOMPARE(item.enabled, enabled[i] == '+');
      QCOMPARE(item.checked, ticked[i] == '*');
    }
  }

  void triggerChoices_data() {
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("holdTime");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("optionsAfter");
    QTest::addColumn<int>("holdAfter");
    QTest::newRow("record replaces adjust, time kept") << 0x14 << 5 << 8 << 0x0C << 5;
    QTest::newRow("adjust replaces record") << 0x0C << 5 << 16 << 0x14 << 5;
    QTest::newRow("record starts at 3 seconds") << 0x04 << 0 << 8 << 0x0C << 3;
    QTest::newRow("record off keeps the time") << 0x0C << 7 << 8 << 0x04 << 7;
    QTest::newRow("other tag changes nothing") << 0x0C << 7 << 4 << 0x0C << 7;
  }

  void triggerChoices() {
    QFETCH(int, options);
    QFETCH(int, holdTime);
    QFETCH(int, tag);
    QFETCH(int, optionsAfter);
    QFETCH(int, holdAfter);
    auto trigger = std::make_shared<TriggerResource>(1);
    trigger->fn = 1;
    trigger->optionFlags = options;
    trigger->recordHoldTime = quint8(holdTime);
    VSRuleView view;
    view.setTrigger(trigger);
    view.HandleMoreMenuForTrigger(Tagged(tag), *view.trigger());
    QCOMPARE(trigger->optionFlags, qint64(optionsAfter));
    QCOMPARE(trigger->recordHoldTime, quint8(holdAfter));
    // The phrase was rebuilt from the record: reading it back changes nothing.
    QCOMPARE(view.trigger()->recordHoldTime, quint8(optionsAfter & 0x18 ? holdAfter : 0));
  }

  void triggerLevelAndFadeStartFull() {
    auto trigger = std::make_shared<TriggerResource>(1);
    trigger->fn = 1;
    trigger->value = 30;
    trigger->fadeUpTime = 4;
    ShownView shown;
    shown.view.setTrigger(trigger);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    MenuAnswers answers({"    Add Level" + kEllipsis, "    Add Fade Time" + kEllipsis, QString()});
    shown.Click(Find(shown.view, QStringLiteral("<M:1>")));
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<M:1>")));
    QCOMPARE(trigger->value, qint64(255));
    QCOMPARE(trigger->fadeUpTime, 1.0f);
    QCOMPARE(Describe(shown.view),
             QStringLiteral("{Turn On} {Channel} [0] @ [100] in Playback [1] <M:1> / _24 #Indicator "
                            "turns on when #Channel {Is Non-Zero} / _24 #Fade Time of [1] seconds <D>"));
    // Dismissed: nothing changes, the rows are laid out again and the change reported.
    QSignalSpy changes(&shown.view, &VSRuleView::UserChanged);
    QTest::mouseMove(&shown.view, QPoint(5, 5));
    shown.Click(Find(shown.view, QStringLiteral("<M:1>")));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(answers.shown.size(), 3);
    QCOMPARE(trigger->optionFlags & 0x03, qint64(0x03));
  }
};

VS_TEST(MoreMenusTest)
#include "MoreMenus_test.moc"
