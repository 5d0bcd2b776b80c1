// The macros editor against Apache and the fake controller: listing, the example macro made from
// the help link, tested, renumbered onto a taken number; the live column running a macro; and the
// failures that must never look like success.
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "KeyboardWalk.h"
#include "ListControlFillerBar.h"
#include "MacroPropertiesPanel.h"
#include "MacrosEditorTestSupport.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "editor/ShowEditorWindow.h"

using MacrosEditorTest::Decoded;
using MacrosEditorTest::MacroFile;
using MacrosEditorTest::Retype;
using MacrosEditorTest::Show;

namespace {
const QList<std::pair<QString, QByteArray>> kTwoMacros = {
    {QStringLiteral("macros/1.macro"), MacroFile(1, "House lights", "Channel 1 @ FL")},
    {QStringLiteral("macros/2.macro"), MacroFile(2, "Blackout", "Playback 1 Clear\nPlayback 2 Clear", false)},
    {QStringLiteral("macros/notes.txt"), QByteArray("not a macro")}};

enum class Failure { StoreRefused, DeleteRefused, OverwriteDeclined, NoConnection };
}  // namespace
Q_DECLARE_METATYPE(Failure)

class MacrosEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void listsAndShowsAMacro();
  void exampleTestedAndRenumberedOntoATakenNumber();
  void liveColumnRunsTheMacro();
  void renumberedWithAnUndeletableOldFile();
  void undeletableOldFileStopsTheClose();
  void rereadOvertakenByAStoreIsDropped();
  void unreadableMacroDoesNotStallLoading();
  void failuresLeaveTheEditsUnapplied_data();
  void failuresLeaveTheEditsUnapplied();
  void commandRepliesNeverHoldUpStores_data();
  void commandRepliesNeverHoldUpStores();
  void savingKeepsTheShownMacroAndTheOrder();
};

void MacrosEditorPanelTest::listsAndShowsAMacro() {
  Show show;
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({1, 2}));
  QCOMPARE(panel->ObjectList()->CellText(1, 2), QStringLiteral("Blackout"));
  QCOMPARE(panel->ObjectList()->HeadingText(3), QStringLiteral("Script"));
  QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 macros"));
  Show::SelectRow(panel, 1);
  MacroPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Blackout"));
  QCOMPARE(properties->ActionField()->mText(), QStringLiteral("Playback 1 Clear\nPlayback 2 Clear"));
  QVERIFY(!properties->EnabledCheckbox()->selected());
  QVERIFY(!properties->ShowInLCDCheckbox()->selected());

  // Flags and script go into the file only when applied.
  properties->EnabledCheckbox()->click();
  properties->ShowInLCDCheckbox()->click();
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD MACROS")));
  QTRY_VERIFY(show.Stored(2)->enabled);
  QCOMPARE(show.Stored(2)->showInMenu, quint8(1));
  QCOMPARE(show.Stored(2)->action, QStringLiteral("Playback 1 Clear\nPlayback 2 Clear"));
}

void MacrosEditorPanelTest::exampleTestedAndRenumberedOntoATakenNumber() {
  Show show;
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  show.window->setIsActive(true);
  QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("help://macros//Example/")));
  QCOMPARE(panel->newResource(), 3);
  QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
  QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
  MacroPropertiesPanel* properties = panel->propertiesPanel();
  QCOMPARE(properties->NameField()->mText(), QStringLiteral("Example Macro"));
  QVERIFY(properties->TestButton()->isEnabled());

  // Test Macro runs the script as it stands, lines and all.
  show.controller.Clear();
  properties->TestButton()->click();
  QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=Playback 1 Cue 1 Go<LF>Playback 2 Clear")));

  // A new macro given a listed number is asked about before that macro's file is replaced.
  Retype(properties->NumberField(), QStringLiteral("1"));
  show.presenter.answers = {DialogPresenter::Button::Cancel};
  panel->ApplyButton_Pressed();
  QCOMPARE(show.presenter.messages().value(0),
           QStringLiteral("Are you sure you want to change the number of Macro 3 to Macro 1 which will overwrite the "
                          "existing Macro 1?"));
  QVERIFY(panel->touched());
  QCOMPARE(panel->newResource(), 3);
  QCOMPARE(show.Stored(1)->name, QStringLiteral("House lights"));
  Retype(properties->NumberField(), QStringLiteral("3"));
  show.presenter.shown.clear();

  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD MACROS")));
  QTRY_VERIFY(show.Stored(3));
  std::shared_ptr<MacroResource> stored = show.Stored(3);
  QCOMPARE(stored->name, QStringLiteral("Example Macro"));
  QCOMPARE(stored->note, QStringLiteral("This example Macro will play Cue 1 in Playback 1 and clear Playback 2."));
  QVERIFY(stored->enabled);
  QCOMPARE(stored->showInMenu, quint8(1));
  QVERIFY(Show::Loaded(panel, 3));

  // Onto macro 1: asked; declined leaves everything as it was, Overwrite replaces macro 1.
  Show::SelectRow(panel, 2);
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Example Macro"));
  Retype(properties->NumberField(), QStringLiteral("1"));
  show.presenter.answers = {DialogPresenter::Button::Cancel};
  panel->ApplyButton_Pressed();
  QCOMPARE(show.presenter.messages().value(0),
           QStringLiteral("Are you sure you want to change the number of Macro 3 to Macro 1 which will overwrite the "
                          "existing Macro 1?"));
  QVERIFY(panel->touched());
  QCOMPARE(show.Stored(1)->name, QStringLiteral("House lights"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.Stored(1)->name, QStringLiteral("Example Macro"));
  QTRY_VERIFY(!show.Exists("macros/3.macro"));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2}));
}

