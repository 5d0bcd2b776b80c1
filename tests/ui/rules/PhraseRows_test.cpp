#include <QTest>

#include "RuleViewTestSupport.h"
#include "TestRegistry.h"

using namespace RuleViewSupport;
using RuleTest::Text;

namespace {
// A rule whose only action is the given one, under a neutral whenever phrase.
QString WithAction(const QString& action) { return "W:102{US}1{GS}{GS}" + action; }
// A rule whose only condition is the given one, under the given whenever phrase.
QString WithCondition(const QString& condition, const QString& whenever = "W:101{US}1") {
  return whenever + "{GS}" + condition + "{GS}T:911{US}*";
}
}  // namespace

class PhraseRowsTest : public QObject {
  Q_OBJECT

  ShowLists mShow;

 private slots:
  void initTestCase() {
    mShow.stacks = {"Main", "Stack 2", "Stack 10"};
    mShow.zones = {"House", "Stage"};
  }

  // One row of a rule as its parts, and the rule's text after the row was built ("" when the
  // building leaves it as it was).
  void rows_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<QString>("after");
    auto add = [](const char* name, const QString& rule, int row, const QString& parts, const QString& after = {}) {
      QTest::newRow(name) << rule << row << parts << after;
    };
    // Whenever rows.
    add("new whenever", "W:{GS}{GS}T:911{US}*", 0, "#WHENEVER {Choose\u2026} <A>");
    add("system on", "W:101{US}1{GS}{GS}", 0, "#WHENEVER {The System} {Has Powered On} <A>");
    add("system off", "W:101{US}0{GS}{GS}", 0, "#WHENEVER {The System} {Is Powering Off} <A>");
    add("show unloaded", "W:102{US}0{GS}{GS}", 0, "#WHENEVER {The Show} {Will Be Unloaded} <A>");
    add("show without event", "W:102{US}{GS}{GS}", 0, "#WHENEVER {The Show} {Choose\u2026} <A>");
    add("show with unknown event", "W:102{US}7{GS}{GS}", 0, "#WHENEVER {The Show} {} <A>");
    add("system without event", "W:101{GS}{GS}", 0, "#WHENEVER {The System} !*ERROR*");
    add("unknown subject", "W:150{US}1{GS}{GS}", 0, "#WHENEVER {} <A>");
    add("button pressed", "W:111{US}1{GS}{GS}", 0, "#WHENEVER #_This Button {Is Pressed} <A>");
    add("button held gets 3 seconds", "W:111{US}2{GS}{GS}", 0, "#WHENEVER #_This Button {Is Held} for [3] seconds <A>",
        "W:111{US}2{US}3{GS}{GS}");
    add("button held keeps its time", "W:111{US}2{US}10{GS}{GS}", 0,
        "#WHENEVER #_This Button {Is Held} for [10] seconds <A>");
    add("button held keeps an empty time", "W:111{US}2{US}{GS}{GS}", 0,
        "#WHENEVER #_This Button {Is Held} for [] seconds <A>");
    add("02 is held", "W:111{US}02{US}4{GS}{GS}", 0, "#WHENEVER #_This Button {Is Held} for [4] seconds <A>");
    add("20 is not held", "W:111{US}20{US}4{GS}{GS}", 0, "#WHENEVER #_This Button {} <A>", "W:111{US}20{GS}{GS}");
    add("2.5 is not held", "W:111{US}2.5{US}4{GS}{GS}", 0, "#WHENEVER #_This Button {Is Held} <A>",
        "W:111{US}2.5{GS}{GS}");
    add("empty event is released", "W:111{US}{US}4{GS}{GS}", 0, "#WHENEVER #_This Button {Choose\u2026} <A>",
        "W:111{US}{GS}{GS}");
    add("contact closed drops a time", "W:112{US}1{US}5{GS}{GS}", 0, "#WHENEVER #_This Contact {Is Closed} <A>",
        "W:112{US}1{GS}{GS}");
    add("control held", "W:116{US}2{GS}{GS}", 0, "#WHENEVER #_This Control {Is Held} for [3] seconds <A>",
        "W:116{US}2{US}3{GS}{GS}");
    add("preset modified", "W:113{US}2{GS}{GS}", 0, "#WHENEVER #_This Preset {Is Modified} <A>");
    add("dmx trigger keeps extra parameters", "W:114{US}1{US}x{US}y{GS}{GS}", 0,
        "#WHENEVER #_This DMX Trigger {Exits Range} <A>");
    add("page idle gets 15 seconds", "W:115{US}2{GS}{GS}", 0, "#WHENEVER #_This Page {Is Idle} for [15] seconds <A>",
        "W:115{US}2{US}15{GS}{GS}");
    add("page cancel drops a time", "W:115{US}3{US}9{GS}{GS}", 0, "#WHENEVER #_This Page {Cancels Authentication} <A>",
        "W:115{US}3{GS}{GS}");
    add("page activated", "W:115{US}4{GS}{GS}", 0, "#WHENEVER #_This Page {Is Activated} <A>");
    add("own object without event", "W:111{GS}{GS}", 0, "#WHENEVER #_This Button !*ERROR*");
    add("button 4 held", "W:121{US}4{US}2{GS}{GS}", 0, "#WHENEVER {Button} [4] {Is Held} for [3] seconds <A>",
        "W:121{US}4{US}2{US}3{GS}{GS}");
    add("button 4 held for 10", "W:121{US}4{US}2{US}10{GS}{GS}", 0,
        "#WHENEVER {Button} [4] {Is Held} for [10] seconds <A>");
    add("button 4 pressed drops a time", "W:121{US}4{US}1{US}10{US}x{GS}{GS}", 0,
        "#WHENEVER {Button} [4] {Is Pressed} <A>", "W:121{US}4{US}1{GS}{GS}");
    add("button 4 unknown event", "W:121{US}4{US}7{GS}{GS}", 0, "#WHENEVER {Button} [4] {} <A>");
    add("button 4 held as 2.0", "W:121{US}4{US}2.0{US}6{GS}{GS}", 0,
        "#WHENEVER {Button} [4] {Is Held} for [6] seconds <A>");
    add("contact 4 held has no time", "W:122{US}4{US}2{US}5{GS}{GS}", 0, "#WHENEVER {Contact} [4] {Is Held} <A>");
    add("control 9 held", "W:123{US}9{US}2{GS}{GS}", 0, "#WHENEVER {Control} [9] {Is Held} for [3] seconds <A>",
        "W:123{US}9{US}2{US}3{GS}{GS}");
    add("universe", "W:161{US}1{US}1{GS}{GS}", 0, "#WHENEVER {DMX Universe} [1] {Begins Receiving Data} <A>");
    add("port", "W:162{US}2{US}0{GS}{GS}", 0, "#WHENEVER {DMX Port} [2] {Stops Receiving Data} <A>");
    add("audio input", "W:171{US}1{GS}{GS}", 0, "#WHENEVER {Audio Input} {Begins Receiving SMPTE Signal} <A>");
    add("button 4 without event", "W:121{US}4{GS}{GS}", 0, "#WHENEVER {Button} [4] !*ERROR*");
    // Set and to rows of indicator rules.
    add("set button indicator", "S:111{US}0{GS}{GS}V:", 0, "#SET #_This Button's {Indicator}");
    add("set control keeps its parameters", "S:116{US}2{US}9{GS}{GS}V:", 0, "#SET #_This Control's {}");
    add("set of another subject", "S:101{US}1{GS}{GS}V:", 0, "#SET {} {Has Powered On}");
    add("new to", "S:111{US}0{GS}{GS}V:", 1, "#    TO {Choose\u2026}");
    add("to cue", "S:111{US}0{GS}{GS}V:801{US}5", 1, "#    TO {The State of Cue} [5]");
    add("to channel", "S:112{US}0{GS}{GS}V:803{US}12", 1, "#    TO {The State of Channel} [12]");
    add("to without menu entry", "S:111{US}0{GS}{GS}V:804{US}5", 1, "#    TO {} [5]");
    add("to without number", "S:111{US}0{GS}{GS}V:802", 1, "#    TO {The State of Preset} !*ERROR*");
    // Condition rows.
    const QString cond = "<D> <A> <O>";
    add("new and", WithCondition("A:"), 1, "#    AND {Choose\u2026} " + cond);
    add("new or", WithCondition("O:"), 1, "#        OR {Choose\u2026} " + cond);
    add("time", WithCondition("A:501{US}3{US}7{US}30{US}0{US}1"), 1,
        "#    AND {The Time} {Is or After} [7] : [30] : [0] {PM} " + cond);
    add("hour", WithCondition("A:507{US}0{US}9{US}0"), 1, "#    AND {The Hour} {Is} [9] {AM} " + cond);
    add("minute", WithCondition("A:508{US}1{US}5"), 1, "#    AND {The Minute} {Is Not} [5] " + cond);
    add("second", WithCondition("A:509{US}4{US}59"), 1, "#    AND {The Second} {Is Before} [59] " + cond);
    add("date", WithCondition("O:503{US}4{US}3{US}15{US}2026"), 1,
        "#        OR {The Date} {Is Before} {March} [15] , [2026] " + cond);
    add("month", WithCondition("A:504{US}0{US}12"), 1, "#    AND {The Month} {Is} {December} " + cond);
    add("month out of range", WithCondition("A:504{US}0{US}13"), 1, "#    AND {The Month} {Is} {} " + cond);
    add("day", WithCondition("A:505{US}5{US}9"), 1, "#    AND {The Day} {Is or Before} [9] " + cond);
    add("year", WithCondition("A:506{US}2{US}2026"), 1, "#    AND {The Year} {Is After} [2026] " + cond);
    add("sun", WithCondition("A:502{US}5"), 1, "#    AND {The Sun Brightness} {Is Daylight} " + cond);
    add("sun out of range", WithCondition("A:502{US}3"), 1, "#    AND {The Sun Brightness} {} " + cond);
    add("button state", WithCondition("A:521{US}4{US}2"), 1, "#    AND {Button} [4] {Is Held} " + cond);
    add("contact state", WithCondition("A:522{US}4{US}0"), 1, "#    AND {Contact} [4] {Is Opened} " + cond);
    add("indicator state", WithCondition("A:523{US}3{US}1"), 1, "#    AND {Indicator} [3] {Is On} " + cond);
    add("output state", WithCondition("A:524{US}3{US}0"), 1, "#    AND {Output} [3] {Is Off} " + cond);
    add("this button was held", WithCondition("A:531{US}1", "W:111{US}2{US}3"), 1,
        "#    AND {This Button} {Was Held} " + cond);
    add("this contact held elsewhere", WithCondition("A:532{US}0", "W:101{US}1"), 1,
        "#    AND {} {Was Not Held} " + cond);
    add("variable", WithCondition("A:541{US}x{US}3{US}10"), 1, "#    AND {Variable} [x] {>=} [10] " + cond);
    add("time stored short", WithCondition("A:501{US}0{US}1{US}2"), 1,
        "#    AND {The Time} {Is} [1] : [2] : !*ERROR* <D>");
    // Action rows; the only action of a rule cannot be deleted.
    add("new then", WithAction("T:"), 1, "#THEN {Choose\u2026} <M:> <T>");
    add("script", WithAction("T:901{US}Cue 1 Go"), 1, "#THEN {Perform Talvic} (Cue 1 Go) <M:901> <T>");
    add("macro", WithAction("T:902{US}4"), 1, "#THEN {Perform Macro} [4] <M:902> <T>");
    add("execute cue", WithAction("T:910{US}5{US}*"), 1, "#THEN {Execute Cue} [5] <M:910> <T>");
    add("execute cue in an empty playback", WithAction("T:910{US}5{US}"), 1,
        "#THEN {Execute Cue} [5] in playback [] <M:910> <T>");
    add("next cue", WithAction("T:911{US}*"), 1, "#THEN {Next Cue} <M:911> <T>");
    add("next cue in playback", WithAction("T:911{US}3"), 1, "#THEN {Next Cue} in playback [3] <M:911> <T>");
    add("back without menu entry", WithAction("T:912{US}3"), 1, "#THEN {} in playback [3] <M:912> <T>");
    add("clear playback", WithAction("T:913{US}2"), 1, "#THEN {Clear Playback} [2] <M:913> <T>");
    add("clear", WithAction("T:913{US}*"), 1, "#THEN {Clear Playback} <M:913> <T>");
    add("submaster", WithAction("T:914{US}100{US}*{US}*"), 1, "#THEN {Set Submaster} to [100] <M:914> <T>");
    add("submaster with all", WithAction("T:914{US}50{US}2{US}1.5"), 1,
        "#THEN {Set Submaster} of playback [2] to [50] with time [1.5] <M:914> <T>");
    add("select playback", WithAction("T:915{US}1"), 1, "#THEN {Select Playback} [1] <M:915> <T>");
    add("update cue", WithAction("T:916{US}3{US}*"), 1, "#THEN {Update Cue} [3] <M:916> <T>");
    add("update cue in stack", WithAction("T:916{US}3{US}main"), 1,
        "#THEN {Update Cue} [3] in stack {=main} <M:916> <T>");
    add("update cue in missing stack", WithAction("T:916{US}3{US}Lobby"), 1,
        "#THEN {Update Cue} [3] in stack {!=Lobby} <M:916> <T>");
    add("update cue in no stack yet", WithAction("T:916{US}3{US}"), 1,
        "#THEN {Update Cue} [3] in stack {Choose\u2026} <M:916> <T>");
    add("set channel", WithAction("T:920{US}1{US}100{US}*{US}*"), 1, "#THEN {Set Channel} [1] to [100] <M:920> <T>");
    add("set channel with all", WithAction("T:920{US}5{US}50{US}2{US}3"), 1,
        "#THEN {Set Channel} [5] to [50] in playback [2] with time [3] <M:920> <T>");
    add("set group with time", WithAction("T:922{US}5{US}50{US}*{US}3"), 1,
        "#THEN {Set Group} [5] to [50] with time [3] <M:922> <T>");
    add("release channel", WithAction("T:921{US}7{US}*"), 1, "#THEN {Release Channel} [7] <M:921> <T>");
    add("release group in playback", WithAction("T:923{US}7{US}"), 1,
        "#THEN {Release Group} [7] in playback [] <M:923> <T>");
    add("activate preset", WithAction("T:930{US}5{US}*"), 1, "#THEN {Activate Preset} [5] <M:930> <T>");
    add("toggle preset in no zone yet", WithAction("T:932{US}5{US}"), 1,
        "#THEN {Toggle Preset} [5] in zone {Choose\u2026} <M:932> <T>");
    add("deactivate preset in zone", WithAction("T:931{US}5{US}Stage"), 1,
        "#THEN {Deactivate Preset} [5] in zone {=Stage} <M:931> <T>");
    add("update preset in missing zone", WithAction("T:933{US}7{US}Lobby"), 1,
        "#THEN {Update Preset} [7] in zone {!=Lobby} <M:933> <T>");
    add("set indicator", WithAction("T:940{US}1{US}ON{US}*"), 1, "#THEN {Set Indicator} [1] to [ON] <M:940> <T>");
    add("set output of station", WithAction("T:941{US}3{US}50{US}2"), 1,
        "#THEN {Set Output} [3] to [50] of station [2] <M:941> <T>");
    add("send string", WithAction("T:942{US}<string>{US}10.0.1.99"), 1,
        "#THEN {Send String} [<string>] to [10.0.1.99] <M:942> <T>");
    add("set variable", WithAction("T:943{US}<variable>{US}<value>"), 1,
        "#THEN {Set Variable} [<variable>] to [<value>] <M:943> <T>");
    add("unknown action", WithAction("T:999"), 1, "#THEN {} <M:999> <T>");
    add("set channel stored short", WithAction("T:920{US}1{US}100"), 1, "#THEN {Set Channel} [1] to [100] !*ERROR*");
    add("indicator stored short", WithAction("T:940{US}1{US}ON"), 1, "#THEN {Set Indicator} [1] to [ON] !*ERROR*");
    add("short action beside another", "W:102{US}1{GS}{GS}T:930{RS}T:911{US}*", 1,
        "#THEN {Activate Preset} !*ERROR* <D>");
    add("second of two actions", "W:102{US}1{GS}{GS}T:911{US}*{RS}T:913{US}*", 2,
        "#THEN {Clear Playback} <M:913> <D> <T>");
  }

  void rows() {
    QFETCH(QString, rule);
    QFETCH(int, row);
    QFETCH(QString, parts);
    QFETCH(QString, after);
    ShownView shown;
    shown.view.editorWindow = &mShow;
    shown.SetRule(rule);
    QCOMPARE(Describe(Row(shown.view, row)), parts);
    QCOMPARE(shown.RuleText(), Text(after.isEmpty() ? rule : after));
  }

  void cueIdiomNamesTheSubject() {
    ShownView shown;
    shown.view.cueIdiom = true;
    shown.SetRule("W:113{US}2{GS}{GS}");
    QCOMPARE(Describe(Row(shown.view, 0)), QStringLiteral("#WHENEVER #_This Cue {} <A>"));
    shown.SetRule("W:113{US}0{GS}{GS}");
    QCOMPARE(Describe(Row(shown.view, 0)), QStringLiteral("#WHENEVER #_This Cue {Is Executed} <A>"));
  }

  // The condition menu offers the rule's own input first when the rule is about it.
  void conditionMenuFollowsTheWheneverSubject_data() {
    QTest::addColumn<QString>("whenever");
    QTest::addColumn<QString>("first");
    QTest::newRow("button") << "W:111{US}1"
                            << "531|This Button\n-\n501|The Time";
    QTest::newRow("contact") << "W:112{US}1"
                             << "532|This Contact\n-\n501|The Time";
    QTest::newRow("control") << "W:116{US}1"
                             << "533|This Control\n-\n501|The Time";
    QTest::newRow("system") << "W:101{US}1"
                            << "501|The Time\n507|The Hour";
  }

  void conditionMenuFollowsTheWheneverSubject() {
    QFETCH(QString, whenever);
    QFETCH(QString, first);
    ShownView shown;
    shown.SetRule(WithCondition("A:", whenever));
    const VSRulePart::Part menu = Row(shown.view, 1)[1];
    QVERIFY(menu->text.startsWith(first));
    QVERIFY(menu->text.endsWith(QStringLiteral("524|Output\n-\n541|Variable")));
  }

  void stacksWithoutAShowEndTheRow() {
    ShownView shown;
    shown.SetRule(WithAction("T:916{US}3{US}Main"));
    QCOMPARE(Describe(Row(shown.view, 1)), QStringLiteral("#THEN {Update Cue} [3] in stack !*ERROR*"));
  }

  void nameMenus_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("missing");
    QTest::newRow("nothing chosen") << QStringList{"House", "Stage"} << ""
                                    << "House\nStage" << false;
    QTest::newRow("found") << QStringList{"House", "Stage"} << "Stage"
                           << "House\nStage" << false;
    QTest::newRow("found in another case") << QStringList{"House", "Stage"} << "stage"
                                           << "House\nStage" << false;
    QTest::newRow("missing") << QStringList{"House", "Stage"} << "Lobby"
                             << "House\nStage\n-\nLobby" << true;
    QTest::newRow("none in the show") << QStringList{} << "Lobby"
                                      << "\n-\nLobby" << true;
    QTest::newRow("empty show, nothing chosen") << QStringList{} << ""
                                                << "" << false;
    QTest::newRow("kept as listed") << QStringList{"Main", "Stack 2", "Stack 10"} << ""
                                    << "Main\nStack 2\nStack 10" << false;
  }

  void nameMenus() {
    QFETCH(QStringList, names);
    QFETCH(QString, current);
    QFETCH(QString, menu);
    QFETCH(bool, missing);
    ShowLists show;
    show.stacks = names;
    show.zones = names;
    VSRuleView view;
    view.editorWindow = &show;
    bool stackMissing = false;
    QCOMPARE(view.BuildStacksMenu(current, stackMissing), menu);
    QCOMPARE(stackMissing, missing);
    bool zoneMissing = true;  // only ever set, never cleared
    QCOMPARE(view.BuildZonesMenu(current, zoneMissing), menu);
    QVERIFY(zoneMissing);
  }
};

VS_TEST(PhraseRowsTest)
#include "PhraseRows_test.moc"
