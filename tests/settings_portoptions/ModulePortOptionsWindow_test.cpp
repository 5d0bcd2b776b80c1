// The MIDI and serial module options: the stored port selected (MIDI1 or COM1 when none), a pick
// written as "portID" and nothing else (read back by libconfig), the serial dialog's one function
// that writes nothing, and stored ports outside MIDI1–8 or COM1–8 shown as no selection.
#include <QLabel>
#include <QTest>

#include "../ui/controls/popovers/PopoverTestSupport.h"
#include "ModulePortOptionsWindow.h"
#include "PortOptionsTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"

using namespace PortOptionsTest;

namespace {
ModulePortOptionsWindow* OpenModule(bool serial, QWidget* anchor, std::shared_ptr<ShowConfig> config,
                                    RecordingDelegate* delegate = nullptr) {
  if (serial) return Open(new SerialOptionsWindow(anchor, config, kPath, nullptr, delegate), delegate);
  return Open(new MIDIOptionsWindow(anchor, config, kPath, nullptr, delegate), delegate);
}
}  // namespace

class ModulePortOptionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A pick writes "portID" (0-based) and tells the table; type and function stay as they are.
  void picks_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("MIDI8") << false << QByteArray("type = 24; direction = 24;") << "MIDI1"
                           << "MIDI8" << QStringList{"direction=24", "portID=7", "type=24"};
    QTest::newRow("MIDI2 over MIDI5") << false << QByteArray("type = 24; direction = 24; portID = 4;") << "MIDI5"
                                      << "MIDI2" << QStringList{"direction=24", "portID=1", "type=24"};
    QTest::newRow("COM3") << true << QByteArray("type = 22; direction = 22;") << "COM1"
                          << "COM3" << QStringList{"direction=22", "portID=2", "type=22"};
    QTest::newRow("COM1 back") << true << QByteArray("type = 22; portID = 6;") << "COM7"
                               << "COM1" << QStringList{"portID=0", "type=22"};
  }
  void picks() {
    QFETCH(bool, serial);
    QFETCH(QByteArray, port);
    QFETCH(QString, opens);
    QFETCH(QString, pick);
    QFETCH(QStringList, after);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree(port);
    const QByteArray before = config->StringValue(0);
    RecordingDelegate delegate;
    auto* window = OpenModule(serial, host.anchor, config, &delegate);
    QCOMPARE(window->PortMenu()->currentText(), opens);
    QCOMPARE(config->StringValue(0), before);
    PopoverTest::ChooseRow(window->PortMenu(), pick);
    QCOMPARE(PortSettings(*config), after);
    QCOMPARE(window->PortMenu()->currentText(), pick);
    QCOMPARE(delegate.messages, (QStringList{QStringLiteral("DATA_CHANGED"), QStringLiteral("DATA_CHANGED")}));
    window->Close();

    // Opened again, the dialog shows the pick.
    auto* again = OpenModule(serial, host.anchor, config);
    QCOMPARE(again->PortMenu()->currentText(), pick);
    again->Close();
  }

  void headingsAndFunction() {
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 22;");
    auto* midi = new MIDIOptionsWindow(host.anchor, config, kPath, nullptr, nullptr);
    midi->ShowAttached();
    QCOMPARE(midi->Heading()->text(), QStringLiteral("MIDI Module Options:"));
    midi->Close();

    RecordingDelegate delegate;
    auto* serial = Open(new SerialOptionsWindow(host.anchor, config, kPath, nullptr, &delegate), &delegate);
    QCOMPARE(serial->Heading()->text(), QStringLiteral("Serial Module Options:"));
    QCOMPARE(serial->FunctionMenu()->count(), 1);
    QCOMPARE(serial->FunctionMenu()->currentText(), QStringLiteral("RS-232 Serial"));
    // Picking the one function writes and sends nothing.
    const QByteArray before = config->StringValue(0);
    PopoverTest::ChooseRow(serial->FunctionMenu(), QStringLiteral("RS-232 Serial"));
    QCOMPARE(config->StringValue(0), before);
    QCOMPARE(delegate.messages, QStringList{QStringLiteral("DATA_CHANGED")});
    serial->Close();
  }

  // Stored ports no row carries: no selection, nothing written; the menu then offers the stored
  // value as "* Undefined *", and a pick replaces it.
  void storedPortsOutsideTheMenu_data() {
    QTest::addColumn<bool>("serial");
    QTest::addColumn<QByteArray>("portID");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("undefined");
    QTest::newRow("MIDI 9") << false << QByteArray("9") << ""
                            << "* Undefined * (9)";
    QTest::newRow("COM 8") << true << QByteArray("8") << ""
                           << "* Undefined * (8)";
    QTest::newRow("MIDI -1") << false << QByteArray("-1") << ""
                             << "* Undefined * (-1)";
    QTest::newRow("COM huge") << true << QByteArray("99999999999999999999") << ""
                              << "* Undefined * (9223372036854775807)";
    QTest::newRow("text") << false << QByteArray("\"two\"") << "MIDI1"
                          << "";
  }
  void storedPortsOutsideTheMenu() {
    QFETCH(bool, serial);
    QFETCH(QByteArray, portID);
    QFETCH(QString, selected);
    QFETCH(QString, undefined);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    const auto config = PortTree("type = 24; portID = " + portID + ";");
    QVERIFY(config);
    const QByteArray before = config->StringValue(0);
    RecordingDelegate delegate;
    auto* window = OpenModule(serial, host.anchor, config, &delegate);
    QCOMPARE(window->PortMenu()->currentText(), selected);
    QCOMPARE(config->StringValue(0), before);
    if (!undefined.isEmpty()) {
      window->PortMenu()->HandleMouseDown(0, 0);
      QCOMPARE(window->PortMenu()->RowText(0), undefined);
      const QString pick = serial ? QStringLiteral("COM2") : QStringLiteral("MIDI2");
      PopoverTest::ChooseRow(window->PortMenu(), pick);
      QCOMPARE(PortSettings(*config), (QStringList{"portID=1", "type=24"}));
      QCOMPARE(delegate.messages.size(), 2);
    }
    window->Close();
  }
};

VS_TEST(ModulePortOptionsWindowTest)
#include "ModulePortOptionsWindow_test.moc"