void MacrosEditorPanelTest::liveColumnRunsTheMacro() {
  Show show;
  QVERIFY(show.Start(kTwoMacros, true, true));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  show.window->setIsActive(false);
  QVERIFY(show.controller.Command(QStringLiteral("push STAT 1 0")));
  QTRY_VERIFY(!panel->liveColumnVisible());
  QCOMPARE(panel->ObjectList()->ColumnWidths(), QStringLiteral("0,72,25%"));
  show.window->setIsActive(true);
  QVERIFY(show.controller.Command(QStringLiteral("push STAT 1 0")));
  QTRY_VERIFY(panel->liveColumnVisible());
  QCOMPARE(panel->ObjectList()->ColumnWidths(), QStringLiteral("30,72,25%"));

  // A click in the live column runs that row's macro and leaves the selection alone.
  show.controller.Clear();
  VSResourceListBox* list = panel->ObjectList();
  const QPoint live = list->visualRect(list->model()->index(1, 0)).center();
  QTest::mouseMove(list->viewport(), live);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, live);
  QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=M2")));
  QCOMPARE(panel->SelectedRow(), -1);

  int beeps = 0;
  const auto saved = SystemBeep::SetBeep([&] { ++beeps; });
  panel->DoExecuteMacroInRow(7);
  SystemBeep::SetBeep(saved);
  QCOMPARE(beeps, 1);
}

// Stored under the new number first; the old file that cannot go is told about, not hidden.
void MacrosEditorPanelTest::renumberedWithAnUndeletableOldFile() {
  Show show;
  show.apache.Refuse("DELETE", QStringLiteral("shows/Demo/macros/2.macro"));
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(panel->propertiesPanel()->NameField()->mText(), QStringLiteral("Blackout"));
  Retype(panel->propertiesPanel()->NumberField(), QStringLiteral("5"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.presenter.messages().value(0), QStringLiteral("Macro 2 could not be removed."));
  QVERIFY(show.presenter.explanations().value(0).contains(QStringLiteral("both numbers")));
  QCOMPARE(show.Stored(5)->name, QStringLiteral("Blackout"));
  QCOMPARE(show.Stored(2)->name, QStringLiteral("Blackout"));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2, 5}));
}

// Renumbered by the Close itself: the old file that cannot go is one refusal of the window's, told
// once, which keeps the window open.
void MacrosEditorPanelTest::undeletableOldFileStopsTheClose() {
  Show show;
  show.apache.Refuse("DELETE", QStringLiteral("shows/Demo/macros/2.macro"));
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(panel->propertiesPanel()->NameField()->mText(), QStringLiteral("Blackout"));
  Retype(panel->propertiesPanel()->NumberField(), QStringLiteral("5"));
  const QPointer<ShowEditorWindow> window = show.window;
  QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
  QVERIFY(window && window->isVisible() && !window->closing());
  QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("Macro 2 could not be removed.")});
  const QString explanation = show.presenter.explanations().value(0);
  QVERIFY2(explanation.contains(QStringLiteral("both numbers")) &&
               explanation.endsWith(QStringLiteral("The window stays open.")),
           qPrintable(explanation));
  QCOMPARE(show.Stored(5)->name, QStringLiteral("Blackout"));
}

