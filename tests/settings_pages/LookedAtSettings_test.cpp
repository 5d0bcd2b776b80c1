// Settings pages that are only looked at store nothing: a show whose "/show.cfg" holds values the
// pages' fields cannot hold (PINs and passwords longer than their fields, numbers and choices out
// of range, consoles' ports and addresses in another form) is opened page by page in both
// settings sections, and every section is left; the file on the controller stays byte for byte as
// it was, and the controller is never told to reload. A change stores its own key only.
// The DMX section is walked the same way, the details popover of each universe entry opened and
// closed unchanged.
#include <QScopeGuard>
#include <QTest>

#include "../ui/controls/popovers/PopoverTestSupport.h"
#include "ConsoleSettingsPanel.h"
#include "DMXEditorPanel.h"
#include "DMXUniverseDetailsWindow.h"
#include "DMXUniversesEditorPanel.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LocationEditorPanel.h"
#include "SettingsPagesTestSupport.h"
#include "TestRegistry.h"
#include "TouchscreenEditorPanel.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

using SettingsTest::Section;

namespace {
// `model` 0 shows the touchscreen page, 224 the LCD page.
QByteArray HostileShow(int model) {
  return QStringLiteral(
             "name = \"Demo\";\npreferredModel = %1;\n"
             "talvic = {\n  protocol = 9;\n  ip = \"10.1.2.3\";\n  port = 70000;\n"
             "  banner = \"%2\";\n  password = \"abcdefghijklmnopqrstu\";\n  prompt = \"%3\";\n"
             "  udp = 5;\n  udpip = \"ANY\";\n  defaultPlayback = 2000;\n};\n"
             "javaScript = { protocol = 1; password = \"0123456789abcdefXYZ\"; port = -4; };\n"
             "dmx = { playbackCount = 1002; };\n"
             "web = { corsOrigin = \"%4\"; };\n"
             "smpte = { skipEnable = 7; skipSeconds = 99999999; inputSource = 12; };\n"
             "astro = { latitude = 123.5; longitude = -400.25; };\n"
             "audio = { volume = 250; };\n"
             "lcd = {\n  top-left = 99;\n  top-right = -7;\n  backlight = 999;\n  homeScreen = 9;\n"
             "  returnTime = 99999999;\n  dimTime = -5;\n  lockScreenType = 4;\n  lockScreenPIN = \"12345678\";\n"
             "  buttonsPIN = \"0000000000\";\n  settingsPIN = \"12ab\";\n  headerTL = 4294967295;\n};\n"
             "station = { };  // kept\n")
      .arg(model)
      .arg(QString(70, u'b'), QString(30, u'p'), QStringLiteral("https://") + QString(200, u'o'))
      .toUtf8();
}

// Universe entries whose values the details popover cannot hold, beside keys of protocols other
// than their own: a universe, an extra output and one with an unknown output protocol.
const QByteArray kHostileUniverses =
    "name = \"Demo\";\ndmx = {\n  universeCount = 3;\n  playbackCount = 1002;\n  universes = (\n"
    "    { name = \"Stage\"; channels = 99999999999; rx_protocol = 1; rx_universe = 70000; rx_port = 3;"
    " rx_priority_low = -5; rx_priority_high = 100000; tx_protocol = 3; tx_universe = -7; tx_priority = 120;"
    " tx_flags = 12; tx_offset = 600; tx_count = 0; tx_ip = \"1.2.3\"; tx_port = 40; tx_mode = 0;"
    " tx_portout = \"x\"; },\n"
    "    { channels = 0; rx_port = 2; tx_protocol = 4; tx_universe = 99999; tx_ip = \"255.255.255.254\";"
    " tx_port = 99; tx_priority = 300; },\n"
    "    { name = \"Haze\"; channels = -3; rx_protocol = 2; rx_universe = -99999999999; tx_protocol = 9;"
    " tx_universe = 5; tx_flags = 3; }\n  );\n};\n";
}  // namespace

class LookedAtSettingsTest : public QObject {
  Q_OBJECT

