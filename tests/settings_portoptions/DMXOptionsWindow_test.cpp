// The DMX port options: the functions each port type offers, what each choice writes and removes
// (read back by libconfig), the rows each function shows, and stored values the menus do not
// offer, which are shown as nothing selected and never written back.
#include <QTest>

#include "../ui/controls/popovers/PopoverTestSupport.h"
#include "DMXOptionsWindow.h"
#include "PortOptionsTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"

using namespace PortOptionsTest;

namespace {
QStringList Rows(const SuperPopupMenu* menu) {
  QStringList rows;
  for (int row = 0; row < menu->count(); ++row) rows << menu->RowText(row);
  return rows;
}

SuperPopupMenu* MenuNamed(DMXOptionsWindow* window, const QString& name) {
  if (name == QLatin1String("Function")) return window->DirectionMenu();
  if (name == QLatin1String("Universe")) return window->UniverseMenu();
  if (name == QLatin1String("Rate")) return window->RateMenu();
  if (name == QLatin1String("Hub ID")) return window->HubIDMenu();
  return window->PortMenu();
}
}  // namespace

class DMXOptionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The port type chooses the heading and the functions on offer.
  void functionsPerPortType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("functions");
    const QStringList dmx{"Off", "DMX Input", "DMX Output", "-", "Station Bus", "RS-485 Serial"};
    QTest::newRow("DMX connector") << 10 << "DMX Module Options:" << dmx;
    QTest::newRow("no type") << -1 << "DMX Module Options:" << dmx;
    QTest::newRow("two-wire bus") << 31 << "2 Wire Station Bus Module Options" << QStringList{"Off", "Station Bus"};
    QTest::newRow("five-wire bus") << 30 << "5 Wire Station Bus Module Options"
                                   << QStringList{"Off",       "Station Bus", "-",
                                                  "DMX Input", "DMX Output",  "RS-485 Serial"};
    QTest::newRow("RS-485") << 23 << "RS-485 Module Options"
                            << QStringList{"Off", "RS-485 Serial", "-", "DMX Input", "DMX Output", "Station Bus"};
  }
  void functionsPerPortType() {
    QFETCH(int, type);
    QFETCH(QString, heading);
    QFETCH(QStringList, functions);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("direction = 0;");
    auto* window = Open(new DMXOptionsWindow(host.anchor, config, kPath, nullptr, nullptr, type), nullptr);
    QCOMPARE(window->Heading()->text(), heading);
    QCOMPARE(Rows(window->DirectionMenu()), functions);
    QCOMPARE(window->DirectionMenu()->currentText(), QStringLiteral("Off"));
    window->Close();
  }

  // Each choice: what the port holds afterwards (libconfig), and the rows then shown.
  void choices_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("two-wire bus to Station Bus")
        << 31 << QByteArray("type = 31; direction = 0; universe = 3; speed = 1; hubID = 4; portID = 2;") << "Function"
        << "Station Bus" << QStringList{"direction=30", "hubID=4", "type=31"} << QStringList{"Hub ID"};
    QTest::newRow("Station Bus to DMX Output, no universe")
        << 30 << QByteArray("type = 30; direction = 30; hubID = 5;") << "Function"
        << "DMX Output" << QStringList{"direction=2", "hubID=5", "type=30", "universe=1"}
        << QStringList{"Universe", "Rate"};
    QTest::newRow("DMX Output to Input keeps universe and rate")
        << 10 << QByteArray("type = 10; direction = 2; universe = 3; speed = 2;") << "Function"
        << "DMX Input" << QStringList{"direction=1", "speed=2", "type=10", "universe=3"} << QStringList{"Universe"};
    QTest::newRow("Input to Output keeps a universe of 0")
        << 10 << QByteArray("type = 10; direction = 1; universe = 0;") << "Function"
        << "DMX Output" << QStringList{"direction=2", "type=10", "universe=0"} << QStringList{"Universe", "Rate"};
    QTest::newRow("DMX Output to RS-485 keeps the serial port")
        << 10 << QByteArray("type = 10; direction = 2; universe = 3; speed = 2; hubID = 7; portID = 4;") << "Function"
        << "RS-485 Serial" << QStringList{"direction=23", "portID=4", "type=10"} << QStringList{"Port"};
    QTest::newRow("Off removes nothing") << 10 << QByteArray("type = 10; direction = 2; universe = 3; speed = 2;")
                                         << "Function"
                                         << "Off" << QStringList{"direction=0", "speed=2", "type=10", "universe=3"}
                                         << QStringList{};
    QTest::newRow("universe") << 10 << QByteArray("type = 10; direction = 1; universe = 2;") << "Universe"
                              << "7" << QStringList{"direction=1", "type=10", "universe=7"} << QStringList{"Universe"};
    QTest::newRow("rate") << 10 << QByteArray("type = 10; direction = 2; universe = 1;") << "Rate"
                          << "30Hz" << QStringList{"direction=2", "speed=3", "type=10", "universe=1"}
                          << QStringList{"Universe", "Rate"};
    QTest::newRow("hub ID") << 30 << QByteArray("type = 30; direction = 30;") << "Hub ID"
                            << "32" << QStringList{"direction=30", "hubID=32", "type=30"} << QStringList{"Hub ID"};
    QTest::newRow("hub ID back to Any") << 30 << QByteArray("type = 30; direction = 30; hubID = 9;") << "Hub ID"
                                        << "Any" << QStringList{"direction=30", "hubID=0", "type=30"}
                                        << QStringList{"Hub ID"};
    QTest::newRow("serial port") << 23 << QByteArray("type = 23; direction = 23;") << "Port"
                                 << "COM8" << QStringList{"direction=23", "portID=7", "type=23"} << QStringList{"Port"};
  }
  void choices() {
    QFETCH(int, type);
    QFETCH(QByteArray, port);
    QFETCH(QString, menu);
    QFETCH(QString, pick);
    QFETCH(QStringList, after);
    QFETCH(QStringList, shown);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree(port, "universeCount = 8;");
    RecordingDelegate delegate;
    auto* window = Open(new DMXOptionsWindow(host.anchor, config, kPath, nullptr, &delegate, type), &delegate);
    PopoverTest::ChooseRow(MenuNamed(window, menu), pick);
    QCOMPARE(PortSettings(*config), after);
    QCOMPARE(window->ShownRows(), shown);
    QCOMPARE(MenuNamed(window, menu)->currentText(), pick);
    // Once while opening and once after the choice.
    QCOMPARE(delegate.messages, (QStringList{QStringLiteral("DATA_CHANGED"), QStringLiteral("DATA_CHANGED")}));
    QVERIFY(!delegate.wrongSender);
    window->Close();
  }

  // From Station Bus to DMX Output, the new rows show universe 1 and the rate 40Hz.
  void newRowsShowTheirDefaults() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 30; direction = 30; hubID = 5;", "universeCount = 4;");
    auto* window = Open(new DMXOptionsWindow(host.anchor, config, kPath, nullptr, nullptr, 30), nullptr);
    const int shortHeight = window->height();
    PopoverTest::ChooseRow(window->DirectionMenu(), QStringLiteral("DMX Output"));
    QCOMPARE(window->UniverseMenu()->currentText(), QStringLiteral("1"));
    QCOMPARE(window->RateMenu()->currentText(), QStringLiteral("40Hz"));
    QVERIFY2(window->height() > shortHeight, "the popover grows with its rows");
    PopoverTest::ChooseRow(window->DirectionMenu(), QStringLiteral("Off"));
    QVERIFY(window->height() < shortHeight);
    window->Close();
  }

  // Stored values the menus do not offer, and counts and texts from a damaged file: shown as no
  // selection (the rows still following the stored function), bounded, and not written back.
  void storedValuesOutsideTheMenus_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("dmx");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("universes");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("universe above the count")
        << 10 << QByteArray("universeCount = 8;") << QByteArray("direction = 1; universe = 9;") << "Universe"
        << "" << 8 << QStringList{"Universe"};
    QTest::newRow("no universe count") << 10 << QByteArray() << QByteArray("direction = 1; universe = 1;") << "Universe"
                                       << "" << 0 << QStringList{"Universe"};
    QTest::newRow("huge universe count") << 10 << QByteArray("universeCount = 2147483647;")
                                         << QByteArray("direction = 2; universe = 200;") << "Universe"
                                         << "" << 128 << QStringList{"Universe", "Rate"};
    QTest::newRow("negative universe count")
        << 10 << QByteArray("universeCount = -5;") << QByteArray("direction = 1;") << "Universe"
        << "" << 0 << QStringList{"Universe"};
    QTest::newRow("universe count as text")
        << 10 << QByteArray("universeCount = \"many\";") << QByteArray("direction = 1;") << "Universe"
        << "" << 0 << QStringList{"Universe"};
    QTest::newRow("function as text") << 10 << QByteArray("universeCount = 2;")
                                      << QByteArray("direction = \"dmx\"; universe = 2;") << "Function"
                                      << "Off" << 2 << QStringList{};
    QTest::newRow("unknown function") << 10 << QByteArray("universeCount = 2;") << QByteArray("direction = 7;")
                                      << "Function"
                                      << "" << 2 << QStringList{};
    QTest::newRow("two-wire bus with a DMX output")
        << 31 << QByteArray("universeCount = 2;") << QByteArray("direction = 2; universe = 2;") << "Function"
        << "" << 2 << QStringList{"Universe", "Rate"};
    QTest::newRow("hub ID above 32") << 30 << QByteArray() << QByteArray("direction = 30; hubID = 40;") << "Hub ID"
                                     << "" << 0 << QStringList{"Hub ID"};
    QTest::newRow("rate unknown") << 10 << QByteArray("universeCount = 1;") << QByteArray("direction = 2; speed = 99;")
                                  << "Rate"
                                  << "" << 1 << QStringList{"Universe", "Rate"};
    QTest::newRow("serial port huge") << 23 << QByteArray()
                                      << QByteArray("direction = 23; portID = 99999999999999999999;") << "Port"
                                      << "" << 0 << QStringList{"Port"};
  }
  void storedValuesOutsideTheMenus() {
    QFETCH(int, type);
    QFETCH(QByteArray, dmx);
    QFETCH(QByteArray, port);
    QFETCH(QString, menu);
    QFETCH(QString, selected);
    QFETCH(int, universes);
    QFETCH(QStringList, shown);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree(port, dmx);
    QVERIFY(config);
    const QByteArray before = config->StringValue(0);
    auto* window = Open(new DMXOptionsWindow(host.anchor, config, kPath, nullptr, nullptr, type), nullptr);
    QCOMPARE(MenuNamed(window, menu)->currentText(), selected);
    QCOMPARE(window->UniverseMenu()->count(), universes);
    QCOMPARE(window->ShownRows(), shown);
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(config->StringValue(0), before);
  }

  // A value no row carries is offered as "* Undefined *" while the menu is open; a real pick
  // replaces the stored value.
  void undefinedValueReplacedByAPick() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 10; direction = 1; universe = 9;", "universeCount = 8;");
    RecordingDelegate delegate;
    auto* window = Open(new DMXOptionsWindow(host.anchor, config, kPath, nullptr, &delegate, 10), &delegate);
    window->UniverseMenu()->HandleMouseDown(0, 0);
    QCOMPARE(window->UniverseMenu()->RowText(0), QStringLiteral("* Undefined * (9)"));
    PopoverTest::ChooseRow(window->UniverseMenu(), QStringLiteral("3"));
    QCOMPARE(PortSettings(*config), (QStringList{"direction=1", "type=10", "universe=3"}));
    QCOMPARE(delegate.messages.size(), 2);
    window->Close();
  }
};

VS_TEST(DMXOptionsWindowTest)
#include "DMXOptionsWindow_test.moc"