// The reread of the selected macro asked for when it was chosen answers only after the macro has
// been renumbered and stored: what it read is the file as it was, and it leaves the stored macro
// (and its row) alone.
void MacrosEditorPanelTest::rereadOvertakenByAStoreIsDropped() {
  Show show;
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  Show::SelectRow(panel, 1);
  QTRY_COMPARE(panel->propertiesPanel()->NameField()->mText(), QStringLiteral("Blackout"));
  const std::shared_ptr<Resource> record = panel->shownRecord();
  // What such a reread brings: the file of number 2 as it was when it was read.
  const std::shared_ptr<Resource> readBefore = record->Clone();
  Retype(panel->propertiesPanel()->NumberField(), QStringLiteral("5"));
  Retype(panel->propertiesPanel()->NameField(), QStringLiteral("Dark"));
  panel->ApplyButton_Pressed();
  QTRY_VERIFY(show.Stored(5) && show.Stored(5)->name == QStringLiteral("Dark"));
  QVERIFY(Show::Loaded(panel, 2));
  panel->FILE_ReceiveObjectData(QVariant::fromValue(readBefore), QVariant::fromValue(panel->shownRecord()));
  QCOMPARE(panel->shownRecord()->resID, 5);
  QCOMPARE(panel->propertiesPanel()->NameField()->mText(), QStringLiteral("Dark"));
  QCOMPARE(Show::Numbers(panel), QList<qint64>({1, 5}));
  QVERIFY(!panel->touched());
}

// A macro that cannot be read is marked, and the macros after it are read all the same.
void MacrosEditorPanelTest::unreadableMacroDoesNotStallLoading() {
  Show show;
  show.apache.Refuse("GET", QStringLiteral("shows/Demo/macros/1.macro"));
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  QVERIFY(!panel->ObjectList()->rowData(0)->res()->valid);
  QCOMPARE(panel->ObjectList()->CellText(1, 2), QStringLiteral("Blackout"));
  QVERIFY(!panel->LoadIndicator()->isVisible());
}

void MacrosEditorPanelTest::failuresLeaveTheEditsUnapplied_data() {
  QTest::addColumn<Failure>("failure");
  QTest::addColumn<QString>("message");
  QTest::newRow("store refused") << Failure::StoreRefused << QStringLiteral("Macro 2 could not be stored.");
  QTest::newRow("delete refused") << Failure::DeleteRefused << QStringLiteral("Macro 2 could not be deleted.");
  QTest::newRow("overwrite declined") << Failure::OverwriteDeclined << QString();
  QTest::newRow("no connection") << Failure::NoConnection << QStringLiteral("Macro 2 could not be stored.");
}

// Nothing failed is shown as applied, and the controller is told to load nothing.
void MacrosEditorPanelTest::failuresLeaveTheEditsUnapplied() {
  QFETCH(Failure, failure);
  QFETCH(QString, message);
  Show show;
  if (failure == Failure::StoreRefused) show.apache.Refuse("PUT", QStringLiteral("shows/Demo/macros/2.macro"));
  if (failure == Failure::DeleteRefused) show.apache.Refuse("DELETE", QStringLiteral("shows/Demo/macros/2.macro"));
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  Show::SelectRow(panel, 1);
  MacroPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Blackout"));
  show.controller.Clear();

  if (failure == Failure::DeleteRefused) {
    panel->DeleteSelected();
    QTRY_COMPARE(show.presenter.messages().value(1), message);
    QVERIFY(show.Exists("macros/2.macro"));
    QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2}));
  } else {
    Retype(properties->NameField(), QStringLiteral("Dark"));
    if (failure == Failure::OverwriteDeclined) {
      Retype(properties->NumberField(), QStringLiteral("1"));
      show.presenter.answer = DialogPresenter::Button::Cancel;
    }
    // The file channel's address goes nowhere: no connection can be made.
    if (failure == Failure::NoConnection) show.vestro->setIPAddress(QStringLiteral("127.0.0.1:1"));
    panel->ApplyButton_Pressed();
    if (!message.isEmpty()) QTRY_COMPARE(show.presenter.messages().value(0), message);
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(properties->NameField()->mText(), QStringLiteral("Dark"));
    QCOMPARE(show.Stored(2)->name, QStringLiteral("Blackout"));
    QCOMPARE(show.Stored(1)->name, QStringLiteral("House lights"));
  }
  // Whatever the window sent once its stores were answered reaches the controller before a later
  // marker.
  if (failure == Failure::NoConnection) show.vestro->setIPAddress(show.apache.address());
  QStringList told;
  QVERIFY(EditorTest::ToldSoFar(show, told));
  QVERIFY2(!told.join(u'\n').contains(QStringLiteral("LOAD MACROS")), qPrintable(told.join(u'\n')));
}

void MacrosEditorPanelTest::commandRepliesNeverHoldUpStores_data() {
  QTest::addColumn<QString>("mode");
  QTest::newRow("failed") << "reply fail";
  QTest::newRow("never answered") << "reply none";
  // Later than the test waits for the next line: the next store must not wait for this answer.
  QTest::newRow("late") << "delay 30000";
}

