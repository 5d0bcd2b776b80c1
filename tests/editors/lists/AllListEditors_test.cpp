// Every list editor against Apache and the fake controller: deleting the record the panel shows,
// with and without unapplied edits, clears the panel, drops its row and leaves no file behind,
// also after the section is left; the headings sort the list, and changed and new rows take
// their place in that order; edits made while a store is on its way are stored after it; a copy
// numbered beyond the kind's numbers is refused.
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "../triggers/TriggersEditorTestSupport.h"
#include "GroupsEditorPanel.h"
#include "MacrosEditorPanel.h"
#include "RulesEditorPanel.h"
#include "ListControlFillerBar.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/DuplicateWindow.h"
#include "TextResources.h"
#include "TimerResource.h"

using TriggersEditorTest::Editor;
using TriggersEditorTest::EditorOf;
using TriggersEditorTest::Retype;

namespace {
void PressHeading(ListEditorPanel* panel, int column) {
  QHeaderView* heading = panel->ObjectList()->header();
  QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                    QPoint(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2,
                           heading->height() / 2));
}

// Every list editor registered in one show.
struct AllEditors : ListEditorTest::Show {
  AllEditors()
      : ListEditorTest::Show(
            [] {
              MacrosEditorPanel::Register();
              GroupsEditorPanel::Register();
              RulesEditorPanel::Register();
              DMXTriggersEditorPanel::Register();
              MIDIEditorPanel::Register();
              SerialEditorPanel::Register();
              TimecodeEditorPanel::Register();
              ControlsEditorPanel::Register();
            },
            {EditorPanelRegistry::kMacros, EditorPanelRegistry::kGroups, EditorPanelRegistry::kRules,
             EditorPanelRegistry::kTimers, EditorPanelRegistry::kDMXTriggers, EditorPanelRegistry::kMIDI,
             EditorPanelRegistry::kSerial, EditorPanelRegistry::kTimecode, EditorPanelRegistry::kControls}) {}
};

struct ListEditor {
  Editor editor;
  QString section;  // the navigator's heading above its item
};

QList<ListEditor> ListEditors() {
  QList<ListEditor> all = {
      {EditorOf<MacroResource>(QStringLiteral("Macros"), QStringLiteral("macros/"), QStringLiteral("Macro"),
                               QStringLiteral("LOAD MACROS")),
       QStringLiteral("RESOURCES")},
      {EditorOf<GroupResource>(QStringLiteral("Groups"), QStringLiteral("groups/"), QStringLiteral("Group"),
                               QStringLiteral("LOAD GROUPS")),
       QStringLiteral("RESOURCES")},
      {EditorOf<RuleResource>(QStringLiteral("Global Rules"), QStringLiteral("rules/"), QStringLiteral("Rule"),
                              QStringLiteral("LOAD RULES")),
       QStringLiteral("TRIGGERS")},
      {EditorOf<TimerResource>(QStringLiteral("Timers"), QStringLiteral("timers/"), QStringLiteral("Timer"),
                               QStringLiteral("LOAD TIMERS")),
       QStringLiteral("TRIGGERS")}};
  for (const Editor& trigger : TriggersEditorTest::Editors()) all.append({trigger, QStringLiteral("TRIGGERS")});
  return all;
}
}  // namespace
Q_DECLARE_METATYPE(ListEditor)

class AllListEditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void deletingTheShownRecordClearsIt_data();
  void deletingTheShownRecordClearsIt();
  void emptyListAndNewRecord_data();
  void emptyListAndNewRecord();
  void headingsSort_data();
  void headingsSort();
  void editsDuringAStoreAreStoredAfterIt_data();
  void editsDuringAStoreAreStoredAfterIt();
  void duplicateBeyondTheLargestNumberIsRefused_data();
  void duplicateBeyondTheLargestNumberIsRefused();
  void dmxDetailsSortByTheirKeys();
};

void AllListEditorsTest::deletingTheShownRecordClearsIt_data() {
  QTest::addColumn<ListEditor>("list");
  QTest::addColumn<bool>("edited");
  for (const ListEditor& list : ListEditors()) {
    QTest::newRow(qPrintable(list.editor.item + QStringLiteral(", clean"))) << list << false;
    QTest::newRow(qPrintable(list.editor.item + QStringLiteral(", unapplied edits"))) << list << true;
  }
}

