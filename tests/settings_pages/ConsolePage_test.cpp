// The Talvic and JavaScript console pages of the General section against Apache (the file
// channel) and the fake controller ("LOAD CONFIG", "PSETn"); every "/show.cfg" they store is read
// back with libconfig.
#include <QTest>

#include "ConsoleSettingsPanel.h"
#include "EventLoopWait.h"
#include "GeneralEditorPanel.h"
#include "SettingsPagesTestSupport.h"
#include "ShowConfig.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"

using SettingsTest::Read;
using SettingsTest::Requests;
using SettingsTest::Section;

namespace {
const QByteArray kConsoleConfig =
    "name = \"Demo\";\ndmx = { playbackCount = 4; };\n"
    "talvic = {\n  protocol = 2;\n  ip = \"ANY\";\n  port = 2323;\n  banner = \"Hello Stage\";\n"
    "  password = \"Secret\";\n  prompt = \"vs>\";\n  udpReceive = \"10.0.0.5\";\n  defaultPlayback = 1;\n};\n"
    "javaScript = { protocol = 1; ip = \"local\"; };\n";

QString ConsoleText(const Read& read, const char* path) {
  std::string value;
  return read.config.lookupValue(path, value) ? QString::fromStdString(value) : QStringLiteral("<missing>");
}

ConsoleSettingsPanel* OpenConsole(GeneralEditorPanel* panel, qint64 row) {
  Section::Click(panel->SettingListBox(), row);
  return dynamic_cast<ConsoleSettingsPanel*>(panel->currentPage());
}

// Replaces a field's text as the user does: focus, select all, type, leave.
void ConsoleRetype(SuperTextField* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    QTest::keyClicks(field, text);
  field->clearFocus();
}
}  // namespace

class ConsolePageTest : public QObject {
  Q_OBJECT
 private slots:
  // Without the page's group both pages show the defaults, and nothing is stored.
  void defaults_data() {
    QTest::addColumn<qint64>("row");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("talvic") << GeneralEditorPanel::kTalvicRow << "Welcome to Vestro ${device.serial} | Talvic Console"
                            << "vs-${device.name}:#";
    QTest::newRow("javascript") << GeneralEditorPanel::kJavaScriptRow
                                << "Welcome to Vestro ${device.serial} | JavaScript Console"
                                << "vs-${device.name}:>";
  }
  void defaults() {
    QFETCH(qint64, row);
    QFETCH(QString, banner);
    QFETCH(QString, prompt);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    const QByteArray plain = "name = \"Demo\";\n";
    QVERIFY(section.Start(plain));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    ConsoleSettingsPanel* page = OpenConsole(panel, row);
    QVERIFY(page);
    const bool talvic = row == GeneralEditorPanel::kTalvicRow;
    QCOMPARE(page->BehaviorGroup()->isVisibleTo(page), talvic);
    QCOMPARE(page->UDPGroup()->isVisibleTo(page), talvic);
    QCOMPARE(page->currentProtocol(), 0);
    QCOMPARE(page->ServerModePopup()->currentText(), QStringLiteral("Disabled"));
    QVERIFY(!page->ServerBannerField()->isEnabled());
    QCOMPARE(page->currentIP(), QStringLiteral("any"));
    QVERIFY(!page->ServerIPField()->isVisibleTo(page));
    QCOMPARE(page->ServerPortField()->mText(), QStringLiteral("23"));
    QCOMPARE(page->currentBanner(), banner);
    QCOMPARE(page->currentPrompt(), prompt);
    QCOMPARE(page->currentPassword(), QString());
    if (talvic) {
      QCOMPARE(page->currentUDP(), 0);
      QCOMPARE(page->currentUDPIP(), QStringLiteral("any"));
      QCOMPARE(page->DefaultPlaybackPopup()->currentText(), QStringLiteral("Live"));
      QCOMPARE(page->currentDefaultPlayback(), -1);
    }
    QVERIFY(!panel->touched());
    panel->ApplyChanges();
    QCOMPARE(section.StoredConfig(), plain);
  }

