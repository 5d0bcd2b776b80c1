#include <QTest>

#include "RuleTestSupport.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "model/VSRule.h"

using RuleTest::Text;

class PhraseWordingTest : public QObject {
  Q_OBJECT
 private slots:
  // Every subject with every verb it knows, one it does not, and the numbered subjects with their
  // number copied as written.
  void wording_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("sentence");
    struct Subject {
      const char* code;
      const char* start;
      QStringList verbs;
    };
    const Subject fixed[] = {
        {"101", "Whenever The System ", {"Is Powering Off", "Has Powered On"}},
        {"102", "Whenever The Show ", {"Will Be Unloaded", "Was Loaded"}},
        {"111", "Whenever This Button ", {"Is Released", "Is Pressed", "Is Held"}},
        {"112", "Whenever This Contact ", {"Is Opened", "Is Closed", "Is Held"}},
        {"113", "Whenever This Cue ", {"Is Executed", "Is Released", "Is Modified"}},
        {"114", "Whenever This DMX Trigger ", {"Enters Range", "Exits Range"}},
        {"115", "Whenever This Page ", {"Is Opened", "Is Closed", "Is Idle", "Cancels Authentication"}},
        {"116", "Whenever This Control ", {"Is Released", "Is Pressed", "Is Held"}},
        {"171", "Whenever Audio Input ", {"Stops Receiving SMPTE Signal", "Begins Receiving SMPTE Signal"}},
    };
    for (const Subject& s : fixed) {
      for (int verb = 0; verb <= s.verbs.size(); ++verb) {
        const QString expected = QString::fromLatin1(s.start) + (verb < s.verbs.size() ? s.verbs[verb] : "?");
        QTest::addRow("%s verb %d", s.code, verb) << QStringLiteral("W:%1{US}%2").arg(s.code).arg(verb) << expected;
      }
    }
    const Subject numbered[] = {
        {"121", "Whenever Button ", {"Is Released", "Is Pressed", "Is Held"}},
        {"122", "Whenever Contact ", {"Is Opened", "Is Closed", "Is Held"}},
        {"123", "Whenever Control ", {"Is Released", "Is Pressed", "Is Held"}},
        {"161", "Whenever Universe ", {"Stops Receiving Data", "Begins Receiving Data"}},
        {"162", "Whenever Port ", {"Stops Receiving DMX", "Begins Receiving DMX"}},
    };
    for (const Subject& s : numbered) {
      for (int verb = 0; verb <= s.verbs.size(); ++verb) {
        const QString expected = QString::fromLatin1(s.start) + "5 " + (verb < s.verbs.size() ? s.verbs[verb] : "?");
        QTest::addRow("%s verb %d", s.code, verb)
            << QStringLiteral("W:%1{US}5{US}%2").arg(s.code).arg(verb) << expected;
      }
    }
    QTest::newRow("number copied as written") << "W:121{US}a 7{US}1"
                                              << "Whenever Button a 7 Is Pressed";
    QTest::newRow("empty subject") << "W:"
                                   << "Whenever ?";
    QTest::newRow("unknown subject") << "W:150{US}1"
                                     << "Whenever ?";
    QTest::newRow("code compared exactly") << "W:102.5{US}1"
                                           << "Whenever ?";
    QTest::newRow("verb compared as a number") << "W:102{US}1.0"
                                               << "Whenever The Show Was Loaded";
    QTest::newRow("verb without a number") << "W:102{US}x"
                                           << "Whenever The Show Will Be Unloaded";
    QTest::newRow("kind is not consulted") << "S:112{US}0"
                                           << "Whenever This Contact Is Opened";
  }

  void wording() {
    QFETCH(QString, phrase);
    QFETCH(QString, sentence);
    QCOMPARE(VSRulePhrase(Text(phrase)).Text(), sentence);
  }

  void ruleTextIsItsWheneverWording() {
    const VSRule rule(Text("W:121{US}3{US}2{US}5{GS}A:502{US}1{GS}T:911{US}*"));
    QCOMPARE(rule.Text(), QStringLiteral("Whenever Button 3 Is Held"));
  }

  void missingParameterIsOutOfRange_data() {
    QTest::addColumn<QString>("phrase");
    QTest::newRow("fixed subject without verb") << "W:101";
    QTest::newRow("numbered subject without verb") << "W:121{US}4";
  }

  void missingParameterIsOutOfRange() {
    QFETCH(QString, phrase);
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, VSRulePhrase(Text(phrase)).Text());
  }
};

VS_TEST(PhraseWordingTest)
#include "PhraseWording_test.moc"