// Three records: 3 "Door", 12 "Fader", 20 "Console"; 12 is shown and deleted.
void AllListEditorsTest::deletingTheShownRecordClearsIt() {
  QFETCH(ListEditor, list);
  QFETCH(bool, edited);
  const Editor& editor = list.editor;
  AllEditors show;
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))},
                      {editor.Path(12), editor.file(12, QStringLiteral("Fader"))},
                      {editor.Path(20), editor.file(20, QStringLiteral("Console"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 3);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 1);
  SuperTextField* name = editor.nameField(panel);
  QTRY_COMPARE(name->mText(), QStringLiteral("Fader"));
  if (edited) {
    Retype(name, QStringLiteral("Slider"));
    QTRY_VERIFY(panel->touched());
  }

  show.presenter.answer = DialogPresenter::Button::Action;
  panel->DeleteSelected();
  QTRY_VERIFY(!show.Exists(editor.Path(12)));
  // The panel lets go of the record: nothing shown, nothing to type into, nothing to apply.
  QTRY_VERIFY(!panel->shownRecord());
  QCOMPARE(name->mText(), QString());
  QVERIFY(!name->isEnabled());
  QVERIFY(!panel->touched());
  QVERIFY(!panel->DeleteButton()->isEnabled());
  QCOMPARE(panel->SelectedRow(), -1);
  // The row is gone, and stays gone once the folder has been listed again.
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({3, 20}));
  QVERIFY(ListEditorTest::Show::Loaded(panel, 2));
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({3, 20}));

  // Leaving the section stores nothing; back in it the list is the folder's.
  const QString other = editor.item == QStringLiteral("Macros") ? QStringLiteral("Groups") : QStringLiteral("Macros");
  show.window->SelectItemByName(other, QStringLiteral("RESOURCES"));
  QTest::qWait(300);
  QVERIFY(!show.Exists(editor.Path(12)));
  panel = show.Select(editor.item, list.section, 2);
  QVERIFY(panel);
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({3, 20}));
  QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Door"));
  QCOMPARE(editor.storedName(show.File(editor.Path(20))), QStringLiteral("Console"));
}

void AllListEditorsTest::emptyListAndNewRecord_data() {
  QTest::addColumn<ListEditor>("list");
  QTest::addColumn<QString>("empty");
  const QHash<QString, QString> empty = {
      {QStringLiteral("Macros"), QStringLiteral("No Macros (Click \"+\" to add a new Macro)")},
      {QStringLiteral("Groups"), QStringLiteral("No Groups (Click \"+\" to add a new Group)")},
      {QStringLiteral("Global Rules"), QStringLiteral("No Rules (Click \"+\" to add a new Rule)")},
      {QStringLiteral("Timers"), QStringLiteral("No Timers (Click \"+\" to add a new Timer)")},
      {QStringLiteral("DMX"), QStringLiteral("No DMX Triggers (Click \"+\" to add a new DMX Trigger)")},
      {QStringLiteral("MIDI"), QStringLiteral("No MIDI Events (Click \"+\" to add a new Event)")},
      {QStringLiteral("Serial"), QStringLiteral("No Serial Triggers (Click \"+\" to add a new Event)")},
      {QStringLiteral("Timecode"), QStringLiteral("No Timecode Events (Click \"+\" to add a new Event)")},
      {QStringLiteral("Shared Controls"), QStringLiteral("No Controls (Click \"+\" to add a new Control)")}};
  for (const ListEditor& list : ListEditors())
    QTest::newRow(qPrintable(list.editor.item)) << list << empty.value(list.editor.item);
}

// An empty list says what to do, in its caption and in its middle; "+" is reached by Tab; a new
// record is saved or cancelled, and once stored applied or reverted.
void AllListEditorsTest::emptyListAndNewRecord() {
  QFETCH(ListEditor, list);
  QFETCH(QString, empty);
  QVERIFY(!empty.isEmpty());
  AllEditors show;
  QVERIFY(show.Start({{list.editor.folder, {}}}));
  ListEditorPanel* panel = show.Select(list.editor.item, list.section, 0);
  QVERIFY(panel);
  QCOMPARE(panel->ListCaption()->Text(), empty);
  QCOMPARE(panel->ObjectList()->emptyText(), empty);
  // "+" is the next stop after the list, and Space presses it.
  QVERIFY(QTest::qWaitForWindowActive(show.window));
  panel->ObjectList()->setFocus();
  QTest::keyClick(panel->ObjectList(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel->NewButton()));
  QTest::keyClick(panel->NewButton(), Qt::Key_Space);
  QCOMPARE(panel->newResource(), 1);
  QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
  QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
  panel->ApplyButton_Pressed();
  QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
  QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Revert"));
  QVERIFY(ListEditorTest::Show::Loaded(panel, 1));
}

void AllListEditorsTest::headingsSort_data() {
  QTest::addColumn<ListEditor>("list");
  for (const ListEditor& list : ListEditors()) QTest::newRow(qPrintable(list.editor.item)) << list;
}