  // Opens every row of the section shown, in order and back again.
  static void VisitEveryPage(SettingsSectionPanel* panel, qint64 rows) {
    for (qint64 row = 0; row < rows; ++row) Section::Click(panel->SettingListBox(), row);
    for (qint64 row = rows - 1; row >= 0; --row) Section::Click(panel->SettingListBox(), row);
  }

  // Opens General and Hardware twice over on `show` and every page of each: nothing may be
  // marked changed, "/show.cfg" stays byte for byte as it was and no "LOAD CONFIG" is sent.
  static void LookThroughGeneralAndHardware(const QByteArray& show) {
    Section general(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    HardwareEditorPanel::Register();
    const auto unregister =
        qScopeGuard([] { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kHardware), nullptr); });
    QVERIFY(general.Start(show));
    for (int round = 0; round < 2; ++round) {
      auto* settings = general.Open<GeneralEditorPanel>(QStringLiteral("General"));
      QVERIFY(settings);
      VisitEveryPage(settings, settings->SettingListBox()->RowCount());
      QVERIFY(!settings->ApplyButton()->isEnabled());
      auto* hardware = general.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
      QVERIFY(hardware);
      VisitEveryPage(hardware, hardware->SettingListBox()->RowCount());
      QVERIFY(!hardware->ApplyButton()->isEnabled());
    }
    // The section opened last loads its file behind any store the others queued.
    QVERIFY(general.Open<GeneralEditorPanel>(QStringLiteral("General")));
    QCOMPARE(general.StoredConfig(), show);
    QVERIFY(!general.controller.Pending().contains(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG")));
  }

 private slots:
  void lookingStoresNothing_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("touchscreen") << 0;
    QTest::newRow("lcd") << 224;
  }
  void lookingStoresNothing() {
    QFETCH(int, model);
    LookThroughGeneralAndHardware(HostileShow(model));
  }

