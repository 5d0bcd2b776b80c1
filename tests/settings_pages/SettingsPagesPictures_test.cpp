// Pictures of every page of the Hardware and General sections in the light and dark desktop
// palettes, at 800×600 and at the window's default size, with 10 pt and 12 pt application fonts,
// left in the test-output folder for a person to look at. Every control stays inside its page and
// no label is cut.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "DesktopAppearance.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "HelpExtensions.h"
#include "SettingsPagesTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "panels/EditorPanelScrollContainer.h"

using SettingsTest::Section;

namespace {
const QByteArray kPictureConfig =
    "name = \"Demo\";\npreferredModel = 224;\nlcd = { top-left = 1; top-right = 11; bottom-left = 2; "
    "bottom-right = 12; backlight = 200; macrosPIN = \"1234\"; lockScreenPIN = \"*\"; dimTime = 30; };\naudio = { "
    "volume = 70; };\n"
    "web = { corsOrigin = \"https://a-rather-long-origin.example.com:8443\"; };\n"
    "smpte = { skipEnable = 1; skipSeconds = 120; inputSource = 1; };\n"
    "dmx = { playbackCount = 8; };\ntalvic = { protocol = 2; ip = \"192.168.1.20\"; password = \"abc\"; udp = 1; };\n";

class ScopedFont {
 public:
  explicit ScopedFont(int points) : mPrevious(QApplication::font()) {
    QFont font = mPrevious;
    font.setPointSize(points);
    QApplication::setFont(font);
  }
  ~ScopedFont() { QApplication::setFont(mPrevious); }

 private:
  QFont mPrevious;
};

// Every visible control lies inside `area` horizontally, and every label shows its whole text.
void CheckFits(QWidget* page, const QWidget* area, const QString& name) {
  for (QWidget* child : page->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(page) || child->width() == 0) continue;
    const QRect inArea(child->mapTo(area, QPoint(0, 0)), child->size());
    QVERIFY2(inArea.left() >= 0 && inArea.right() <= area->width(),
             qPrintable(QStringLiteral("%1: %2 %3 reaches outside")
                            .arg(name, child->metaObject()->className(), child->objectName())));
    if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap() && !label->text().isEmpty()) {
      QVERIFY2(label->sizeHint().width() <= label->width() + 1,
               qPrintable(QStringLiteral("%1: the label \"%2\" is cut").arg(name, label->text())));
    }
  }
}

template <typename Panel>
void Pictures(Section& section, const QString& item, const QList<std::pair<qint64, QString>>& rows,
              const QString& suffix) {
  auto* panel = section.Open<Panel>(item);
  QVERIFY(panel);
  for (const QSize size : {QSize(800, 600), QSize(1000, 700)}) {
    section.window->resize(size);
    for (const auto& [row, name] : rows) {
      Section::Click(panel->SettingListBox(), row);
      QTest::qWait(30);
      VSEditorPanel* page = panel->currentPage();
      QVERIFY(page);
      const QString picture =
          QStringLiteral("%1-%2-%3x%4-%5").arg(item, name).arg(size.width()).arg(size.height()).arg(suffix);
      QDir().mkpath(TestSupport::OutputDir());
      QVERIFY(section.window->grab().toImage().save(TestSupport::OutputDir() + QStringLiteral("/%1.png").arg(picture)));
      // The whole page too, with what lies below the scrolled area.
      QVERIFY(page->grab().toImage().save(TestSupport::OutputDir() + QStringLiteral("/%1-page.png").arg(picture)));
      CheckFits(page, panel->ScrollView(), picture);
      CheckFits(panel, panel, picture);
    }
  }
}
}  // namespace

class SettingsPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void pages_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("points");
    for (const bool dark : {false, true})
      for (const int points : {10, 12})
        QTest::newRow(qPrintable(QStringLiteral("%1 %2pt").arg(DesktopAppearance::Name(dark)).arg(points)))
            << dark << points;
  }
  void pages() {
    QFETCH(bool, dark);
    QFETCH(int, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    ScopedFont font(points);
    const QString suffix = QStringLiteral("%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points);
    {
      Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
      QVERIFY(section.Start(kPictureConfig));
      Pictures<HardwareEditorPanel>(section, QStringLiteral("Hardware"),
                                    {{HardwareEditorPanel::kModelRow, QStringLiteral("Model")},
                                     {HardwareEditorPanel::kAudioRow, QStringLiteral("Audio")},
                                     {HardwareEditorPanel::kDisplayRow, QStringLiteral("LCD")},
                                     {HardwareEditorPanel::kPortsRow, QStringLiteral("Ports")}},
                                    suffix);
    }
    {
      // A touchscreen model's Display page.
      QByteArray touchscreen = kPictureConfig;
      touchscreen.replace("preferredModel = 224;", "preferredModel = 8256;");
      Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
      QVERIFY(section.Start(touchscreen));
      Pictures<HardwareEditorPanel>(section, QStringLiteral("Hardware"),
                                    {{HardwareEditorPanel::kDisplayRow, QStringLiteral("Touchscreen")}}, suffix);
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
                                   suffix);
    }
  }
};

VS_TEST(SettingsPicturesTest)
#include "SettingsPagesPictures_test.moc"