// However the controller answers "LOAD MACROS" (an error, nothing, or late), the store it follows
// stands and the next one goes out at once.
void MacrosEditorPanelTest::commandRepliesNeverHoldUpStores() {
  QFETCH(QString, mode);
  Show show;
  QVERIFY(show.Start(kTwoMacros));
  MacrosEditorPanel* panel = show.Select(2);
  QVERIFY(panel);
  QVERIFY(show.controller.Command(mode));
  Show::SelectRow(panel, 0);
  MacroPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("House lights"));
  for (const QString& name : {QStringLiteral("Foyer"), QStringLiteral("Foyer and stairs")}) {
    Retype(properties->NameField(), name);
    panel->ApplyButton_Pressed();
    // Generous for a busy machine, yet well short of the late answer.
    QVERIFY(show.Told(QStringLiteral("LOAD MACROS"), 15000));
    QTRY_COMPARE(show.Stored(1)->name, name);
    QVERIFY(!panel->touched());
  }
  QVERIFY(show.presenter.shown.isEmpty());
}

// File › Save of an offline project stores the unapplied edit of the shown macro and leaves the
// editor as it was: the same macro shown, the list in the order the user chose.
void MacrosEditorPanelTest::savingKeepsTheShownMacroAndTheOrder() {
  QTemporaryDir dir;
  const QString folder = dir.filePath("Unpacked");
  const QString bundle = dir.filePath("Gala.vs2");
  const QList<std::pair<int, const char*>> macros = {{3, "Door"}, {12, "Fader"}, {20, "Console"}};
  QDir().mkpath(folder + "/macros");
  QFile config(folder + "/show.cfg");
  QVERIFY(config.open(QIODevice::WriteOnly) && config.write(EditorTest::kShowConfig) > 0);
  config.close();
  for (const auto& [id, name] : macros) {
    QFile file(folder + QStringLiteral("/macros/%1.macro").arg(id));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(MacroFile(id, name, "Channel 1 @ FL")) > 0);
  }
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  MacrosEditorPanel::Register();
  std::unique_ptr<Vestro> project = EditorTest::Project(bundle);
  QPointer<ShowEditorWindow> window = EditorTest::Open(project.get(), folder + u'/', bundle);
  QVERIFY(window);
  window->resize(1000, 760);
  window->show();
  window->SelectItemByName(QStringLiteral("Macros"), QStringLiteral("RESOURCES"));
  auto* panel = dynamic_cast<MacrosEditorPanel*>(window->currentPanel());
  QVERIFY(panel && Show::Loaded(panel, 3));
  // Name, pressed twice: from Z to A.
  QHeaderView* heading = panel->ObjectList()->header();
  const QPoint name(heading->sectionViewportPosition(2) + heading->sectionSize(2) / 2, heading->height() / 2);
  QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, name);
  QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, name);
  QCOMPARE(Show::Numbers(panel), QList<qint64>({12, 3, 20}));
  Show::SelectRow(panel, 1);
  MacroPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Door"));
  Retype(properties->NameField(), QStringLiteral("Dormer"));
  QVERIFY(panel->touched());

  QSignalSpy saved(window.data(), &ShowEditorWindow::Saved);
  window->SaveProject();
  QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
  QCOMPARE(saved.constFirst().constFirst().toBool(), true);
  QCOMPARE(window->currentPanel(), panel);
  QVERIFY(!panel->touched());
  QCOMPARE(panel->ObjectList()->sortColumn(), qint64(2));
  QVERIFY(!panel->ObjectList()->sortAscending());
  QCOMPARE(Show::Numbers(panel), QList<qint64>({12, 3, 20}));
  QCOMPARE(panel->ObjectList()->rowData(panel->SelectedRow())->resID(), qint64(3));
  QCOMPARE(properties->NameField()->mText(), QStringLiteral("Dormer"));
  // The file holds the edit.
  QTemporaryDir unpacked;
  QVERIFY(VestroProjectArchiver::UnpackProject(bundle, QFileInfo(unpacked.path())));
  QFile stored(unpacked.filePath("macros/3.macro"));
  QVERIFY(stored.open(QIODevice::ReadOnly));
  QCOMPARE(Decoded<MacroResource>(stored.readAll())->name, QStringLiteral("Dormer"));
  QVERIFY(presenter.shown.isEmpty());
  QVERIFY(EditorTest::CloseAndWait(window));
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kMacros), nullptr);
}

VS_TEST(MacrosEditorPanelTest)
#include "MacrosEditorPanel_test.moc"