  // The DMX section's pages and the details popover of every universe entry, closed with Escape
  // or by going elsewhere without a change, store nothing: no key of another protocol is removed,
  // no value the popover cannot hold is rewritten, and the section is left untouched.
  void dmxPopoverClosedUnchangedStoresNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("focus lost") << false;
  }
  void dmxPopoverClosedUnchangedStoresNothing() {
    QFETCH(bool, escape);
    PopoverTest::ManualCloseTrigger trigger;
    Section dmx(EditorPanelRegistry::kDMX, &DMXEditorPanel::Register);
    HardwareEditorPanel::Register();
    QVERIFY(dmx.Start(kHostileUniverses));
    auto* panel = dmx.Open<DMXEditorPanel>(QStringLiteral("DMX"));
    QVERIFY(panel);
    SuperListBox* items = panel->UniverseListBox();
    for (qint64 row = 0; row < items->RowCount(); ++row)
      if (!items->CellText(row, 0).startsWith(u'-')) Section::Click(items, row);
    Section::Click(items, items->FindRowByName(QStringLiteral("Universe Patch"), 0));
    auto* universes = dynamic_cast<DMXUniversesEditorPanel*>(panel->currentPage());
    QVERIFY(universes);
    QCOMPARE(universes->UniverseList()->RowCount(), 3);
    for (qint64 row = 0; row < 3; ++row) {
      Section::Click(universes->UniverseList(), row);
      QTest::keyClick(universes->UniverseList(), Qt::Key_Return);
      QPointer<DMXUniverseDetailsWindow> popover = dmx.window->findChild<DMXUniverseDetailsWindow*>();
      QVERIFY(popover);
      QCOMPARE(popover->index(), row);
      if (escape)
        QTest::keyClick(popover, Qt::Key_Escape);
      else
        trigger.Fire();
      QTRY_VERIFY(popover.isNull());
      QVERIFY2(!panel->touched(), qPrintable(QString::number(row)));
    }
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(dmx.Open<HardwareEditorPanel>(QStringLiteral("Hardware")));
    QVERIFY(dmx.Open<DMXEditorPanel>(QStringLiteral("DMX")));
    QCOMPARE(dmx.StoredConfig(), kHostileUniverses);
    QVERIFY(!dmx.controller.Pending().contains(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG")));
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kHardware), nullptr);
  }

  // An edit on a settings page when the window asks for it before a leave: a value the page takes
  // is stored; one it refuses is told and kept as typed, with nothing stored; one the controller
  // refuses is told, and is still on the page once the section has come back and loaded its file
  // again behind the refused store.
  void editIsStoredOrKeptWhenAsked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("storeRefused");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("taken") << "45" << false << true << QString();
    QTest::newRow("refused by the page") << "95" << false << false
                                         << QStringLiteral(
                                                "The latitude must lie between 90° south (-90) and 90° north (90).");
    QTest::newRow("refused by the store")
        << "45" << true << true << QStringLiteral("The file \"/show.cfg\" could not be stored.");
  }
  void editIsStoredOrKeptWhenAsked() {
    QFETCH(QString, typed);
    QFETCH(bool, storeRefused);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    const QByteArray show = "name = \"Demo\";\npreferredModel = 224;\n";
    QVERIFY(section.Start(show, storeRefused ? QStringLiteral("show.cfg") : QString()));
    auto* general = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(general);
    Section::Click(general->SettingListBox(), GeneralEditorPanel::kLocationRow);
    QPointer<LocationEditorPanel> location = dynamic_cast<LocationEditorPanel*>(general->currentPage());
    QVERIFY(location);
    SuperTextField* latitude = location->row(LocationEditorPanel::kLatitude).decimal;
    latitude->setFocus();
    QTest::keyClicks(latitude, typed);
    QTest::keyClick(latitude, Qt::Key_Tab);
    QVERIFY(general->HasPendingEdits());
    section.controller.Clear();
    QCOMPARE(general->StorePendingEdits(), answer);
    if (message.isEmpty()) {
      QVERIFY(section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000));
      QTRY_VERIFY(!general->HasPendingEdits());
      const SettingsTest::Read read(section.StoredConfig());
      QVERIFY2(read.ok, qPrintable(read.error));
      QCOMPARE(read.Int("astro.latitude"), typed.toLongLong());
      QVERIFY(section.presenter.shown.isEmpty());
      return;
    }
    if (storeRefused) {
      // As Save does: the section is left and shown again while its store is under way.
      general->NotifyPanelWillBecomeInactive();
      general->NotifyPanelDidBecomeActive();
      QVERIFY(EditorTest::QueueIdle(section.window));
    }
    QTRY_COMPARE(section.presenter.messages(), QStringList{message});
    QVERIFY(location);
    QCOMPARE(latitude->mText(), typed);
    QCOMPARE(location->value(LocationEditorPanel::kLatitude), std::optional<double>(typed.toDouble()));
    QVERIFY(general->touched());
    QVERIFY(general->HasPendingEdits());
    QCOMPARE(section.presenter.shown.size(), 1);
    QCOMPARE(section.StoredConfig(), show);
    QVERIFY(!section.controller.Pending().contains(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG")));
  }

  // A value longer than its field shows whole and marked; the user's first change brings the
  // field back to its own length, and only then is the value stored.
  void overLongValueShowsWholeUntilChanged() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    const QByteArray show = HostileShow(0);
    QVERIFY(section.Start(show));
    auto* hardware = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(hardware);
    Section::Click(hardware->SettingListBox(), HardwareEditorPanel::kDisplayRow);
    auto* touch = dynamic_cast<TouchscreenEditorPanel*>(hardware->currentPage());
    QVERIFY(touch);
    auto* pin = touch->findChild<SuperTextField*>(QStringLiteral("LockPINField"));
    QVERIFY(pin);
    QCOMPARE(pin->mText(), QStringLiteral("12345678"));
    QVERIFY(!pin->toolTip().isEmpty());
    QVERIFY(!hardware->touched());
    pin->setFocus();
    pin->end(false);
    QTest::keyClick(pin, Qt::Key_Backspace);
    QCOMPARE(pin->mText(), QStringLiteral("123456"));
    QVERIFY(pin->toolTip().isEmpty());
    QVERIFY(hardware->touched());
    QVERIFY(section.Apply(hardware->ApplyButton()));
    const SettingsTest::Read read(section.StoredConfig());
    QVERIFY(read.ok);
    QCOMPARE(read.Text("lcd.lockScreenPIN"), QStringLiteral("123456"));
    // The values the user left alone are kept as they were, out of range or not.
    QCOMPARE(read.Text("lcd.buttonsPIN"), QStringLiteral("0000000000"));
    QCOMPARE(read.Int("lcd.backlight"), 999);
  }

  // The console pages keep a value they cannot show as it is: one key each, in the form the
  // pages would otherwise rewrite (a port cut to five digits, an address put in normal form).
  void consoleValuesKeptWhenLookedAt_data() {
    QTest::addColumn<QByteArray>("group");
    QTest::newRow("talvic port of six digits") << QByteArray("talvic = { port = 123456; };");
    QTest::newRow("javascript port of six digits") << QByteArray("javaScript = { port = 123456; };");
    QTest::newRow("talvic address with leading zeros") << QByteArray("talvic = { ip = \"010.001.002.003\"; };");
    QTest::newRow("talvic address after a space") << QByteArray("talvic = { ip = \" 10.1.2.3\"; };");
    QTest::newRow("talvic address of three pieces") << QByteArray("talvic = { ip = \"1.2.3\"; };");
    QTest::newRow("javascript address with leading zeros") << QByteArray("javaScript = { ip = \"010.001.002.003\"; };");
    QTest::newRow("javascript address of three pieces") << QByteArray("javaScript = { ip = \"1.2.3\"; };");
    QTest::newRow("udp address of three pieces") << QByteArray("talvic = { udpip = \"1.2.3\"; };");
    QTest::newRow("older udp sender with leading zeros")
        << QByteArray("talvic = { udpReceive = \"010.001.002.003\"; };");
  }
  void consoleValuesKeptWhenLookedAt() {
    QFETCH(QByteArray, group);
    LookThroughGeneralAndHardware("name = \"Demo\";\n" + group + '\n');
  }

  // A change on a console page stores its own key only: the values the page shows in another
  // form, or as defaults, stay as the file holds them, and a protocol stored as text is not
  // turned into a number that switches the console off.
  void consoleChangeStoresItsKeyOnly() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    const QByteArray show =
        "name = \"Demo\";\ndmx = { playbackCount = 1; };\n"
        "talvic = { protocol = \"1\"; port = 123456; ip = \"1.2.3\"; udpReceive = \"010.0.0.5\"; };\n";
    QVERIFY(section.Start(show));
    auto* general = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(general);
    Section::Click(general->SettingListBox(), GeneralEditorPanel::kTalvicRow);
    auto* page = dynamic_cast<ConsoleSettingsPanel*>(general->currentPage());
    QVERIFY(page);
    // The port is shown whole and marked, the address as written.
    QCOMPARE(page->ServerPortField()->mText(), QStringLiteral("123456"));
    QVERIFY(!page->ServerPortField()->toolTip().isEmpty());
    QCOMPARE(page->ServerIPField()->mText(), QStringLiteral("1.2.3"));
    QVERIFY(!general->touched());
    // The default playback goes from "Live" to "Playback 1" with the keyboard.
    SuperPopupMenu* playback = page->DefaultPlaybackPopup();
    QCOMPARE(playback->currentText(), QStringLiteral("Live"));
    playback->setFocus();
    QTest::keyClick(playback, Qt::Key_Up);
    QCOMPARE(playback->currentText(), QStringLiteral("Playback 1"));
    QVERIFY(general->touched());
    // Leaving the page stores it.
    Section::Click(general->SettingListBox(), GeneralEditorPanel::kWebRow);
    QVERIFY(section.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG"), 10000));
    const SettingsTest::Read read(section.StoredConfig());
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("talvic.defaultPlayback"), 1);
    QCOMPARE(read.Text("talvic.protocol"), QStringLiteral("1"));
    QCOMPARE(read.Int("talvic.port"), 123456);
    QCOMPARE(read.Text("talvic.ip"), QStringLiteral("1.2.3"));
    QCOMPARE(read.Text("talvic.udpReceive"), QStringLiteral("010.0.0.5"));
    for (const char* absent :
         {"talvic.password", "talvic.banner", "talvic.prompt", "talvic.udp", "talvic.udpip", "javaScript"})
      QVERIFY2(!read.Exists(absent), absent);
  }
};

VS_TEST(LookedAtSettingsTest)
#include "LookedAtSettings_test.moc"
