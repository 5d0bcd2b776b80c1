// Pictures of the DMX section's pages and of the universe details popover for each protocol, in
// the light and dark desktop palettes, at 800×600, the window's default size and 1600×1000, with 10 pt
// and 12 pt application fonts, left in the test-output folder for a person to look at. Each fits as
// the fit table checks, and the list's drawn texts read on their rows.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "DMXKeys.h"
#include "DMXPlaybackEditorPanel.h"
#include "DMXSettingsEditorPanel.h"
#include "DMXTestSupport.h"
#include "DMXUniverseDetailsWindow.h"
#include "DMXUniversesEditorPanel.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "ListControlFillerBar.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"

using DMXTest::Section;

namespace {
const QByteArray kPictureConfig =
    "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 6;\n  channelCount = 2048;\n"
    "  playbackCount = 3;\n  universes = (\n"
    "    { name = \"Stage left and right wash with a long name\"; channels = 512; rx_protocol = 1; rx_universe = 1;"
    " tx_protocol = 1; tx_universe = 11; tx_priority = 120; },\n"
    "    { channels = 0; rx_protocol = 0; tx_protocol = 4; tx_universe = 291; tx_ip = \"255.255.255.254\"; },\n"
    "    { name = \"Spots\"; channels = 100; rx_protocol = 4; rx_universe = 4660; tx_protocol = 2; tx_universe = -1;"
    " tx_ip = \"10.0.3.101\"; },\n"
    "    { name = \"LED\"; channels = 1; rx_protocol = 3; rx_universe = -1; rx_port = 2; tx_protocol = 3;"
    " tx_universe = 5; tx_port = 3; tx_flags = 3; tx_offset = 0; tx_count = 170; tx_ip = \"10.0.3.102\"; },\n"
    "    { name = \"Haze\"; channels = 512; rx_protocol = 0; tx_protocol = 0; },\n"
    "    { name = \"Over\"; channels = 512; rx_protocol = 2; rx_universe = 7; tx_protocol = 3; tx_portout = \"1\"; }\n"
    "  );\n  playbacks = ( { name = \"House\"; mode = 1; stack = \"Main\"; }, { mode = 0; }, { mode = 4; } );\n};\n";

void Save(const QImage& image, const QString& name) {
  QDir().mkpath(TestSupport::OutputDir());
  QVERIFY(image.save(TestSupport::OutputDir() + QStringLiteral("/DMX-%1.png").arg(name)));
}
}  // namespace

