// Pictures of the macros editor with a macro selected, in the light and dark desktop palettes, at
// 800×600 and its default size with 10 pt and 12 pt fonts; the properties fit their area and
// the list's texts are measured for contrast.
#include <QLabel>
#include <QTest>

#include "DesktopAppearance.h"
#include "HelpExtensions.h"
#include "MacroPropertiesPanel.h"
#include "MacrosEditorTestSupport.h"
#include "PreferencesModule.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperPushButton.h"
#include "base/TestFeedbackLabel.h"
#include "lists/VSResourceListBox.h"

using MacrosEditorTest::MacroFile;
using MacrosEditorTest::Show;

class MacrosEditorPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(QStringLiteral(VS_SOURCE_DIR "/resources")); }
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioMacrosTest")); }
  void picture_data() {
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void picture() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    MacroResource noted(2);
    noted.name = QStringLiteral("Interval with a long name for the house lights");
    noted.action = QStringLiteral("Playback 1 Cue 5 Go\nChannel 1-12 @ 50\nPlayback 2 Clear");
    noted.note = QStringLiteral("Checked at the last rehearsal");
    noted.enabled = true;
    noted.showInMenu = 1;
    QVERIFY(show.Start({{"macros/1.macro", MacroFile(1, "Pre-show", "Channel 512 @ FL")},
                        {"macros/2.macro", noted.StringValue()},
                        {"macros/12.macro", MacroFile(12, "Bows", "Cue 5 GO", false)}}));
    MacrosEditorPanel* panel = show.Select(3);
    QVERIFY(panel);
    Show::SelectRow(panel, 1);
    QTRY_VERIFY(panel->shownRecord() && panel->shownRecord()->resID == 2);
    // The test's answer beside its button is in the pictures.
    panel->propertiesPanel()->TestButton()->click();
    QCOMPARE(panel->propertiesPanel()->TestResultLabel()->text(), QStringLiteral("Sent"));
    const QStringList problems = WindowFit::Shoot(
        *show.window, QStringLiteral("MacrosEditor-") + DesktopAppearance::Name(dark), QSize(1000, 760));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    VSResourceListBox* list = panel->ObjectList();
    const QImage rows = list->viewport()->grab().toImage();
    for (const auto& [row, column] : {std::pair{0, 2}, std::pair{1, 1}, std::pair{2, 3}}) {
      const QRect cell = list->visualRect(list->model()->index(row, column));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(rows, cell.adjusted(2, 2, -2, -2));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
  }
};

VS_TEST(MacrosEditorPicturesTest)
#include "MacrosEditorPictures_test.moc"
