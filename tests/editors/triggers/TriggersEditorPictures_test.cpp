// Pictures of the DMX triggers editor with a trigger of each type selected, in the light and dark
// desktop palettes, at 800×600 and its default size with 10 pt and 12 pt fonts; the properties fit
// their area and the list's texts are measured for contrast.
#include <QTest>

#include "DesktopAppearance.h"
#include "HelpExtensions.h"
#include "PreferencesModule.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "TriggersEditorTestSupport.h"
#include "WindowFit.h"
#include "lists/VSResourceListBox.h"

using TriggersEditorTest::DMXFile;
using TriggersEditorTest::Show;

class TriggersEditorPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioTriggersTest")); }
  void dmxTriggers_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("row");
    for (const bool dark : {false, true})
      for (const int row : {0, 1, 2})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + QStringLiteral(" type %1").arg(row))) << dark << row;
  }
  void dmxTriggers() {
    QFETCH(bool, dark);
    QFETCH(int, row);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    QVERIFY(
        show.Start({{"dmxtriggers/1.dmxtrig",
                     DMXFile(1, "Stage door with a long name for the house crew", DMXTrigResource::kRange, 0,
                             [](DMXTrigResource& t) {
                               t.note = QStringLiteral("Wired to the door contact");
                               t.rules = {QStringLiteral("W:114\x1f"
                                                         "0\x1d\x1dT:901\x1fPlayback 1; Cue 1 Go"),
                                          QStringLiteral("W:114\x1f"
                                                         "1\x1d\x1dT:901\x1fPlayback 1; Clear")};
                             })},
                    {"dmxtriggers/2.dmxtrig", DMXFile(2, "Console fader", DMXTrigResource::kSubmaster, 4,
                                                      [](DMXTrigResource& t) { t.invert = true; })},
                    {"dmxtriggers/3.dmxtrig", DMXFile(3, "Desk", DMXTrigResource::kChange, 9, [](DMXTrigResource& t) {
                       t.action = QStringLiteral("Button 1 On");
                       t.delay = 500;
                     })}}));
    auto* panel = show.SelectDMX(3);
    QVERIFY(panel);
    Show::SelectRow(panel, row);
    QTRY_VERIFY(panel->shownRecord() && panel->shownRecord()->resID == row + 1);
    const QStringList problems = WindowFit::Shoot(
        *show.window, QStringLiteral("DMXTriggersEditor-type%1-%2").arg(row).arg(DesktopAppearance::Name(dark)),
        QSize(1000, 760));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    VSResourceListBox* list = panel->ObjectList();
    const QImage rows = list->viewport()->grab().toImage();
    for (const auto& [r, column] : {std::pair{0, 2}, std::pair{1, 1}, std::pair{2, 3}}) {
      const QRect cell = list->visualRect(list->model()->index(r, column));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
  }
};

VS_TEST(TriggersEditorPicturesTest)
#include "TriggersEditorPictures_test.moc"