class DMXPicturesTest : public QObject {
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
    Section section;
    QVERIFY(section.Start(kPictureConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    const QList<std::pair<QString, QString>> pages = {
        {"  Resources", "Resources"}, {"  Universe Patch", "UniversePatch"}, {"  1 - House", "Playback"}};
    for (const auto& [row, name] : pages) {
      QVERIFY(Section::Choose<VSEditorPanel>(panel, row));
      WindowFit::Settle(*section.window);
      VSEditorPanel* page = panel->currentPage();
      QVERIFY(page);
      if (auto* universes = dynamic_cast<DMXUniversesEditorPanel*>(page)) {
        universes->UniverseList()->setSelectedRow(2);
        universes->UniverseList()->setFocus();
      }
      const auto readable = [page](const QImage&, const QString&) {
        auto* universes = dynamic_cast<DMXUniversesEditorPanel*>(page);
        if (!universes) return;
        // The caption and the drawn rows read on their backgrounds.
        const QImage caption = universes->ListCaption()->grab().toImage();
        const auto seen = DesktopAppearance::MeasureText(caption, caption.rect().adjusted(2, 2, -2, -2));
        QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
        SuperListBox* list = universes->UniverseList();
        const QImage rows = list->viewport()->grab().toImage();
        // Row 2 is selected: its tiles read on the selection too.
        for (int r : {0, 2}) {
          const QRect cell = list->visualRect(list->model()->index(r, 0));
          const QRect title(int(universes->chanColumnX - universes->chanColumnWidth / 2) + 6, cell.top() + 6,
                            int(universes->chanColumnWidth) - 12, cell.height() / 3);
          const auto text = DesktopAppearance::MeasureText(rows, title);
          QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(text.Describe()));
          const QRect output(int(universes->txColumnX) + 6, cell.top() + 6, int(universes->txColumnWidth) - 12,
                             cell.height() / 3);
          const auto tile = DesktopAppearance::MeasureText(rows, output);
          QVERIFY2(tile.ratio >= DesktopAppearance::kTextContrast, qPrintable(tile.Describe()));
        }
      };
      const QStringList problems =
          WindowFit::Shoot(*section.window, QStringLiteral("DMX-%1-%2").arg(name, DesktopAppearance::Name(dark)),
                           QSize(1000, 700), readable);
      QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
  }

  // A new show's universe patch: one universe, its protocols Off, its name and channel count whole;
  // and its Resources page, which sets no counts: no segment of either bar is coloured.
  void newShowPatch_data() { pages_data(); }
  void newShowPatch() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Section section;
    QVERIFY(section.Start("name = \"Untitled Show\";\ndmx = { universeCount = 1;"
                          " universes = ( { name = \"Universe 1\"; channels = 512; } ); };\n"));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    QVERIFY(Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch")));
    QStringList problems =
        WindowFit::Shoot(*section.window, QStringLiteral("DMX-UniversePatchNew-%1").arg(DesktopAppearance::Name(dark)),
                         QSize(1000, 700));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY(Section::Choose<DMXSettingsEditorPanel>(panel, QStringLiteral("  Resources")));
    problems = WindowFit::Shoot(
        *section.window, QStringLiteral("DMX-ResourcesNew-%1").arg(DesktopAppearance::Name(dark)), QSize(1000, 700));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }

  // The details popover of each protocol, in both palettes and fonts.
  void popover_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("points");
    QTest::addColumn<qint64>("row");
    QTest::addColumn<QString>("name");
    for (const bool dark : {false, true}) {
      for (const int points : {10, 12}) {
        const QString suffix = QStringLiteral("%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points);
        const QList<std::pair<qint64, QString>> rows = {
            {0, "sACN"}, {1, "ExtraOutput-ArtNet"}, {2, "ArtNet-KiNETv1"}, {3, "KiNETv2"}, {4, "Off"}};
        for (const auto& [row, name] : rows)
          QTest::newRow(qPrintable(name + QLatin1Char('-') + suffix))
              << dark << points << row << name + QLatin1Char('-') + suffix;
      }
    }
  }
  void popover() {
    QFETCH(bool, dark);
    QFETCH(int, points);
    QFETCH(qint64, row);
    QFETCH(QString, name);
    DesktopAppearance::ScopedAppearance appearance(dark);
    const WindowFit::ScopedFontSize font(points);
    const auto tree = DMXTest::Tree(kPictureConfig);
    QVERIFY(tree);
    QWidget anchor;
    anchor.resize(400, 300);
    anchor.show();
    auto* window = new DMXUniverseDetailsWindow(&anchor, tree, row, QPoint(200, 40));
    window->ShowPopover();
    QVERIFY(EventLoopWait::WindowExposed(window, 20000));
    WindowFit::Settle(*window);
    Save(window->grab().toImage(), QStringLiteral("Popover-") + name);
    const QStringList problems = WindowFit::Problems(*window);
    QVERIFY2(problems.isEmpty(), qPrintable(name + u' ' + problems.join(QLatin1Char('\n'))));
    // Every label reads on the popover.
    const QImage image = window->grab().toImage();
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
      const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
      const auto seen = DesktopAppearance::MeasureText(image, area);
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(label->text() + ": " + seen.Describe()));
    }
    delete window;
  }
};

VS_TEST(DMXPicturesTest)
#include "DMXPictures_test.moc"
