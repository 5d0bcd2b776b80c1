// Pictures of every page of the Hardware and General sections in the light and dark desktop
// palettes, at 800×600, the window's default size and 1600×1000, with 10 pt and 12 pt application
// fonts, left in the test-output folder for a person to look at. Each fits as the fit table checks:
// every page within its scrolled view, every control inside its page and no label cut.
#include <QPointer>
#include <QTest>

#include "DesktopAppearance.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "HelpExtensions.h"
#include "SettingsPagesTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"

using SettingsTest::Section;

namespace {
const QByteArray kPictureConfig =
    "name = \"Demo\";\npreferredModel = 224;\nlcd = { top-left = 1; top-right = 11; bottom-left = 2; "
    "bottom-right = 12; backlight = 200; macrosPIN = \"1234\"; lockScreenPIN = \"*\"; dimTime = 30; };\naudio = { "
    "volume = 70; };\n"
    "web = { corsOrigin = \"https://a-rather-long-origin.example.com:8443\"; };\n"
    "smpte = { skipEnable = 1; skipSeconds = 120; inputSource = 1; };\n"
    "dmx = { playbackCount = 8; };\ntalvic = { protocol = 2; ip = \"192.168.1.20\"; password = \"abc\"; udp = 1; };\n";

template <typename Panel>
void Pictures(Section& section, const QString& item, const QList<std::pair<qint64, QString>>& rows, bool dark) {
  auto* panel = section.Open<Panel>(item);
  QVERIFY(panel);
  if (!panel->currentPage()) {
    // Before a page is chosen.
    const QStringList problems = WindowFit::Shoot(
        *section.window, QStringLiteral("%1-none-%2").arg(item, DesktopAppearance::Name(dark)), QSize(1000, 700));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }
  for (const auto& [row, name] : rows) {
    Section::Click(panel->SettingListBox(), row);
    // The page is chosen from the event loop: taken once what the click posted has run.
    QVERIFY(EventLoopWait::Turn());
    QPointer<VSEditorPanel> page = panel->currentPage();
    QVERIFY(page);
    // The whole page too, with what lies below the scrolled area.
    const auto wholePage = [page](const QImage&, const QString& shot) {
      if (page) QVERIFY(!WindowFit::SavePicture(*page, shot + QStringLiteral("-page")).isEmpty());
    };
    const QStringList problems =
        WindowFit::Shoot(*section.window, QStringLiteral("%1-%2-%3").arg(item, name, DesktopAppearance::Name(dark)),
                         QSize(1000, 700), wholePage);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(panel->currentPage(), page.data());
  }
}
}  // namespace

class SettingsPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void pages_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void pages() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    {
      Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
      QVERIFY(section.Start(kPictureConfig));
      Pictures<HardwareEditorPanel>(section, QStringLiteral("Hardware"),
                                    {{HardwareEditorPanel::kModelRow, QStringLiteral("Model")},
                                     {HardwareEditorPanel::kAudioRow, QStringLiteral("Audio")},
                                     {HardwareEditorPanel::kDisplayRow, QStringLiteral("LCD")},
                                     {HardwareEditorPanel::kPortsRow, QStringLiteral("Ports")}},
                                    dark);
    }
    {
      // A touchscreen model's Display page.
      QByteArray touchscreen = kPictureConfig;
      touchscreen.replace("preferredModel = 224;", "preferredModel = 8256;");
      Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
      QVERIFY(section.Start(touchscreen));
      Pictures<HardwareEditorPanel>(section, QStringLiteral("Hardware"),
                                    {{HardwareEditorPanel::kDisplayRow, QStringLiteral("Touchscreen")}}, dark);
    }
    {
      // The Location page with a position set (without one above).
      Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
      QVERIFY(section.Start(kPictureConfig + "astro = { latitude = -33.8688197; longitude = 151.2092955; };\n"));
      Pictures<GeneralEditorPanel>(section, QStringLiteral("General"),
                                   {{GeneralEditorPanel::kLocationRow, QStringLiteral("LocationSet")}}, dark);
    }
    {
      Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
      QVERIFY(section.Start(kPictureConfig));
      Pictures<GeneralEditorPanel>(section, QStringLiteral("General"),
                                   {{GeneralEditorPanel::kTalvicRow, QStringLiteral("Talvic")},
                                    {GeneralEditorPanel::kIndicatorsRow, QStringLiteral("Indicators")},
                                    {GeneralEditorPanel::kJavaScriptRow, QStringLiteral("JavaScript")},
                                    {GeneralEditorPanel::kTimecodeRow, QStringLiteral("Timecode")},
                                    {GeneralEditorPanel::kWebRow, QStringLiteral("Web")},
                                    {GeneralEditorPanel::kLocationRow, QStringLiteral("Location")}},
                                   dark);
    }
  }
};

VS_TEST(SettingsPicturesTest)
#include "SettingsPagesPictures_test.moc"
