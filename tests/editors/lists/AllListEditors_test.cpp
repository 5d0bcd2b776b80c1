// Every list editor against Apache and the fake controller: deleting the record the panel shows,
// with and without unapplied edits, clears the panel, drops its row and leaves no file behind,
// also after the section is left; the headings sort the list, and changed and new rows take
// their place in that order; edits made while a store is on its way are stored after it, and edits
// made while the record is read again stay; a copy
// numbered beyond the kind's numbers is refused; a page asked to store its pending edits before a
// leave stores them or says why not and keeps them as typed; edits made during a store wait for a
// number being typed and never store a new record nobody applied. A number cut in a narrow list
// ends in "…", and a summary cut ends in "…" as short of the cell's shown edge as a cell's text.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "AllListEditors.h"
#include "EventLoopWait.h"
#include "GroupsEditorPanel.h"
#include "ListControlFillerBar.h"
#include "MacrosEditorPanel.h"
#include "RulesEditorPanel.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "TextResources.h"
#include "TimerResource.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/DuplicateWindow.h"
#include "editor/FileOperationQueue.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"

using ListEditorTest::AllEditors;
using ListEditorTest::ListEditor;
using ListEditorTest::ListEditors;
using TriggersEditorTest::Editor;
using TriggersEditorTest::EditorOf;
using TriggersEditorTest::Retype;

namespace {
void PressHeading(ListEditorPanel* panel, int column) {
  QHeaderView* heading = panel->ObjectList()->header();
  QTest::mouseClick(
      heading->viewport(), Qt::LeftButton, {},
      QPoint(heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2, heading->height() / 2));
}

// Types the text key by key over the field's text and leaves the field with Tab, as a user would.
void TypeAndTab(SuperTextField* field, const QString& text) {
  Retype(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

// One row for each list editor.
void AllListEditorsRows() {
  QTest::addColumn<ListEditor>("list");
  for (const ListEditor& list : ListEditors()) QTest::newRow(qPrintable(list.editor.item)) << list;
}

// The list editor showing its record 3 "Door", every reply of the controller 400 ms late; none when
// it did not come.
ListEditorPanel* AllListEditorsLateDoor(AllEditors& show, const ListEditor& list) {
  const Editor& editor = list.editor;
  show.replyDelay = 400;
  if (!show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))}})) return nullptr;
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  if (!panel) return nullptr;
  ListEditorTest::Show::SelectRow(panel, 0);
  return EventLoopWait::Until([&] { return editor.nameField(panel)->mText() == QLatin1String("Door"); }, 5000)
             ? panel
             : nullptr;
}

// The Macros page listing one enabled macro "Door" with the script; none when it did not come.
ListEditorPanel* AllListEditorsMacroWithScript(AllEditors& show, const QString& script) {
  const QByteArray file =
      TriggersEditorTest::TriggerFile<MacroResource>(1, QStringLiteral("Door"), [&](MacroResource& m) {
        m.action = script;
        m.enabled = true;
      });
  if (!show.Start({{QStringLiteral("macros/") + TriggersEditorTest::EmptyRecord<MacroResource>(1)->FileName(), file}}))
    return nullptr;
  return show.Select(QStringLiteral("Macros"), QStringLiteral("RESOURCES"), 1);
}

}  // namespace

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
  void editsDuringAReadStay_data();
  void editsDuringAReadStay();
  void duplicateBeyondTheLargestNumberIsRefused_data();
  void duplicateBeyondTheLargestNumberIsRefused();
  void dmxDetailsSortByTheirKeys();
  void storingBeforeALeaveKeepsEveryEdit_data();
  void storingBeforeALeaveKeepsEveryEdit();
  void aNumberBeingTypedWaitsForItsEntry_data();
  void aNumberBeingTypedWaitsForItsEntry();
  void aNewRecordWaitsForTheUsersApply_data();
  void aNewRecordWaitsForTheUsersApply();
  void pasteWhileAStoreWaitsStays();
  void aCutNumberEndsInAnEllipsis_data();
  void aCutNumberEndsInAnEllipsis();
  void aCutSummaryEndsWhereTheCellShowsEnd();
  void summaryInItsTextsDirection_data();
  void summaryInItsTextsDirection();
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
  QTRY_VERIFY(!show.window->leavingSection());
  QVERIFY(EditorTest::WaitIdle(show.window));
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
// record's name is chosen, so that typing names it; it is saved or cancelled, and once stored
// applied or reverted.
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
  QVERIFY(EventLoopWait::WindowActive(show.window));
  panel->ObjectList()->setFocus();
  QTest::keyClick(panel->ObjectList(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel->NewButton()));
  QTest::keyClick(panel->NewButton(), Qt::Key_Space);
  QCOMPARE(panel->newResource(), 1);
  QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
  QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
  // The new record's name is chosen, so what the user types names it.
  SuperTextField* name = list.editor.nameField(panel);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lobby"));
  QCOMPARE(name->mText(), QStringLiteral("Lobby"));
  panel->ApplyButton_Pressed();
  QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
  QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Revert"));
  QVERIFY(ListEditorTest::Show::Loaded(panel, 1));
  QTRY_COMPARE(list.editor.storedName(show.File(list.editor.Path(1))), QStringLiteral("Lobby"));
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

