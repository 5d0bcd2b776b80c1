// The I/O and relay module options: opening brings the port to its module's function, each
// channel's mode and I/O number are written as the user changes them (read back by libconfig),
// the number field takes digits only and pins 1 to 64, and stored values outside the menus or
// the range are shown as they are, never written back.
#include <QLabel>
#include <QTest>

#include "../ui/controls/popovers/PopoverTestSupport.h"
#include "ChannelOptionsWindow.h"
#include "PortOptionsTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

using namespace PortOptionsTest;

namespace {
ChannelOptionsWindow* OpenChannels(bool relay, QWidget* anchor, std::shared_ptr<ShowConfig> config,
                                   RecordingDelegate* delegate = nullptr) {
  if (relay) return Open(new RelayOptionsWindow(anchor, config, kPath, nullptr, delegate), delegate);
  return Open(new IOOptionsWindow(anchor, config, kPath, nullptr, delegate), delegate);
}
}  // namespace

class ChannelOptionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Opening on a DMX port: the function becomes the module's, the DMX settings go, every
  // channel shows Off with an empty, disabled field; only "WINDOW_CLOSED" is sent.
  void openingTakesThePortOver_data() {
    QTest::addColumn<bool>("relay");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("I/O") << false
                         << "I/O Module Options:" << QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:"}
                         << QStringList{"Off", "Contact-Closure", "Digital Output"}
                         << QStringList{"direction=20", "type=20"};
    QTest::newRow("relay") << true << "Relay Module Options:" << QStringList{"A:", "B:", "C:", "D:"}
                           << QStringList{"Off", "Digital Output"} << QStringList{"direction=21", "type=20"};
  }
  void openingTakesThePortOver() {
    QFETCH(bool, relay);
    QFETCH(QString, heading);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, modes);
    QFETCH(QStringList, after);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 20; direction = 1; universe = 3; speed = 2;");
    RecordingDelegate delegate;
    auto* window = OpenChannels(relay, host.anchor, config, &delegate);
    QCOMPARE(PortSettings(*config), after);
    QCOMPARE(window->Heading()->text(), heading);
    QCOMPARE(window->channelCount(), captions.size());
    for (int i = 0; i < window->channelCount(); ++i) {
      QCOMPARE(window->ChannelLabel(i)->text(), captions[i]);
      QStringList rows;
      for (int row = 0; row < window->ChannelMenu(i)->count(); ++row) rows << window->ChannelMenu(i)->RowText(row);
      QCOMPARE(rows, modes);
      QCOMPARE(window->ChannelMenu(i)->currentText(), QStringLiteral("Off"));
      QCOMPARE(window->ChannelField(i)->text(), QString());
      QCOMPARE(window->ChannelField(i)->placeholderText(), QString());
      QVERIFY(!window->ChannelField(i)->isEnabled());
    }
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(delegate.messages, QStringList{QStringLiteral("WINDOW_CLOSED")});
  }

  // A mode choice writes the channel's mode and enables its field, showing the stored number
  // or 1; the number is not written by the choice.
  void modeChoices_data() {
    QTest::addColumn<bool>("relay");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("field");
    QTest::newRow("I/O channel 3 to output")
        << false << QByteArray("type = 20; direction = 20;") << 2 << "Digital Output"
        << QStringList{"channels.2.mode=2", "direction=20", "type=20"} << "1";
    QTest::newRow("I/O channel 1 to contact, number kept")
        << false << QByteArray("type = 20; direction = 20; channels = ( { mode = 0; io = 17; } );") << 0
        << "Contact-Closure" << QStringList{"channels.0.io=17", "channels.0.mode=1", "direction=20", "type=20"} << "17";
    QTest::newRow("I/O channel 8 off keeps its number")
        << false
        << QByteArray("type = 20; direction = 20; channels = ( {}, {}, {}, {}, {}, {}, {}, { mode = 2; io = 40; } );")
        << 7 << "Off" << QStringList{"channels.7.io=40", "channels.7.mode=0", "direction=20", "type=20"} << "";
    QTest::newRow("relay D to output") << true << QByteArray("type = 21; direction = 21;") << 3 << "Digital Output"
                                       << QStringList{"channels.3.mode=2", "direction=21", "type=21"} << "1";
  }
  void modeChoices() {
    QFETCH(bool, relay);
    QFETCH(QByteArray, port);
    QFETCH(int, channel);
    QFETCH(QString, pick);
    QFETCH(QStringList, after);
    QFETCH(QString, field);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree(port);
    RecordingDelegate delegate;
    auto* window = OpenChannels(relay, host.anchor, config, &delegate);
    PopoverTest::ChooseRow(window->ChannelMenu(channel), pick);
    QCOMPARE(PortSettings(*config), after);
    QCOMPARE(window->ChannelField(channel)->text(), field);
    QCOMPARE(window->ChannelField(channel)->isEnabled(), !field.isEmpty());
    QCOMPARE(window->ChannelField(channel)->placeholderText(), field.isEmpty() ? QString() : QStringLiteral("1..64"));
    QVERIFY(delegate.messages.isEmpty());
    window->Close();
  }

  // Off and back to Digital Output shows the number the channel had.
  void offAndBackKeepsTheNumber() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 20; direction = 20; channels = ( { mode = 2; io = 33; } );");
    auto* window = OpenChannels(false, host.anchor, config);
    PopoverTest::ChooseRow(window->ChannelMenu(0), QStringLiteral("Off"));
    QCOMPARE(window->ChannelField(0)->text(), QString());
    PopoverTest::ChooseRow(window->ChannelMenu(0), QStringLiteral("Digital Output"));
    QCOMPARE(window->ChannelField(0)->text(), QStringLiteral("33"));
    QCOMPARE(PortSettings(*config), (QStringList{"channels.0.io=33", "channels.0.mode=2", "direction=20", "type=20"}));
    window->Close();
  }

  // Typing into a channel's number field: what is stored after each keystroke, what the field
  // then shows, and the beeps. The caret starts over the whole number ("all"), at its end or at
  // its start.
  void typing_data() {
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::newRow("12 over the number") << QByteArray("mode = 1; io = 5;") << "all"
                                        << "12" << QList<int>{1, 12} << "12" << 0;
    QTest::newRow("0 after 64") << QByteArray("mode = 1; io = 6;") << "end"
                                << "40" << QList<int>{64, 64} << "64" << 1;
    // A refused key keeps the number the field showed: the stored 5 stays.
    QTest::newRow("letter right after opening") << QByteArray("mode = 2; io = 5;") << "end"
                                                << "x" << QList<int>{5} << "5" << 1;
    QTest::newRow("letter after typing 12") << QByteArray("mode = 2; io = 5;") << "all"
                                            << "12x" << QList<int>{1, 12, 12} << "12" << 1;
    QTest::newRow("0 alone") << QByteArray("mode = 1; io = 5;") << "all"
                             << "0" << QList<int>{1} << "1" << 1;
    QTest::newRow("100") << QByteArray("mode = 1; io = 5;") << "all"
                         << "100" << QList<int>{1, 10, 64} << "64" << 1;
    QTest::newRow("leading zero") << QByteArray("mode = 1; io = 7;") << "start"
                                  << "0" << QList<int>{7} << "7" << 0;
  }
  void typing() {
    QFETCH(QByteArray, channel);
    QFETCH(QString, caret);
    QFETCH(QString, keys);
    QFETCH(QList<int>, stored);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    PopoverTest::ManualCloseTrigger trigger;
    PopoverTest::BeepCounter beep;
    Host host;
    const auto config = PortTree("type = 20; direction = 20; channels = ( {}, { " + channel + " } );");
    auto* window = OpenChannels(false, host.anchor, config);
    SuperTextField* field = window->ChannelField(1);
    field->setFocus();
    if (caret == QLatin1String("all"))
      field->selectAll();
    else if (caret == QLatin1String("end"))
      field->end(false);
    else
      field->home(false);
    QList<int> seen;
    for (const QChar key : keys) {
      QTest::keyClick(field, key.toLatin1());
      seen << int(config->GetIntValue(kPath + QStringLiteral("channels,1,io"), -1));
    }
    QCOMPARE(seen, stored);
    QCOMPARE(field->text(), shown);
    QCOMPARE(beep.beeps, beeps);
    QCOMPARE(PortSettings(*config).filter(QStringLiteral("channels.1.io=")),
             QStringList{QStringLiteral("channels.1.io=%1").arg(stored.last())});
    window->Close();
  }

  // Escape typed into a number field closes the dialog; the number typed before stays.
  void escapeInAField() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 21; direction = 21; channels = ( { mode = 2; io = 4; } );");
    RecordingDelegate delegate;
    QPointer<ChannelOptionsWindow> window = OpenChannels(true, host.anchor, config, &delegate);
    SuperTextField* field = window->ChannelField(0);
    field->setFocus();
    field->end(false);
    QTest::keyClick(field, '2');
    QTest::keyClick(field, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QCOMPARE(delegate.messages, QStringList{QStringLiteral("WINDOW_CLOSED")});
    QCOMPARE(PortSettings(*config), (QStringList{"channels.0.io=42", "channels.0.mode=2", "direction=21", "type=21"}));
  }

  // Deleting the whole number stores 1 and shows it at once.
  void emptiedFieldStoresOne() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 20; direction = 20; channels = ( { mode = 1; io = 42; } );");
    auto* window = OpenChannels(false, host.anchor, config);
    SuperTextField* field = window->ChannelField(0);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("1"));
    QCOMPARE(PortSettings(*config), (QStringList{"channels.0.io=1", "channels.0.mode=1", "direction=20", "type=20"}));
    window->Close();
  }

  // Stored values from a damaged or foreign file: shown as they are and not written back (only
  // the function and the DMX keys, which every opening sets).
  void storedValuesShownAsTheyAre_data() {
    QTest::addColumn<bool>("relay");
    QTest::addColumn<QByteArray>("channel");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("number above 64") << false << QByteArray("mode = 2; io = 100;") << "Digital Output"
                                     << "100" << true;
    QTest::newRow("number 0") << false << QByteArray("mode = 1; io = 0;") << "Contact-Closure"
                              << "0" << true;
    QTest::newRow("number negative") << false << QByteArray("mode = 1; io = -3;") << "Contact-Closure"
                                     << "-3" << true;
    QTest::newRow("number as text") << false << QByteArray("mode = 2; io = \"seven\";") << "Digital Output"
                                    << "0" << true;
    QTest::newRow("mode as text") << false << QByteArray("mode = \"on\"; io = 4;") << "Off"
                                  << "" << false;
    QTest::newRow("mode unknown") << false << QByteArray("mode = 3; io = 4;") << ""
                                  << "4" << true;
    QTest::newRow("relay contact mode") << true << QByteArray("mode = 1; io = 9;") << ""
                                        << "9" << true;
    QTest::newRow("mode huge") << true << QByteArray("mode = 99999999999999999999; io = 9;") << ""
                               << "9" << true;
  }
  void storedValuesShownAsTheyAre() {
    QFETCH(bool, relay);
    QFETCH(QByteArray, channel);
    QFETCH(QString, mode);
    QFETCH(QString, field);
    QFETCH(bool, enabled);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const QByteArray direction = relay ? "21" : "20";
    const auto config =
        PortTree("type = " + direction + "; direction = " + direction + "; channels = ( { " + channel + " } );");
    QVERIFY(config);
    const QByteArray before = config->StringValue(0);
    auto* window = OpenChannels(relay, host.anchor, config);
    QCOMPARE(window->ChannelMenu(0)->currentText(), mode);
    QCOMPARE(window->ChannelField(0)->text(), field);
    QCOMPARE(window->ChannelField(0)->isEnabled(), enabled);
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(config->StringValue(0), before);
  }
};

VS_TEST(ChannelOptionsWindowTest)
#include "ChannelOptionsWindow_test.moc"
