// The output panel: its title and name shown, every keystroke written into the held record and
// reported, nothing without a record, and the rule that keeps the held record when an equal one
// is handed over.
#include <QLabel>
#include <QTest>

#include "DefinitionPanelTestSupport.h"
#include "EventLoopWait.h"
#include "OutputPropertiesPanel.h"
#include "TestRegistry.h"
#include "help/HelpRegionControl.h"

namespace {
using HostedOutput = DefinitionPanelTest::Hosted<OutputPropertiesPanel, OutputResource>;
}  // namespace

class OutputPropertiesPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void showsAnOutput() {
    HostedOutput host;
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Output"));
    const auto output = DefinitionPanelTest::Output(12, QStringLiteral("Fog machine"));
    host.panel.CopyToFields(output, false);
    QCOMPARE(host.panel.output(), output);
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Output 12"));
    QCOMPARE(host.panel.NameField()->text(), QStringLiteral("Fog machine"));
    QVERIFY(host.panel.NameField()->isEnabled());
    QCOMPARE(host.changes, 0);
    // A record without a name shows an empty field.
    host.panel.CopyToFields(std::make_shared<OutputResource>(5), false);
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Output 5"));
    QCOMPARE(host.panel.NameField()->text(), QString());
  }

  void typingWritesTheName_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name") << "Strobe";
    QTest::newRow("deleted") << "";
    QTest::newRow("long, with signs") << "Haze 1 / Haze 2 – stage left, \"upstage\" & wings";
  }
  void typingWritesTheName() {
    QFETCH(QString, typed);
    HostedOutput host;
    const auto output = DefinitionPanelTest::Output(3, QStringLiteral("Fog"));
    host.panel.CopyToFields(output, false);
    DefinitionPanelTest::Retype(host.panel.NameField(), typed);
    QCOMPARE(output->name, typed);
    QCOMPARE(host.changes, qMax(1, int(typed.size())));
    QCOMPARE(host.senderSeen, &host.panel);
    QCOMPARE(host.reported, output);
    QVERIFY(host.refreshAsked);
    // The host's re-show in the middle of typing left every keystroke in place.
    QCOMPARE(host.panel.NameField()->text(), typed);
  }

  // Columns: how the given record differs from the held one; whether it is taken.
  void recordHandedOver_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("taken");
    QTest::newRow("same number and name, another object") << "copy" << false;
    QTest::newRow("another number") << "number" << true;
    QTest::newRow("another name") << "name" << true;
  }
  void recordHandedOver() {
    QFETCH(QString, given);
    QFETCH(bool, taken);
    HostedOutput host;
    const auto held = DefinitionPanelTest::Output(4, QStringLiteral("Lift"));
    host.panel.CopyToFields(held, false);
    host.panel.ClearFields();
    QVERIFY(!host.panel.NameField()->isEnabled());
    const auto other = DefinitionPanelTest::Output(
        given == QLatin1String("number") ? 8 : 4,
        given == QLatin1String("name") ? QStringLiteral("Curtain") : QStringLiteral("Lift"));
    host.panel.CopyToFields(other, false);
    QCOMPARE(host.panel.output(), taken ? other : held);
    QCOMPARE(host.panel.NameField()->isEnabled(), taken);
    QCOMPARE(host.panel.NameField()->text(), taken ? other->name : QString());
  }

  // Without a record: a re-show shows nothing and typing goes nowhere.
  void nothingWithoutARecord() {
    HostedOutput host;
    host.panel.CopyToFields(DefinitionPanelTest::Output(1, QStringLiteral("Fog")), true);
    QVERIFY(!host.panel.output());
    DefinitionPanelTest::Retype(host.panel.NameField(), QStringLiteral("abc"));
    QCOMPARE(host.changes, 0);
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Output"));
  }

  void focusGoesIntoTheName() {
    HostedOutput host;
    host.panel.CopyToFields(DefinitionPanelTest::Output(1, QStringLiteral("Fog")), false);
    host.panel.FocusPanel();
    QTRY_COMPARE(QApplication::focusWidget(), host.panel.NameField());
    QCOMPARE(host.panel.NameField()->accessibleName(), QStringLiteral("Output name"));
    QCOMPARE(host.panel.NameHelpRegion()->uri(), QStringLiteral("output-name"));
  }

  // The name field ends 12 short of the panel's right edge at any width; the label keeps its
  // place and its whole text.
  void stretchesWithTheWidth_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("design") << 360;
    QTest::newRow("wide") << 700;
  }
  void stretchesWithTheWidth() {
    QFETCH(int, width);
    OutputPropertiesPanel panel;
    QVERIFY(panel.width() >= 360);
    panel.resize(width, panel.height());
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QCOMPARE(panel.NameField()->geometry().right() + 1, width - 12);
    QVERIFY(panel.NameField()->x() > panel.NameLabel()->geometry().right());
    QVERIFY(panel.NameLabel()->width() >= panel.NameLabel()->fontMetrics().horizontalAdvance(panel.NameLabel()->text()));
    QCOMPARE(panel.TitleLabel()->x(), 12);
    QVERIFY(panel.NameField()->geometry().bottom() < panel.height());
  }
};
VS_TEST(OutputPropertiesPanelTest)
#include "OutputPropertiesPanel_test.moc"