// Name sorts by name, a second press the other way; an applied rename and a record that appears
// in the folder take their place; the choice outlives the listings and a visit elsewhere.
void AllListEditorsTest::headingsSort() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  AllEditors show;
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))},
                      {editor.Path(12), editor.file(12, QStringLiteral("Fader"))},
                      {editor.Path(20), editor.file(20, QStringLiteral("Console"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 3);
  QVERIFY(panel);
  using ListEditorTest::Show;
  QCOMPARE(Show::Numbers(panel), QList<qint64>({3, 12, 20}));
  PressHeading(panel, 2);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({20, 3, 12}));
  PressHeading(panel, 2);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({12, 3, 20}));

  Show::SelectRow(panel, 1);
  SuperTextField* name = editor.nameField(panel);
  QTRY_COMPARE(name->mText(), QStringLiteral("Door"));
  Retype(name, QStringLiteral("Alpha"));
  panel->ApplyButton_Pressed();
  QCOMPARE(Show::Numbers(panel), QList<qint64>({12, 20, 3}));
  QTRY_COMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Alpha"));
  QVERIFY(show.apache.WriteFile(show.kShow + editor.Path(7), editor.file(7, QStringLiteral("Bravo"))));
  panel->RefreshList();
  QVERIFY(Show::Loaded(panel, 4));
  QCOMPARE(Show::Numbers(panel), QList<qint64>({12, 20, 7, 3}));
  QCOMPARE(panel->ObjectList()->rowData(panel->SelectedRow())->resID(), 3);

  const QString other = editor.item == QStringLiteral("Macros") ? QStringLiteral("Groups") : QStringLiteral("Macros");
  show.window->SelectItemByName(other, QStringLiteral("RESOURCES"));
  panel = show.Select(editor.item, list.section, 4);
  QVERIFY(panel);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({12, 20, 7, 3}));
}

void AllListEditorsTest::editsDuringAStoreAreStoredAfterIt_data() {
  QTest::addColumn<ListEditor>("list");
  for (const ListEditor& list : ListEditors()) QTest::newRow(qPrintable(list.editor.item)) << list;
}

// Every reply of the controller 400 ms late. A name typed while the store of the one before is on
// its way is stored once that store has been answered, without another Apply; then nothing is
// left to apply.
void AllListEditorsTest::editsDuringAStoreAreStoredAfterIt() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  AllEditors show;
  show.replyDelay = 400;
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 0);
  SuperTextField* name = editor.nameField(panel);
  QTRY_COMPARE(name->mText(), QStringLiteral("Door"));
  Retype(name, QStringLiteral("Alpha"));
  panel->ApplyButton_Pressed();
  QVERIFY(!panel->touched());
  Retype(name, QStringLiteral("Bravo"));
  QVERIFY(panel->touched());
  QTRY_VERIFY_WITH_TIMEOUT(!panel->touched(), 10000);
  QVERIFY(ListEditorTest::Show::Loaded(panel, 1));
  QCOMPARE(name->mText(), QStringLiteral("Bravo"));
  QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Bravo"));
  QVERIFY(!panel->touched());
}

void AllListEditorsTest::duplicateBeyondTheLargestNumberIsRefused_data() {
  QTest::addColumn<ListEditor>("list");
  for (const ListEditor& list : ListEditors()) QTest::newRow(qPrintable(list.editor.item)) << list;
}

// Thirty digits typed into the duplicate sheet: the user is told the numbers the kind takes and
// no copy is made.
void AllListEditorsTest::duplicateBeyondTheLargestNumberIsRefused() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  AllEditors show;
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 0);
  QTRY_COMPARE(editor.nameField(panel)->mText(), QStringLiteral("Door"));
  panel->DuplicateShowDialog();
  QPointer<DuplicateWindow> sheet = DuplicateWindow::Shared();
  QVERIFY(QTest::qWaitForWindowActive(sheet));
  sheet->NumberField->selectAll();
  QTest::keyClicks(sheet->NumberField, QString(30, u'9'));
  sheet->DuplicateButton->click();
  QTRY_VERIFY(sheet.isNull());
  QCOMPARE(show.presenter.messages(), QStringList(QStringLiteral("%1 numbers run from 0 to %2.")
                                                      .arg(panel->kind().resourceName)
                                                      .arg(panel->kind().largestNumber)));
  panel->RefreshList();
  QVERIFY(ListEditorTest::Show::Loaded(panel, 1));
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({3}));
}

// The Details heading sorts DMX triggers by channel, then mode and values, "Act on Change" first.
void AllListEditorsTest::dmxDetailsSortByTheirKeys() {
  using TriggersEditorTest::DMXFile;
  AllEditors show;
  QVERIFY(show.Start({{QStringLiteral("dmxtriggers/1.dmxtrig"), DMXFile(1, "Ten", 0, 9)},
                      {QStringLiteral("dmxtriggers/2.dmxtrig"), DMXFile(2, "Change", 2, 0)},
                      {QStringLiteral("dmxtriggers/3.dmxtrig"), DMXFile(3, "Two", 0, 1)},
                      {QStringLiteral("dmxtriggers/4.dmxtrig"), DMXFile(4, "Sub", 1, 1)}}));
  ListEditorPanel* panel = show.Select(QStringLiteral("DMX"), QStringLiteral("TRIGGERS"), 4);
  QVERIFY(panel);
  PressHeading(panel, 3);
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({2, 3, 4, 1}));
  PressHeading(panel, 3);
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({1, 4, 3, 2}));
}

VS_TEST(AllListEditorsTest)
#include "AllListEditors_test.moc"
