#include <QTest>

#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicTestSupport.h"
#include "TalvicToken.h"
#include "TestRegistry.h"

using namespace TalvicText;
using T = Talvic::Token;

namespace {

std::shared_ptr<TalvicToken> Word(T id) { return std::make_shared<TalvicToken>(id); }
std::shared_ptr<TalvicToken> Number(double value) { return std::make_shared<TalvicToken>(value, TalvicToken::Plain); }

// Commands of a token list made by hand, for token kinds the tokenizer does not produce in place.
QString CommandsOf(const TalvicCommand::Tokens& tokens) {
  TalvicCommand::ParseState state;
  QList<TalvicCommand> commands;
  for (qsizetype index = 0; index < tokens.size(); ++index) commands.append(TalvicCommand(tokens, index, state));
  return DescribeCommands(commands);
}

}  // namespace

Q_DECLARE_METATYPE(TalvicCommand::Tokens)

class TalvicCommandTest : public QObject {
  Q_OBJECT
 private slots:
  void grouping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QList<bool>>("scalar");
    QTest::newRow("nothing") << ""
                             << "" << QList<bool>{};
    QTest::newRow("a lone number") << "50"
                                   << "50" << QList<bool>{true};
    QTest::newRow("lone values") << "\"a\" {1} // c"
                                 << "\"a\" ¦ {1} ¦ // c" << QList<bool>{true, true, true};
    QTest::newRow("word without parameters") << "Go"
                                             << "Go" << QList<bool>{false};
    QTest::newRow("its value starts a command") << "Go 5"
                                                << "Go ¦ 5" << QList<bool>{false, true};
    QTest::newRow("a word with its value") << "Cue 5 Go"
                                           << "Cue 5 ¦ Go" << QList<bool>{false, false};
    QTest::newRow("a word last gets a hint") << "Cue"
                                             << "Cue <cue number|*|?>" << QList<bool>{false};
    QTest::newRow("a command word where a value belongs") << "Cue Go"
                                                          << "Cue ⚠Go" << QList<bool>{false};
    QTest::newRow("a qualifier cannot begin") << "All"
                                              << "⚠All" << QList<bool>{false};
    QTest::newRow("every qualifier") << "Active Empty Merge Selected"
                                     << "⚠Active ¦ ⚠Empty ¦ ⚠Merge ¦ ⚠Selected"
                                     << QList<bool>{false, false, false, false};
    QTest::newRow("a qualifier keeps its grammar") << "Go Merge Cue 1"
                                                   << "Go ¦ ⚠Merge ¦ Cue 1" << QList<bool>{false, false, false};
    QTest::newRow("plus after a value is a value") << "5 + 6 + 7"
                                                   << "5 ¦ + 6 ¦ + 7" << QList<bool>{true, true, true};
    QTest::newRow("plus without operand") << "5 +"
                                          << "5 ¦ + <value|\"string\">" << QList<bool>{true, false};
    QTest::newRow("a marked string stays marked") << "Stack \"Main"
                                                  << "Stack ⚠\"Main\"" << QList<bool>{false};
    QTest::newRow("nested commands") << "If (Cue 1 Go) Then"
                                     << "If (Cue 1 ¦ Go) Then" << QList<bool>{false};
  }
  void grouping() {
    QFETCH(QString, text);
    QFETCH(QString, commands);
    QFETCH(QList<bool>, scalar);
    const Talvic script(text);
    const QList<TalvicCommand> got = script.GetCommands();
    QCOMPARE(DescribeCommands(got), commands);
    QList<bool> gotScalar;
    for (const TalvicCommand& command : got) gotScalar << command.isScalar;
    QCOMPARE(gotScalar, scalar);
    // Built anew each time, to the same result.
    QCOMPARE(DescribeCommands(script.GetCommands()), commands);
  }

  // A command begins with the text's own token; parameters are copies, and marks go on the copies.
  void parametersAreCopies() {
    const Talvic script(QStringLiteral("All Cue Go"));
    const QList<TalvicCommand> commands = script.GetCommands();
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands[0].params[0], script.tokens[0]);
    QVERIFY(script.tokens[0]->valueWarning());
    QVERIFY(commands[1].params[0] == script.tokens[1]);
    QVERIFY(commands[1].params[1] != script.tokens[2]);
    QVERIFY(commands[1].params[1]->valueWarning());
    QVERIFY(!script.tokens[2]->valueWarning());
  }

  // What one reading carries from command to command starts afresh with every reading.
  void stateStartsAfresh() {
    const QString lastWord = QStringLiteral("And");
    const QString fresh = DescribeCommands(lastWord);
    QCOMPARE(fresh, QStringLiteral("And <value|\"string\">"));
    QCOMPARE(DescribeCommands(QStringLiteral("Channel 1 And")), QStringLiteral("Channel 1 ¦ And <channel number>"));
    QCOMPARE(DescribeCommands(lastWord), fresh);
    QCOMPARE(DescribeCommands(QStringLiteral("5 >")), QStringLiteral("5 ¦ > <value>"));
    QCOMPARE(DescribeCommands(QStringLiteral(">")), QStringLiteral("> <value>"));
    // The same script twice in a row, and within one text after other commands.
    const Talvic script(QStringLiteral("Channel 1 And"));
    QCOMPARE(DescribeCommands(script.GetCommands()), DescribeCommands(script.GetCommands()));
  }

  void nounNames_data() {
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("Button") << quint32(T::Button) << "button ";
    QTest::newRow("Channel") << quint32(T::Channel) << "channel ";
    QTest::newRow("Contact") << quint32(T::Contact) << "contact ";
    QTest::newRow("Control") << quint32(T::Control) << "control ";
    QTest::newRow("Effect") << quint32(T::Effect) << "effect ";
    QTest::newRow("Fixture") << quint32(T::Fixture) << "fixture ";
    QTest::newRow("Indicator") << quint32(T::Indicator) << "indicator ";
    QTest::newRow("Module") << quint32(T::Module) << "module ";
    QTest::newRow("Output") << quint32(T::Output) << "output ";
    QTest::newRow("none") << quint32(0) << "";
    QTest::newRow("Go") << quint32(T::Go) << "unknown ";
  }
  void nounNames() {
    QFETCH(quint32, id);
    QFETCH(QString, name);
    QCOMPARE(TalvicCommand::NounName(id, QStringLiteral(" ")), name);
  }

  // Values the tokenizer never puts in these places, built by hand.
  void handMadeTokens_data() {
    QTest::addColumn<TalvicCommand::Tokens>("tokens");
    QTest::addColumn<QString>("commands");
    QTest::newRow("Button 999") << TalvicCommand::Tokens{Word(T::Button), Number(999)} << "Button 999";
    QTest::newRow("Button 1000") << TalvicCommand::Tokens{Word(T::Button), Number(1000)} << "Button ⚠1000";
    QTest::newRow("Button 0") << TalvicCommand::Tokens{Word(T::Button), Number(0)} << "Button ⚠0";
    QTest::newRow("Output dotted") << TalvicCommand::Tokens{Word(T::Output), std::make_shared<TalvicToken>(
                                                                                 Talvic::DottedDecimal{1, 2, -1, -1})}
                                   << "Output 1.2";
    QTest::newRow("Record Fade number") << TalvicCommand::Tokens{Word(T::Record), Word(T::Fade), Number(3),
                                                                 Word(T::Cue), Number(1)}
                                        << "Record Fade 3 Cue 1";
  }
  void handMadeTokens() {
    QFETCH(TalvicCommand::Tokens, tokens);
    QFETCH(QString, commands);
    QCOMPARE(CommandsOf(tokens), commands);
  }

  // The index stays on the last token a command took; past the end when the text ended early.
  void indexAfterCommand() {
    const TalvicCommand::Tokens tokens = Talvic(QStringLiteral("Record Channel")).tokens;
    TalvicCommand::ParseState state;
    qsizetype index = 0;
    TalvicCommand command(tokens, index, state);
    QCOMPARE(index, 3);
    const TalvicCommand::Tokens cue = Talvic(QStringLiteral("Cue 1 Go")).tokens;
    index = 0;
    TalvicCommand first(cue, index, state);
    QCOMPARE(index, 1);
    index = 2;
    TalvicCommand go(cue, index, state);
    QCOMPARE(index, 2);
  }
};

VS_TEST(TalvicCommandTest)
#include "TalvicCommand_test.moc"