void AllListEditorsTest::editsDuringAStoreAreStoredAfterIt_data() { AllListEditorsRows(); }

// Every reply of the controller 400 ms late. A name typed while the store of the one before is on
// its way is stored once that store has been answered, without another Apply; then nothing is
// left to apply.
void AllListEditorsTest::editsDuringAStoreAreStoredAfterIt() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  AllEditors show;
  ListEditorPanel* panel = AllListEditorsLateDoor(show, list);
  QVERIFY(panel);
  SuperTextField* name = editor.nameField(panel);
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

void AllListEditorsTest::editsDuringAReadStay_data() { AllListEditorsRows(); }

// Record 3 changed on the controller, the list read again: the record is read anew, and a name the
// user types while that read is on its way stays, to be applied; the record read does not write
// over it.
void AllListEditorsTest::editsDuringAReadStay() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  AllEditors show;
  ListEditorPanel* panel = AllListEditorsLateDoor(show, list);
  QVERIFY(panel);
  SuperTextField* name = editor.nameField(panel);
  QVERIFY(show.apache.WriteFile(show.kShow + editor.Path(3), editor.file(3, QStringLiteral("Porch"))));
  QFile changed(show.apache.root() + u'/' + show.kShow + editor.Path(3));
  QVERIFY(changed.open(QIODevice::ReadWrite) &&
          changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
  changed.close();
  // The record's read is held from before the listing, so that the name is surely typed while it
  // is on its way, however busy the machine.
  QVERIFY(show.proxy.Command(QStringLiteral("hold ") + editor.Path(3), QStringLiteral("HOLDING")));
  panel->RefreshList();
  // The listing has found the file changed, and the record is being read.
  VSResourceListBox* records = panel->ObjectList();
  const auto reading = [&] {
    const VSResourceListRowDataPtr rd = records->rowData(0);
    return !records->listingInProgress() && rd && rd->dirty;
  };
  QTRY_VERIFY_WITH_TIMEOUT(reading(), 10000);
  TypeAndTab(name, QStringLiteral("Dormer"));
  QVERIFY(reading());
  QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
  QTRY_VERIFY_WITH_TIMEOUT(!panel->LoadIndicator()->isVisible(), 10000);
  QCOMPARE(name->mText(), QStringLiteral("Dormer"));
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  QTRY_COMPARE_WITH_TIMEOUT(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Dormer"), 10000);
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
  QPointer<DuplicateWindow> sheet = DuplicateWindow::Over(panel);
  QVERIFY(EventLoopWait::WindowActive(sheet));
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

void AllListEditorsTest::storingBeforeALeaveKeepsEveryEdit_data() {
  QTest::addColumn<ListEditor>("list");
  QTest::addColumn<QString>("edit");
  for (const ListEditor& list : ListEditors()) {
    for (const char* edit : {"valid", "refused number", "refused store", "store held"}) {
      // A timecode's number is typed as a time, not into a number field.
      if (list.editor.item == QStringLiteral("Timecode") && QLatin1String(edit) == QLatin1String("refused number"))
        continue;
      QTest::newRow(qPrintable(list.editor.item + QStringLiteral(", ") + QLatin1String(edit))) << list << QString(edit);
    }
  }
}

// Record 3 "Door" renamed "Alpha" (and, for a refused number, numbered "123456789"), then the page
// is asked to store what is pending before a leave.
void AllListEditorsTest::storingBeforeALeaveKeepsEveryEdit() {
  QFETCH(ListEditor, list);
  QFETCH(QString, edit);
  const Editor& editor = list.editor;
  AllEditors show;
  if (edit == QStringLiteral("store held")) show.replyDelay = 1;
  if (edit == QStringLiteral("refused store")) show.apache.Refuse("PUT", show.kShow + editor.Path(3));
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 0);
  SuperTextField* name = editor.nameField(panel);
  QTRY_COMPARE(name->mText(), QStringLiteral("Door"));
  TypeAndTab(name, QStringLiteral("Alpha"));
  QVERIFY(panel->HasPendingEdits());
  auto* number = panel->findChild<RecordNumberField*>();
  if (edit == QStringLiteral("refused number")) {
    QVERIFY(number);
    TypeAndTab(number, QStringLiteral("123456789"));
  }
  if (edit == QStringLiteral("store held"))
    QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));

  const bool stored = panel->StorePendingEdits();

  if (edit == QStringLiteral("valid")) {
    QVERIFY(stored);
    QVERIFY(show.presenter.shown.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Alpha"), 10000);
    QTRY_VERIFY(!panel->HasPendingEdits());
  } else if (edit == QStringLiteral("refused number")) {
    // Told, nothing stored, everything as typed.
    QVERIFY(!stored);
    QCOMPARE(show.presenter.shown.size(), 1);
    QVERIFY(show.presenter.explanations().at(0).endsWith(QStringLiteral("Type another number, or revert the change.")));
    QCOMPARE(name->mText(), QStringLiteral("Alpha"));
    QCOMPARE(number->text(), QStringLiteral("123456789"));
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Door"));
    QVERIFY(!show.Exists(editor.Path(123456789)));
  } else if (edit == QStringLiteral("refused store")) {
    // Sent; the controller's refusal is told and the edits stay for another Apply.
    QVERIFY(stored);
    QTRY_VERIFY_WITH_TIMEOUT(show.presenter.messages().join(u'\n').contains(QStringLiteral("could not be stored")),
                             10000);
    QCOMPARE(name->mText(), QStringLiteral("Alpha"));
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Door"));
  } else {
    // A store on its way is pending until it is answered; what is typed meanwhile follows it.
    QVERIFY(stored);
    QVERIFY(panel->HasPendingEdits());
    TypeAndTab(name, QStringLiteral("Bravo"));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QTRY_COMPARE_WITH_TIMEOUT(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Bravo"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel->HasPendingEdits(), 10000);
    QCOMPARE(name->mText(), QStringLiteral("Bravo"));
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(show.presenter.shown.isEmpty());
  }
}

void AllListEditorsTest::aNumberBeingTypedWaitsForItsEntry_data() {
  QTest::addColumn<ListEditor>("list");
  for (const ListEditor& list : ListEditors())
    if (list.editor.item != QStringLiteral("Timecode")) QTest::newRow(qPrintable(list.editor.item)) << list;
}

// Records 1 "One" and 3 "Door". Door is renamed and applied; while that store is held the user
// starts typing 12 into its number. The store's answer takes nothing of the "1" typed so far: no
// question about overwriting record 1 is asked and record 1 is untouched; Return ends the entry
// and the record is stored as 12.
void AllListEditorsTest::aNumberBeingTypedWaitsForItsEntry() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  AllEditors show;
  show.replyDelay = 1;
  QVERIFY(show.Start({{editor.Path(1), editor.file(1, QStringLiteral("One"))},
                      {editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 2);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 1);
  SuperTextField* name = editor.nameField(panel);
  QTRY_COMPARE(name->mText(), QStringLiteral("Door"));
  TypeAndTab(name, QStringLiteral("Alpha"));
  QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
  panel->ApplyButton_Pressed();
  auto* number = panel->findChild<RecordNumberField*>();
  QVERIFY(number);
  Retype(number, QStringLiteral("1"));
  QVERIFY(number->hasFocus());
  QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
  QTRY_COMPARE_WITH_TIMEOUT(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Alpha"), 10000);
  QVERIFY(show.Told(panel->kind().reloadLine));
  QTRY_VERIFY(panel->ObjectList()->listingInProgress() == false);
  QVERIFY(show.presenter.shown.isEmpty());
  QCOMPARE(editor.storedName(show.File(editor.Path(1))), QStringLiteral("One"));
  QCOMPARE(number->text(), QStringLiteral("1"));

  QTest::keyClicks(number, QStringLiteral("2"));
  QTest::keyClick(number, Qt::Key_Return);
  QTRY_COMPARE_WITH_TIMEOUT(editor.storedName(show.File(editor.Path(12))), QStringLiteral("Alpha"), 10000);
  QTRY_VERIFY_WITH_TIMEOUT(!show.Exists(editor.Path(3)), 10000);
  QCOMPARE(editor.storedName(show.File(editor.Path(1))), QStringLiteral("One"));
  QVERIFY(show.presenter.shown.isEmpty());

  // Numbered 1 and applied, the question about overwriting record 1 keeps Return from answering it.
  QVERIFY(ListEditorTest::Show::Loaded(panel, 2));
  show.presenter.answer = DialogPresenter::Button::Cancel;
  Retype(number, QStringLiteral("1"));
  QTest::keyClick(number, Qt::Key_Return);
  QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
  QCOMPARE(show.presenter.shown.size(), 1);
  QVERIFY(show.presenter.shown.at(0).cancelVisible);
  QVERIFY(show.presenter.shown.at(0).cancelDefault);
  QCOMPARE(editor.storedName(show.File(editor.Path(1))), QStringLiteral("One"));
}

void AllListEditorsTest::aNewRecordWaitsForTheUsersApply_data() {
  QTest::addColumn<ListEditor>("list");
  for (const ListEditor& list : ListEditors()) QTest::newRow(qPrintable(list.editor.item)) << list;
}

// "+" pressed while an Apply is on its way: the store's answer leaves the new record unstored, and
// Cancel takes it back.
void AllListEditorsTest::aNewRecordWaitsForTheUsersApply() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  AllEditors show;
  show.replyDelay = 1;
  QVERIFY(show.Start({{editor.Path(3), editor.file(3, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 0);
  SuperTextField* name = editor.nameField(panel);
  QTRY_COMPARE(name->mText(), QStringLiteral("Door"));
  TypeAndTab(name, QStringLiteral("Alpha"));
  QVERIFY(show.proxy.Command(QStringLiteral("hold"), QStringLiteral("HOLDING")));
  panel->ApplyButton_Pressed();
  QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
  QCOMPARE(panel->newResource(), qint64(4));
  QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
  QVERIFY(show.Told(panel->kind().reloadLine, 10000));
  QCOMPARE(panel->newResource(), qint64(4));
  QVERIFY(panel->RevertButton()->isEnabled());
  panel->RevertButton_Pressed();
  QVERIFY(ListEditorTest::Show::Loaded(panel, 1));
  QCOMPARE(ListEditorTest::Show::Numbers(panel), QList<qint64>({3}));
  QVERIFY(!show.Exists(editor.Path(4)));
  QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Alpha"));
}

// Macro 1 renumbered 2 and applied, then 3 and applied while the first store is out: the second is
// to delete 2 and, in case the first is refused, 1 as well. The first goes through; while the
// controller holds the second's answer, a macro numbered 1 is pasted: queued behind the second
// store, it is stored after that store's deletions, and stays.
void AllListEditorsTest::pasteWhileAStoreWaitsStays() {
  const ListEditor list = ListEditors().first();
  const Editor& editor = list.editor;
  AllEditors show;
  show.replyDelay = 1;
  QVERIFY(show.Start({{editor.Path(1), editor.file(1, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  ListEditorTest::Show::SelectRow(panel, 0);
  QVERIFY(EventLoopWait::Until([&] { return editor.nameField(panel)->mText() == QLatin1String("Door"); }, 10000));
  QVERIFY(show.proxy.Command(QStringLiteral("hold ") + editor.Path(3), QStringLiteral("HOLDING")));
  editor.renumber(panel, 2);
  QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
  // No event is handled in between: the first store is surely out still.
  editor.renumber(panel, 3);
  QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
  // The first store is done, and the second has written 3, not answered yet.
  QVERIFY(EventLoopWait::Until([&] { return show.Exists(editor.Path(3)) && !show.Exists(editor.Path(1)); }, 10000));
  const std::shared_ptr<MacroResource> pasted = TriggersEditorTest::EmptyRecord<MacroResource>(1);
  pasted->name = QStringLiteral("Pasted");
  pasted->directory = panel->ObjectList()->path;
  panel->ObjectList()->PasteResource(pasted);
  QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
  QVERIFY(EventLoopWait::Until([&] { return !show.window->storesPending() && show.window->Queue().idle(); }, 10000));
  QVERIFY(EventLoopWait::Until([&] { return !panel->ObjectList()->listingInProgress(); }, 10000));
  QVERIFY(!show.Exists(editor.Path(2)));
  QCOMPARE(editor.storedName(show.File(editor.Path(1))), QStringLiteral("Pasted"));
  QCOMPARE(editor.storedName(show.File(editor.Path(3))), QStringLiteral("Door"));
  QVERIFY(show.presenter.shown.isEmpty());
}

void AllListEditorsTest::aCutNumberEndsInAnEllipsis_data() { AllListEditorsRows(); }

// The widest number a page lists, in a list narrower than its headings: its column is cut to its
// heading's first letters, and the number drawn there ends in "…" within it. Cut mid-digit without
// the mark it would read as another number.
void AllListEditorsTest::aCutNumberEndsInAnEllipsis() {
  QFETCH(ListEditor, list);
  const Editor& editor = list.editor;
  constexpr qint64 number = RecordNumberField::kLargest;
  AllEditors show;
  QVERIFY(show.Start({{editor.Path(number), editor.file(number, QStringLiteral("Door"))}}));
  ListEditorPanel* panel = show.Select(editor.item, list.section, 1);
  QVERIFY(panel);
  VSResourceListBox* rows = panel->ObjectList();
  rows->resize(90, rows->height());
  const int left = rows->header()->sectionViewportPosition(1);
  const int width = rows->columnWidth(1);
  const QFontMetricsF metrics(rows->font());
  QStringList drawn;
  for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*rows->viewport())) {
    if (std::abs(text.clip.left() - left) > 1 || text.text.trimmed().isEmpty()) continue;
    drawn << text.text;
    QVERIFY2(text.text.endsWith(QChar(0x2026)) && metrics.horizontalAdvance(text.text) <= text.clip.width(),
             qPrintable(QStringLiteral("the number column (%1 px) shows '%2'").arg(width).arg(text.text)));
  }
  QCOMPARE(drawn.size(), 1);
}

// A macro's script in the summary column, in a list narrowed pixel by pixel over more than a
// letter's width: at each width it ends in "…" as far short of where the cell shows end as a
// cell's text does, whatever letter the cut falls on.
void AllListEditorsTest::aCutSummaryEndsWhereTheCellShowsEnd() {
  const QString script = QStringLiteral("PLAYBACK 1 GO; PLAYBACK 2 GO; PLAYBACK 3 RELEASE; PLAYBACK 4 GO");
  AllEditors show;
  ListEditorPanel* panel = AllListEditorsMacroWithScript(show, script);
  QVERIFY(panel);
  VSResourceListBox* rows = panel->ObjectList();
  const int wide = rows->width();
  for (int narrower = 0; narrower < 16; ++narrower) {
    rows->resize(wide - 40 - narrower, rows->height());
    QVERIFY(EventLoopWait::PostedHandled());
    const int left = rows->header()->sectionViewportPosition(3);
    QList<WindowFit::DrawnText> runs;
    for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*rows->viewport()))
      if (std::abs(text.clip.left() - left) <= 1) runs << text;
    QVERIFY(!runs.isEmpty());
    // As much of the script as fits kTextInset short of where the cell shows end, then "…", from
    // where the line starts: its leftmost run, whichever run was drawn first.
    const WindowFit::DrawnText& start = *std::min_element(
        runs.cbegin(), runs.cend(),
        [](const WindowFit::DrawnText& a, const WindowFit::DrawnText& b) { return a.box.left() < b.box.left(); });
    const qint64 room = qint64(std::floor(start.clip.right())) - SuperListBox::kTextInset - qint64(start.box.left());
    const QString problem = WindowFit::CutProblem(script, runs, room);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }
}

void AllListEditorsTest::summaryInItsTextsDirection_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<bool>("rightToLeft");
  QTest::newRow("a Hebrew script, left to right")
      << QStringLiteral("הפעלה של הבמה משמאל ומימין ").repeated(4) << false;
  QTest::newRow("a Latin script, right to left") << QStringLiteral("PLAYBACK 1 GO; PLAYBACK 2 GO; ").repeated(4) << true;
}

// A macro's script in the summary column, cut at the cell's end, is laid out in its own text's
// direction whichever way the list is: a Hebrew one reads to its "…" at its left.
void AllListEditorsTest::summaryInItsTextsDirection() {
  QFETCH(QString, script);
  QFETCH(bool, rightToLeft);
  AllEditors show;
  ListEditorPanel* panel = AllListEditorsMacroWithScript(show, script);
  QVERIFY(panel);
  VSResourceListBox* rows = panel->ObjectList();
  rows->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  QVERIFY(EventLoopWait::PostedHandled());
  const int left = rows->header()->sectionViewportPosition(3);
  QStringList seen;
  for (const WindowFit::DrawnText& text : WindowFit::DrawnTexts(*rows->viewport())) {
    if (std::abs(text.clip.left() - left) > 1 || !WindowFit::HasStrongLetter(text.text)) continue;
    seen << text.text;
    const QString problem = WindowFit::DirectionProblem(text);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }
  QVERIFY2(!seen.isEmpty(), "the summary column shows no script");
  QVERIFY2(seen.join(QString()).contains(QChar(0x2026)), qPrintable(seen.join(u'|')));
}

VS_TEST(AllListEditorsTest)
#include "AllListEditors_test.moc"
