// Pictures of the Fixture Patch page in its three views (a gap, an overlap, a missing and an
// outdated profile) and of its dialogs, in the light and dark desktop palettes, at 800×600, a larger
// window and 1600×1000, with 10 pt and 12 pt application fonts, left in the test-output folder for a
// person to look at. Each fits as the fit table checks and the list's texts read on their rows.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>

#include "../dmx/DMXTestSupport.h"
#include "AddFixtureDefinitionsWindow.h"
#include "AddFixtureWindow.h"
#include "DMXFixtureEditorPanel.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "FixtureErrorWindow.h"
#include "FixtureResource.h"
#include "PatchTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "base/SuperListBox.h"
#include "fixtures/FixtureLibrary.h"
#include "panels/EditorPanelScrollContainer.h"

using DMXTest::Section;

namespace {
const QByteArray kPatchPictureConfig =
    "name = \"Demo\";\npreferredModel = 0;\ndmx = {\n  universeCount = 2;\n  channelCount = 1024;\n"
    "  universes = ( { name = \"Stage left and right\"; channels = 512; }, { channels = 512; } );\n};\n";
const QByteArray kPatchPicturePatch =
    "patch = (\n"
    "  { fixture = 1; channel = 1; name = \"Front wash left with a long name\"; uuid = \"0000AAAA\"; },\n"
    "  { fixture = 2; channel = 9; uuid = \"0000AAAA\"; },\n"
    "  { fixture = 5; channel = 40; name = \"Spot\"; uuid = \"0000BBBB\"; },\n"
    "  { fixture = 6; channel = 50; uuid = \"0000BBBB\"; },\n"
    "  { fixture = 9; channel = 600; name = \"Hazer\"; uuid = \"0000CCCC\"; }\n"
    ");\n";

// What does not fit a dialog, as the fit table sees it.
void PatchCheckFits(QWidget* window, const QString& name) {
  const QStringList problems = WindowFit::Problems(*window);
  QVERIFY2(problems.isEmpty(), qPrintable(name + u' ' + problems.join(QLatin1Char('\n'))));
}

void PatchSave(const QImage& image, const QString& name) {
  QDir().mkpath(TestSupport::OutputDir());
  QVERIFY(image.save(TestSupport::OutputDir() + QStringLiteral("/Patch-%1.png").arg(name)));
}
}  // namespace

class PatchPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void views_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void views() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Section section;
    DMXFixtureEditorPanel::Register();
    const auto unregister = qScopeGuard([] { DMXEditorPanel::SetFixturePatchMaker(nullptr); });
    const QString show = section.kShow;
    QVERIFY(section.apache.MakeFolder(show + "fixtures/0000AAAA"));
    QVERIFY(section.apache.MakeFolder(show + "fixtures/0000BBBB"));
    QVERIFY(section.apache.WriteFile(
        show + "fixtures/0000AAAA/profile.json",
        R"({"uuid":"0000AAAA","name":"Par","mode":"8ch","channelCount":8,"srcType":"GDTF 4"})"));
    QVERIFY(section.apache.WriteFile(
        show + "fixtures/0000BBBB/profile.json",
        R"({"uuid":"0000BBBB","name":"Spot","mode":"Standard","channelCount":16,"srcType":"GDTF 3"})"));
    QVERIFY(section.apache.WriteFile(show + "fixtures/patch.cfg", kPatchPicturePatch));
    QVERIFY(section.Start(kPatchPictureConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* page = Section::Choose<DMXFixtureEditorPanel>(panel, QStringLiteral("  Fixture Patch"));
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->patch().size() == 5 && section.window->fixtures()->IsValid() &&
                                 !App::Instance()->fixtureLibrary().isLoading(),
                             20000);
    const char* const views[] = {"Channel", "Fixture", "Type"};
    for (int view = 0; view < 3; ++view) {
      page->ViewControl()->button(view)->click();
      WindowFit::Settle(*section.window);
      // The fixture rows' texts read on the list. An empty row's line runs on through its empty
      // Name cell and reads whole; only at 800×600 with 12 pt, where the list is too narrow for it,
      // is it a shorter form that still reads whole, and then the number columns take no more than
      // their headings need.
      const auto readable = [page](const QImage&, const QString& shot) {
        SuperListBox* list = page->FixtureList();
        const bool narrow = shot.endsWith(QLatin1String("-800x600-12pt"));
        if (narrow) {
          QCOMPARE(list->columnWidth(0), list->header()->sectionSizeHint(0));
          QCOMPARE(list->columnWidth(1), list->header()->sectionSizeHint(1));
        }
        for (qint64 row = 0; row < qint64(page->rows().size()); ++row) {
          if (page->rows()[row].kind != PatchList::kEmptySlot) continue;
          const QString whole = list->CellText(row, 2);
          QVERIFY2(whole.contains(QLatin1String("Unpatched Channel")), qPrintable(whole));
          const QString shown = page->EmptyRowText(row, SuperListBox::kTextInset);
          if (narrow && shown != whole)
            QVERIFY2(shown.endsWith(u'\u2192') && whole.startsWith(shown.section(u' ', 0, 1)),
                     qPrintable(shot + ": " + shown));
          else
            QVERIFY2(shown == whole, qPrintable(shot + ": " + shown));
        }
        const QImage rows = list->viewport()->grab().toImage();
        for (qint64 row = 0; row < qint64(page->rows().size()); ++row) {
          if (page->rows()[row].kind != PatchList::kFixtureRow) continue;
          const QRect cell = list->visualRect(list->model()->index(int(row), 2));
          if (cell.isEmpty() || page->patch()[page->rows()[row].fixtureIndex].name.isEmpty()) continue;
          const auto seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
          QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(shot + ": " + seen.Describe()));
        }
      };
      const QStringList problems = WindowFit::Shoot(
          *section.window, QStringLiteral("Patch-%1-%2").arg(QLatin1String(views[view]), DesktopAppearance::Name(dark)),
          QSize(1000, 700), readable);
      QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
  }

  // Fixtures without names leave the Name column no more than its heading: the profiles beside it
  // have the room, and are whole where the list has it.
  void unnamedFixtures_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void unnamedFixtures() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Section section;
    DMXFixtureEditorPanel::Register();
    const auto unregister = qScopeGuard([] { DMXEditorPanel::SetFixturePatchMaker(nullptr); });
    const QString show = section.kShow;
    QVERIFY(section.apache.MakeFolder(show + "fixtures/0000DDDD"));
    QVERIFY(section.apache.WriteFile(
        show + "fixtures/0000DDDD/profile.json",
        R"({"uuid":"0000DDDD","name":"RGB PAR","mode":"4 Channel","channelCount":4,"srcType":"GDTF 4"})"));
    QVERIFY(section.apache.WriteFile(show + "fixtures/patch.cfg",
                                     "patch = (\n  { fixture = 1; channel = 1; uuid = \"0000DDDD\"; },\n"
                                     "  { fixture = 2; channel = 5; uuid = \"0000DDDD\"; }\n);\n"));
    QVERIFY(section.Start(kPatchPictureConfig));
    DMXEditorPanel* panel = section.Open();
    QVERIFY(panel);
    auto* page = Section::Choose<DMXFixtureEditorPanel>(panel, QStringLiteral("  Fixture Patch"));
    QVERIFY(page);
    QTRY_VERIFY_WITH_TIMEOUT(page->patch().size() == 2 && section.window->fixtures()->IsValid() &&
                                 !App::Instance()->fixtureLibrary().isLoading(),
                             20000);
    page->ViewControl()->button(1)->click();
    const auto roomy = [page](const QImage&, const QString& shot) {
      SuperListBox* list = page->FixtureList();
      QVERIFY2(list->columnWidth(2) == list->HeadingWidth(2),
               qPrintable(shot + QStringLiteral(": the empty Name column is %1 wide").arg(list->columnWidth(2))));
    };
    const QStringList problems = WindowFit::Shoot(
        *section.window, QStringLiteral("Patch-Unnamed-%1").arg(DesktopAppearance::Name(dark)), QSize(1000, 700), roomy);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }

  void dialogs_data() {
    WindowFit::AddPaletteAndFontRows();
  }
  void dialogs() {
    QFETCH(bool, dark);
    QFETCH(qreal, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    const WindowFit::ScopedFontSize font(points);
    const QString suffix = QStringLiteral("%1-%2pt").arg(DesktopAppearance::Name(dark)).arg(points);
    PatchTest::Home home;
    FixtureLibrary library;
    QSignalSpy loaded(&library, &FixtureLibrary::Loaded);
    library.LoadAvailableFixtures();
    QVERIFY(EventLoopWait::Signalled(loaded, 20000));
    QVERIFY(!library.availableFixtureDefinitions().empty());
    const DMXMode* mode = library.availableFixtureDefinitions().back()->modes.front().get();
    AddFixtureWindow add(library, 5, 97, mode->uuid);
    add.CountField()->setValue(4);
    add.show();
    QVERIFY(EventLoopWait::WindowExposed(&add, 20000));
    WindowFit::Settle(add);
    PatchSave(add.grab().toImage(), QStringLiteral("AddFixture-%1").arg(suffix));
    PatchCheckFits(&add, QStringLiteral("AddFixture"));
    QCOMPARE(add.SelectedMode(), mode);
    add.FixtureTree()->setCurrentItem(add.FixtureTree()->topLevelItem(0));
    WindowFit::Settle(add);
    PatchSave(add.grab().toImage(), QStringLiteral("AddFixture-Manufacturer-%1").arg(suffix));
    add.SelectMode(mode->uuid);
    for (const QSize size : {QSize(800, 600)}) {
      add.resize(add.minimumSizeHint().boundedTo(size));
      PatchCheckFits(&add, QStringLiteral("AddFixture small"));
    }
    FixtureErrorWindow errors({QStringLiteral("Generic Broken.gdtf: description.xml is missing."),
                               QStringLiteral("Old Spot.gdtf: the mode \"Standard\" has no DMX channels.")});
    errors.show();
    QVERIFY(EventLoopWait::WindowExposed(&errors, 20000));
    WindowFit::Settle(errors);
    PatchSave(errors.grab().toImage(), QStringLiteral("FixtureErrors-%1").arg(suffix));
    PatchCheckFits(&errors, QStringLiteral("FixtureErrors"));
    QCOMPARE(errors.windowTitle(), QStringLiteral("2 Fixture Definition Errors"));
    QCOMPARE(FixtureErrorWindow::Title(1), QStringLiteral("1 Fixture Definition Error"));
    AddFixtureDefinitionsWindow definitions;
    definitions.show();
    QVERIFY(EventLoopWait::WindowExposed(&definitions, 20000));
    WindowFit::Settle(definitions);
    PatchSave(definitions.grab().toImage(), QStringLiteral("AddFixtureDefinitions-%1").arg(suffix));
    PatchCheckFits(&definitions, QStringLiteral("AddFixtureDefinitions"));
  }
};

VS_TEST(PatchPicturesTest)
#include "PatchPictures_test.moc"
