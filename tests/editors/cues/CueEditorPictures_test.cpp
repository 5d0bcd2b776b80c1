// Pictures of the cue stack editor in the tall and wide layouts, with live markers, in the light
// and dark desktop palettes, left in the test-output folder for a person to look at; the list's
// texts are measured for contrast, the live column's discs and play triangle by their pixels, and
// the detail panel is checked to stay within its area.
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QTest>

#include "CueEditorTestSupport.h"
#include "CueListTexts.h"
#include "CuePropertiesPanel.h"
#include "DesktopAppearance.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "ListControlFillerBar.h"
#include "PreferencesModule.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "base/ListBanner.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "base/VestroUIHelpers.h"
#include "help/HelpRegionControl.h"

using namespace CueEditorTest;

namespace {
QByteArray RichCue(qint64 id, const QString& name, qint64 type = CueResource::kCue) {
  CueResource cue(id);
  cue.type = type;
  cue.name = name;
  cue.setFadeTimes({2.5, 1, 4, 0});
  cue.followTime = id == 250 ? 10 : 0;
  cue.linkCue = id == 300 ? 100 : -1;
  if (id == 250)
    cue.rules = {QStringLiteral("W:113\x1F"
                                "0\x1D\x1DT:"),
                 QStringLiteral("W:113\x1F"
                                "0\x1D\x1DT:")};
  if (id == 300) cue.effectStr = QStringLiteral("type = 3; type = 5");
  if (type == CueResource::kStreamCue) {
    cue.streamData = QByteArray(64, 'x');
    cue.streamDuration = 4000;
  }
  return cue.StringValue();
}

// A stack of five cues, four playbacks in the show: cue 1 runs on playback 1, cue 2.5 on 2 and 3,
// cue 3 is marked on playback 4, cue 4 runs nowhere and cue 12.25 on playback 6, which the show
// does not have. Waits until the markers are shown; nullptr when the peers did not start.
CuesEditorPanel* OpenStack(Show& show) {
  if (!show.Start({{"cues/Main/1.00.cue", RichCue(100, "House lights to half")},
                   {"cues/Main/2.50.cue", RichCue(250, "Walk-in with a name far too long to fit its column")},
                   {"cues/Main/3.00.cue", RichCue(300, "Blackout")},
                   {"cues/Main/4.00.cue", RichCue(400, "Recorded chase", CueResource::kStreamCue)},
                   {"cues/Main/12.25.cue", RichCue(1225, "Bows")}}))
    return nullptr;
  if (!show.controller.Command("csi 0 0 100:1 250:2 250:3 1073742124:4 1225:6")) return nullptr;
  CuesEditorPanel* panel = show.Select("Main", "Cues", 5);
  if (!panel ||
      !EventLoopWait::Until([panel] { return panel->ObjectList()->CellText(1, 0) == QLatin1String("2,3"); }, 10000))
    return nullptr;
  return panel;
}

// The colour of the live cell's pixel at (x, y) from the cell's top-left corner.
QColor LivePixel(VSResourceListBox* list, qint64 row, int x, int y) {
  const QRect cell = list->visualRect(list->model()->index(int(row), 0));
  return list->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(x, y));
}
// Pictures of the window at 800×600 and on a large screen; the window gets its size back after.
void SaveAtWindowSizes(QWidget* window, const QString& name) {
  const QSize before = window->size();
  for (const QSize& size : {QSize(800, 600), QSize(1600, 1000)}) {
    window->resize(size);
    QTRY_COMPARE(window->size(), size);
    WindowFit::Settle(*window);
    QVERIFY(window->grab().save(TestSupport::OutputDir() +
                                QStringLiteral("/%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
  }
  window->resize(before);
  QTRY_COMPARE(window->size(), before);
}
}  // namespace

class CueEditorPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioCueTest")); }

  void picture_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("tall");
    for (const bool dark : {false, true}) {
      for (const bool tall : {true, false}) {
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + (tall ? " tall" : " wide"))) << dark << tall;
      }
    }
  }
  void picture() {
    QFETCH(bool, dark);
    QFETCH(bool, tall);
    DesktopAppearance::ScopedAppearance appearance(dark);
    PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("CueListOrientation"), tall ? 0 : 1);
    Show show;
    CuesEditorPanel* panel = OpenStack(show);
    QVERIFY(panel);
    QCOMPARE(panel->tallLayout(), tall);
    Show::SelectRow(panel, 1);
    QTRY_VERIFY(panel->cue() && panel->cue()->resID == 250);
    WindowFit::Settle(*show.window);
    const QImage image = show.window->grab().toImage();
    QDir().mkpath(TestSupport::OutputDir());
    QVERIFY(
        image.save(TestSupport::OutputDir() +
                   QStringLiteral("/CueEditor-%1-%2.png").arg(DesktopAppearance::Name(dark), tall ? "tall" : "wide")));
    SaveAtWindowSizes(show.window,
                      QStringLiteral("CueEditor-%1-%2").arg(DesktopAppearance::Name(dark), tall ? "tall" : "wide"));
    if (QTest::currentTestFailed()) return;
    // The detail panel spans its area's width, and its fields, the note button and the rule rows
    // with their buttons lie within that width, where the user can reach them.
    const CuePropertiesPanel* properties = panel->PropertiesPanel();
    QVERIFY(properties);
    const QWidget* area = properties->parentWidget();
    QCOMPARE(properties->width(), area->width());
    QVERIFY(properties->RuleRowCount() > 0);
    for (const QWidget* control :
         {static_cast<const QWidget*>(properties->NameField()), static_cast<const QWidget*>(properties->NoteButton()),
          static_cast<const QWidget*>(properties->RuleRowView(1)),
          static_cast<const QWidget*>(properties->RuleDeleteButton(1))}) {
      const int left = control->mapTo(area, QPoint(0, 0)).x();
      QVERIFY2(left >= 0 && left + control->width() <= area->width(), qPrintable(control->metaObject()->className()));
    }
    // A long name shows its beginning; the small buttons have their pictures in both appearances.
    QCOMPARE(properties->NameField()->cursorPosition(), 0);
    for (const SuperSpriteButton* button :
         {properties->NoteButton(), properties->FadeMoreButton(), properties->RuleDeleteButton(1)}) {
      QVERIFY(!button->sprite().isNull());
      QVERIFY(!button->darkSprite().isNull());
    }
    // The name of an unselected row, as drawn in the list.
    VSResourceListBox* list = panel->ObjectList();
    const QRect cell = list->visualRect(list->model()->index(2, 2));
    const QImage rows = list->viewport()->grab().toImage();
    const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
    QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
  }

  // A zone's presets and a cue stack of new records and a long name, at 800×600, the window's
  // default size and on a large screen, in both fonts and palettes: the title keeps the stack's or
  // zone's name, every heading of the list is whole, and a new record's name reads whole in its
  // column.
  void listAndTitleFit_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("zone");
    for (const bool dark : {false, true})
      for (const bool zone : {true, false})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + (zone ? " zone" : " stack"))) << dark << zone;
  }
  void listAndTitleFit() {
    QFETCH(bool, dark);
    QFETCH(bool, zone);
    DesktopAppearance::ScopedAppearance appearance(dark);
    PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("CueListOrientation"), 0);
    Show show;
    const QString name = zone ? QStringLiteral("Untitled Preset") : QStringLiteral("Untitled Cue");
    // A name longer than a new record's, which the fit check sees cut while the list has room.
    const QString longName = QStringLiteral("Quit Hanging Lanterns Over the Stalls");
    QVERIFY(show.Start(
        zone ? QList<std::pair<QString, QByteArray>>{{"presets/Stage/0.zone", ZoneResource(0).StringValue()},
                                                     {"presets/Stage/1.preset", CueFile(1, name, CueResource::kPreset)},
                                                     {"presets/Stage/2.preset", CueFile(2, longName, CueResource::kPreset)}}
             : QList<std::pair<QString, QByteArray>>{{"cues/Main/1.00.cue", CueFile(100, name)},
                                                     {"cues/Main/2.00.cue", CueFile(200, name)},
                                                     {"cues/Main/3.00.cue", CueFile(300, longName)}}));
    CuesEditorPanel* panel = zone ? show.Select("Stage", "Presets", 2) : show.Select("Main", "Cues", 3);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->cue() && panel->cue()->valid);
    const QString folder = zone ? QStringLiteral("Stage") : QStringLiteral("Main");
    QStringList cut;
    const auto each = [&](const QImage&, const QString& shot) {
      QLabel* title = panel->TitleLabel();
      if (!title->text().contains(folder)) cut << shot + QStringLiteral(": title ") + title->text();
      // The help icon follows the title's text in the font shown.
      const int covered =
          QFontMetrics(title->font()).horizontalAdvance(title->text()) + HelpRegionControl::CoverWidth();
      if (panel->TitleHelpRegion()->width() != covered)
        cut << shot + QStringLiteral(": help icon %1 of %2").arg(panel->TitleHelpRegion()->width()).arg(covered);
      VSResourceListBox* list = panel->ObjectList();
      QHeaderView* header = list->header();
      for (int column = CueListTexts::kNumber; column < header->count(); ++column)
        if (header->sectionSize(column) < header->sectionSizeHint(column))
          cut << shot + QStringLiteral(": heading %1 %2 of %3")
                            .arg(column)
                            .arg(header->sectionSize(column))
                            .arg(header->sectionSizeHint(column));
      // The list shows its columns whole without scrolling sideways, and its caption whole.
      if (list->horizontalScrollBar()->maximum() > 0)
        cut << shot + QStringLiteral(": list scrolls sideways by %1").arg(list->horizontalScrollBar()->maximum());
      if (panel->ListCaption()->ShownText() != panel->ListCaption()->Text())
        cut << shot + QStringLiteral(": caption ") + panel->ListCaption()->ShownText();
      // Laid out wide in place of the tall layout, the list takes the height the details' page
      // leaves: no band of the page stands empty while the list is held short.
      if (!panel->tallLayout()) {
        const QWidget* page = panel->ScrollView()->currentPanel();
        const QLayout* pageLayout = page ? page->layout() : nullptr;
        const int canvas = panel->ScrollView()->ScrollCanvas->height();
        const int used = pageLayout ? pageLayout->totalHeightForWidth(panel->ScrollView()->ScrollCanvas->width()) : 0;
        if (pageLayout && pageLayout->hasHeightForWidth() && canvas - used > 40)
          cut << shot + QStringLiteral(": details leave %1 px empty below their page").arg(canvas - used);
      }
      const int needed = list->fontMetrics().horizontalAdvance(name) + 8;
      if (header->sectionSize(CueListTexts::kName) < needed)
        cut << shot +
                   QStringLiteral(": name column %1 of %2").arg(header->sectionSize(CueListTexts::kName)).arg(needed);
    };
    const QStringList problems = WindowFit::Shoot(
        *show.window,
        QStringLiteral("CueList-%1-%2").arg(zone ? "zone" : "stack", DesktopAppearance::Name(dark)),
        QSize(1000, 760), each);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
  }

  // An empty stack or zone at 800×600 with 12 pt, in both palettes and both stored layouts: the list
  // says what to do in at most two lines, scrolls nowhere sideways and its caption reads whole.
  void emptyListFits_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("zone");
    QTest::addColumn<bool>("tall");
    for (const bool dark : {false, true})
      for (const bool zone : {true, false})
        for (const bool tall : {true, false})
          QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + (zone ? " zone" : " stack") + (tall ? " tall" : " wide")))
              << dark << zone << tall;
  }
  void emptyListFits() {
    QFETCH(bool, dark);
    QFETCH(bool, zone);
    QFETCH(bool, tall);
    DesktopAppearance::ScopedAppearance appearance(dark);
    PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("CueListOrientation"), tall ? 0 : 1);
    Show show;
    QVERIFY(
        show.Start(zone ? QList<std::pair<QString, QByteArray>>{{"presets/Stage/0.zone", ZoneResource(0).StringValue()}}
                        : QList<std::pair<QString, QByteArray>>{{"cues/Empty/", QByteArray()}}));
    CuesEditorPanel* panel = zone ? show.Select("Stage", "Presets", 0) : show.Select("Empty", "Cues", 0);
    QVERIFY(panel);
    const QString picture = QStringLiteral("CueListEmpty-%1-%2-%3-800x600-12pt")
                                .arg(zone ? "zone" : "stack", tall ? "tall" : "wide", DesktopAppearance::Name(dark));
    WindowFit::ScopedFontSize font(12);
    const QStringList problems = WindowFit::ShowAndCheck(*show.window, QSize(800, 600));
    WindowFit::SavePicture(*show.window, picture);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    VSResourceListBox* list = panel->ObjectList();
    QCOMPARE(list->RowCount(), 0);
    const QString empty = zone ? QStringLiteral("No Presets (Click \"+\" to add a new Preset)")
                               : QStringLiteral("No Cues (Click \"+\" to add a new Cue)");
    QCOMPARE(list->emptyText(), empty);
    const int lines = ListBanner::TextLines(*list->viewport(), empty);
    QVERIFY2(lines <= 2, qPrintable(QStringLiteral("%1 lines in a list %2 wide").arg(lines).arg(list->width())));
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    // The caption under it says the same, whole.
    QCOMPARE(panel->ListCaption()->ShownText(), empty);
  }

  // Each playback running a row's cue is a disc in the playback's colour, centred in the cell's
  // height; a marked entry has a dark centre, a playback beyond the show's count is white and a
  // row that runs nowhere shows a small dot. The pointer over a live cell shows the play triangle
  // in the current playback's colour.
  void liveColumnDiscs_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QColor>("colour");
    const QColor background(0x33, 0x33, 0x33);
    QTest::newRow("one playback") << 0 << 11 << 0 << VestroUIHelpers::GetSourceColor(1);
    QTest::newRow("two playbacks, left disc") << 1 << 5 << 0 << VestroUIHelpers::GetSourceColor(2);
    QTest::newRow("two playbacks, right disc") << 1 << 17 << 0 << VestroUIHelpers::GetSourceColor(3);
    QTest::newRow("marked, centre") << 2 << 11 << 0 << background;
    QTest::newRow("marked, ring") << 2 << 11 << 3 << VestroUIHelpers::GetSourceColor(4);
    QTest::newRow("nowhere, dot") << 3 << 11 << 0 << QColor(0x44, 0x44, 0x44);
    QTest::newRow("nowhere, around the dot") << 3 << 11 << 3 << background;
    QTest::newRow("beyond the playbacks") << 4 << 11 << 0 << QColor(Qt::white);
  }
  void liveColumnDiscs() {
    QFETCH(int, row);
    QFETCH(int, x);
    QFETCH(int, dy);
    QFETCH(QColor, colour);
    Show show;
    CuesEditorPanel* panel = OpenStack(show);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    const int middle = list->visualRect(list->model()->index(row, 0)).height() / 2;
    QCOMPARE(LivePixel(list, row, x, middle + dy), colour);
  }
  void playTriangleUnderThePointer() {
    Show show;
    CuesEditorPanel* panel = OpenStack(show);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    const QRect cell = list->visualRect(list->model()->index(3, 0));
    const int middle = cell.height() / 2;
    QCOMPARE(LivePixel(list, 3, 8, middle), QColor(0x33, 0x33, 0x33));
    QTest::mouseMove(list->viewport(), cell.topLeft() + QPoint(11, middle));
    QTRY_COMPARE(LivePixel(list, 3, 8, middle), VestroUIHelpers::GetSourceColor(1));
  }

  // The cue numbers of a show that is not the controller's active one read as well as their names,
  // whether their rows are still loading or not, in both palettes.
  void numbersOfAShowNotActive_data() { DesktopAppearance::AppearanceRows(); }
  void numbersOfAShowNotActive() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    QVERIFY(show.Start(
        {{"cues/Main/1.00.cue", RichCue(100, "House lights to half")}, {"cues/Main/2.50.cue", RichCue(250, "Walk-in")}},
        false));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    // The first row as it stands while its cue is read.
    QTRY_VERIFY(list->rowData(0));
    list->rowData(0)->loading = true;
    list->viewport()->update();
    for (int row = 0; row < 2; ++row) {
      const QRect cell = list->visualRect(list->model()->index(row, 1));
      const QImage rows = list->viewport()->grab().toImage();
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
      QVERIFY2(seen.inkPixels > 0, "no number drawn");
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
  }
};
VS_TEST(CueEditorPicturesTest)
#include "CueEditorPictures_test.moc"
