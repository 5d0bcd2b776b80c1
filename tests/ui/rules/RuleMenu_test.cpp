#include <QTest>

#include "TestRegistry.h"
#include "model/RuleMenu.h"

namespace {
// The menu as "label=tag" lines, "*" before a ticked one and "-" for a separator.
QString DescribeMenu(const RuleMenu& menu) {
  QStringList lines;
  for (const RuleMenuItem& item : menu.items) {
    if (item.separator) {
      lines << QStringLiteral("-");
      continue;
    }
    lines << (item.checked ? QStringLiteral("*") : QString()) + item.text + '=' + QString::number(item.tag);
  }
  return lines.join(QLatin1Char('/'));
}
}  // namespace

class RuleMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void build_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("menu");
    QTest::newRow("numbered") << "0|AM\n1|PM" << false << "1"
                              << "AM=0/*PM=1";
    QTest::newRow("line without bar takes its position") << "0|AM\n1|PM\nNoon" << false << "2"
                                                         << "AM=0/PM=1/*Noon=2";
    QTest::newRow("leading bar") << "5|Five\n|Bare" << false << ""
                                 << "Five=5/Bare=1";
    QTest::newRow("not a number before the bar") << "a1|A\nx|B|C" << false << "1"
                                                 << "A=0/*B|C=1";
    QTest::newRow("separator") << "4|Is Activated\n-\n0|Is Viewed" << false << "0"
                               << "Is Activated=4/-/*Is Viewed=0";
    QTest::newRow("duplicate ids both ticked") << "1|One\n1|Uno" << false << "1"
                                               << "*One=1/*Uno=1";
    QTest::newRow("no value ticks nothing") << "0|Is\n1|Is Not" << false << "-999"
                                            << "Is=0/Is Not=1";
    QTest::newRow("selected read as a number") << "2|Two\n3|Three" << false << "3 apples"
                                               << "Two=2/*Three=3";
    QTest::newRow("plain names") << "Main\nStack 2|x\n-\nlobby" << true << "LOBBY"
                                 << "Main=0/Stack 2|x=1/-/*lobby=3";
    QTest::newRow("empty text has no items") << "" << false << "0"
                                             << "";
    QTest::newRow("empty line of a plain menu") << "\n-\nLobby" << true << "Lobby"
                                                << "=0/-/*Lobby=2";
  }

  void build() {
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QFETCH(QString, selected);
    QFETCH(QString, menu);
    QCOMPARE(DescribeMenu(RuleMenuText::Build(text, plain, selected)), menu);
  }

  void label_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("label");
    const QString pages = QStringLiteral("4|Is Activated\n5|Is Deactivated\n-\n0|Is Viewed");
    QTest::newRow("found") << pages << qint64(5) << "Is Deactivated";
    QTest::newRow("separator position is no entry") << pages << qint64(2) << "";
    QTest::newRow("missing id") << pages << qint64(7) << "";
    QTest::newRow("first of two") << "1|One\n1|Uno" << qint64(1) << "One";
    QTest::newRow("positional id") << "x|A\nB" << qint64(1) << "B";
  }

  void label() {
    QFETCH(QString, text);
    QFETCH(qint64, id);
    QFETCH(QString, label);
    QCOMPARE(RuleMenuText::Label(text, id), label);
  }

  void readyMenu() {
    RuleMenu menu;
    menu.items = {RuleMenuItem{QStringLiteral("Channel"), 0}, RuleMenuItem{QStringLiteral("Cue"), 3, true, false},
                  RuleMenuItem::Heading(QStringLiteral("Options:")), RuleMenuItem::Separator()};
    QCOMPARE(menu.LabelOf(3), QStringLiteral("Cue"));
    QCOMPARE(menu.LabelOf(9), QStringLiteral("?"));
    QVERIFY(menu.IsEnabled(0));
    QVERIFY(!menu.IsEnabled(3));
    QVERIFY(!menu.IsEnabled(9));
    menu.CheckValue(QStringLiteral("3"));
    QVERIFY(menu.items[1].checked);
    QVERIFY(!menu.items[0].checked);
    QVERIFY(!menu.items[2].checked);
    menu.CheckValue(QStringLiteral("-999"));
    QVERIFY(!menu.items[1].checked);
  }
};

VS_TEST(RuleMenuTest)
#include "RuleMenu_test.moc"
