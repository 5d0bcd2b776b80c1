// The serial-port panel: a record shown in every control, the protocol deciding what can be
// edited, every edit written into the held record and reported once, the rule that keeps the held
// record when an equal one is handed over, and a panel reached by the keyboard alone.
#include <QLabel>
#include <QTest>

#include "DefinitionPanelTestSupport.h"
#include "EventLoopWait.h"
#include "PortPropertiesPanel.h"
#include "TestRegistry.h"
#include "base/SuperCheckbox.h"
#include "help/HelpRegionControl.h"

namespace {
using HostedPort = DefinitionPanelTest::Hosted<PortPropertiesPanel, PortResource>;

struct PortPanelState {
  QString protocol, baud, format;
  bool baudEnabled, formatEnabled, echoEnabled, echo, replyEnabled, reply;
};

PortPanelState PortPanelSeen(const PortPropertiesPanel& panel) {
  return {DefinitionPanelTest::Shown(panel.ProtocolMenu()),
          DefinitionPanelTest::Shown(panel.BaudMenu()),
          DefinitionPanelTest::Shown(panel.FormatMenu()),
          panel.BaudMenu()->isEnabled(),
          panel.FormatMenu()->isEnabled(),
          panel.EchoCheckbox()->isEnabled(),
          panel.EchoCheckbox()->selected(),
          panel.ReplyCheckbox()->isEnabled(),
          panel.ReplyCheckbox()->selected()};
}

// The port record's fields in one line, for comparing a whole record at once.
QString PortFields(const PortResource& port) {
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(port.name)
      .arg(port.rxProtocol)
      .arg(port.baud)
      .arg(port.format)
      .arg(port.flags);
}
}  // namespace

class PortPropertiesPanelTest : public QObject {
  Q_OBJECT
 private slots:
  // What each record shows. Columns: the record's protocol, baud, format and flags, then what
  // the menus show and which boxes are enabled and ticked.
  void showsAPort_data() {
    QTest::addColumn<qint64>("protocol");
    QTest::addColumn<qint64>("baud");
    QTest::addColumn<qint64>("format");
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<QString>("protocolText");
    QTest::addColumn<QString>("baudText");
    QTest::addColumn<QString>("formatText");
    QTest::addColumn<bool>("lineEnabled");  // baud, format and echo
    QTest::addColumn<bool>("echo");
    QTest::addColumn<bool>("replyEnabled");
    QTest::addColumn<bool>("reply");
    QTest::newRow("none, reply bit set but not offered")
        << qint64(0) << qint64(9600) << qint64(0) << qint64(3) << "None"
        << "9,600 bps"
        << "8-N-1 (Default)" << true << true << false << false;
    QTest::newRow("bracketed commands reply")
        << qint64(1) << qint64(115200) << qint64(5) << qint64(2) << "Talvic in [Brackets]"
        << "115,200 bps"
        << "8-O-2" << true << false << true << true;
    QTest::newRow("command lines echo") << qint64(2) << qint64(300) << qint64(12) << qint64(1) << "Talvic with CR/LF"
                                        << "300 bps"
                                        << "9-N-1" << true << true << true << false;
    QTest::newRow("hub shows its fixed line")
        << qint64(3) << qint64(9600) << qint64(6) << qint64(3) << "Pavilo Hub Protocol"
        << "38,400 bps"
        << "8-N-1 (Default)" << false << false << false << false;
    QTest::newRow("plugins, reply bit set but not offered")
        << qint64(4) << qint64(250000) << qint64(11) << qint64(3) << "Use For Plugins"
        << "250,000 bps"
        << "7-O-2" << true << true << false << false;
    QTest::newRow("unknown protocol as none") << qint64(9) << qint64(31250) << qint64(8) << qint64(3) << ""
                                              << "31,250 bps"
                                              << "7-E-1" << true << true << false << false;
    QTest::newRow("rate and format no row carries") << qint64(0) << qint64(100) << qint64(20) << qint64(0) << "None"
                                                    << ""
                                                    << "" << true << false << false << false;
  }
  void showsAPort() {
    QFETCH(qint64, protocol);
    QFETCH(qint64, baud);
    QFETCH(qint64, format);
    QFETCH(qint64, flags);
    HostedPort host;
    const auto port = DefinitionPanelTest::Port(3, protocol, baud, format, flags);
    port->name = QStringLiteral("Projector link");
    const QString before = PortFields(*port);
    host.panel.CopyToFields(port, false);
    QCOMPARE(host.panel.port(), port);
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Port 3 (COM3)"));
    QCOMPARE(host.panel.NameField()->text(), QStringLiteral("Projector link"));
    QVERIFY(host.panel.NameField()->isEnabled());
    QVERIFY(host.panel.ProtocolMenu()->isEnabled());
    const PortPanelState seen = PortPanelSeen(host.panel);
    QTEST(seen.protocol, "protocolText");
    QTEST(seen.baud, "baudText");
    QTEST(seen.format, "formatText");
    QTEST(seen.baudEnabled, "lineEnabled");
    QTEST(seen.formatEnabled, "lineEnabled");
    QTEST(seen.echoEnabled, "lineEnabled");
    QTEST(seen.echo, "echo");
    QTEST(seen.replyEnabled, "replyEnabled");
    QTEST(seen.reply, "reply");
    // Showing is no edit: nothing reported, the record as it was, bits not offered kept.
    QCOMPARE(host.changes, 0);
    QCOMPARE(PortFields(*port), before);
  }

