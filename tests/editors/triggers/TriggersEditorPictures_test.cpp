// Pictures of the trigger editors, the DMX triggers editor with a trigger of each type selected and
// the MIDI, serial, timecode and shared controls editors with a trigger with a note, in the light
// and dark desktop palettes, at 800×600 and their default size with 10 pt and 12 pt fonts; the
// properties fit their area and the list's texts are measured for contrast.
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
using TriggersEditorTest::TriggerFile;

namespace {
// The list's name and Details cells of every row reach the contrast asked of text.
void MeasureRows(ListEditorPanel* panel, int rows) {
  VSResourceListBox* list = panel->ObjectList();
  const QImage image = list->viewport()->grab().toImage();
  for (int r = 0; r < rows; ++r) {
    for (const int column : {1, 2}) {
      const QRect cell = list->visualRect(list->model()->index(r, column));
      const DesktopAppearance::TextSample seen = DesktopAppearance::MeasureText(image, cell.adjusted(2, 2, -2, -2));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
    }
  }
}
}  // namespace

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

  void actionTriggers_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("item");
    for (const bool dark : {false, true})
      for (const char* item : {"MIDI", "Serial", "Timecode", "Shared Controls"})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + u' ' + QLatin1String(item)))
            << dark << QString::fromLatin1(item);
  }
  void actionTriggers() {
    QFETCH(bool, dark);
    QFETCH(QString, item);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    const QString note = QStringLiteral("Sent by the lighting desk at the start of the show");
    QVERIFY(show.Start(
        {{"midi/1.midi", TriggerFile<MIDIResource>(1, QStringLiteral("Desk go button with a long name for the crew"),
                                                   [&](MIDIResource& t) {
                                                     t.note = note;
                                                     t.action = QStringLiteral("Playback 1; Cue 1 Go");
                                                   })},
         {"midi/2.midi", TriggerFile<MIDIResource>(2, QStringLiteral("Off"),
                                                   [](MIDIResource& t) {
                                                     t.disabled = true;
                                                     t.command = 12;
                                                     t.data1 = 5;
                                                   })},
         {"serial/1.serial", TriggerFile<SerialResource>(1, QStringLiteral("Show control"),
                                                         [&](SerialResource& t) {
                                                           t.note = note;
                                                           t.port = 2;
                                                           t.search = QStringLiteral("GO");
                                                           t.action = QStringLiteral("Playback 1; Cue 1 Go");
                                                         })},
         {"serial/2.serial", TriggerFile<SerialResource>(2, QStringLiteral("Stop"))},
         {"timecode/00001000.tcevent", TriggerFile<TimecodeResource>(1000, QStringLiteral("Opening"),
                                                                     [&](TimecodeResource& t) {
                                                                       t.note = note;
                                                                       t.action =
                                                                           QStringLiteral("Playback 1; Cue 1 Go");
                                                                     })},
         {"timecode/01020304.tcevent", TriggerFile<TimecodeResource>(1020304, QStringLiteral("Finale"))},
         {"controls/1.control", TriggerFile<TriggerResource>(1, QStringLiteral("House lights to half"),
                                                             [&](TriggerResource& t) {
                                                               t.note = note;
                                                               t.fn = 3;
                                                               t.param1 = QStringLiteral("1");
                                                               t.zone = QStringLiteral("-");
                                                             })},
         {"controls/2.control", TriggerFile<TriggerResource>(2, QStringLiteral("Stage wash"))}}));
    ListEditorPanel* panel = show.Select(item, QStringLiteral("TRIGGERS"), 2);
    QVERIFY(panel);
    Show::SelectRow(panel, 0);
    QTRY_VERIFY(panel->shownRecord() && panel->shownRecord() == panel->ObjectList()->rowData(0)->res());
    // Beside a long name, the MIDI summary's command (what tells one event from another) still
    // shows whole: the name gives way first.
    QStringList commandsCut;
    const auto commandWhole = [&](const QImage&, const QString& shot) {
      if (item != QStringLiteral("MIDI")) return;
      VSResourceListBox* list = panel->ObjectList();
      const QRect cell = list->visualRect(list->model()->index(0, 3));
      QStringList drawn;
      for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*list->viewport()))
        if (cell.contains(text.box.center().toPoint())) drawn << text.text;
      if (!drawn.contains(QStringLiteral("Note 60 (C4) On")))
        commandsCut << shot + QStringLiteral(": ") + drawn.join(u'|');
    };
    const QStringList problems = WindowFit::Shoot(
        *show.window, QString(item).remove(u' ') + QStringLiteral("Editor-") + DesktopAppearance::Name(dark),
        QSize(1000, 760), commandWhole);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY2(commandsCut.isEmpty(), qPrintable(commandsCut.join(QLatin1Char('\n'))));
    MeasureRows(panel, 2);
  }

  // Empty lists: what the list says in its middle, and a form that is not offered.
  void emptyLists_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("item");
    for (const bool dark : {false, true})
      for (const char* item : {"DMX", "Shared Controls"})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + u' ' + QLatin1String(item)))
            << dark << QString::fromLatin1(item);
  }
  void emptyLists() {
    QFETCH(bool, dark);
    QFETCH(QString, item);
    DesktopAppearance::ScopedAppearance appearance(dark);
    Show show;
    QVERIFY(show.Start({{"dmxtriggers/", {}}, {"controls/", {}}}));
    ListEditorPanel* panel = show.Select(item, QStringLiteral("TRIGGERS"), 0);
    QVERIFY(panel);
    const QStringList problems = WindowFit::Shoot(
        *show.window,
        QString(item).remove(u' ') + QStringLiteral("Empty-") + DesktopAppearance::Name(dark), QSize(1000, 760));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }
};

VS_TEST(TriggersEditorPicturesTest)
#include "TriggersEditorPictures_test.moc"