  // A change of letter case only, in the banner, the password or the prompt, is a change: the
  // page is touched and the text is stored exactly as typed.
  void letterCaseChangesAreStored_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::newRow("banner") << "ServerBannerField"
                            << "HELLO stage"
                            << "talvic.banner";
    QTest::newRow("password") << "ServerPasswordField"
                              << "secret"
                              << "talvic.password";
    QTest::newRow("prompt") << "ServerPromptField"
                            << "VS>"
                            << "talvic.prompt";
  }
  void letterCaseChangesAreStored() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kConsoleConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    ConsoleSettingsPanel* page = OpenConsole(panel, GeneralEditorPanel::kTalvicRow);
    QVERIFY(page);
    // The older "udpReceive" shows as an allowed UDP sender; "ANY" as "Allow from All".
    QCOMPARE(page->currentUDP(), 1);
    QCOMPARE(page->currentUDPIP(), QStringLiteral("10.0.0.5"));
    QCOMPARE(page->currentIP(), QStringLiteral("any"));
    QCOMPARE(page->DefaultPlaybackPopup()->currentText(), QStringLiteral("Playback 1"));
    QVERIFY(!panel->touched());
    auto* edited = page->findChild<SuperTextField*>(field);
    QVERIFY(edited);
    ConsoleRetype(edited, typed);
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    QCOMPARE(ConsoleText(read, qPrintable(key)), typed);
    // The keys left alone stay as written: the older UDP setting, "ANY".
    QCOMPARE(ConsoleText(read, "talvic.udpReceive"), QStringLiteral("10.0.0.5"));
    QVERIFY(!read.Exists("talvic.udp"));
    QVERIFY(!read.Exists("talvic.udpip"));
    QCOMPARE(ConsoleText(read, "talvic.ip"), QStringLiteral("ANY"));
    QCOMPARE(read.Int("talvic.port"), 2323);
    QCOMPARE(ConsoleText(read, "javaScript.ip"), QStringLiteral("local"));
    QVERIFY(!panel->touched());
  }

  // A changed UDP sender replaces the older "udpReceive" with the two keys it stood for.
  void udpChangeReplacesTheOlderKey() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kConsoleConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    ConsoleSettingsPanel* page = OpenConsole(panel, GeneralEditorPanel::kTalvicRow);
    QVERIFY(page);
    QCOMPARE(page->UDPIPField()->mText(), QStringLiteral("10.0.0.5"));
    ConsoleRetype(page->UDPIPField(), QStringLiteral("10.0.0.6"));
    QVERIFY(panel->touched());
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QVERIFY(read.ok);
    QVERIFY(!read.Exists("talvic.udpReceive"));
    QCOMPARE(read.Int("talvic.udp"), 1);
    QCOMPARE(ConsoleText(read, "talvic.udpip"), QStringLiteral("10.0.0.6"));
    QCOMPARE(ConsoleText(read, "talvic.banner"), QStringLiteral("Hello Stage"));
    QVERIFY(!panel->touched());
  }

  // Leaving an address or port field shows it in normal form, and that form is stored; the
  // JavaScript page writes its own group only.
  void addressAndPortAreNormalised_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("storedAddress");
    QTest::addColumn<int>("storedPort");
    QTest::newRow("five pieces") << "10.0.0.1.5"
                                 << "0080"
                                 << "10.0.0.1" << 80;
    QTest::newRow("two pieces") << "10.1"
                                << "65539"
                                << "10.1.0.0" << 65535;
    QTest::newRow("words") << "abc"
                           << ""
                           << "0.0.0.0" << 0;
  }
  void addressAndPortAreNormalised() {
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, storedAddress);
    QFETCH(int, storedPort);
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kConsoleConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    ConsoleSettingsPanel* page = OpenConsole(panel, GeneralEditorPanel::kJavaScriptRow);
    QVERIFY(page);
    QCOMPARE(page->currentIP(), QStringLiteral("local"));
    SuperPopupMenu* firewall = page->ServerFirewallPopup();
    firewall->setItemIndex(2);
    emit firewall->UserChanged();
    QVERIFY(page->ServerIPField()->isVisibleTo(page));
    ConsoleRetype(page->ServerIPField(), address);
    QCOMPARE(page->ServerIPField()->mText(), storedAddress);
    ConsoleRetype(page->ServerPortField(), port);
    QCOMPARE(page->ServerPortField()->mText(), QString::number(storedPort));
    QVERIFY(section.Apply(panel->ApplyButton()));
    const Read read(section.StoredConfig());
    QCOMPARE(ConsoleText(read, "javaScript.ip"), storedAddress);
    QCOMPARE(read.Int("javaScript.port"), storedPort);
    QVERIFY(!read.Exists("javaScript.udp"));
    QVERIFY(!read.Exists("javaScript.defaultPlayback"));
    QCOMPARE(ConsoleText(read, "talvic.udpReceive"), QStringLiteral("10.0.0.5"));
  }

  // A new default playback is switched on the controller at Apply only while the controller's
  // command line (at playback 1) still uses the old default. The menu lists the show's playbacks up
  // to the bound a show can hold: "Live" in a show that counts more stays "Live", and the last
  // listed playback is the bound. A negative count lists none.
  void defaultPlaybackSwitch_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("playbacks");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("written");
    const int most = int(ShowConfig::kMostPlaybacks);
    const QString last = QString::number(most);
    QTest::newRow("to playback 3") << QByteArray("defaultPlayback = 1;") << 4 << 4 << "Playback 3" << QStringList{"3"}
                                   << 3;
    QTest::newRow("to live") << QByteArray("defaultPlayback = 1;") << 4 << 4 << "Live" << QStringList{"L"} << -1;
    QTest::newRow("command line moved on")
        << QByteArray("defaultPlayback = 2;") << 4 << 4 << "Playback 3" << QStringList{} << 3;
    QTest::newRow("to live among a huge count")
        << QByteArray("defaultPlayback = 1;") << 1000000 << most << "Live" << QStringList{"L"} << -1;
    QTest::newRow("to the last listed of a huge count")
        << QByteArray("defaultPlayback = 1;") << 1000000 << most << "Playback " + last << QStringList{last} << most;
    QTest::newRow("to live with a negative count")
        << QByteArray("defaultPlayback = 1;") << -3 << 0 << "Live" << QStringList{} << -1;
  }
  void defaultPlaybackSwitch() {
    QFETCH(QByteArray, stored);
    QFETCH(int, playbacks);
    QFETCH(int, listed);
    QFETCH(QString, chosen);
    QFETCH(QStringList, sent);
    QFETCH(int, written);
    QByteArray config = kConsoleConfig;
    config.replace("defaultPlayback = 1;", stored);
    config.replace("playbackCount = 4;", "playbackCount = " + QByteArray::number(playbacks) + ';');
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(config));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    ConsoleSettingsPanel* page = OpenConsole(panel, GeneralEditorPanel::kTalvicRow);
    QVERIFY(page);
    SuperPopupMenu* menu = page->DefaultPlaybackPopup();
    int rows = 0;
    for (int i = 0; i < menu->count(); ++i) rows += menu->itemText(i).startsWith(QStringLiteral("Playback ")) ? 1 : 0;
    QCOMPARE(rows, listed);
    QVERIFY(menu->findText(chosen) >= 0);
    menu->setCurrentIndex(menu->findText(chosen));
    emit menu->UserChanged();
    QCOMPARE(page->currentDefaultPlayback(), qint64(written));
    QVERIFY(panel->touched());
    section.controller.Clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    const QString reload = QStringLiteral("EXE usr=-1 cmd=LOAD CONFIG");
    // The switch and the reload go on connections of their own, through Apache to the controller,
    // which may hear them in either order: wait for both.
    const QString pset = QStringLiteral("EXE usr=0 cmd=PSET");
    QVERIFY(EventLoopWait::Until(
        [&] {
          const QStringList heard = section.controller.Pending();
          return heard.contains(reload) && Requests(heard, pset).size() >= sent.size();
        },
        10000));
    QCOMPARE(Requests(section.controller.Pending(), pset), sent);
    QCOMPARE(Read(section.StoredConfig()).Int("talvic.defaultPlayback"), written);
  }

  // Revert puts the stored values back; choosing a mode and then the stored one again leaves the
  // page untouched.
  void revertAndReturningToTheStoredValue() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start(kConsoleConfig));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    ConsoleSettingsPanel* page = OpenConsole(panel, GeneralEditorPanel::kTalvicRow);
    QVERIFY(page);
    SuperPopupMenu* mode = page->ServerModePopup();
    mode->setItemIndex(0);
    emit mode->UserChanged();
    QVERIFY(panel->touched());
    QVERIFY(!page->ServerPromptField()->isEnabled());
    QCOMPARE(page->currentPrompt(), QStringLiteral("vs>"));
    mode->setItemIndex(2);
    emit mode->UserChanged();
    QVERIFY(!panel->touched());
    QVERIFY(page->ServerPromptField()->isEnabled());
    ConsoleRetype(page->ServerBannerField(), QStringLiteral("Other"));
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    page = dynamic_cast<ConsoleSettingsPanel*>(panel->currentPage());
    QVERIFY(page);
    QCOMPARE(page->currentBanner(), QStringLiteral("Hello Stage"));
    QVERIFY(!panel->touched());
    QCOMPARE(section.StoredConfig(), kConsoleConfig);
  }
};

VS_TEST(ConsolePageTest)
#include "ConsolePage_test.moc"
