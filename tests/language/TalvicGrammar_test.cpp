#include <QTest>

#include "Talvic.h"
#include "TalvicTestSupport.h"
#include "TestRegistry.h"

using namespace TalvicText;

namespace {

const char* const kAtHint = "value|{array}|+/-|On|Off|Cue|Input|Page|Playback|Output|Release|!|?";
const char* const kAtHintNegated = "value|{array}|+/-|On|Off|Cue|Input|Page|Playback|Output|Release|?";
const char* const kRecordHint =
    "Cue|Preset|Stop|Stream|Group [Active|All|Channel|Empty|Fade|Follow|Input|Link|Live|Merge|Name|Playback|"
    "Selected|Stack|Time|Zone]";
const char* const kUpdateHint =
    "Cue|Preset|Group [Active|All|Empty|Fade|Follow|Input|Link|Live|Merge|Name|Playback|Selected|Stack|Zone]";

QString Hint(const char* text) { return u'<' + QString::fromUtf8(text) + u'>'; }

// Rows: a text and its commands (" ¦ " between commands, hints in angle brackets, marked tokens
// after "⚠").
void Row(const char* text, const QString& commands) {
  const QString written = QString::fromUtf8(text);
  QTest::newRow(qPrintable(QString(written).replace(u'\n', u'↵'))) << written << commands;
}
void Row(const char* text, const char* commands) { Row(text, QString::fromUtf8(commands)); }

}  // namespace

