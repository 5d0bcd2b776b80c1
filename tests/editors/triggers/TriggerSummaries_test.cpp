// The Details line and sort key of DMX triggers, per type.
#include <QTest>

#include "InputTriggerResources.h"
#include "TestRegistry.h"
#include "TriggerSummaries.h"

class TriggerSummariesTest : public QObject {
  Q_OBJECT
 private slots:
  void dmx_data() {
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<qint64>("channel");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("sortKey");
    QTest::newRow("range") << qint64(0) << qint64(0) << QStringLiteral("Channel: ‹1›, Range: ‹128›…‹255›, Rules: ‹2›")
                           << QStringLiteral("00001 R 128 255 002");
    QTest::newRow("submaster") << qint64(1) << qint64(4) << QStringLiteral("Channel: ‹5›, Submaster: ‹1›, Inverted")
                               << QStringLiteral("00005 S 01 I");
    QTest::newRow("change") << qint64(2) << qint64(9)
                            << QStringLiteral("Channel: ‹10›, Act: ‹Button 1 On›, Delay: ‹500›") << QString();
    QTest::newRow("last channel") << qint64(0) << qint64(16383)
                                  << QStringLiteral("Channel: ‹16384›, Range: ‹128›…‹255›, Rules: ‹2›")
                                  << QStringLiteral("16384 R 128 255 002");
    QTest::newRow("unknown type") << qint64(3) << qint64(0) << QString() << QString();
  }
  void dmx() {
    QFETCH(qint64, mode);
    QFETCH(qint64, channel);
    QFETCH(QString, details);
    QFETCH(QString, sortKey);
    DMXTrigResource trigger;
    trigger.mode = mode;
    trigger.channel = channel;
    trigger.rules = {QStringLiteral("a"), QStringLiteral("b")};
    trigger.invert = true;
    trigger.action = QStringLiteral("Button 1 On");
    trigger.delay = 500;
    QCOMPARE(SummaryTexts::Marked(TriggerSummaries::DMX(trigger)), details);
    QCOMPARE(TriggerSummaries::DMXSortKey(trigger), sortKey);
  }
};

VS_TEST(TriggerSummariesTest)
#include "TriggerSummaries_test.moc"
