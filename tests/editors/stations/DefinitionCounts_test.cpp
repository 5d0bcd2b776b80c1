#include <QTest>

#include "DefinitionCounts.h"
#include "Resource.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TriggerResource.h"

using DefinitionCounts::Counts;
using DefinitionCounts::WebAccess;

namespace {
// "delete PATH" or "store PATH", one per step.
QStringList Describe(const QList<DefinitionCounts::Step>& steps) {
  QStringList lines;
  for (const DefinitionCounts::Step& step : steps)
    lines << (step.record ? QStringLiteral("store ") + step.record->Path() : QStringLiteral("delete ") + step.deletePath);
  return lines;
}
}  // namespace

class DefinitionCountsTest : public QObject {
  Q_OBJECT
 private slots:
  void explanation_data() {
    QTest::addColumn<QList<qint64>>("before");
    QTest::addColumn<QList<qint64>>("after");
    QTest::addColumn<QString>("text");
    QTest::newRow("equal") << QList<qint64>{8, 2, 2, 2} << QList<qint64>{8, 2, 2, 2} << QString();
    QTest::newRow("only growing") << QList<qint64>{6, 0, 0, 0} << QList<qint64>{8, 1, 1, 1} << QString();
    QTest::newRow("two buttons") << QList<qint64>{8, 0, 0, 0} << QList<qint64>{6, 0, 0, 0} << "Doing so will remove 2 buttons.";
    QTest::newRow("three kinds") << QList<qint64>{8, 2, 0, 2} << QList<qint64>{6, 1, 0, 0}
                                 << "Doing so will remove 2 buttons and 1 contact and 2 ports.";
    QTest::newRow("contact and outputs") << QList<qint64>{0, 1, 3, 0} << QList<qint64>{0, 0, 0, 0}
                                         << "Doing so will remove 1 contact and 3 outputs.";
    QTest::newRow("one port") << QList<qint64>{0, 0, 0, 2} << QList<qint64>{0, 0, 0, 1} << "Doing so will remove 1 port.";
  }
  void explanation() {
    QFETCH(QList<qint64>, before);
    QFETCH(QList<qint64>, after);
    QFETCH(QString, text);
    QCOMPARE(DefinitionCounts::RemovalExplanation({before[0], before[1], before[2], before[3]},
                                                  {after[0], after[1], after[2], after[3]}),
             text);
  }

  void steps_data() {
    QTest::addColumn<QList<qint64>>("before");
    QTest::addColumn<QList<qint64>>("after");
    QTest::addColumn<bool>("webChanged");
    QTest::addColumn<bool>("variable");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("nothing") << QList<qint64>{8, 2, 2, 2} << QList<qint64>{8, 2, 2, 2} << false << false << QStringList{};
    QTest::newRow("growing from the lowest new number")
        << QList<qint64>{6, 0, 0, 0} << QList<qint64>{8, 0, 0, 0} << false << false
        << QStringList{"store stations/3/7.button", "store stations/3/8.button"};
    QTest::newRow("shrinking from the highest number")
        << QList<qint64>{8, 0, 0, 0} << QList<qint64>{6, 0, 0, 0} << false << false
        << QStringList{"delete stations/3/8.button", "delete stations/3/7.button"};
    QTest::newRow("a new station")
        << QList<qint64>{0, 0, 0, 0} << QList<qint64>{2, 2, 1, 2} << false << false
        << QStringList{"store stations/3/1.button", "store stations/3/2.button", "store stations/3/1.contact",
                       "store stations/3/2.contact", "store stations/3/1.output", "store stations/3/1.port",
                       "store stations/3/2.port"};
    QTest::newRow("web access first") << QList<qint64>{1, 0, 0, 0} << QList<qint64>{0, 1, 0, 0} << true << false
                                      << QStringList{"delete stations/3/html/.htaccess", "delete stations/3/htpasswd",
                                                     "delete stations/3/1.button", "store stations/3/1.contact"};
    QTest::newRow("variable buttons are left alone")
        << QList<qint64>{0, 0, 0, 0} << QList<qint64>{8, 1, 0, 0} << false << true << QStringList{"store stations/3/1.contact"};
  }
  void steps() {
    QFETCH(QList<qint64>, before);
    QFETCH(QList<qint64>, after);
    QFETCH(bool, webChanged);
    QFETCH(bool, variable);
    QFETCH(QStringList, steps);
    const WebAccess web{true, "door", "1234"};
    const WebAccess changed{true, "door", "4321"};
    const QList<DefinitionCounts::Step> made =
        DefinitionCounts::Steps({before[0], before[1], before[2], before[3]}, {after[0], after[1], after[2], after[3]}, web,
                                webChanged ? changed : web, variable, "stations/3/", "stations/3/");
    QCOMPARE(Describe(made), steps);
  }

  // Buttons of a station created with pages go to its first page; the other kinds stay in the
  // station folder. New records carry their kind's defaults.
  void newRecordsAndTheirFolders() {
    const QList<DefinitionCounts::Step> made = DefinitionCounts::Steps(
        {0, 0, 0, 0}, {1, 1, 1, 1}, {}, {}, false, "stations/5/p1/", "stations/5/");
    QCOMPARE(Describe(made), (QStringList{"store stations/5/p1/1.button", "store stations/5/1.contact",
                                           "store stations/5/1.output", "store stations/5/1.port"}));
    const auto button = std::dynamic_pointer_cast<TriggerResource>(made[0].record);
    QVERIFY(button);
    QCOMPARE(button->resType, qint64(TriggerResource::kButton));
    QCOMPARE(button->fn, quint8(255));
    QCOMPARE(std::dynamic_pointer_cast<TriggerResource>(made[1].record)->resType, qint64(TriggerResource::kContact));
    const auto port = std::dynamic_pointer_cast<PortResource>(made[3].record);
    QVERIFY(port);
    QCOMPARE(port->name, QStringLiteral("COM1"));
    QCOMPARE(port->baud, qint64(9600));
  }

  // Any one of the three web settings changing deletes both access files.
  void webAccessChanges_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("deletions");
    QTest::newRow("same") << true << "door" << "1234" << 0;
    QTest::newRow("switched off") << false << "door" << "1234" << 2;
    QTest::newRow("user") << true << "gate" << "1234" << 2;
    QTest::newRow("password") << true << "door" << "" << 2;
  }
  void webAccessChanges() {
    QFETCH(bool, enabled);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, deletions);
    const auto made = DefinitionCounts::Steps({}, {}, {true, "door", "1234"}, {enabled, user, password}, false,
                                              "stations/3/", "stations/3/");
    QCOMPARE(made.size(), qsizetype(deletions));
  }
};

VS_TEST(DefinitionCountsTest)
#include "DefinitionCounts_test.moc"
