// The timecode events editor against Apache and the fake controller: the timecode, record number
// and packed value of an event; the list in timecode order with files of other kinds left out; the
// first event, its timecode typed, stored, told to the controller and read back; the next new
// event after the highest timecode, dropped again by Cancel.
#include <QTest>

#include "ListControlFillerBar.h"
#include "ListEditorTexts.h"
#include "TestRegistry.h"
#include "TimeTexts.h"
#include "TriggersEditorTestSupport.h"
#include "base/SuperPushButton.h"

using TriggersEditorTest::Show;
using TriggersEditorTest::TriggerFile;

class TimecodeEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void timecodeNumberAndPackedValue_data();
  void timecodeNumberAndPackedValue();
  void listedInTimecodeOrder();
  void firstEventTypedStoredAndReadBack();
};

void TimecodeEditorPanelTest::timecodeNumberAndPackedValue_data() {
  QTest::addColumn<QString>("timecode");
  QTest::addColumn<qint64>("number");
  QTest::addColumn<quint32>("packed");
  QTest::addColumn<QString>("file");
  QTest::newRow("01:02:03:04") << QStringLiteral("01:02:03:04") << qint64(1020304) << quint32(0x01020304)
                               << QStringLiteral("01020304.tcevent");
  QTest::newRow("first event") << QStringLiteral("00:00:00:01") << qint64(1) << quint32(0x00000001)
                               << QStringLiteral("00000001.tcevent");
  QTest::newRow("last of a day") << QStringLiteral("23:59:59:29") << qint64(23595929) << quint32(0x173B3B1D)
                                 << QStringLiteral("23595929.tcevent");
  QTest::newRow("ten seconds") << QStringLiteral("00:00:10:00") << qint64(1000) << quint32(0x00000A00)
                               << QStringLiteral("00001000.tcevent");
}

// Both ways for every row: the number names the file, the packed value is what the field edits.
void TimecodeEditorPanelTest::timecodeNumberAndPackedValue() {
  QFETCH(QString, timecode);
  QFETCH(qint64, number);
  QFETCH(quint32, packed);
  QFETCH(QString, file);
  QCOMPARE(TimecodeResource::PackedTimecode(number), packed);
  QCOMPARE(TimecodeResource::NumberOfTimecode(packed), number);
  QCOMPARE(StringConversions::LTCString(packed), timecode);
  TimecodeResource event;
  event.resID = number;
  QCOMPARE(event.FileName(), file);
  QCOMPARE(event.IDString(), timecode);
}

void TimecodeEditorPanelTest::listedInTimecodeOrder() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("timecode/01000000.tcevent"), TriggerFile<TimecodeResource>(1000000, "Hour")},
                      {QStringLiteral("timecode/00001000.tcevent"), TriggerFile<TimecodeResource>(1000, "Ten")},
                      {QStringLiteral("timecode/00595929.tcevent"), TriggerFile<TimecodeResource>(595929, "Almost")},
                      {QStringLiteral("timecode/00000001.cue"), QByteArray("not an event")}}));
  TimecodeEditorPanel* panel = show.SelectTimecode(3);
  QVERIFY(panel);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({1000, 595929, 1000000}));
  QCOMPARE(panel->ObjectList()->CellText(1, 2), QStringLiteral("Almost"));
  QCOMPARE(panel->ObjectList()->HeadingText(1), QStringLiteral("Timecode"));
  QCOMPARE(panel->ObjectList()->HeadingText(3), QStringLiteral("Action"));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("3 Timecode Events"));
}

void TimecodeEditorPanelTest::firstEventTypedStoredAndReadBack() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("timecode/"), {}}}));
  TimecodeEditorPanel* panel = show.SelectTimecode(0);
  QVERIFY(panel);
  QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("help://timecode//example/")));
  QCOMPARE(panel->newResource(), 1);
  TimecodePropertiesPanel* properties = panel->propertiesPanel();
  QCOMPARE(properties->TimeField()->text(), QStringLiteral("00:00:00:01"));
  QCOMPARE(properties->NameField()->mText(), QStringLiteral("Example Timecode Event"));

  // Typed over from the start, digit by digit, as on the keyboard.
  properties->TimeField()->setFocus();
  properties->TimeField()->setCursorPosition(0);
  QTest::keyClicks(properties->TimeField(), QStringLiteral("01020304"));
  QCOMPARE(properties->TimeField()->text(), QStringLiteral("01:02:03:04"));
  QCOMPARE(panel->shownRecord()->newResID, 1020304);
  // The list shows the timecode the event moves to, in parentheses, until it is applied.
  QCOMPARE(ListEditorTexts::NumberShown(panel->ObjectList()->CellText(0, 1),
                                        [panel](qint64 n) { return panel->NumberText(n); }),
           QStringLiteral("(01:02:03:04)"));
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD TIMECODE")));
  QVERIFY(Show::Loaded(panel, 1));
  QCOMPARE(Show::Numbers(panel), QList<qint64>({1020304}));
  QCOMPARE(ListEditorTexts::NumberShown(panel->ObjectList()->CellText(0, 1),
                                        [panel](qint64 n) { return panel->NumberText(n); }),
           QStringLiteral("01:02:03:04"));
  const std::shared_ptr<TimecodeResource> stored = show.StoredTimecode(1020304);
  QVERIFY(stored);
  QCOMPARE(stored->name, QStringLiteral("Example Timecode Event"));
  QCOMPARE(stored->action, QStringLiteral("Playback 1; Cue 1 Go"));
  QVERIFY(!show.Exists(QStringLiteral("timecode/00000001.tcevent")));

  // The next new event follows the highest timecode; Cancel drops it without storing anything.
  panel->DoNew(false);
  QCOMPARE(panel->newResource(), 1020305);
  QCOMPARE(properties->TimeField()->text(), QStringLiteral("01:02:03:05"));
  QCOMPARE(properties->NameField()->mText(), QStringLiteral("Untitled Timecode Event"));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 Timecode Events"));
  panel->RevertButton_Pressed();
  QCOMPARE(Show::Numbers(panel), QList<qint64>({1020304}));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("1 Timecode Event"));
  QVERIFY(!panel->touched());
  QVERIFY(!show.Exists(QStringLiteral("timecode/01020305.tcevent")));
}

VS_TEST(TimecodeEditorPanelTest)
#include "TimecodeEditorPanel_test.moc"
