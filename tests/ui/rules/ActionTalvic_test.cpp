#include <QTest>

#include "RuleTestSupport.h"
#include "TestRegistry.h"
#include "model/ActionTalvic.h"
#include "model/VSRulePhrase.h"

class ActionTalvicTest : public QObject {
  Q_OBJECT
 private slots:
  // Every action code, with and without its optional parameters.
  void lines_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("line");
    QTest::newRow("901 script unchanged") << QStringList{"901", "Cue 1 Go\nWait 2"} << "Cue 1 Go\nWait 2";
    QTest::newRow("902") << QStringList{"902", "4"} << "Macro 4";
    QTest::newRow("910") << QStringList{"910", "5", "*"} << "Cue 5 Go";
    QTest::newRow("910 in playback") << QStringList{"910", "5", "2"} << "Playback 2 Cue 5 Go";
    QTest::newRow("911") << QStringList{"911", "*"} << "Go";
    QTest::newRow("911 in playback") << QStringList{"911", "3"} << "Playback 3 Go";
    QTest::newRow("912") << QStringList{"912", "*"} << "Back";
    QTest::newRow("912 in playback") << QStringList{"912", "3"} << "Playback 3 Back";
    QTest::newRow("913") << QStringList{"913", "*"} << "Clear";
    QTest::newRow("913 playback") << QStringList{"913", "2"} << "Playback 2 Clear";
    QTest::newRow("914") << QStringList{"914", "100", "*", "*"} << "At 100";
    QTest::newRow("914 with time") << QStringList{"914", "100", "*", "2"} << "Time 2 At 100";
    QTest::newRow("914 both") << QStringList{"914", "50", "2", "1.5"} << "Playback 2 Time 1.5 At 50";
    QTest::newRow("915") << QStringList{"915", "1"} << "Playback 1";
    QTest::newRow("916") << QStringList{"916", "3", "*"} << "Update Cue 3";
    QTest::newRow("916 in stack") << QStringList{"916", "3", "Main"} << "Update Stack \"Main\" Cue 3";
    QTest::newRow("920") << QStringList{"920", "1", "100", "*", "*"} << "Channel 1 At 100";
    QTest::newRow("920 all") << QStringList{"920", "5", "50", "2", "3"} << "Playback 2 Channel 5 Time 3 At 50";
    QTest::newRow("921") << QStringList{"921", "1", "*"} << "Channel 1 Release";
    QTest::newRow("921 in playback") << QStringList{"921", "7", "4"} << "Playback 4 Channel 7 Release";
    QTest::newRow("922") << QStringList{"922", "5", "50", "*", "3"} << "Group 5 Time 3 At 50";
    QTest::newRow("923") << QStringList{"923", "2", "*"} << "Group 2 Release";
    QTest::newRow("930") << QStringList{"930", "5", "*"} << "Preset 5 On";
    QTest::newRow("930 in zone") << QStringList{"930", "5", "Stage"} << "Zone \"Stage\" Preset 5 On";
    QTest::newRow("931") << QStringList{"931", "5", "Stage"} << "Zone \"Stage\" Preset 5 Off";
    QTest::newRow("932") << QStringList{"932", "5", "*"} << "Preset 5 Toggle On";
    QTest::newRow("933") << QStringList{"933", "7", "*"} << "Update Preset 7";
    QTest::newRow("933 in zone") << QStringList{"933", "7", "Lobby"} << "Update Zone \"Lobby\" Preset 7";
    QTest::newRow("940 fl") << QStringList{"940", "3", "fl", "*"} << "Indicator 3 FL";
    QTest::newRow("940 On") << QStringList{"940", "3", "On", "*"} << "Indicator 3 ON";
    QTest::newRow("940 level") << QStringList{"940", "3", "50", "*"} << "Indicator 3 At 50";
    QTest::newRow("941 of station") << QStringList{"941", "3", "off", "2"} << "Station 2 Output 3 OFF";
    QTest::newRow("942") << QStringList{"942", "<string>", "10.0.1.99"} << "Write \"10.0.1.99\" \"<string>\"";
    QTest::newRow("943") << QStringList{"943", "x", "5"} << "\"x\" = \"5\"";
    QTest::newRow("no conversion") << QStringList{"999", "1"} << "";
    QTest::newRow("empty code") << QStringList{""} << "";
  }

  void lines() {
    QFETCH(QStringList, params);
    QFETCH(QString, line);
    const std::optional<QString> made = ActionTalvic::Line(RuleTest::Phrase(VSRulePhrase::Then, params));
    QVERIFY(made);
    QCOMPARE(*made, line);
  }

  // The command language reads every line made as it was written: no word out of place, no
  // parameter missing, nothing left unread.
  void linesReadAsWritten_data() { lines_data(); }
  void linesReadAsWritten() {
    QFETCH(QStringList, params);
    QFETCH(QString, line);
    if (params[0] == QLatin1String("901")) QSKIP("a script is the user's own text");
    // "Back", the line of an action the menu does not offer, is no word of the language: the
    // view neither tests nor converts it.
    QCOMPARE(ActionTalvic::ReadsAsWritten(line), params[0] != QLatin1String("912"));
  }

  void unsoundLines_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("two lines") << "Cue 1 Go\nCue 2 Go";
    QTest::newRow("unread rest") << "Cue 1 }";
    QTest::newRow("missing number") << "Channel At 100";
    QTest::newRow("word out of place") << "Cue Go";
    QTest::newRow("unterminated text") << "Write \"1.2.3.4\" \"abc";
  }

  void unsoundLines() {
    QFETCH(QString, line);
    QVERIFY(!ActionTalvic::ReadsAsWritten(line));
  }

  // Texts cannot end their quotes or break the line: they are escaped. Names go in as written.
  void quotedTexts_data() {
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("line");
    QTest::newRow("backslash inside a zone's name") << QStringList{"930", "5", "A\\B"} << "Zone \"A\\B\" Preset 5 On";
    QTest::newRow("line break in a text")
        << QStringList{"942", "GO\r\n", "1.2.3.4"} << "Write \"1.2.3.4\" \"GO\\r\\n\"";
    QTest::newRow("backslash before a quote")
        << QStringList{"943", "a\\", "\" Reboot \""} << "\"a\\\\\" = \"\\\" Reboot \\\"\"";
    QTest::newRow("tab in a text") << QStringList{"942", "A\tB", "1.2.3.4"} << "Write \"1.2.3.4\" \"A\\tB\"";
  }

  void quotedTexts() {
    QFETCH(QStringList, params);
    QFETCH(QString, line);
    const std::optional<QString> made = ActionTalvic::Line(RuleTest::Phrase(VSRulePhrase::Then, params));
    QVERIFY(made);
    QCOMPARE(*made, line);
    QVERIFY(!made->contains('\n') && !made->contains('\r'));
    QVERIFY2(ActionTalvic::ReadsAsWritten(*made), qPrintable(*made));
  }

  // A number or word that would make a second command or break the line: no line at all.
  void refused_data() {
    QTest::addColumn<QStringList>("params");
    QTest::newRow("line break in a channel") << QStringList{"920", "1\nReboot", "100", "*", "*"};
    QTest::newRow("blank in a level") << QStringList{"920", "1", "100 Go", "*", "*"};
    QTest::newRow("semicolon in a macro") << QStringList{"902", "4;Reboot"};
    QTest::newRow("quote in a cue") << QStringList{"910", "1\"", "*"};
    QTest::newRow("comment in a playback") << QStringList{"911", "2//"};
    QTest::newRow("empty channel") << QStringList{"921", "", "*"};
    QTest::newRow("empty present playback") << QStringList{"923", "2", ""};
    QTest::newRow("empty level of an indicator") << QStringList{"940", "1", "", "*"};
    QTest::newRow("parenthesis in a station") << QStringList{"941", "1", "ON", "(Reboot)"};
    QTest::newRow("control character in a text") << QStringList{"942", QString(QChar(7)), "1.2.3.4"};
    QTest::newRow("line separator in a text") << QStringList{"942", QString(QChar(0x2028)), "1.2.3.4"};
    // A zone or stack is named as every command line names one, or not at all.
    QTest::newRow("empty stack") << QStringList{"916", "3", ""};
    QTest::newRow("stack ending in a backslash") << QStringList{"916", "3", "ends\\"};
    QTest::newRow("tab in a stack") << QStringList{"916", "1", "A\tB"};
    QTest::newRow("quote in a zone") << QStringList{"930", "5", "Say \"Hi\""};
    QTest::newRow("paragraph separator in a zone") << QStringList{"931", "5", QString(QChar(0x2029))};
    QTest::newRow("missing level") << QStringList{"920", "1"};
    QTest::newRow("missing script") << QStringList{"901"};
  }

  void refused() {
    QFETCH(QStringList, params);
    QVERIFY(!ActionTalvic::Line(RuleTest::Phrase(VSRulePhrase::Then, params)));
  }

  void missingOptionalParameterIsAbsent() {
    QCOMPARE(ActionTalvic::Line(RuleTest::Phrase(VSRulePhrase::Then, {"910", "5"})),
             std::optional<QString>(QStringLiteral("Cue 5 Go")));
    QCOMPARE(ActionTalvic::Line(RuleTest::Phrase(VSRulePhrase::Then, {"911"})),
             std::optional<QString>(QStringLiteral("Go")));
  }
};

VS_TEST(ActionTalvicTest)
#include "ActionTalvic_test.moc"