  // The menus' rows in order, each with the tag the record stores ("-" a separator), and the help
  // topic of each row.
  void menuRowsAndHelpTopics() {
    PortPropertiesPanel panel;
    const auto rows = [](const SuperPopupMenu* menu) {
      QStringList list;
      for (int row = 0; row < menu->count(); ++row)
        list << (menu->RowText(row) == QLatin1String("-")
                     ? QStringLiteral("-")
                     : QStringLiteral("%1 %2").arg(menu->RowTag(row)).arg(menu->RowText(row)));
      return list;
    };
    QCOMPARE(rows(panel.ProtocolMenu()), QStringList({"0 None", "-", "1 Talvic in [Brackets]", "2 Talvic with CR/LF",
                                                      "-", "3 Pavilo Hub Protocol", "-", "4 Use For Plugins"}));
    QStringList baud;
    for (const int rate :
         {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 28800, 31250, 38400, 57600, 115200, 230400, 250000}) {
      QString digits = QString::number(rate);
      for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
      baud << QStringLiteral("%1 %2 bps").arg(rate).arg(digits);
    }
    QCOMPARE(rows(panel.BaudMenu()), baud);
    QCOMPARE(rows(panel.FormatMenu()),
             QStringList({"0 8-N-1 (Default)", "1 8-N-2", "2 8-E-1", "3 8-E-2", "4 8-O-1", "5 8-O-2", "-", "6 7-N-1",
                          "7 7-N-2", "8 7-E-1", "9 7-E-2", "10 7-O-1", "11 7-O-2", "-", "12 9-N-1"}));
    QStringList topics;
    for (const HelpRegionControl* region : panel.HelpRegions()) topics << region->uri();
    QCOMPARE(topics,
             QStringList({"port-name", "port-protocol", "port-baud", "port-format", "port-echo", "port-reply"}));
  }

  // A value no row carries is offered back as the menu's undefined row when the menu opens, and
  // stays in the record until the user picks a row.
  void valueWithoutARowStaysUntilPicked() {
    HostedPort host;
    const auto port = DefinitionPanelTest::Port(2, 0, 100, 20);
    host.panel.CopyToFields(port, false);
    SuperPopupMenu* baud = host.panel.BaudMenu();
    baud->HandleMouseDown(5, 5);
    QCOMPARE(baud->itemText(0), QStringLiteral("* Undefined * (100)"));
    QCOMPARE(port->baud, qint64(100));
    QVERIFY(DefinitionPanelTest::Pick(baud, QStringLiteral("19,200 bps")));
    QCOMPARE(port->baud, qint64(19200));
    QCOMPARE(port->format, qint64(20));
    QCOMPARE(host.changes, 1);
  }

