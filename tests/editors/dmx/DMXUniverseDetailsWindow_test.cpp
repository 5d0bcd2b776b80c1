// The universe details popover: the rows each protocol shows, filled from the stored entry, and
// the one write-back however it closes; a protocol left unpicked and an address that is not four
// numbers 0-255 keep what is stored.
#include <algorithm>

#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "../../ui/controls/popovers/PopoverTestSupport.h"
#include "DMXKeys.h"
#include "DMXTestSupport.h"
#include "DMXUniverseDetailsWindow.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/BackdropCanvas.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

using DMXTest::Read;
using DMXTest::Tree;

namespace {
// Two entries: a universe of the given keys and an extra output of it.
QByteArray Entries(const QByteArray& keys) {
  return "dmx = { universeCount = 2; universes = ( { " + keys + " }, { channels = 0; tx_ip = \"10.0.0.5\"; } ); };\n";
}
QByteArray Entry(const QByteArray& keys) { return Entries("name = \"Front\"; channels = 300; " + keys); }

// Closes the popover with Escape and waits until it has written the entry back.
bool CloseWithEscape(DMXUniverseDetailsWindow* window, int& changes) {
  QPointer<DMXUniverseDetailsWindow> alive(window);
  QObject::connect(window, &DMXUniverseDetailsWindow::Changed, [&changes] { ++changes; });
  QTest::keyClick(window, Qt::Key_Escape);
  return EventLoopWait::Until([&] { return alive.isNull(); }, 5000);
}
}  // namespace

class DMXUniverseDetailsWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Each column shows only its protocol's rows, stacked in the protocol's order.
  void rowsPerProtocol_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("output");
    QTest::newRow("off") << QByteArray("rx_protocol = 0; tx_protocol = 0;") << QStringList{} << QStringList{};
    QTest::newRow("unknown code") << QByteArray("rx_protocol = 7; tx_protocol = 7;") << QStringList{} << QStringList{};
    QTest::newRow("sACN") << QByteArray("rx_protocol = 1; tx_protocol = 1;") << QStringList{"Universe", "Priority"}
                          << QStringList{"Universe", "Priority"};
    QTest::newRow("KiNET v1") << QByteArray("rx_protocol = 2; tx_protocol = 2;") << QStringList{"Universe"}
                              << QStringList{"Universe", "Address"};
    QTest::newRow("KiNET v2") << QByteArray("rx_protocol = 3; tx_protocol = 3;") << QStringList{"Universe", "Port"}
                              << QStringList{"Channels", "Universe", "Port", "Address", "Chromasic", "Sync"};
    QTest::newRow("Art-Net") << QByteArray("rx_protocol = 4; tx_protocol = 4;") << QStringList{"Port-Address"}
                             << QStringList{"Port-Address", "Mode", "Address"};
  }
  void rowsPerProtocol() {
    QFETCH(QByteArray, keys);
    QFETCH(QStringList, input);
    QFETCH(QStringList, output);
    const auto tree = Tree(Entry(keys));
    QWidget anchor;
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    QCOMPARE(window->ShownRows(false), input);
    QCOMPARE(window->ShownRows(true), output);
    delete window;
  }

  // The popover is as high as the rows its protocols show, no empty band below them, at the
  // usual and a larger font, and follows a protocol the user picks, growing and shrinking.
  void sizedToItsRows_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("picked");
    for (const int points : {10, 12}) {
      const QByteArray suffix = ' ' + QByteArray::number(points) + "pt";
      QTest::newRow("off, then KiNET v2" + suffix)
          << points << QByteArray("rx_protocol = 0; tx_protocol = 0;") << QStringLiteral("KiNET v2");
      QTest::newRow("sACN, then Art-Net" + suffix)
          << points << QByteArray("rx_protocol = 1; tx_protocol = 1;") << QStringLiteral("Art-Net");
      QTest::newRow("KiNET v2, then off" + suffix)
          << points << QByteArray("rx_protocol = 3; tx_protocol = 3;") << QStringLiteral("Off");
    }
  }
  void sizedToItsRows() {
    QFETCH(int, points);
    QFETCH(QByteArray, keys);
    QFETCH(QString, picked);
    const WindowFit::ScopedFontSize font(points);
    const auto tree = Tree(Entry(keys));
    // Opened from low on the screen, where a popover that grows can run off it.
    QWidget anchor;
    anchor.resize(400, 300);
    const QRect screen = anchor.screen()->availableGeometry();
    anchor.move(screen.left(), screen.bottom() - 300);
    anchor.show();
    // Closes the popover at the end, and only then.
    const PopoverTest::ManualCloseTrigger trigger;
    const QPointer<DMXUniverseDetailsWindow> window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint(200, 200));
    window->ShowPopover();
    const auto fitsItsRows = [&window, &screen](const char* when) {
      QVERIFY(window);
      WindowFit::Settle(*window);
      const QStringList problems = WindowFit::Problems(*window);
      QVERIFY2(problems.isEmpty(), qPrintable(when + (u' ' + problems.join(u'\n'))));
      int lowest = 0;
      for (QWidget* child : window->findChildren<QWidget*>())
        if (child->window() == window && child->isVisibleTo(window))
          lowest = std::max(lowest, child->mapTo(window, QPoint(0, child->height())).y());
      // Below the lowest row only the popover's margin.
      const int band = window->height() - lowest;
      QVERIFY2(band <= 16, qPrintable(QStringLiteral("%1: %2 px below the rows").arg(QLatin1String(when)).arg(band)));
      QVERIFY2(screen.contains(window->geometry()), qPrintable(QStringLiteral("%1: at %2,%3 %4x%5, off the screen")
                                                                   .arg(QLatin1String(when))
                                                                   .arg(window->x())
                                                                   .arg(window->y())
                                                                   .arg(window->width())
                                                                   .arg(window->height())));
    };
    fitsItsRows("opened");
    if (QTest::currentTestFailed()) return;
    PopoverTest::ChooseRow(window->TxProtocolMenu(), picked);
    QCOMPARE(window->TxProtocolMenu()->currentText(), picked);
    fitsItsRows("picked");
  }

  // What the stored entry shows.
  void filledFromTheEntry() {
    const auto tree =
        Tree(Entry("rx_protocol = 3; rx_universe = -1; rx_port = 17; tx_protocol = 4; tx_universe = 4660;"
                   " tx_mode = 0; tx_ip = \"10.1.1.1\";"));
    QWidget anchor;
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    QCOMPARE(window->NameField()->text(), QStringLiteral("Front"));
    QCOMPARE(window->ChannelsField()->text(), QStringLiteral("300"));
    QVERIFY(window->RxUniverseAnyCheckbox()->selected());
    QVERIFY(!window->RxUniverseField()->isEnabled());
    QCOMPARE(window->RxPortMenu()->itemIndex(), 15);
    QCOMPARE(window->TxArtNetMenu()->currentText(), QStringLiteral("12"));
    QCOMPARE(window->TxArtSubMenu()->currentText(), QStringLiteral("3"));
    QCOMPARE(window->TxArtUnivMenu()->currentText(), QStringLiteral("4"));
    QCOMPARE(window->TxModeMenu()->itemIndex(), qint64(DMXKeys::kLimited));
    QCOMPARE(window->TxAddressField()->text(), QStringLiteral("255.255.255.255"));
    QVERIFY(!window->TxAddressField()->isEnabled());
    delete window;

    // An extra output shows its universe's name and channels, disabled, and no input.
    auto* output = new DMXUniverseDetailsWindow(&anchor, tree, 1, QPoint());
    QCOMPARE(output->NameField()->text(), QStringLiteral("Front"));
    QVERIFY(!output->NameField()->isEnabled());
    QCOMPARE(output->ChannelsField()->text(), QStringLiteral("300"));
    QVERIFY(output->RxProtocolMenu()->isHidden());
    delete output;
  }

  // Escape closes the popover and writes the entry back once, as every other way of closing.
  void escapeWritesBackOnce() {
    const auto tree = Tree(Entry("rx_protocol = 0; tx_protocol = 0;"));
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->ShowPopover();
    DMXTest::Retype(window->NameField(), QStringLiteral("wash"));
    window->TxProtocolMenu()->setItemIndex(DMXKeys::kKiNETv2);
    window->TxProtocolMenu_UserChanged();
    // No stored universe: any universe, the field empty and disabled.
    QVERIFY(window->TxUniverseAnyCheckbox()->selected());
    QVERIFY(!window->TxUniverseField()->isEnabled());
    DMXTest::Retype(window->TxChannelsField1(), QStringLiteral("100"));
    DMXTest::Retype(window->TxChannelsField2(), QStringLiteral("10"));
    int changes = 0;
    QVERIFY(CloseWithEscape(window, changes));
    QCOMPARE(changes, 1);
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Text("dmx.universes.[0].name"), QStringLiteral("wash"));
    QCOMPARE(read.Int("dmx.universes.[0].tx_protocol"), 3);
    QCOMPARE(read.Int("dmx.universes.[0].tx_universe"), -1);
    QCOMPARE(read.Int("dmx.universes.[0].tx_offset"), 9);
    QCOMPARE(read.Int("dmx.universes.[0].tx_count"), 91);
    // The proposed address is the nearest other entry's.
    QCOMPARE(read.Text("dmx.universes.[0].tx_ip"), QStringLiteral("10.0.0.5"));
  }

  // An entry without protocols shows the Off they mean; closing writes no protocol for them, while
  // a protocol picked is stored.
  void absentProtocolReadsOff_data() {
    QTest::addColumn<bool>("pick");
    QTest::newRow("looked at") << false;
    QTest::newRow("input picked") << true;
  }
  void absentProtocolReadsOff() {
    QFETCH(bool, pick);
    const auto tree = Tree(Entry("rx_universe = 12;"));
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->ShowPopover();
    QCOMPARE(window->RxProtocolMenu()->currentText(), QStringLiteral("Off"));
    QCOMPARE(window->TxProtocolMenu()->currentText(), QStringLiteral("Off"));
    QCOMPARE(window->ShownRows(false), QStringList());
    QCOMPARE(window->ShownRows(true), QStringList());
    if (pick) {
      window->RxProtocolMenu()->setItemIndex(DMXKeys::kSACN);
      window->RxProtocolMenu_UserChanged();
    }
    int changes = 0;
    QVERIFY(CloseWithEscape(window, changes));
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Exists("dmx.universes.[0].rx_protocol"), pick);
    if (pick) QCOMPARE(read.Int("dmx.universes.[0].rx_protocol"), 1);
    QVERIFY(!read.Exists("dmx.universes.[0].tx_protocol"));
  }

  // Closing without a pick in a protocol menu keeps the stored protocol and its keys; neither
  // 2147483647 nor -1 is ever written.
  void noPickKeepsTheProtocol() {
    const auto tree = Tree(Entry("rx_universe = 12; tx_protocol = 9; tx_universe = 3;"));
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->ShowPopover();
    DMXTest::Retype(window->NameField(), QStringLiteral("Back"));
    int changes = 0;
    QVERIFY(CloseWithEscape(window, changes));
    QCOMPARE(changes, 1);
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY(!read.Exists("dmx.universes.[0].rx_protocol"));
    QCOMPARE(read.Int("dmx.universes.[0].rx_universe"), 12);
    QCOMPARE(read.Int("dmx.universes.[0].tx_protocol"), 9);
    QCOMPARE(read.Int("dmx.universes.[0].tx_universe"), 3);
  }

  // Closed as it opened, the popover writes nothing and raises nothing, whatever the entry holds;
  // a change writes only what changed: the keys of other protocols and the values the fields
  // cannot hold stay as stored. A protocol the user picks writes its column whole.
  void writesOnlyWhatChanged_data() {
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("after");  // the entry's keys after closing; empty: as before
    const QByteArray hostile =
        "name = \"Front\"; channels = 99999999999; rx_protocol = 1; rx_universe = 70000; rx_port = 3;"
        " rx_priority_low = -5; rx_priority_high = 100000; tx_protocol = 3; tx_universe = -7; tx_priority = 120;"
        " tx_flags = 12; tx_offset = 600; tx_count = 0; tx_ip = \"1.2.3\"; tx_port = 40; tx_mode = 0;"
        " tx_portout = \"x\";";
    QTest::newRow("nothing changed") << hostile << "" << QByteArray();
    QTest::newRow("extra output, nothing changed")
        << QByteArray("tx_protocol = 4; tx_universe = 99999; tx_port = 99; tx_priority = 300;") << "output"
        << QByteArray();
    QTest::newRow("unknown protocols, nothing changed")
        << QByteArray("name = \"Front\"; rx_protocol = 9; rx_universe = -99999999999; tx_protocol = -4; tx_flags = 3;")
        << "" << QByteArray();
    QTest::newRow("name") << hostile << "name" << QByteArray(hostile).replace("Front", "Back");
    QTest::newRow("input universe") << hostile << "input universe"
                                    << QByteArray(hostile).replace("rx_universe = 70000", "rx_universe = 12");
    QTest::newRow("output port")
        << hostile << "output port"
        << QByteArray(hostile).replace("tx_port = 40", "tx_port = 5").replace(" tx_portout = \"x\";", "");
    QTest::newRow("output protocol picked")
        << hostile << "output sACN"
        << QByteArray(
               "name = \"Front\"; channels = 99999999999; rx_protocol = 1; rx_universe = 70000; rx_port = 3;"
               " rx_priority_low = -5; rx_priority_high = 100000; tx_protocol = 1; tx_universe = 1;"
               " tx_priority = 120; tx_offset = 600; tx_count = 0;");
  }
  void writesOnlyWhatChanged() {
    QFETCH(QByteArray, keys);
    QFETCH(QString, edit);
    QFETCH(QByteArray, after);
    const bool extraOutput = edit == QLatin1String("output");
    // The extra output's keys go into the second entry, below a universe.
    const QByteArray output = "{ name = \"Front\"; channels = 300; }, { channels = 0; " + keys + " }";
    const QByteArray text =
        extraOutput ? "dmx = { universeCount = 2; universes = ( " + output + " ); };\n" : Entries(keys);
    const auto tree = Tree(text);
    QVERIFY(tree);
    const QByteArray before = tree->StringValue(0);
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, extraOutput ? 1 : 0, QPoint());
    window->ShowPopover();
    if (edit == QLatin1String("name")) DMXTest::Retype(window->NameField(), QStringLiteral("Back"));
    if (edit == QLatin1String("input universe")) DMXTest::Retype(window->RxUniverseField(), QStringLiteral("12"));
    if (edit == QLatin1String("output port")) PopoverTest::ChooseRow(window->TxPortMenu(), QStringLiteral("5"));
    if (edit == QLatin1String("output sACN")) PopoverTest::ChooseRow(window->TxProtocolMenu(), QStringLiteral("sACN"));
    int changes = 0;
    QVERIFY(CloseWithEscape(window, changes));
    QCOMPARE(changes, after.isEmpty() ? 0 : 1);
    QCOMPARE(tree->StringValue(0), after.isEmpty() ? before : Tree(Entries(after))->StringValue(0));
  }

  // A stored number a field cannot hold shows whole, in red with a tip that says why, until the
  // user types in the field.
  void outOfRangeShowsWhole() {
    const auto tree = Tree(Entries("name = \"Front\"; channels = 99999999999; rx_protocol = 1; rx_universe = 0;"));
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->ShowPopover();
    for (SuperTextField* field : {window->ChannelsField(), window->RxUniverseField()}) {
      QVERIFY(!field->toolTip().isEmpty());
      QVERIFY(field->palette().color(QPalette::Text) != QApplication::palette().color(QPalette::Text));
    }
    QCOMPARE(window->ChannelsField()->text(), QStringLiteral("99999999999"));
    QCOMPARE(window->RxUniverseField()->text(), QStringLiteral("0"));
    window->ChannelsField()->setFocus();
    window->ChannelsField()->end(false);
    QTest::keyClick(window->ChannelsField(), Qt::Key_Backspace);
    QVERIFY(window->ChannelsField()->toolTip().isEmpty());
    QVERIFY(!window->RxUniverseField()->toolTip().isEmpty());
    int changes = 0;
    QVERIFY(CloseWithEscape(window, changes));
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("dmx.universes.[0].channels"), 512);
    QCOMPARE(read.Int("dmx.universes.[0].rx_universe"), 0);
  }

  // A stored count beyond any integer shows as the 64-bit bound, marked, and the KiNET v2 channel
  // range it limits stays within the universe.
  void hugeChannelsShowPinned_data() {
    QTest::addColumn<QByteArray>("channels");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("last");
    QTest::newRow("1e19") << QByteArray("1e19") << "9223372036854775807"
                          << "512";
    QTest::newRow("just below 2^63") << QByteArray("9223372036854775000") << "9223372036854775000"
                                     << "512";
    QTest::newRow("2^63 - 512") << QByteArray("9223372036854775296") << "9223372036854775296"
                                << "512";
    QTest::newRow("20 digits") << QByteArray("99999999999999999999") << "9223372036854775807"
                               << "512";
    QTest::newRow("within") << QByteArray("300") << "300"
                            << "300";
  }
  void hugeChannelsShowPinned() {
    QFETCH(QByteArray, channels);
    QFETCH(QString, shown);
    QFETCH(QString, last);
    const auto tree = Tree(Entries("name = \"Front\"; channels = " + channels + "; tx_protocol = 3;"));
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->ShowPopover();
    QCOMPARE(window->ChannelsField()->text(), shown);
    QCOMPARE(window->ChannelsField()->toolTip().isEmpty(), shown == last);
    QCOMPARE(window->TxChannelsField1()->text(), QStringLiteral("1"));
    QCOMPARE(window->TxChannelsField2()->text(), last);
    int changes = 0;
    QVERIFY(CloseWithEscape(window, changes));
  }

  // An address that is not four numbers 0-255 is marked in its field and never stored.
  void invalidAddressIsMarkedAndKept_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("stored");
    QTest::newRow("octet 300") << "10.0.0.300" << false << "192.168.1.9";
    QTest::newRow("three parts") << "10.1.2" << false << "192.168.1.9";
    QTest::newRow("letters") << "stage" << false << "192.168.1.9";
    QTest::newRow("valid") << "10.0.3.44" << true << "10.0.3.44";
  }
  void invalidAddressIsMarkedAndKept() {
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, stored);
    const auto tree = Tree(Entry("tx_protocol = 4; tx_universe = 1; tx_ip = \"192.168.1.9\";"));
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->ShowPopover();
    QCOMPARE(window->TxModeMenu()->itemIndex(), qint64(DMXKeys::kUnicast));
    DMXTest::Retype(window->TxAddressField(), typed);
    QCOMPARE(window->addressValid(), valid);
    const auto* mark = window->findChild<BackdropCanvas*>();
    QVERIFY(mark);
    QCOMPARE(mark->isVisible(), !valid);
    int changes = 0;
    QVERIFY(CloseWithEscape(window, changes));
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Text("dmx.universes.[0].tx_ip"), stored);
  }

  // The input priority menus keep low at or below high; the one the user changed wins.
  void priorityRange() {
    const auto tree = Tree(Entry("rx_protocol = 1; rx_priority_low = 50; rx_priority_high = 150;"));
    QWidget anchor;
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->RxPriorityMenu1()->setItemIndex(180);
    window->RxPriorityMenu1_UserChanged();
    QCOMPARE(window->RxPriorityMenu2()->itemIndex(), 180);
    window->RxPriorityMenu2()->setItemIndex(20);
    window->RxPriorityMenu2_UserChanged();
    QCOMPARE(window->RxPriorityMenu1()->itemIndex(), 20);
    delete window;
  }

  // Switching the mode to a broadcast fills a field the user cannot edit; back to Unicast
  // proposes the nearest other entry's address.
  void artNetModes() {
    const auto tree = Tree(Entry("tx_protocol = 4; tx_ip = \"10.9.9.9\";"));
    QWidget anchor;
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    window->TxModeMenu()->setItemIndex(DMXKeys::kDirected);
    window->TxModeMenu_UserChanged();
    QCOMPARE(window->TxAddressField()->text(), QStringLiteral("(local subnet).255"));
    QVERIFY(!window->TxAddressField()->isEnabled());
    QVERIFY(window->addressValid());
    window->TxModeMenu()->setItemIndex(DMXKeys::kUnicast);
    window->TxModeMenu_UserChanged();
    QCOMPARE(window->TxAddressField()->text(), QStringLiteral("10.0.0.5"));
    QVERIFY(window->TxAddressField()->isEnabled());
    delete window;
  }

  // A click elsewhere closes the popover and writes the protocol the user picked, once.
  void clickOutsideWritesBackOnce() {
    PopoverTest::ManualCloseTrigger trigger;
    const auto tree = Tree(Entry("rx_protocol = 0; tx_protocol = 0;"));
    QWidget anchor;
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, 0, QPoint());
    int changes = 0;
    connect(window, &DMXUniverseDetailsWindow::Changed, this, [&changes] { ++changes; });
    QPointer<DMXUniverseDetailsWindow> alive(window);
    window->ShowPopover();
    PopoverTest::ChooseRow(window->TxProtocolMenu(), QStringLiteral("sACN"));
    QCOMPARE(window->ShownRows(true), (QStringList{"Universe", "Priority"}));
    trigger.Fire();
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(changes, 1);
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("dmx.universes.[0].tx_protocol"), 1);
    QCOMPARE(read.Int("dmx.universes.[0].tx_universe"), 1);
    QCOMPARE(read.Int("dmx.universes.[0].tx_priority"), 150);
  }
};

VS_TEST(DMXUniverseDetailsWindowTest)
#include "DMXUniverseDetailsWindow_test.moc"