class TalvicGrammarTest : public QObject {
  Q_OBJECT
 private:
  void columns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("commands");
  }
  void check() {
    QFETCH(QString, text);
    QFETCH(QString, commands);
    QCOMPARE(DescribeCommands(text), commands);
  }

 private slots:
  void joiningAndAssignment_data() {
    columns();
    Row("And", "And <value|\"string\">");
    Row("Or 5", "Or 5");
    Row("And \"x\"", "And \"x\"");
    Row("And Go", "And ⚠Go");
    Row("Button 3 And", "Button 3 ¦ And <button number>");
    Row("Channel 2 Go Or", "Channel 2 ¦ Go ¦ Or <channel number>");
    Row("=", "= <value>");
    Row("= - 5", "= - 5");
    Row("= -", "= - <value>");
    Row("= - Go", "= - ⚠Go");
    Row("= {1,2}", "= {1,2}");
    Row("= \"x\"", "= \"x\"");
    Row("= 5 6", "= 5 ¦ 6");
    Row("= Go", "= ⚠Go");
  }
  void joiningAndAssignment() { check(); }

  void levels_data() {
    columns();
    Row("At", "At " + Hint(kAtHint));
    Row("Channel 1 At", "Channel 1 ¦ At " + Hint((QByteArray("channel ") + kAtHint).constData()));
    Row("At !", "At ! " + Hint(kAtHintNegated));
    Row("At ! ! 50", "At ! ⚠! 50");
    Row("At ! 50", "At ! 50");
    Row("At 100", "At 100");
    Row("At 100.5", "At ⚠100.5");
    Row("At 101", "At ⚠101");
    Row("At 0", "At 0");
    Row("At 100%", "At 100%");
    Row("At 101%", "At ⚠101%");
    Row("At #255", "At #255");
    Row("At #65535", "At #65535");
    Row("At #70000", "At ⚠#70000");
    Row("At $FFFF", "At $FFFF");
    Row("At $10000", "At ⚠$10000");
    Row("At FL", "At FL");
    Row("At {1,2}", "At {1,2}");
    Row("At 'level'", "At 'level'");
    Row("At (Channel 1)", "At (Channel 1)");
    Row("At On", "At On");
    Row("At Off", "At Off");
    Row("At ?", "At ?");
    Row("At Release", "At Release");
    Row("At Go", "At ⚠Go");
    Row("At \"x\"", "At ⚠\"x\"");
    Row("At Cue", "At Cue <cue number>");
    Row("At Cue 5", "At Cue 5");
    Row("At Cue 1000000", "At Cue ⚠1000000");
    Row("At Playback", "At Playback <playback number>");
    Row("At Playback 32", "At Playback 32");
    Row("At Playback 33", "At Playback ⚠33");
    Row("At Input 5", "At Input ¦ 5");
    Row("At + 10", "At + 10");
    Row("At +", "At + <value>");
    Row("At - #300", "At - #300");
    Row("At - 101", "At - ⚠101");
    Row("At + {1}", "At + ⚠{1}");
    Row("At + On", "At + ⚠On");
    Row("At ! + 5", "At ! + 5");
    Row("Toggle ! On", "Toggle ! On");
    Row("Remainder 50 Go", "Remainder 50 ¦ Go");
  }
  void levels() { check(); }

  void objectWords_data() {
    columns();
    for (const char* word : {"Button", "Contact", "Control", "Indicator", "Module", "Output"}) {
      const QString noun = QString::fromLatin1(word).toLower();
      QTest::addRow("%s last", word) << QString::fromLatin1(word)
                                     << QString::fromLatin1(word) + " <" + noun + " number|*|Clear|?|;>";
      for (const char* value : {"*", "Clear", "?", ";"})
        QTest::addRow("%s %s", word, value) << QString::fromLatin1(word) + u' ' + QString::fromLatin1(value)
                                            << QString::fromLatin1(word) + u' ' + QString::fromLatin1(value);
      QTest::addRow("%s Go", word) << QString::fromLatin1(word) + " Go" << QString::fromLatin1(word) + " ⚠Go";
      // Later hints name the object.
      QTest::addRow("%s then -", word) << QString::fromLatin1(word) + " 1 -"
                                       << QString::fromLatin1(word) + " 1 ¦ - <" + noun + " value>";
    }
    Row("Button 1.2.3", "Button 1.2.3");
    Row("Button 1000", "Button 1000");
    Row("Control 999", "Control 999");
    Row("Control 1000", "Control ⚠1000");
    Row("Module 0", "Module ⚠0");
    Row("Module 'm'", "Module 'm'");
    Row("Channel", "Channel <channel number|*|Clear|?|;>");
    Row("Channel 0", "Channel ⚠0");
    Row("Channel 1", "Channel 1");
    Row("Channel 16384", "Channel 16384");
    Row("Channel 16385", "Channel ⚠16385");
    Row("Channel Clear", "Channel Clear");
    Row("Effect", "Effect <effect number|*|Clear|?|;>");
    Row("Effect 4", "Effect 4");
    Row("Effect 5", "Effect ⚠5");
    Row("Effect 1 +", "Effect 1 ¦ + <effect number>");
    Row("Fixture", "Fixture <fixture number|*|Clear|?|;>");
    Row("Fixture 16384", "Fixture 16384");
    Row("Fixture 0", "Fixture ⚠0");
    Row("Fixture 16385", "Fixture ⚠16385");
    Row("Fixture 50%", "Fixture 50%");
    Row("Fixture Go 5", "Fixture ⚠Go ¦ 5");
    Row("Fixture 1 -", "Fixture 1 ¦ - <fixture value>");
    Row("Fixture 1 Cue 2 Channel 3 Go And", "Fixture 1 ¦ Cue 2 ¦ Channel 3 ¦ Go ¦ And <channel number>");
  }
  void objectWords() { check(); }

  void numberWords_data() {
    columns();
    Row("Cue", "Cue <cue number|*|?>");
    Row("Cue 0", "Cue 0");
    Row("Cue 999999.99", "Cue 999999.99");
    Row("Cue 1000000", "Cue ⚠1000000");
    Row("Cue *", "Cue *");
    Row("Cue ?", "Cue ?");
    Row("Cue Clear", "Cue ⚠Clear");
    Row("Follow", "Follow <follow time|Clear|?>");
    Row("Follow 2", "Follow 2");
    Row("Follow ;", "Follow ;");
    Row("Follow Go", "Follow ⚠Go");
    Row("Group", "Group <group number|;>");
    Row("Group 0", "Group 0");
    Row("Group 99999", "Group 99999");
    Row("Group 100000", "Group ⚠100000");
    Row("Group ?", "Group ⚠?");
    Row("Input", "Input <channel number|Enable|Disable|?>");
    Row("Input Enable", "Input Enable");
    Row("Input Disable", "Input Disable");
    Row("Input Clear", "Input ⚠Clear");
    Row("Input 16384", "Input 16384");
    Row("Input 0", "Input ⚠0");
    Row("Join", "Join <join number|Clear|?|;>");
    Row("Join 32", "Join 32");
    Row("Join 20%", "Join ⚠20%");
    Row("Length", "Length <time|?>");
    Row("Offset 2", "Offset 2");
    Row("Offset Go", "Offset ⚠Go");
    Row("Link", "Link <cue number|Clear|?|;>");
    Row("Link 0", "Link 0");
    Row("Link 1000000", "Link ⚠1000000");
    Row("Macro", "Macro <macro number>");
    Row("Macro 0", "Macro ⚠0");
    Row("Macro 99999", "Macro 99999");
    Row("Macro Clear", "Macro ⚠Clear");
    Row("Macro 'm'", "Macro 'm'");
    Row("Page", "Page <page number|*|Clear|?|;>");
    Row("Page 0", "Page 0");
    Row("Page 32768", "Page ⚠32768");
    Row("Page ;", "Page ;");
    Row("Preset", "Preset <preset number>");
    Row("Preset 1", "Preset 1");
    Row("Preset 1000", "Preset ⚠1000");
    Row("Preset 100%", "Preset 100%");
    Row("Preset ?", "Preset ⚠?");
    Row("Preset (1)", "Preset (1)");
    Row("Property", "Property <property number|\"property name\">");
    Row("Property 255", "Property 255");
    Row("Property 256", "Property ⚠256");
    Row("Property \"dimmer\"", "Property \"dimmer\"");
    Row("Property Go", "Property ⚠Go");
    Row("Random", "Random <number|{2-element array}>");
    Row("Random 5", "Random 5");
    Row("Random {1,2}", "Random {1,2}");
    Row("Random {1}", "Random ⚠{1}");
    Row("Random {1,2,3}", "Random ⚠{1,2,3}");
    Row("Station", "Station <station number|?>");
    Row("Station 0", "Station 0");
    Row("Station 1000", "Station 1000");
    Row("Station 1001", "Station ⚠1001");
    Row("Station 500%", "Station ⚠500%");
    Row("Station ?", "Station ?");
    Row("Station *", "Station ⚠*");
    Row("Station Clear", "Station ⚠Clear");
    Row("Station ;", "Station ⚠;");
    Row("Universe", "Universe <universe number|*|Clear|?|;>");
    Row("Universe 0", "Universe ⚠0");
    Row("Universe #0", "Universe ⚠#0");
    Row("Universe 128", "Universe 128");
    Row("Universe 50%", "Universe 50%");
    Row("Universe 51%", "Universe ⚠51%");
    Row("Universe *", "Universe *");
    Row("Universe ;", "Universe ;");
    Row("Station\nGo", "Station ⚠Go");
  }
  void numberWords() { check(); }

  void playback_data() {
    columns();
    Row("Playback", "Playback <[Set] playback number|Live|Next|Previous|*|?>");
    Row("Playback Set", "Playback Set <playback number|Live|Next|Previous>");
    Row("Playback 0", "Playback 0");
    Row("Playback 32", "Playback 32");
    Row("Playback 33", "Playback ⚠33");
    Row("Playback *", "Playback *");
    Row("Playback ?", "Playback ?");
    Row("Playback Live", "Playback Live");
    Row("Playback Set *", "Playback Set ⚠*");
    Row("Playback Set Set", "Playback Set ⚠Set");
    Row("Playback Set 5", "Playback Set 5");
    Row("Playback Set Next", "Playback Set Next");
    // The Set of a later Playback takes a bare word as its name: here the 5 is text.
    Row("Go Playback Set 5", "Go ¦ Playback Set ⚠5");
  }
  void playback() { check(); }

  void comparisonsAndTimes_data() {
    columns();
    for (const char* word : {"==", "!=", "<", ">=", "<="}) {
      QTest::addRow("%s last", word) << QString::fromLatin1(word) << QString::fromLatin1(word) + " <value>";
      QTest::addRow("%s Go", word) << QString::fromLatin1(word) + " Go" << QString::fromLatin1(word) + " Go";
      QTest::addRow("%s 5", word) << QString::fromLatin1(word) + " 5" << QString::fromLatin1(word) + " 5";
    }
    Row("Fade", "Fade <fade time|?>");
    Row("Fade 2-5/3", "Fade 2-5/3");
    Row("Fade ?", "Fade ?");
    Row("Fade 'f'", "Fade 'f'");
    Row("Fade \"x\"", "Fade ⚠\"x\"");
    Row("Time 3", "Time 3");
    Row("Time", "Time <fade time|?>");
    Row("Wait", "Wait <wait time|Clear|Stop|?>");
    Row("Wait 2.5", "Wait 2.5");
    Row("Wait Stop", "Wait Stop <wait id>");
    Row("Wait Stop 4", "Wait Stop 4");
    Row("Wait Stop Go", "Wait Stop ⚠Go");
    Row("Wait Clear 5", "Wait Clear ¦ 5");
    Row("Wait Go", "Wait ⚠Go");
  }
  void comparisonsAndTimes() { check(); }

  void operators_data() {
    columns();
    Row(">", "> <value>");
    Row("-", "- <value>");
    Row("5 >", "5 ¦ > <value>");
    Row("Channel 1 >", "Channel 1 ¦ > <channel value>");
    Row("Channel 1 > 5", "Channel 1 ¦ > 5");
    Row("Channel 1 > Go", "Channel 1 ¦ > ⚠Go");
    Row("Channel 1 > \"x\"", "Channel 1 ¦ > ⚠\"x\"");
    Row("+", "+ <number>");
    Row("5 +", "5 ¦ + <value|\"string\">");
    Row("Channel 1 +", "Channel 1 ¦ + <channel number>");
    Row("5 + \"x\"", "5 ¦ + \"x\"");
    Row("Channel 1 + \"x\"", "Channel 1 ¦ + ⚠\"x\"");
    Row("Channel 1 + 2 + \"x\"", "Channel 1 ¦ + 2 ¦ + \"x\"");
    Row("Channel 1 + 2 >", "Channel 1 ¦ + 2 ¦ > <value>");
    Row("/", "/ <number>");
    Row("*", "* <number>");
    Row("/ 2", "/ 2");
    Row("* Go", "* ⚠Go");
    Row("Return", "Return <\"string\"|value>");
    Row("Return 5", "Return 5");
    Row("Return \"x\"", "Return \"x\"");
    Row("Return Go", "Return ⚠Go");
  }
  void operators() { check(); }

  void conditionsAndLog_data() {
    columns();
    Row("If", "If <(expression)>");
    Row("If (Go)", "If (Go) <Then|statement(s)>");
    Row("If (Go) Then", "If (Go) Then");
    Row("If (Go) Then Go", "If (Go) Then ¦ Go");
    Row("If (Go) Go", "If (Go) ¦ Go");
    Row("If 5 Then", "If ⚠5 Then");
    Row("If (Channel 1 > 5) Then Go Else Cue 2 Endif", "If (Channel 1 ¦ > 5) Then ¦ Go ¦ Else ¦ Cue 2 ¦ Endif");
    Row("Log", "Log <[!|~] \"string\"|value|Clear|Reset|?>");
    Row("Log !", "Log ! <\"string\"|value|Clear|Reset|?>");
    Row("Log ! \"x\"", "Log ! \"x\"");
    Row("Log ~ 5", "Log ~ 5");
    Row("Log ! ~ \"x\"", "Log ! ⚠~ \"x\"");
    Row("Log ~ !", "Log ~ ⚠! <\"string\"|value|Clear|Reset|?>");
    Row("Log Reset", "Log Reset");
    Row("Log Go", "Log ⚠Go");
  }
  void conditionsAndLog() { check(); }

  void textWords_data() {
    columns();
    Row("Audio", "Audio <\"filename\"|Stop>");
    Row("Audio \"a.wav\"", "Audio \"a.wav\"");
    Row("Audio Stop", "Audio Stop");
    Row("Audio 5", "Audio ⚠5");
    Row("Filter", "Filter <\"filter expression\"|Group|Next|Previous|Clear|?|;>");
    Row("Filter \"x\"", "Filter \"x\"");
    Row("Filter 5", "Filter ⚠5");
    Row("Filter Group", "Filter Group <group number>");
    Row("Filter Group 99999", "Filter Group 99999");
    Row("Filter Group 100000", "Filter Group ⚠100000");
    Row("Filter Next Go", "Filter Next ¦ Go");
    Row("Stack", "Stack <\"stack name\"|Clear|?|;>");
    Row("Stack \"Main\"", "Stack \"Main\"");
    Row("Stack 'v'", "Stack 'v'");
    Row("Stack 5", "Stack ⚠5");
    Row("Stack \"Main", "Stack ⚠\"Main\"");
    Row("Zone", "Zone <\"zone name\"|Clear|?|;>");
    Row("Zone 5", "Zone ⚠5");
    Row("Zone `v`", "Zone `v`");
    Row("Zone \"z\" Clear", "Zone \"z\" ¦ Clear");
    Row("Set", "Set <\"string\">");
    Row("Set x", "Set x <value|\"string\">");
    Row("Set x -", "Set x - <value>");
    Row("Set x - 5", "Set x - 5");
    Row("Set x - Go", "Set x - ⚠Go");
    Row("Set x \"y\"", "Set x \"y\"");
    Row("Set x 5 6", "Set x 5 ¦ 6");
    Row("Set x Go", "Set x ⚠Go");
    Row("Set (Go) 1", "Set (Go) 1");
    Row("SMPTE", "SMPTE <Start|Stop|Clear|\"timecode\"|frame number|+/-|Input>");
    Row("SMPTE \"01:00:00:00\"", "SMPTE \"01:00:00:00\"");
    Row("SMPTE 1200", "SMPTE 1200");
    Row("SMPTE Start 5", "SMPTE Start ¦ 5");
    Row("SMPTE Go", "SMPTE ⚠Go");
    Row("SMPTE Input", "SMPTE Input <0|1|\"Internal\"|\"Audio\">");
    Row("SMPTE Input 1", "SMPTE Input 1");
    Row("SMPTE Input 2", "SMPTE Input ⚠2");
    Row("SMPTE Input \"audio\"", "SMPTE Input \"audio\"");
    Row("SMPTE Input [INTERNAL]", "SMPTE Input [INTERNAL]");
    Row("SMPTE Input \"x\"", "SMPTE Input ⚠\"x\"");
    Row("SMPTE +", "SMPTE + <frame number>");
    Row("SMPTE - 5", "SMPTE - 5");
    Row("SMPTE + Go", "SMPTE + ⚠Go");
    Row("Write", "Write <COM1|COM2|\"ip-address\"|\"ip-address:port\">");
    Row("Write COM1", "Write COM1 <value|\"string\">");
    Row("Write COM1 \"x\" 5", "Write COM1 \"x\" ¦ 5");
    Row("Write \"10.0.0.1:80\" 5", "Write \"10.0.0.1:80\" 5");
    Row("Write COM1 Go", "Write COM1 ⚠Go");
  }
  void textWords() { check(); }

  void recordAndUpdate_data() {
    columns();
    Row("Record", "Record " + Hint(kRecordHint));
    Row("Update", "Update " + Hint(kUpdateHint));
    Row("Record Fade 3 Name \"n\" Cue 5", "Record Fade 3 Name \"n\" Cue 5");
    Row("Record Cue 5", "Record Cue 5");
    Row("Record Cue", "Record Cue <cue number>");
    Row("Record Cue 1000000", "Record Cue ⚠1000000");
    Row("Update Stream", "Update ⚠Stream <cue number>");
    Row("Update Stream 12", "Update ⚠Stream 12");
    Row("Record Stream 12", "Record Stream 12");
    Row("Record Preset 0", "Record Preset ⚠0");
    Row("Record Preset 1", "Record Preset 1");
    Row("Record Preset 999", "Record Preset 999");
    Row("Record Preset 1000", "Record Preset ⚠1000");
    Row("Record Group 0", "Record Group 0");
    Row("Record Group 99999", "Record Group 99999");
    Row("Record Group 100000", "Record Group ⚠100000");
    Row("Record Group", "Record Group <group number>");
    Row("Record Fade 3 Follow 2 Cue 1", "Record Fade 3 Follow 2 Cue 1");
    Row("Record Fade 3 Group 1", "Record ⚠Fade 3 Group 1");
    Row("Record Time 10 Cue 1", "Record ⚠Time ⚠10 Cue 1");
    Row("Record Time 10 Stream 1", "Record Time 10 Stream 1");
    Row("Update Channel 3 Cue 1", "Update ⚠Channel ⚠3 Cue 1");
    Row("Update Channel 3", "Update Channel 3 " + Hint(kUpdateHint));
    Row("Record Channel 5 Channel 6 Cue 1", "Record ⚠Channel ⚠5 Channel 6 Cue 1");
    Row("Record Channel 5 Channel 6 Stream 1", "Record Channel 5 Channel 6 Stream 1");
    Row("Record Channel 0 Stream 1", "Record Channel ⚠0 Stream 1");
    Row("Record Channel", "Record Channel <trigger-channel number> " + Hint(kRecordHint));
    Row("Record Follow", "Record Follow <follow time> " + Hint(kRecordHint));
    Row("Record Merge Stop", "Record ⚠Merge Stop");
    Row("Record Zone \"z\" Stop", "Record Zone \"z\" Stop");
    Row("Update Stop", "Update Stop");
    Row("Record Channel 5 Stop", "Record ⚠Channel ⚠5 Stop");
    Row("Record Stop 5", "Record Stop ¦ 5");
    Row("Record Cue 1 Fade 2", "Record Cue 1 ¦ Fade 2");
    Row("Record 7 8", "Record ⚠7 8");
    Row("Record Go Cue", "Record ⚠Go Cue");
    Row("Record Name 5 Cue 1", "Record Name ⚠5 Cue 1");
    Row("Record Name 'x' Cue 1", "Record Name 'x' Cue 1");
    // Name takes no bare word: the text stops being read at it.
    Row("Record Name x Cue 1", "Record Name <\"name\"> " + Hint(kRecordHint));
    Row("Go Record Time 10 Cue 1", "Go ¦ Record ⚠Time ⚠10 Cue 1");
    Row("Record Fade Channel Follow 2 Cue 1", "Record Fade ⚠Channel ⚠Follow 2 Cue 1");
    Row("Record Fade Time Stop", "Record ⚠Fade ⚠Time Stop");
    Row("Record Link 1000000 Cue 1", "Record Link ⚠1000000 Cue 1");
    Row("Record Playback 33 Cue 1", "Record Playback ⚠33 Cue 1");
    Row("Record Playback 1 Stream 1", "Record ⚠Playback ⚠1 Stream 1");
    Row("Record Stack 5 Stream 1", "Record Stack ⚠5 Stream 1");
    Row("Record Stack \"s\" Preset 1", "Record ⚠Stack ⚠\"s\" Preset 1");
    Row("Record Zone Go Cue 1", "Record ⚠Zone ⚠Go Cue 1");
    Row("Record Active All Empty Input Live Merge Selected Cue 1",
        "Record Active All Empty Input Live Merge Selected Cue 1");
    Row("Record Active All Empty Input Live Merge Selected Stream 1",
        "Record ⚠Active ⚠All ⚠Empty ⚠Input ⚠Live ⚠Merge ⚠Selected Stream 1");
    Row("Record Live Fade 2 Follow 1 Link 3 Group 4", "Record Live ⚠Fade 2 ⚠Follow 1 ⚠Link 3 Group 4");
    Row("Update Merge Cue 3 Go", "Update Merge Cue 3 ¦ Go");
  }
  void recordAndUpdate() { check(); }
};

VS_TEST(TalvicGrammarTest)
#include "TalvicGrammar_test.moc"