  // Every user edit: the control, what the user does, the record before and after. Each is
  // written into the held record and reported exactly once with that record and the re-show flag.
  void editWritesTheRecord_data() {
    QTest::addColumn<qint64>("protocol");
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");  // name|protocol|baud|format|flags
    QTest::newRow("name typed") << qint64(1) << qint64(0) << "name"
                                << "Projector"
                                << "Projector|1|9600|0|0";
    QTest::newRow("name deleted") << qint64(1) << qint64(0) << "name"
                                  << ""
                                  << "|1|9600|0|0";
    QTest::newRow("name with odd characters") << qint64(1) << qint64(0) << "name"
                                              << "Bühne | 2 \"A\""
                                              << "Bühne | 2 \"A\"|1|9600|0|0";
    QTest::newRow("protocol to command lines") << qint64(0) << qint64(1) << "protocol"
                                               << "Talvic with CR/LF"
                                               << "COM4|2|9600|0|1";
    QTest::newRow("protocol to plugins") << qint64(1) << qint64(3) << "protocol"
                                         << "Use For Plugins"
                                         << "COM4|4|9600|0|3";
    QTest::newRow("protocol to hub forces its line") << qint64(0) << qint64(3) << "protocol"
                                                     << "Pavilo Hub Protocol"
                                                     << "COM4|3|38400|0|3";
    QTest::newRow("baud") << qint64(0) << qint64(0) << "baud"
                          << "57,600 bps"
                          << "COM4|0|57600|0|0";
    QTest::newRow("format") << qint64(0) << qint64(0) << "format"
                            << "7-E-1"
                            << "COM4|0|9600|8|0";
    QTest::newRow("echo on") << qint64(1) << qint64(2) << "echo"
                             << ""
                             << "COM4|1|9600|0|3";
    QTest::newRow("echo off, other bits kept") << qint64(1) << qint64(0xF3) << "echo"
                                               << ""
                                               << "COM4|1|9600|0|242";
    QTest::newRow("reply on") << qint64(2) << qint64(1) << "reply"
                              << ""
                              << "COM4|2|9600|0|3";
    QTest::newRow("reply off, other bits kept") << qint64(2) << qint64(0xF3) << "reply"
                                                << ""
                                                << "COM4|2|9600|0|241";
  }
  void editWritesTheRecord() {
    QFETCH(qint64, protocol);
    QFETCH(qint64, flags);
    QFETCH(QString, control);
    QFETCH(QString, input);
    HostedPort host;
    const auto port = DefinitionPanelTest::Port(4, protocol, 9600, 0, flags);
    host.panel.CopyToFields(port, false);
    PortPropertiesPanel& panel = host.panel;
    // Typing reports every keystroke (deleting is one): the last report carries the whole text.
    int reports = 1;
    if (control == QLatin1String("name")) {
      DefinitionPanelTest::Retype(panel.NameField(), input);
      reports = qMax(1, int(input.size()));
    } else if (control == QLatin1String("protocol")) {
      QVERIFY(DefinitionPanelTest::Pick(panel.ProtocolMenu(), input));
    } else if (control == QLatin1String("baud")) {
      QVERIFY(DefinitionPanelTest::Pick(panel.BaudMenu(), input));
    } else if (control == QLatin1String("format")) {
      QVERIFY(DefinitionPanelTest::Pick(panel.FormatMenu(), input));
    } else {
      SuperCheckbox* box = control == QLatin1String("echo") ? panel.EchoCheckbox() : panel.ReplyCheckbox();
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Space);
    }
    QTEST(PortFields(*port), "after");
    QCOMPARE(host.changes, reports);
    QCOMPARE(host.senderSeen, &panel);
    QCOMPARE(host.reported, port);
    QVERIFY(host.refreshAsked);
    QCOMPARE(panel.port(), port);
  }

  // The hub protocol's fixed line after the host's re-show, and what going back leaves.
  void hubProtocolAndBack() {
    HostedPort host;
    const auto port = DefinitionPanelTest::Port(2, 0, 9600, 6, 3);
    host.panel.CopyToFields(port, false);
    QVERIFY(DefinitionPanelTest::Pick(host.panel.ProtocolMenu(), QStringLiteral("Pavilo Hub Protocol")));
    PortPanelState seen = PortPanelSeen(host.panel);
    QCOMPARE(seen.baud, QStringLiteral("38,400 bps"));
    QCOMPARE(seen.format, QStringLiteral("8-N-1 (Default)"));
    QVERIFY(!seen.baudEnabled && !seen.formatEnabled && !seen.echoEnabled && !seen.replyEnabled);
    QVERIFY(!seen.echo && !seen.reply);
    QVERIFY(DefinitionPanelTest::Pick(host.panel.ProtocolMenu(), QStringLiteral("Talvic with CR/LF")));
    QCOMPARE(PortFields(*port), QStringLiteral("COM2|2|38400|0|3"));
    seen = PortPanelSeen(host.panel);
    QVERIFY(seen.baudEnabled && seen.formatEnabled && seen.echoEnabled && seen.replyEnabled);
    QVERIFY(seen.echo && seen.reply);
    QCOMPARE(seen.baud, QStringLiteral("38,400 bps"));
    QCOMPARE(host.changes, 2);
  }

  // Choices that are no change write nothing and report nothing: a separator row, the row
  // already selected, and any edit while no record is held.
  void choicesThatChangeNothing() {
    HostedPort host;
    // No record yet: edits go nowhere.
    DefinitionPanelTest::Retype(host.panel.NameField(), QStringLiteral("x"));
    QVERIFY(DefinitionPanelTest::Pick(host.panel.BaudMenu(), QStringLiteral("600 bps")));
    host.panel.EchoCheckbox()->setFocus();
    QTest::keyClick(host.panel.EchoCheckbox(), Qt::Key_Space);
    QCOMPARE(host.changes, 0);
    QVERIFY(!host.panel.port());

    const auto port = DefinitionPanelTest::Port(1, 1, 9600, 0, 0);
    host.panel.CopyToFields(port, false);
    const QString before = PortFields(*port);
    SuperPopupMenu* protocol = host.panel.ProtocolMenu();
    int separator = -1;
    for (int row = 0; row < protocol->count() && separator < 0; ++row)
      if (protocol->RowText(row) == QLatin1String("-")) separator = row;
    QVERIFY(separator > 0);
    protocol->setCurrentIndex(separator);
    QCOMPARE(DefinitionPanelTest::Shown(protocol), QStringLiteral("Talvic in [Brackets]"));
    QVERIFY(DefinitionPanelTest::Pick(host.panel.BaudMenu(), QStringLiteral("9,600 bps")));
    QCOMPARE(PortFields(*port), before);
    QCOMPARE(host.changes, 0);
  }

  // Handing over a record without the re-show flag. Columns: how the given record differs from
  // the held one; whether it is taken.
  void recordHandedOver_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("taken");
    QTest::newRow("same number and image, another object") << "copy" << false;
    QTest::newRow("another number") << "number" << true;
    QTest::newRow("another name") << "name" << true;
    QTest::newRow("name in another letter case") << "case" << true;
    QTest::newRow("another flag") << "flags" << true;
    QTest::newRow("a name its file cannot hold") << "unstorable" << true;
  }
  void recordHandedOver() {
    QFETCH(QString, given);
    QFETCH(bool, taken);
    HostedPort host;
    const auto held = DefinitionPanelTest::Port(5, 1, 9600, 0, 2);
    held->name = QStringLiteral("Mixer");
    host.panel.CopyToFields(held, false);
    // Cleared controls show whether the panel showed the record again.
    host.panel.ClearFields();
    const auto other = DefinitionPanelTest::Port(5, 1, 9600, 0, 2);
    other->name = QStringLiteral("Mixer");
    if (given == QLatin1String("number")) other->resID = 6;
    if (given == QLatin1String("name")) other->name = QStringLiteral("Console");
    if (given == QLatin1String("case")) other->name = QStringLiteral("MIXER");
    if (given == QLatin1String("flags")) other->flags = 3;
    if (given == QLatin1String("unstorable")) other->name = QStringLiteral("Mi") + QChar(0) + QStringLiteral("xer");
    host.panel.CopyToFields(other, false);
    QCOMPARE(host.panel.port(), taken ? other : held);
    QCOMPARE(host.panel.NameField()->isEnabled(), taken);
    QCOMPARE(host.panel.ProtocolMenu()->isEnabled(), taken);
    QCOMPARE(host.panel.NameField()->text(), taken ? other->name : QString());
    QCOMPARE(host.changes, 0);
  }

  // A record whose name differs from the one shown only in letter case shows its own name, and
  // typing goes on from it.
  void nameInAnotherLetterCase() {
    HostedPort host;
    const auto first = DefinitionPanelTest::Port(1);
    first->name = QStringLiteral("mixer");
    host.panel.CopyToFields(first, false);
    const auto second = DefinitionPanelTest::Port(2);
    second->name = QStringLiteral("MIXER");
    host.panel.CopyToFields(second, false);
    QCOMPARE(host.panel.NameField()->text(), QStringLiteral("MIXER"));
    host.panel.NameField()->setFocus();
    host.panel.NameField()->end(false);
    QTest::keyClicks(host.panel.NameField(), QStringLiteral(" 2"));
    QCOMPARE(second->name, QStringLiteral("MIXER 2"));
    QCOMPARE(first->name, QStringLiteral("mixer"));
  }

  // The re-show flag shows the held record again and never takes the given one; without a held
  // record it shows nothing. ClearFields disables every control and keeps the record.
  void reShowAndClear() {
    HostedPort host;
    host.panel.CopyToFields(DefinitionPanelTest::Port(7, 1), true);
    QVERIFY(!host.panel.port());
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Port"));

    const auto held = DefinitionPanelTest::Port(2, 1, 4800, 3, 1);
    host.panel.CopyToFields(held, false);
    host.panel.ClearFields();
    QVERIFY(!host.panel.NameField()->isEnabled());
    QCOMPARE(host.panel.NameField()->text(), QString());
    for (const SuperPopupMenu* menu : {host.panel.ProtocolMenu(), host.panel.BaudMenu(), host.panel.FormatMenu()})
      QVERIFY(!menu->isEnabled());
    QCOMPARE(DefinitionPanelTest::Shown(host.panel.BaudMenu()), QString());
    QCOMPARE(DefinitionPanelTest::Shown(host.panel.FormatMenu()), QStringLiteral("8-N-1 (Default)"));
    QCOMPARE(DefinitionPanelTest::Shown(host.panel.ProtocolMenu()), QStringLiteral("None"));
    for (const SuperCheckbox* box : {host.panel.EchoCheckbox(), host.panel.ReplyCheckbox()})
      QVERIFY(!box->isEnabled() && !box->selected());
    QCOMPARE(host.panel.TitleLabel()->text(), QStringLiteral("Port 2 (COM2)"));
    QCOMPARE(host.panel.port(), held);

    host.panel.CopyToFields(DefinitionPanelTest::Port(9), true);
    QCOMPARE(host.panel.port(), held);
    QCOMPARE(DefinitionPanelTest::Shown(host.panel.BaudMenu()), QStringLiteral("4,800 bps"));
    QVERIFY(host.panel.ReplyCheckbox()->isEnabled() && !host.panel.ReplyCheckbox()->selected());
    QVERIFY(host.panel.EchoCheckbox()->selected());
    QCOMPARE(host.changes, 0);
  }

  // A record shown before the panel first appears keeps its values once the menus have built
  // their rows on showing.
  void shownBeforeThePanelAppears() {
    PortPropertiesPanel panel;
    panel.CopyToFields(DefinitionPanelTest::Port(1, 2, 19200, 9, 0), false);
    panel.show();
    QVERIFY(EventLoopWait::WindowExposed(&panel));
    QCOMPARE(DefinitionPanelTest::Shown(panel.ProtocolMenu()), QStringLiteral("Talvic with CR/LF"));
    QCOMPARE(DefinitionPanelTest::Shown(panel.BaudMenu()), QStringLiteral("19,200 bps"));
    QCOMPARE(DefinitionPanelTest::Shown(panel.FormatMenu()), QStringLiteral("7-E-2"));
  }

  // The keyboard alone: the focus goes into the name field, Tab walks every control in order,
  // and the arrow keys change a menu's value.
  void keyboardReachesEveryControl() {
    HostedPort host;
    const auto port = DefinitionPanelTest::Port(1, 1);
    host.panel.CopyToFields(port, false);
    PortPropertiesPanel& panel = host.panel;
    panel.FocusPanel();
    QTRY_COMPARE(QApplication::focusWidget(), panel.NameField());
    const QList<QWidget*> order = {panel.ProtocolMenu(), panel.BaudMenu(), panel.FormatMenu(), panel.EchoCheckbox(),
                                   panel.ReplyCheckbox()};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    // Each control says what it is to someone who does not see the labels beside it.
    QCOMPARE(panel.NameField()->accessibleName(), QStringLiteral("Port name"));
    QCOMPARE(panel.ProtocolMenu()->accessibleName(), QStringLiteral("Protocol"));
    QCOMPARE(panel.BaudMenu()->accessibleName(), QStringLiteral("Baud Rate"));
    QCOMPARE(panel.FormatMenu()->accessibleName(), QStringLiteral("Data Format"));
    panel.BaudMenu()->setFocus();
    QTest::keyClick(panel.BaudMenu(), Qt::Key_Down);
    QCOMPARE(port->baud, qint64(14400));
    QTest::keyClick(panel.ReplyCheckbox(), Qt::Key_Space);
    QCOMPARE(port->flags, qint64(2));
    QCOMPARE(host.changes, 2);
  }
};
VS_TEST(PortPropertiesPanelTest)
#include "PortPropertiesPanel_test.moc"
