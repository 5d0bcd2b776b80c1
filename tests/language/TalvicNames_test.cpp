// Names between a command line's double quotes: what may stand there, and that the language reads
// the line back with the name as its one quoted string.
#include <QTest>

#include "Talvic.h"
#include "TalvicNames.h"
#include "TalvicToken.h"
#include "TestRegistry.h"

class TalvicNamesTest : public QObject {
  Q_OBJECT
 private slots:
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("plain") << "Stage Left"
                           << "";
    QTest::newRow("letters of any script") << QString::fromUtf8("B\xc3\xbchne") << "";
    QTest::newRow("backslash inside") << "a\\b"
                                      << "";
    QTest::newRow("single quote and brackets") << "it's [1]"
                                               << "";
    QTest::newRow("empty") << ""
                           << "A name cannot be empty.";
    QTest::newRow("double quote") << "A\" CLEAR ALL \""
                                  << "A name cannot contain quotation marks.";
    QTest::newRow("line feed") << "A\nRESET"
                               << "A name cannot contain control characters.";
    QTest::newRow("next line") << QString("A") + QChar(0x85) + "RESET"
                               << "A name cannot contain control characters.";
    QTest::newRow("line separator") << QString("A") + QChar(0x2028) + "RESET"
                                    << "A name cannot contain control characters.";
    QTest::newRow("paragraph separator") << QString("A") + QChar(0x2029) << "A name cannot contain control characters.";
    QTest::newRow("backslash at the end") << "ends\\"
                                          << "A name cannot end in a backslash.";
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QCOMPARE(TalvicNames::Problem(name), problem);
    const std::optional<QString> quoted = TalvicNames::Quoted(name);
    QCOMPARE(quoted.has_value(), problem.isEmpty());
    if (!quoted) return;
    // Read back: a keyword, a keyword and the name, whole, as the one string.
    const Talvic talvic(QStringLiteral("LOAD ZONE ") + *quoted);
    QVERIFY(talvic.unparsedStr.isEmpty());
    QCOMPARE(talvic.tokens.size(), 3);
    QCOMPARE(talvic.tokens.last()->str, name);
    QCOMPARE(talvic.tokens.last()->strType, QStringLiteral("\""));
  }

  void subjectOpensTheSentence() {
    QCOMPARE(TalvicNames::Problem(QString(), QStringLiteral("A show name")),
             QStringLiteral("A show name cannot be empty."));
  }
};
VS_TEST(TalvicNamesTest)

#include "TalvicNames_test.moc"
