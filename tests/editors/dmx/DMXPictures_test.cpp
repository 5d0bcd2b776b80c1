// Pictures of the DMX section's pages and of the universe details popover for each protocol, in
// the light and dark desktop palettes, at 800×600, the window's default size and 1600×1000, with 10 pt
// and 12 pt application fonts, left in the test-output folder for a person to look at. Each fits as
// the fit table checks, and the list's drawn texts read on their rows.
#include <QAbstractItemModel>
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

  // What an Input or Output tile shows of its text at a window size and font: what fits whole in
  // its width, its label with each value, a warning always; where it leaves anything out, a "…"
  // in the tile and its whole text in the row's tooltip.
  void tileTexts_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("output");
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QString>("tip");  // none where the tile shows all of its text
    const QSize smallest(800, 600), large(1600, 1000);
    QTest::newRow("flags shown where they fit")
        << large << 10.0 << 3 << true << QStringList{"Port: 3", ", Chromasic", ", Sync"} << QString();
    QTest::newRow("universe and priority with their labels")
        << smallest << 10.0 << 0 << false << QStringList{"Universe: 1", "Priority: All"} << QString();
    QTest::newRow("an address with its label")
        << smallest << 10.0 << 2 << true << QStringList{"IP: 10.0.3.101"} << QString();
    QTest::newRow("the update warning") << smallest << 10.0 << 5 << true << QStringList{"KiNET v2  ("}
                                        << "Output: KiNET v2  (update required)\nChan: 1-1, Port: -1\nIP: 0.0.0.0";
    // The mark ends the line that leaves its runs out, after the last it shows whole.
    QTest::newRow("flags left out, marked")
        << smallest << 10.0 << 3 << true << QStringList{"Chan: 1-170 …"}
        << "Output: KiNET v2\nChan: 1-170, Univ: 5, Port: 3, Chromasic, Sync\nIP: 10.0.3.102";
    // Where not a letter of the label fits beside the value and the mark, the label's first
    // letters say what the value is, and their "…" that the line is cut.
    QTest::newRow("a cut label marks its line")
        << smallest << 12.0 << 3 << false << QStringList{"U", "… Any"} << "Input: KiNET v2\nUniv";
    // A label with no room beside its value takes the tile's spare line above it.
    QTest::newRow("a label over its value")
        << smallest << 12.0 << 2 << false << QStringList{"Art-Net", "Address:", "12:3:4"} << QString();
    QTest::newRow("labels cut before their values") << smallest << 12.0 << 0 << true
                                                    << QStringList{"sACN", "U", "11", "P", "120"}
                                                    << "Output: sACN\nUniverse: 11\nPriority: 120";
  }
  void tileTexts() {
    QFETCH(QSize, size);
    QFETCH(qreal, points);
    QFETCH(int, row);
    QFETCH(bool, output);
    QFETCH(QStringList, shows);
    QFETCH(QString, tip);
    const WindowFit::ScopedFontSize font(points);
    Section section;
    QVERIFY(section.Start(kPictureConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* universes = Section::Choose<DMXUniversesEditorPanel>(panel, QStringLiteral("  Universe Patch"));
    QVERIFY(universes);
    WindowFit::ShowAndCheck(*section.window, size);
    SuperListBox* list = universes->UniverseList();
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    WindowFit::Settle(*section.window);
    const QRect cell = list->visualRect(index);
    const double left = double(output ? universes->txColumnX : universes->rxColumnX);
    const double right = left + double(output ? universes->txColumnWidth : universes->rxColumnWidth);
    QString drawn;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport())) {
      const QPointF centre = text.box.center();
      if (centre.y() >= cell.top() && centre.y() <= cell.bottom() && centre.x() >= left && centre.x() <= right)
        drawn += text.text;
    }
    for (const QString& part : shows)
      QVERIFY2(drawn.contains(part), qPrintable(QStringLiteral("\"%1\" not in \"%2\"").arg(part, drawn)));
    // A tile that leaves anything out is marked, and the row's tooltip has its whole text.
    QVERIFY2(drawn.contains(QChar(0x2026)) == !tip.isEmpty(), qPrintable(drawn));
    const QString tips = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty())
      QVERIFY2(!tips.contains(output ? QStringLiteral("Output: ") : QStringLiteral("Input: ")), qPrintable(tips));
    else
      QVERIFY2(tips.contains(tip), qPrintable(tips));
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
