// Show names as they go into folder names and command lines.
#include <QTest>

#include "ShowNames.h"
#include "TestRegistry.h"

class ShowNamesTest : public QObject {
  Q_OBJECT
 private slots:
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("refusedCharacter");
    QTest::newRow("plain") << "Gala 2025" << true << false;
    QTest::newRow("letters of any script") << QString::fromUtf8("B\xc3\xbchne") << true << false;
    QTest::newRow("a dot inside") << "v1.2" << true << false;
    QTest::newRow("hidden-looking") << ".gala" << true << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("dot") << "." << false << false;
    QTest::newRow("two dots") << ".." << false << false;
    QTest::newRow("slash") << "a/b" << false << true;
    QTest::newRow("double quote") << "Say \"hi\"" << false << true;
    QTest::newRow("line feed") << "a\nLOAD SHOW \"x\"" << false << true;
    QTest::newRow("tab") << "a\tb" << false << true;
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "LOAD SHOW" << false << true;
    QTest::newRow("backslash at the end") << "a\\" << false << true;
    QTest::newRow("backslash inside") << "a\\b" << true << true;
    QTest::newRow("plus") << "a+b" << true << true;
    QTest::newRow("question mark") << "why?" << true << true;
    QTest::newRow("grave accent") << "a`b" << true << true;
    QTest::newRow("colon") << "10:30" << true << true;
    QTest::newRow("semicolon") << "a;b" << true << true;
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QTEST(ShowNames::IsUsable(name), "usable");
    QCOMPARE(ShowNames::Problem(name).isEmpty(), usable);
    QTEST(ShowNames::HasRefusedCharacter(name), "refusedCharacter");
    const std::optional<QString> line = ShowNames::CommandLine(QStringLiteral("LOAD SHOW"), name);
    QCOMPARE(line.has_value(), usable);
    if (line) QCOMPARE(*line, QStringLiteral("LOAD SHOW \"") + name + QLatin1Char('"'));
  }
};
VS_TEST(ShowNamesTest)

#include "ShowNames_test.moc"
