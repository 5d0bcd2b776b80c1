#include <QTest>

#include "RuleTestSupport.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "model/VSRule.h"

using RuleTest::Text;

class RuleTextTest : public QObject {
  Q_OBJECT
 private slots:
  // Rule texts that read and write back unchanged, with the structure they hold: the whenever
  // phrase, the conditions and the actions separated by "|", phrases within a section by ";",
  // each phrase as type:param,param.
  void roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("structure");
    QTest::newRow("empty phrases") << "W:{GS}{GS}T:"
                                   << "0:||3:";
    QTest::newRow("no conditions") << "W:102{US}1{GS}{GS}T:901{US}Cue 1 Go"
                                   << "0:102,1||3:901,Cue 1 Go";
    QTest::newRow("no actions") << "W:101{US}0{GS}A:502{US}1{GS}"
                                << "0:101,0|1:502,1|";
    QTest::newRow("every kind") << "W:121{US}4{US}2{US}3{GS}A:501{US}3{US}7{US}30{US}0{US}1{RS}O:541{US}x{US}0{US}y{GS}"
                                   "T:920{US}1{US}100{US}*{US}*{RS}V:801{US}5{RS}S:111{US}0{RS}*:1{US}0"
                                << "0:121,4,2,3|1:501,3,7,30,0,1;2:541,x,0,y|3:920,1,100,*,*;5:801,5;4:111,0;6:1,0";
    QTest::newRow("trailing unit separator") << "W:{GS}A:1{US}{GS}"
                                             << "0:|1:1,|";
    QTest::newRow("only unit separators") << "W:{GS}{GS}T:{US}{US}"
                                          << "0:||3:,,";
    QTest::newRow("same phrase twice") << "W:111{US}1{GS}{GS}T:902{US}7{RS}T:902{US}7"
                                       << "0:111,1||3:902,7;3:902,7";
    QTest::newRow("colons, blanks and line breaks") << "W:102{US}1{GS}{GS}T:901{US}Cue 1 Go\nWait 2:5\r\n  Cue 2 Go"
                                                    << "0:102,1||3:901,Cue 1 Go\nWait 2:5\r\n  Cue 2 Go";
    QTest::newRow("set and to") << "S:111{US}0{GS}{GS}V:"
                                << "4:111,0||5:";
  }

  void roundTrip() {
    QFETCH(QString, text);
    QFETCH(QString, structure);
    const VSRule rule(Text(text));
    auto describe = [](const VSRule::Phrase& phrase) {
      return QString::number(phrase->type) + QLatin1Char(':') + phrase->param.join(QLatin1Char(','));
    };
    auto section = [&](const QList<VSRule::Phrase>& phrases) {
      QStringList texts;
      for (const auto& phrase : phrases) texts << describe(phrase);
      return texts.join(QLatin1Char(';'));
    };
    QCOMPARE(describe(rule.whenever) + '|' + section(rule.conditions) + '|' + section(rule.actions), structure);
    QCOMPARE(rule.StringValue(), Text(text));
  }

  void lowerCaseLetterIsWrittenInCapitals() {
    const VSRule rule(Text("w:102{US}1{GS}a:502{US}5{GS}t:911{US}*"));
    QCOMPARE(rule.whenever->type, VSRulePhrase::Whenever);
    QCOMPARE(rule.StringValue(), Text("W:102{US}1{GS}A:502{US}5{GS}T:911{US}*"));
  }

  void formatErrors_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString sections = QStringLiteral("VSRule Strings Must Have Exactly 3 Sections");
    QTest::newRow("empty") << "" << sections;
    QTest::newRow("one GS") << "W:1{GS}T:" << sections;
    QTest::newRow("three GS") << "W:{GS}{GS}T:{GS}" << sections;
    QTest::newRow("empty whenever") << "{GS}{GS}T:"
                                    << "Unknown RulePhrase Type ";
    QTest::newRow("unknown letter") << "Q:1{GS}{GS}"
                                    << "Unknown RulePhrase Type Q";
    QTest::newRow("letter alone") << "W{GS}{GS}"
                                  << "Expected colon in char(2)";
    QTest::newRow("no colon") << "W;1{GS}{GS}"
                              << "Expected colon in char(2)";
    QTest::newRow("trailing RS") << "W:{GS}A:1{RS}{GS}"
                                 << "Unknown RulePhrase Type ";
    QTest::newRow("doubled RS") << "W:{GS}{GS}T:1{RS}{RS}T:2"
                                << "Unknown RulePhrase Type ";
    QTest::newRow("leading RS") << "W:{GS}{RS}A:1{GS}"
                                << "Unknown RulePhrase Type ";
  }

  void formatErrors() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
      VSRule rule(Text(text));
      QFAIL("no error raised");
    } catch (const RuntimeException& error) {
      QCOMPARE(error.Message(), message);
      QCOMPARE(error.ErrorNumber(), -1);
    }
  }

  void phraseWithoutParametersWritesItsPrefix() {
    VSRulePhrase phrase;
    phrase.type = VSRulePhrase::To;
    QCOMPARE(phrase.StringValue(), QStringLiteral("V:"));
    const VSRulePhrase read(phrase.StringValue());
    QCOMPARE(read.param, QStringList{QString()});
  }

  void typeOutsideTheSevenWritesNoPrefix() {
    VSRulePhrase phrase(QStringLiteral("T:902") + QChar(31) + "4");
    phrase.type = VSRulePhrase::PhraseType(9);
    QCOMPARE(phrase.StringValue(), QStringLiteral("902") + QChar(31) + "4");
  }

  void typeIsSetBeforeTheColonIsChecked() {
    VSRulePhrase phrase;
    QVERIFY_THROWS_EXCEPTION(RuntimeException, phrase.SetStringValue(QStringLiteral("O")));
    QCOMPARE(phrase.type, VSRulePhrase::Or);
  }

  void missingWheneverCannotBeWritten() {
    VSRule rule(Text("W:{GS}{GS}"));
    rule.whenever.reset();
    QVERIFY_THROWS_EXCEPTION(RuntimeException, rule.StringValue());
  }

  void separatorsAreFound_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    QTest::newRow("plain") << "Cue 1 Go; x:y\n" << false;
    QTest::newRow("GS") << "a{GS}" << true;
    QTest::newRow("RS") << "{RS}b" << true;
    QTest::newRow("US") << "a{US}b" << true;
    QTest::newRow("file separator is not one") << QString(QChar(28)) << false;
  }

  void separatorsAreFound() {
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QCOMPARE(RuleText::HoldsSeparator(Text(text)), holds);
  }
};

VS_TEST(RuleTextTest)
#include "RuleText_test.moc"
