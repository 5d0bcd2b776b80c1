// The statements the variables editor sends: exact texts per edit, and read back by the command
// language as one assignment whose quoted name and value are the ones typed, whatever the value
// holds (quotes, backslashes, line breaks, semicolons, comment marks).
#include <QTest>

#include "Talvic.h"
#include "TalvicCommand.h"
#include "TalvicToken.h"
#include "TestRegistry.h"
#include "VariableStatements.h"
#include "model/ActionTalvic.h"

class VariableStatementsTest : public QObject {
  Q_OBJECT
 private slots:
  void statements_data();
  void statements();
  void valuesNeverEndTheString_data();
  void valuesNeverEndTheString();
  void names_data();
  void names();
  void marksAreNoValues_data();
  void marksAreNoValues();
};

void VariableStatementsTest::statements_data() {
  QTest::addColumn<std::optional<QString>>("line");
  QTest::addColumn<QString>("expected");
  using namespace VariableStatements;
  QTest::newRow("set") << Set("Level", "5", false) << QString(R"("Level"="5")");
  QTest::newRow("set non-volatile") << Set("Level", "5", true) << QString(R"("Level"="#NV#5")");
  QTest::newRow("set empty") << Set("Level", "", false) << QString(R"("Level"="")");
  QTest::newRow("rename") << Rename("Dim", "Level", "40", false) << QString(R"("Dim"="40";"Level"="#DELETE#")");
  QTest::newRow("rename non-volatile") << Rename("Dim", "Level", "40", true)
                                       << QString(R"("Dim"="#NV#40";"Level"="#DELETE#")");
  QTest::newRow("delete") << Delete("Level") << QString(R"("Level"="#DELETE#")");
  QTest::newRow("non-volatile on") << NonVolatileOn("Level") << QString(R"("Level"="#NV#")");
  QTest::newRow("quote and backslash") << Set("A", "say \"hi\" \\", false) << QString(R"("A"="say \"hi\" \\")");
  QTest::newRow("line break") << Set("A", "1\n2", false) << QString(R"("A"="1\n2")");
  // A name the controller reported is quoted as well when it is removed.
  QTest::newRow("reported name with a quote") << Delete("a\"b") << QString(R"("a\"b"="#DELETE#")");
}

void VariableStatementsTest::statements() {
  QFETCH(std::optional<QString>, line);
  QFETCH(QString, expected);
  QVERIFY(line);
  QCOMPARE(*line, expected);
  QVERIFY(ActionTalvic::ReadsAsWritten(*line));
}

void VariableStatementsTest::valuesNeverEndTheString_data() {
  QTest::addColumn<QString>("value");
  QTest::newRow("quote then statement") << QStringLiteral("x\";LOAD SHOW \"Other");
  QTest::newRow("backslash at the end") << QStringLiteral("C:\\");
  QTest::newRow("line break then statement") << QStringLiteral("1\rRESET");
  QTest::newRow("comment mark") << QStringLiteral("// not a comment");
  QTest::newRow("semicolon") << QStringLiteral("a;b");
}

void VariableStatementsTest::valuesNeverEndTheString() {
  QFETCH(QString, value);
  const std::optional<QString> line = VariableStatements::Set(QStringLiteral("Level"), value, false);
  QVERIFY(line);
  QVERIFY(!line->contains(QChar(13)) && !line->contains(QChar(10)));
  const Talvic read(*line);
  QVERIFY2(read.unparsedStr.isEmpty(), qPrintable(read.unparsedStr));
  // One assignment: the quoted name, "=", the quoted value; nothing after it.
  QStringList strings;
  for (const auto& token : read.tokens)
    if (token->IsString()) strings << token->str;
  QCOMPARE(strings.size(), 2);
  QCOMPARE(strings.first(), QStringLiteral("Level"));
  QCOMPARE(read.GetCommands().size(), Talvic(QStringLiteral("\"Level\"=\"1\"")).GetCommands().size());
}

void VariableStatementsTest::names_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("valid");
  QTest::newRow("letters digits") << QStringLiteral("Level2") << true;
  QTest::newRow("underscore and dash") << QStringLiteral("house_lights-2") << true;
  QTest::newRow("empty") << QStringLiteral("") << false;
  QTest::newRow("blank") << QStringLiteral("a b") << false;
  QTest::newRow("dot") << QStringLiteral("a.b") << false;
  QTest::newRow("quote") << QStringLiteral("a\"b") << false;
  QTest::newRow("umlaut") << QStringLiteral("Für") << false;
  QTest::newRow("dash first") << QStringLiteral("-x") << false;
  QTest::newRow("line break") << QStringLiteral("a\nb") << false;
}

void VariableStatementsTest::names() {
  QFETCH(QString, name);
  QFETCH(bool, valid);
  QCOMPARE(VariableStatements::IsName(name), valid);
}

void VariableStatementsTest::marksAreNoValues_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("valid");
  QTest::newRow("delete mark") << QStringLiteral("#DELETE#") << false;
  QTest::newRow("delete mark, other case") << QStringLiteral("#delete#") << false;
  QTest::newRow("delete mark and more") << QStringLiteral("#DELETE#now") << false;
  QTest::newRow("non-volatile mark") << QStringLiteral("#NV#x") << false;
  QTest::newRow("non-volatile mark alone") << QStringLiteral("#nv#") << false;
  QTest::newRow("mark later in the text") << QStringLiteral("a#DELETE#") << true;
  QTest::newRow("half a mark") << QStringLiteral("#NV") << true;
  QTest::newRow("hash sign") << QStringLiteral("#1") << true;
}

// A value that would act as a mark gives no statement at all, plain or non-volatile, set or
// carried by a rename.
void VariableStatementsTest::marksAreNoValues() {
  QFETCH(QString, value);
  QFETCH(bool, valid);
  QCOMPARE(VariableStatements::IsValue(value), valid);
  for (const bool nonVolatile : {false, true}) {
    QCOMPARE(VariableStatements::Set(QStringLiteral("Level"), value, nonVolatile).has_value(), valid);
    QCOMPARE(VariableStatements::Rename(QStringLiteral("Dim"), QStringLiteral("Level"), value, nonVolatile).has_value(),
             valid);
  }
}

VS_TEST(VariableStatementsTest)
#include "VariableStatements_test.moc"
