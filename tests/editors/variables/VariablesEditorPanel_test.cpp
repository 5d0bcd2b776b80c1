// The variables page against Apache and the fake controller: live values from VARL records, each
// edit reaching the running show as one statement, Apply storing the file (read back with
// libconfig) and naming the volatile and non-volatile variables; and the failures that must never
// look like success or lose the stored file.
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "AsyncItem.h"
#include "EventLoopWait.h"
#include "LibConfig.h"
#include "ListControlFillerBar.h"
#include "PreferencesModule.h"
#include "ShowConfig.h"
#include "TestRegistry.h"
#include "VariablesEditorTestSupport.h"
#include "WindowFit.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "live/LiveRecords.h"

using EditorTest::QueueIdle;
using VariablesTest::RowOf;
using VariablesTest::Show;
using VariablesTest::StoredVariables;
using VariablesTest::TypeIntoCell;

namespace {
// Not in the order the page shows them: a page only looked at still leaves the file as it is.
const QByteArray kTwoVariables =
    "variables = ( { name = \"Level\"; value = \"5\"; }, { name = \"Keep\"; value = \"1\"; non-volatile = true; } );\n";

// Comments, keys the page does not know and names out of its order: what a person may have
// written.
const QByteArray kAnnotatedVariables =
    "# counters of the show\nvariables = (\n  { name = \"Zed\"; value = \"1\"; colour = \"red\"; },\n  // the "
    "start\n  { name = \"Alpha\"; value = \"2\"; }\n);\nowner = \"desk\";\n";

// No scope request and no reload reached the controller among the lines it was told.
bool NothingSent(const QStringList& told) {
  for (const QString& line : told)
    if (line.startsWith(QLatin1String("SET ")) || line.contains(QLatin1String("LOAD CONFIG"))) return false;
  return true;
}

enum class VariablesFailure { StoreRefused, ScopeRefused };

// What the user reads when the controller does not store the variables.
const QString kVariablesRefusal = QStringLiteral("The variables could not be stored.");
}  // namespace
Q_DECLARE_METATYPE(VariablesFailure)

class VariablesEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  // Each test starts with no widths kept from an earlier one.
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioVariablesTest")); }
  void editsReachTheRunningShowAndApplyStores();
  void liveColumnFollowsTheRunningShow();
  void notRunningShowOnlyChangesTheFile();
  void failuresAreReportedAndKeepThePageChanged_data();
  void failuresAreReportedAndKeepThePageChanged();
  void pendingEditIsStored_data();
  void pendingEditIsStored();
  void refusedStoreWhileLeavingIsReported();
  void unreadableFileIsNeverReplaced();
  void missingFileIsCreated();
  void namesTakeOnlyNameCharacters();
  void markValuesAreRefused();
  void offlineProjectGetsItsFile();
  void columnsFitTheirTexts_data();
  void columnsFitTheirTexts();
  void draggedWidthsAreKept();
  void liveValueMeasuresOnlyWhatChanged_data();
  void liveValueMeasuresOnlyWhatChanged();
  void lookedAtFileIsLeftAsItWas_data();
  void lookedAtFileIsLeftAsItWas();
  void changeRewritesOnlyWhatChanged();
  void openNameThatMayNotStayIsRefused_data();
  void openNameThatMayNotStayIsRefused();
  void refusedStoreIsToldOnce();
  void refusedScopeKeepsTheWindow_data();
  void refusedScopeKeepsTheWindow();
  void closeWaitsForTheScopeRequest_data();
  void closeWaitsForTheScopeRequest();
  void refusedScopeIsAskedAboutOnClose();
  void doubleClickAcrossARowGoneAbove_data();
  void doubleClickAcrossARowGoneAbove();
};

void VariablesEditorPanelTest::editsReachTheRunningShowAndApplyStores() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA level=7 Extra=3 * Keep=1")));
  QTRY_COMPARE(panel->table().rows.size(), 3);
  QCOMPARE(panel->listCaption()->Text(), QStringLiteral("3 variables"));
  const qint64 level = RowOf(panel, QStringLiteral("Level"));
  QCOMPARE(panel->table().rows[level].currentValue, QStringLiteral("7"));
  QCOMPARE(panel->table().rows[level].reportedName, QStringLiteral("level"));
  QVERIFY(!panel->touched());

  // A current value goes to the running show only; a value with quotes stays one string.
  show.controller.Clear();
  QVERIFY(TypeIntoCell(panel, level, 2, QStringLiteral("say \"hi\";RESET")));
  QVERIFY(show.Told(QStringLiteral("\"Level\"=\"say \\\"hi\\\";RESET\"")));
  QVERIFY(!panel->touched());

  // A rename assigns the new name first and removes the old one in the same line.
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Extra")), 0, QStringLiteral("Bonus")));
  QVERIFY(show.Told(QStringLiteral("\"Bonus\"=\"3\";\"Extra\"=\"#DELETE#\"")));
  QCOMPARE(panel->list()->selectedRow(), RowOf(panel, QStringLiteral("Bonus")));

  // A new variable: its name, then Tab to its default value, which the running show takes.
  panel->DoNewVariable();
  QTRY_VERIFY(panel->cellEditor());
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("Fresh"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Tab);
  QVERIFY(VariablesTest::EditorOpensIn(panel, 1));
  QVERIFY(RowOf(panel, QStringLiteral("Fresh")) >= 0);
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("x"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Return);
  QVERIFY(show.Told(QStringLiteral("\"Fresh\"=\"x\"")));
  QVERIFY(panel->touched());

  // Turning the mark on for a variable with a value waits for Apply; deleting sends at once.
  panel->ToggleNonVolatile(RowOf(panel, QStringLiteral("Fresh")));
  panel->list()->setSelectedRow(RowOf(panel, QStringLiteral("Keep")));
  panel->DeleteSelectedRows();
  QVERIFY(show.Told(QStringLiteral("\"Keep\"=\"#DELETE#\"")));
  QVERIFY(!panel->deleteButton()->isEnabled());

  show.controller.Clear();
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QVERIFY(show.controller.WaitFor(QStringLiteral("SET dst=var&volatile=Bonus%2CLevel&nonvolatile=Fresh")));
  QVERIFY(show.Told(QStringLiteral("LOAD CONFIG")));
  QTRY_VERIFY(!panel->touched());
  QCOMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), QStringLiteral("Level=5 Fresh=x!"));
  QVERIFY(show.presenter.shown.isEmpty());
}

void VariablesEditorPanelTest::liveColumnFollowsTheRunningShow() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA Level=7 Live=2 * Keep=1")));
  QTRY_VERIFY(RowOf(panel, QStringLiteral("Live")) >= 0);
  QVERIFY(panel->liveColumnVisible());

  // Another show runs: the rows known only from its list go, the stored ones stay.
  show.window->setIsActive(false);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0")));
  QTRY_VERIFY(!panel->liveColumnVisible());
  QCOMPARE(panel->list()->ColumnWidths().section(QLatin1Char(','), 2, 2).trimmed(), QStringLiteral("0"));
  QCOMPARE(panel->list()->columnWidth(2), 0);
  QCOMPARE(RowOf(panel, QStringLiteral("Live")), -1);
  QVERIFY(RowOf(panel, QStringLiteral("Level")) >= 0);
  // Lists of a show that does not run change nothing (they arrive before the next status).
  QVERIFY(show.Push(QStringLiteral("VARLA Other=1")));
  // The peer has sent the list, not the program taken it in: it must reach the page while the
  // show still does not run, or the page would rightly take it.
  QVERIFY(EventLoopWait::Until([&] { return show.vestro->variablesListCache().contains("Other"); }));
  show.window->setIsActive(true);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0")));
  QTRY_VERIFY(panel->liveColumnVisible());
  QCOMPARE(RowOf(panel, QStringLiteral("Other")), -1);
}

void VariablesEditorPanelTest::notRunningShowOnlyChangesTheFile() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}, false));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QTRY_COMPARE(panel->table().rows.size(), 2);
  show.controller.Clear();
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Level")), 1, QStringLiteral("6")));
  QVERIFY(panel->touched());
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QVERIFY(show.Told(QStringLiteral("LOAD CONFIG")));
  QTRY_COMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), QStringLiteral("Level=6 Keep=1!"));
  QStringList told;
  QVERIFY(EditorTest::ToldSoFar(show, told));
  for (const QString& line : std::as_const(told)) {
    QVERIFY2(!line.startsWith(QLatin1String("SET ")), qPrintable(line));
    QVERIFY2(!line.contains(QLatin1String("\"Level\"")), qPrintable(line));
  }
}

void VariablesEditorPanelTest::failuresAreReportedAndKeepThePageChanged_data() {
  QTest::addColumn<VariablesFailure>("failure");
  QTest::newRow("store refused") << VariablesFailure::StoreRefused;
  QTest::newRow("scope refused") << VariablesFailure::ScopeRefused;
}

void VariablesEditorPanelTest::failuresAreReportedAndKeepThePageChanged() {
  QFETCH(VariablesFailure, failure);
  Show show;
  const bool refuseStore = failure == VariablesFailure::StoreRefused;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}, true, true,
                     refuseStore ? QStringLiteral("variables.cfg") : QString()));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA Level=5 * Keep=1")));
  QTRY_VERIFY(panel->liveColumnVisible() && panel->table().rows.size() == 2);
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Level")), 1, QStringLiteral("8")));
  if (!refuseStore) QVERIFY(show.controller.Command(QStringLiteral("reply fail")));
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QTRY_COMPARE(show.presenter.shown.size(), 1);
  QVERIFY(panel->touched());
  QVERIFY(panel->applyButton()->isEnabled());
  QVERIFY(show.presenter.messages().first().contains(refuseStore ? QStringLiteral("could not be stored")
                                                                 : QStringLiteral("keep their values")));
  if (refuseStore) QCOMPARE(show.File(QStringLiteral("variables.cfg")), kTwoVariables);

  // Applying again once the controller takes it leaves the page unchanged.
  QVERIFY(show.controller.Command(QStringLiteral("reply ok")));
  if (refuseStore) return;
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QVERIFY(show.controller.WaitFor(QStringLiteral("SET dst=var&volatile=Level&nonvolatile=Keep")));
  QTRY_VERIFY(!panel->touched());
  QCOMPARE(show.presenter.shown.size(), 1);
}

void VariablesEditorPanelTest::pendingEditIsStored_data() {
  QTest::addColumn<bool>("online");
  // How the page is done with: the section left, the window closed, or File › Save.
  QTest::addColumn<QString>("how");
  // The default value typed after the name; none for a variable given only its name.
  QTest::addColumn<QString>("value");
  // Whether the value was ended with Return before.
  QTest::addColumn<bool>("commit");
  QTest::newRow("online, section left") << true << "leave"
                                        << "3" << true;
  QTest::newRow("online, section left with the cell open") << true << "leave"
                                                           << "3" << false;
  QTest::newRow("online, only a name, section left") << true << "leave"
                                                     << "" << true;
  QTest::newRow("offline, section left") << false << "leave"
                                         << "3" << true;
  QTest::newRow("offline, only a name, section left") << false << "leave"
                                                      << "" << true;
  QTest::newRow("offline, window closed with the cell open") << false << "close"
                                                             << "3" << false;
  QTest::newRow("offline, saved") << false << "save"
                                  << "3" << true;
  QTest::newRow("offline, saved with the cell open") << false << "save"
                                                     << "3" << false;
}

// A variable the user made, not applied yet, is stored when the page is done with, as every page
// stores its pending edits: the section left (online and offline), the window closed, File › Save.
void VariablesEditorPanelTest::pendingEditIsStored() {
  QFETCH(bool, online);
  QFETCH(QString, how);
  QFETCH(QString, value);
  QFETCH(bool, commit);
  const QString stored = QStringLiteral("Level=") + value;
  if (online) {
    Show show;
    QVERIFY(show.Start({}));
    VariablesEditorPanel* panel = show.Variables();
    QVERIFY(panel);
    // The running show holds another variable, which no statement may reach.
    QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA ShowMode=day")));
    QTRY_VERIFY(RowOf(panel, QStringLiteral("ShowMode")) >= 0);
    show.controller.Clear();
    QVERIFY(VariablesTest::AddVariableAsUser(panel, QStringLiteral("Level"), value, commit));
    QVERIFY(panel->touched());
    QVERIFY(panel->applyButton()->isEnabled());
    // A list of the running show keeps the new variable's row, whether or not the show holds it yet.
    // A record of another kind after it, which the live channel delivers in order, marks the
    // moment the page has had the list.
    LiveRecordsSeen markers(*show.vestro, LiveRecords::kTMLC);
    const bool toldAtOnce = commit && !value.isEmpty();
    // The value typed goes to the running show as it is ended, and a controller lists what it
    // was told: the list goes out once the value has reached it. The lines the controller prints
    // before the push's DONE are kept for the check of what it was told.
    const QString toldValue = QStringLiteral("EXE usr=-1 cmd=\"Level\"=\"%1\"").arg(value);
    if (toldAtOnce) QVERIFY(EventLoopWait::Until([&] { return show.controller.Pending().contains(toldValue); }));
    QStringList heard;
    show.controller.WriteLine(QStringLiteral("push VARLA ShowMode=day") +
                              (toldAtOnce ? QStringLiteral(" Level=") + value : QString()) +
                              QStringLiteral(" + notice TMLC"));
    QVERIFY(show.controller.LinesBefore(QStringLiteral("DONE"), heard));
    QTRY_COMPARE(markers.seen, 1);
    QVERIFY(RowOf(panel, QStringLiteral("Level")) >= 0);
    show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    QTRY_COMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), stored);
    QStringList lines;
    QVERIFY(EditorTest::ToldSoFar(show, lines));
    lines = heard + lines;
    QVERIFY2(lines.contains(QStringLiteral("SET dst=var&volatile=Level%2CShowMode&nonvolatile=")),
             qPrintable(lines.join(u'\n')));
    // The running show took the new variable's value, and nothing else.
    QStringList told;
    for (const QString& line : lines)
      if (line.startsWith(QLatin1String("EXE usr=-1 cmd=\""))) told << line.mid(15);
    QCOMPARE(told, value.isEmpty() ? QStringList() : QStringList{QStringLiteral("\"Level\"=\"%1\"").arg(value)});
    panel = show.Variables();
    QVERIFY(panel);
    QTRY_VERIFY(RowOf(panel, QStringLiteral("Level")) >= 0);
    QCOMPARE(panel->table().rows[RowOf(panel, QStringLiteral("Level"))].defaultValue, value);
    QVERIFY(!panel->touched());
    QVERIFY(show.presenter.shown.isEmpty());
    return;
  }
  VariablesTest::Project project;
  QVERIFY(project.Start());
  VariablesEditorPanel* panel = project.Variables();
  QVERIFY(panel);
  QTRY_VERIFY(panel->config);
  QVERIFY(VariablesTest::AddVariableAsUser(panel, QStringLiteral("Level"), value, commit));
  QVERIFY(panel->touched());
  if (how == QLatin1String("leave")) {
    project.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    QTRY_COMPARE(StoredVariables(project.File(QStringLiteral("variables.cfg"))), stored);
    panel = project.Variables();
    QVERIFY(panel);
    QTRY_VERIFY(RowOf(panel, QStringLiteral("Level")) >= 0);
    QVERIFY(!panel->touched());
  } else if (how == QLatin1String("close")) {
    QVERIFY(EditorTest::CloseAndWait(project.window));
    project.window = nullptr;
    QCOMPARE(StoredVariables(project.PackedFile(QStringLiteral("variables.cfg"))), stored);
  } else {
    QSignalSpy saved(project.window, &ShowEditorWindow::Saved);
    project.window->SaveProject();
    QTRY_COMPARE(saved.size(), 1);
    QVERIFY(saved.at(0).at(0).toBool());
    QCOMPARE(StoredVariables(project.PackedFile(QStringLiteral("variables.cfg"))), stored);
    panel = dynamic_cast<VariablesEditorPanel*>(project.window->currentPanel());
    QVERIFY(panel);
    QTRY_VERIFY(!panel->touched());
    QVERIFY(!panel->applyButton()->isEnabled());
    QVERIFY(!project.window->isWindowModified());
  }
  QVERIFY(project.presenter.shown.isEmpty());
}

// The page applies as it is left and is freed at once: the controller's refusal is still told.
void VariablesEditorPanelTest::refusedStoreWhileLeavingIsReported() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}, true, true, QStringLiteral("variables.cfg")));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QTRY_COMPARE(panel->table().rows.size(), 2);
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Level")), 1, QStringLiteral("8")));
  QPointer<VariablesEditorPanel> left(panel);
  show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
  // The leave does not happen: the page stays with the edit, which the user is told is kept.
  QTRY_COMPARE(show.presenter.messages(), QStringList{kVariablesRefusal});
  QVERIFY(show.presenter.explanations().first().contains(QStringLiteral("kept")));
  QVERIFY(QueueIdle(show.window));
  QVERIFY(left);
  QCOMPARE(show.window->currentPanel(), panel);
  QVERIFY(panel->touched());
  QCOMPARE(panel->table().rows[RowOf(panel, QStringLiteral("Level"))].defaultValue, QStringLiteral("8"));
  QCOMPARE(show.File(QStringLiteral("variables.cfg")), kTwoVariables);
}

void VariablesEditorPanelTest::unreadableFileIsNeverReplaced() {
  Show show;
  const QByteArray broken = "variables = ( { name = \"Level\"; value = ";
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), broken}}, true, false));
  VariablesEditorPanel* panel = show.Open<VariablesEditorPanel>(QStringLiteral("Variables"), false);
  QVERIFY(panel);
  QTRY_COMPARE(show.presenter.shown.size(), 1);
  QVERIFY(show.presenter.messages().first().contains(QStringLiteral("could not be read")));
  panel->DoNewVariable();
  QTRY_VERIFY(panel->cellEditor());
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("Fresh"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Tab);
  QVERIFY(VariablesTest::EditorOpensIn(panel, 1));
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("1"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Return);
  QTRY_COMPARE(panel->table().rows.size(), 1);
  QVERIFY(!panel->touched());
  QVERIFY(!panel->applyButton()->isEnabled());
  panel->ApplyChanges();
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(show.File(QStringLiteral("variables.cfg")), broken);
}

void VariablesEditorPanelTest::missingFileIsCreated() {
  Show show;
  QVERIFY(show.Start({}, false, false));
  VariablesEditorPanel* panel = show.Open<VariablesEditorPanel>(QStringLiteral("Variables"), false);
  QVERIFY(panel);
  // The empty list and its caption say what to do, as every empty list does.
  const QString empty = QStringLiteral("No Variables (Click \"+\" to add a new Variable)");
  QCOMPARE(panel->list()->emptyText(), empty);
  QTRY_COMPARE(panel->listCaption()->Text(), empty);
  panel->DoNewVariable();
  QTRY_VERIFY(panel->cellEditor());
  QCOMPARE(panel->listCaption()->Text(), QStringLiteral("1 variable"));
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("Fresh"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Tab);
  QVERIFY(VariablesTest::EditorOpensIn(panel, 1));
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("a\\b"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Return);
  QTRY_VERIFY(panel->touched());
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QTRY_COMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), QStringLiteral("Fresh=a\\b"));
  QVERIFY(show.presenter.shown.isEmpty());
}

void VariablesEditorPanelTest::namesTakeOnlyNameCharacters() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}, false, false));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QTRY_COMPARE(panel->table().rows.size(), 2);
  panel->DoNewVariable();
  QTRY_VERIFY(panel->cellEditor());
  QLineEdit* editor = panel->cellEditor();
  // Typed or pasted, blanks, dots, quotes and letters beyond A to Z never reach the name.
  QTest::keyClicks(editor, QStringLiteral("a b.\""));
  editor->insert(QStringLiteral("ü"));
  QCOMPARE(editor->text(), QStringLiteral("ab"));
  editor->clear();
  editor->insert(QStringLiteral("x\";LOAD"));
  QCOMPARE(editor->text(), QString());
  // A name another row carries, in any letter case, keeps the editor (a beep), Return included;
  // Escape takes the new variable back.
  QTest::keyClicks(editor, QStringLiteral("LEVEL"));
  panel->ListboxEditCell(0, 1);
  QCOMPARE(panel->cellEditor(), editor);
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(panel->cellEditor(), editor);
  QCOMPARE(panel->table().rows.size(), 3);
  QTest::keyClick(editor, Qt::Key_Escape);
  QTRY_COMPARE(panel->table().rows.size(), 2);
  QCOMPARE(RowOf(panel, QStringLiteral("LEVEL")), RowOf(panel, QStringLiteral("Level")));
}

// A value typed as the controller's delete or non-volatile mark is refused (a beep): nothing is sent
// and the cell keeps its value, current or default alike.
void VariablesEditorPanelTest::markValuesAreRefused() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA Level=7 * Keep=1")));
  QTRY_COMPARE(panel->table().rows.size(), 2);
  const qint64 level = RowOf(panel, QStringLiteral("Level"));
  QTRY_COMPARE(panel->table().rows[level].currentValue, QStringLiteral("7"));
  int beeps = 0;
  const auto saved = SystemBeep::SetBeep([&] { ++beeps; });
  show.controller.Clear();
  QVERIFY(TypeIntoCell(panel, level, 2, QStringLiteral("#DELETE#")));
  QVERIFY(TypeIntoCell(panel, level, 1, QStringLiteral("#NV#9")));
  SystemBeep::SetBeep(saved);
  QCOMPARE(beeps, 2);
  QCOMPARE(panel->table().rows[level].currentValue, QStringLiteral("7"));
  QCOMPARE(panel->table().rows[level].defaultValue, QStringLiteral("5"));
  QVERIFY(!panel->touched());
  // The next value goes out as typed; the refused ones never did.
  QVERIFY(TypeIntoCell(panel, level, 2, QStringLiteral("8")));
  QVERIFY(show.Told(QStringLiteral("\"Level\"=\"8\"")));
  QVERIFY(!show.controller.Pending().join('\n').contains("#"));
}

void VariablesEditorPanelTest::offlineProjectGetsItsFile() {
  RecordingPresenter presenter;
  std::unique_ptr<App> app = EditorTest::MakeApp();
  VariablesEditorPanel::Register();
  QTemporaryDir dir;
  QVERIFY(QDir().mkpath(dir.filePath("Tour")));
  QFile config(dir.filePath("Tour/show.cfg"));
  QVERIFY(config.open(QIODevice::WriteOnly) && config.write(EditorTest::kShowConfig) > 0);
  config.close();
  std::unique_ptr<Vestro> project = EditorTest::Project(dir.filePath("Tour.vs2"));
  ShowEditorWindow* window = EditorTest::Open(project.get(), dir.filePath("Tour") + u'/');
  QVERIFY(window);
  window->bundlePath = dir.filePath("Tour.vs2");
  window->show();
  window->SelectItemByName(QStringLiteral("Variables"), QStringLiteral("RESOURCES"));
  auto* panel = dynamic_cast<VariablesEditorPanel*>(window->currentPanel());
  QVERIFY(panel);
  // The project has no "/variables.cfg": the first variable with a value makes one.
  panel->DoNewVariable();
  QTRY_VERIFY(panel->cellEditor());
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("Mode"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Tab);
  QVERIFY(VariablesTest::EditorOpensIn(panel, 1));
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("day"));
  QTest::keyClick(panel->cellEditor(), Qt::Key_Return);
  QTRY_VERIFY(panel->touched());
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QTRY_VERIFY(!panel->touched());
  QFile stored(dir.filePath("Tour/variables.cfg"));
  QVERIFY(stored.open(QIODevice::ReadOnly));
  QCOMPARE(StoredVariables(stored.readAll()), QStringLiteral("Mode=day"));
  QVERIFY(presenter.shown.isEmpty());
  QVERIFY(EditorTest::CloseAndWait(window));
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kVariables), nullptr);
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDescription), nullptr);
}

void VariablesEditorPanelTest::columnsFitTheirTexts_data() {
  QTest::addColumn<bool>("running");
  QTest::addColumn<QSize>("size");
  // Whether the values have room to be drawn whole beside the names.
  QTest::addColumn<bool>("valuesWhole");
  // Whether the names have room to be drawn whole.
  QTest::addColumn<bool>("namesWhole");
  QTest::newRow("running show, 800x600") << true << QSize(800, 600) << false << false;
  QTest::newRow("running show, 1280x800") << true << QSize(1280, 800) << true << true;
  QTest::newRow("show not running, 800x600") << false << QSize(800, 600) << true << true;
}

// The names are drawn whole (in bold where they are drawn so) and the values too where the list
// has room for them; every heading whole, and no text cut while room is unused (the values the
// page draws itself are measured as drawn); the Non-Volatile column takes the rest of the list.
void VariablesEditorPanelTest::columnsFitTheirTexts() {
  QFETCH(bool, running);
  QFETCH(QSize, size);
  QFETCH(bool, valuesWhole);
  QFETCH(bool, namesWhole);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"),
                       "variables = ( { name = \"HouseLightsLevelForTheSecondAct\"; value = \"A rather long value\"; "
                       "non-volatile = true; }, { name = \"Level\"; value = \"5\"; } );\n"}},
                     running));
  show.window->resize(size);
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  if (running) {
    QVERIFY(
        show.Push(QStringLiteral("STAT 1 0 + VARLA HouseLightsLevelForTheSecondAct=standby_for_cue_twelve * "
                                 "Level=5")));
    QTRY_COMPARE(panel->table().rows.value(RowOf(panel, QStringLiteral("Level"))).hasCurrent, true);
  } else {
    QVERIFY(show.Push(QStringLiteral("STAT 1 0")));
  }
  QTRY_COMPARE(panel->liveColumnVisible(), running);
  QCoreApplication::processEvents();
  WindowFit::Settle(*show.window);
  SuperListBox* list = panel->list();
  for (const VariableRow& variable : panel->table().rows) {
    QStringList texts{variable.name, variable.defaultValue};
    if (running) texts << variable.currentValue;
    // Bold as drawn: a non-volatile name, a current value other than the default.
    const QList<bool> bolds{variable.nonVolatile, false,
                            variable.currentValue.compare(variable.defaultValue, Qt::CaseInsensitive) != 0};
    for (qsizetype column = namesWhole ? 0 : 1; column < (valuesWhole ? texts.size() : 1); ++column) {
      QFont font = list->font();
      font.setBold(bolds[column]);
      QVERIFY2(QFontMetrics(font).horizontalAdvance(texts[column]) + 8 <= list->columnWidth(int(column)),
               qPrintable(QStringLiteral("%1 in %2 px").arg(texts[column]).arg(list->columnWidth(int(column)))));
    }
  }
  const QStringList problems = WindowFit::Problems(*list);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
  // No column narrower than its heading, whatever the fit check allows: the one sorted by beside
  // the sort indicator, the others beside the room the list gives the indicator when it moves.
  QHeaderView bare(Qt::Horizontal);
  bare.setFont(list->header()->font());
  bare.setModel(list->model());
  int used = 0;
  for (int column = 0; column <= VariablesTable::kNonVolatileColumn; ++column) {
    if (list->isColumnHidden(column)) continue;
    const int heading = column == list->header()->sortIndicatorSection() ? list->header()->sectionSizeHint(column)
                                                                         : bare.sectionSizeHint(column);
    QVERIFY2(list->columnWidth(column) >= heading,
             qPrintable(QStringLiteral("column %1: %2 px, its heading %3").arg(column).arg(list->columnWidth(column)).arg(heading)));
    if (column < VariablesTable::kNonVolatileColumn) used += list->columnWidth(column);
  }
  QCOMPARE(list->isColumnHidden(VariablesTable::kCurrentColumn), !running);
  QCOMPARE(used + list->columnWidth(VariablesTable::kNonVolatileColumn), list->viewport()->width());
  QVERIFY(!list->horizontalScrollBar()->isVisible());
}

// A divider dragged by the user keeps its place when the page is left and opened again, and when
// the window changes its size.
void VariablesEditorPanelTest::draggedWidthsAreKept() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QTRY_VERIFY(RowOf(panel, QStringLiteral("Level")) >= 0);
  SuperListBox* list = panel->list();
  const int dragged = list->columnWidth(0) + 60;
  QWidget* header = list->header()->viewport();
  const int divider = list->header()->sectionViewportPosition(1);
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider - 1, 8));
  QTest::mouseMove(header, QPoint(divider + 59, 8));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider + 59, 8));
  QCOMPARE(list->columnWidth(0), dragged);
  const int defaultWidth = list->columnWidth(1);

  QVERIFY(show.Open<DescriptionEditorPanel>(QStringLiteral("Notes")));
  panel = show.Variables();
  QVERIFY(panel);
  QTRY_VERIFY(RowOf(panel, QStringLiteral("Level")) >= 0);
  show.window->resize(1200, 800);
  QTRY_COMPARE(panel->list()->columnWidth(0), dragged);
  QCOMPARE(panel->list()->columnWidth(1), defaultWidth);
}

void VariablesEditorPanelTest::liveValueMeasuresOnlyWhatChanged_data() {
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("changed");
  // The first change's value: wider than the column is at first where the controller's list has
  // room for it (a variables list is 8 KB at most).
  QTest::addColumn<QString>("longer");
  const QString wide = QStringLiteral("standby_for_the_second_act");
  QTest::newRow("10 rows, one changed") << 10 << 1 << wide;
  QTest::newRow("100 rows, one changed") << 100 << 1 << wide;
  QTest::newRow("1000 rows, one changed") << 1000 << 1 << wide;
  QTest::newRow("1000 rows, ten changed") << 1000 << 10 << QStringLiteral("standby");
}

// A live list costs the list the rows whose values it changed: those alone are measured, as many
// texts for each as it has columns and no more, however many rows the list holds; and a longer
// value is not cut where the list has room for it.
void VariablesEditorPanelTest::liveValueMeasuresOnlyWhatChanged() {
  QFETCH(int, rows);
  QFETCH(int, changed);
  QFETCH(QString, longer);
  QByteArray file = "variables = (";
  for (int row = 0; row < rows; ++row)
    file += QStringLiteral("%1 { name = \"V%2\"; value = \"1\"; }").arg(row ? "," : "").arg(row).toUtf8();
  file += " );\n";
  // The live list, the first `longer` of its values given a longer text, each with the `word`.
  const auto live = [rows](int longer, const QString& word) {
    QString records = QStringLiteral("VARLA");
    for (int row = 0; row < rows; ++row)
      records += QStringLiteral(" V%1=%2").arg(row).arg(row < longer ? QStringLiteral("%1_%2").arg(word).arg(row) : "1");
    return records;
  };
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), file}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + ") + live(0, QString())));
  QTRY_COMPARE(panel->table().rows.size(), qsizetype(rows));
  QTRY_VERIFY(panel->table().rows.constLast().hasCurrent);
  const QString last = QStringLiteral("V%1").arg(changed - 1);
  // The first change measures the list once, as it is shown, and makes room for the longer value
  // where the list has it; the next costs what it changes.
  QVERIFY(show.Push(live(changed, longer)));
  QTRY_COMPARE(panel->table().rows.value(RowOf(panel, last)).currentValue, QStringLiteral("%1_%2").arg(longer).arg(changed - 1));
  WindowFit::Settle(*show.window);
  SuperListBox* list = panel->list();
  const QString value = QStringLiteral("%1_%2").arg(longer).arg(changed - 1);
  const int valueWidth = list->fontMetrics().horizontalAdvance(value);
  QVERIFY2(list->columnWidth(VariablesTable::kCurrentColumn) > valueWidth,
           qPrintable(QStringLiteral("'%1' (%2 px) in a Current Value column of %3 px, the list %4 px wide")
                          .arg(value)
                          .arg(valueWidth)
                          .arg(list->columnWidth(VariablesTable::kCurrentColumn))
                          .arg(list->viewport()->width())));
  const qint64 before = list->widthWork().measuredTexts;

  QVERIFY(show.Push(live(changed, QStringLiteral("ready"))));
  QTRY_COMPARE(panel->table().rows.value(RowOf(panel, last)).currentValue, QStringLiteral("ready_%1").arg(changed - 1));
  WindowFit::Settle(*show.window);
  const qint64 measured = list->widthWork().measuredTexts - before;
  // Each changed value is measured anew as it is drawn now.
  QVERIFY2(measured >= changed, qPrintable(QStringLiteral("%1 texts measured").arg(measured)));
  QVERIFY2(measured <= qint64(changed) * VariablesTable::kNonVolatileColumn * 2,
           qPrintable(QStringLiteral("%1 texts measured for %2 of %3 rows changed").arg(measured).arg(changed).arg(rows)));
}

void VariablesEditorPanelTest::lookedAtFileIsLeftAsItWas_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::newRow("names out of order") << kTwoVariables;
  QTest::newRow("one name in two letter cases") << QByteArray(
      "variables = ( { name = \"keep\"; value = \"1\"; }, { name = \"Keep\"; value = \"2\"; non-volatile = true; } "
      ");\n");
  QTest::newRow("comments and unknown keys") << kAnnotatedVariables;
  QTest::newRow("texts longer than shown")
      << (QByteArray("variables = ( { name = \"") + QByteArray(120, 'N') + "\"; value = \"" + QByteArray(400, 'v') +
          "\"; }, { name = \"B\"; value = \"\"; } );\n");
  QTest::newRow("unquoted value, false mark")
      << QByteArray("variables = ( { name = \"Z\"; value = 5; non-volatile = false; }, { name = \"A\"; } );\n");
}

// Opening the page with the show running and leaving it unchanged writes nothing and tells the
// controller nothing.
void VariablesEditorPanelTest::lookedAtFileIsLeftAsItWas() {
  QFETCH(QByteArray, file);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), file}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(!panel->table().rows.isEmpty());
  QVERIFY(!panel->touched());
  QVERIFY(!panel->HasPendingEdits());
  show.controller.Clear();
  QVERIFY(panel->StorePendingEdits());
  QPointer<VariablesEditorPanel> left(panel);
  show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
  QTRY_VERIFY(left.isNull());
  QVERIFY(QueueIdle(show.window));
  QStringList toldSoFar;
  QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
  QVERIFY(NothingSent(toldSoFar));
  QCOMPARE(show.File(QStringLiteral("variables.cfg")), file);
  QVERIFY(show.presenter.shown.isEmpty());
}

// A changed value rewrites that value only: the other entries keep their place, their comments
// and their keys.
void VariablesEditorPanelTest::changeRewritesOnlyWhatChanged() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kAnnotatedVariables}}, false));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Alpha")), 1, QStringLiteral("3")));
  QVERIFY(panel->touched());
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QVERIFY(show.Told(QStringLiteral("LOAD CONFIG")));
  QTRY_VERIFY(!panel->touched());
  const QByteArray stored = show.File(QStringLiteral("variables.cfg"));
  QCOMPARE(StoredVariables(stored), QStringLiteral("Zed=1 Alpha=3"));
  // The file as read with that one value set: the other entries, the comment between them and
  // the keys the page does not know are there as they were, in their order.
  const std::shared_ptr<ShowConfig> expected =
      LibConfig::ParseText<ShowConfig>(kAnnotatedVariables, QStringLiteral("/variables.cfg")).tree;
  QVERIFY(expected);
  QVERIFY(expected->SetStringValue(QStringLiteral("variables,2,value"), QStringLiteral("3"), false));
  QCOMPARE(stored, expected->StringValue(0));
  QVERIFY(stored.contains("colour = \"red\";"));
  QVERIFY(stored.contains("// the start"));
  QVERIFY(stored.contains("owner = \"desk\";"));
  QVERIFY(show.presenter.shown.isEmpty());
}

void VariablesEditorPanelTest::openNameThatMayNotStayIsRefused_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("message");
  for (const QString& how : {QStringLiteral("store"), QStringLiteral("apply"), QStringLiteral("leave"),
                             QStringLiteral("Return"), QStringLiteral("Enter")}) {
    QTest::addRow("empty, %s", qPrintable(how)) << QString() << how << QStringLiteral("The variable has no name.");
    QTest::addRow("another's name, %s", qPrintable(how))
        << QStringLiteral("keep") << how << QStringLiteral("The name \"keep\" cannot be kept.");
  }
}

// A name cell left open with no name, or another variable's, is refused as typed: the user is
// told, the cell stays open with the text and the variable stays in the file. Return or Enter on
// it ends nothing (a beep); the store after it is refused the same way.
void VariablesEditorPanelTest::openNameThatMayNotStayIsRefused() {
  QFETCH(QString, typed);
  QFETCH(QString, how);
  QFETCH(QString, message);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  const qint64 level = RowOf(panel, QStringLiteral("Level"));
  QVERIFY(TypeIntoCell(panel, level, 0, typed, false));
  if (typed.isEmpty()) QTest::keyClick(panel->cellEditor(), Qt::Key_Backspace);
  QCOMPARE(panel->cellEditor()->text(), typed);
  QPointer<VariablesEditorPanel> page(panel);
  if (how == QLatin1String("store")) {
    QVERIFY(!panel->StorePendingEdits());
  } else if (how == QLatin1String("apply")) {
    QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  } else if (how == QLatin1String("leave")) {
    show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
  } else {
    int beeps = 0;
    const auto saved = SystemBeep::SetBeep([&] { ++beeps; });
    QTest::keyClick(panel->cellEditor(), how == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter);
    SystemBeep::SetBeep(saved);
    QCOMPARE(beeps, 1);
    QVERIFY(panel->cellEditor());
    QVERIFY(show.presenter.shown.isEmpty());
    // The reason is on screen below the list, whole, and on the cell.
    QLabel* note = panel->nameRefusalNote();
    QVERIFY(note->isVisible());
    const QString reason = note->text();
    QVERIFY2(reason.startsWith(message + u' ') && reason.endsWith(QStringLiteral("or press Escape.")),
             qPrintable(reason));
    WindowFit::Settle(*panel->window());
    QVERIFY2(WindowFit::Problems(*panel).isEmpty(), qPrintable(WindowFit::Problems(*panel).join(u'\n')));
    QCOMPARE(panel->cellEditor()->toolTip(), reason);
    QVERIFY(!panel->StorePendingEdits());
  }
  QTRY_COMPARE(show.presenter.messages(), QStringList{message});
  // Every way out leaves the page shown with the cell as typed.
  QTRY_VERIFY(!show.window->leavingSection());
  QVERIFY(page);
  QCOMPARE(show.window->currentPanel(), panel);
  {
    QVERIFY(panel->cellEditor());
    QCOMPARE(panel->cellEditor()->text(), typed);
    QCOMPARE(panel->table().rows.size(), 2);
    QCOMPARE(panel->table().rows[level].name, QStringLiteral("Level"));
  }
  QVERIFY(QueueIdle(show.window));
  QStringList toldSoFar;
  QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
  QVERIFY(NothingSent(toldSoFar));
  QCOMPARE(show.File(QStringLiteral("variables.cfg")), kTwoVariables);
  // What is typed next is a new name: the reason for the old one goes.
  QTest::keyClicks(panel->cellEditor(), QStringLiteral("x"));
  QVERIFY(panel->nameRefusalNote()->isHidden());
  QVERIFY(panel->cellEditor()->toolTip().isEmpty());
}

// A controller that refuses the file hears no scope request for it, and the user hears one thing:
// that the file was not stored, also once the page has gone.
void VariablesEditorPanelTest::refusedStoreIsToldOnce() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}, true, true, QStringLiteral("variables.cfg")));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.controller.Command(QStringLiteral("reply fail")));
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Level")), 1, QStringLiteral("8")));
  show.controller.Clear();
  QPointer<VariablesEditorPanel> left(panel);
  show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
  QTRY_COMPARE(show.presenter.messages(), QStringList{kVariablesRefusal});
  QVERIFY(QueueIdle(show.window));
  QStringList toldSoFar;
  QVERIFY(EditorTest::ToldSoFar(show, toldSoFar));
  QVERIFY(NothingSent(toldSoFar));
  QCOMPARE(show.presenter.shown.size(), 1);
  // The page stays with the edit the controller refused.
  QTRY_VERIFY(!show.window->leavingSection());
  QVERIFY(left);
  QVERIFY(panel->touched());
}

void VariablesEditorPanelTest::refusedScopeKeepsTheWindow_data() {
  QTest::addColumn<QString>("replyMode");
  QTest::addColumn<bool>("appliedFirst");
  // What the window says of the controller's answer, in words.
  QTest::addColumn<QString>("cause");
  QTest::newRow("refused, stored on the close") << "fail" << false << "HTTP status 500";
  QTest::newRow("refused, applied before the close") << "fail" << true << "HTTP status 500";
  QTest::newRow("cut short, stored on the close") << "none" << false << "The controller did not";
}

// The scope request is a store of the window: Close waits for its answer, and a refusal keeps the
// window open with the edit, told once in words. Once the controller takes it, Apply sends it anew
// and the window goes without a word.
void VariablesEditorPanelTest::refusedScopeKeepsTheWindow() {
  QFETCH(QString, replyMode);
  QFETCH(bool, appliedFirst);
  QFETCH(QString, cause);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA Level=5 * Keep=1")));
  QTRY_VERIFY(panel->liveColumnVisible() && panel->table().rows.size() == 2);
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Level")), 1, QStringLiteral("8")));
  QVERIFY(show.controller.Command(QStringLiteral("reply ") + replyMode));
  QPointer<ShowEditorWindow> window = show.window;
  QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
  if (appliedFirst) QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 20000);
  if (!window) show.window = nullptr;
  QVERIFY2(window && window->isVisible() && !window->closing(), "the window closed before the scope was answered");
  QCOMPARE(show.presenter.messages(),
           QStringList{QStringLiteral("The controller was not told which variables keep their values.")});
  const QString explanation = show.presenter.explanations().constFirst();
  QVERIFY2(explanation.contains(cause), qPrintable(explanation));
  QVERIFY2(!explanation.contains(QRegularExpression(QStringLiteral("error \\d"))), qPrintable(explanation));
  QVERIFY2(explanation.endsWith(QStringLiteral("The window stays open.")), qPrintable(explanation));
  QCOMPARE(window->currentPanel(), panel);
  QVERIFY(panel->touched());
  QCOMPARE(panel->table().rows[RowOf(panel, QStringLiteral("Level"))].defaultValue, QStringLiteral("8"));

  QVERIFY(show.controller.Command(QStringLiteral("reply ok")));
  show.controller.Clear();
  show.presenter.shown.clear();
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QVERIFY(show.controller.WaitFor(QStringLiteral("SET dst=var&volatile=Level&nonvolatile=Keep")));
  QTRY_VERIFY(!panel->touched());
  QVERIFY(EditorTest::CloseAndWait(window));
  show.window = nullptr;
  QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
  QCOMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), QStringLiteral("Level=8 Keep=1!"));
}

void VariablesEditorPanelTest::closeWaitsForTheScopeRequest_data() {
  QTest::addColumn<QString>("replyMode");
  // When the request went out: the close stored the edit, Apply just before the close, or Apply
  // long enough before it that the file was stored and only the request is left.
  QTest::addColumn<QString>("sent");
  for (const char* mode : {"ok", "fail"})
    for (const char* sent : {"on the close", "applied before the close", "out before the close"})
      QTest::addRow("%s, %s", mode, sent) << QString::fromLatin1(mode) << QString::fromLatin1(sent);
}

// Ctrl+W while the controller holds its answer to the scope request: the window stays until the
// answer comes. Taken, the window goes without a word; refused, it stays and tells it once, while
// it is there.
void VariablesEditorPanelTest::closeWaitsForTheScopeRequest() {
  QFETCH(QString, replyMode);
  QFETCH(QString, sent);
  // Before the show, which may still tell something as it ends.
  QPointer<ShowEditorWindow> window;
  // Whether the window was still there each time the user was told something.
  QList<bool> toldWithTheWindow;
  Show show;
  show.relayed = true;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA Level=5 * Keep=1")));
  QTRY_VERIFY(panel->liveColumnVisible() && panel->table().rows.size() == 2);
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Level")), 1, QStringLiteral("8")));
  QVERIFY(show.controller.Command(QStringLiteral("reply ") + replyMode));
  QVERIFY(show.Hold(QStringLiteral("dst=var")));
  show.controller.Clear();
  window = show.window;
  QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
  show.presenter.during = [&] { toldWithTheWindow << (window && window->isVisible()); };
  const QString request = QStringLiteral("SET dst=var&volatile=Level&nonvolatile=Keep");
  if (sent != QLatin1String("on the close")) QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  if (sent == QLatin1String("out before the close")) {
    QVERIFY(show.controller.WaitFor(request));
    QVERIFY(QueueIdle(show.window));
    QCOMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), QStringLiteral("Level=8 Keep=1!"));
  }
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  // The controller has the request and its answer waits in the relay; the file's store was
  // answered before the request went out, and the leave has looked at what is left.
  if (sent != QLatin1String("out before the close")) QVERIFY(show.controller.WaitFor(request));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  if (!window) show.window = nullptr;
  QVERIFY2(window && window->isVisible(), "the window closed while the scope request was out");
  QVERIFY(window->storesPending());
  QVERIFY(show.presenter.shown.isEmpty());

  QVERIFY(show.Release());
  if (replyMode == QLatin1String("ok")) {
    QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
    show.window = nullptr;
    // The reload follows the answer, which the page and the window had before they went.
    QVERIFY(show.Told(QStringLiteral("LOAD CONFIG")));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), QStringLiteral("Level=8 Keep=1!"));
    return;
  }
  QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
  if (!window) show.window = nullptr;
  QVERIFY2(window && window->isVisible(), "the window closed with the scope refused");
  QCOMPARE(show.presenter.messages(),
           QStringList{QStringLiteral("The controller was not told which variables keep their values.")});
  QCOMPARE(toldWithTheWindow, QList<bool>{true});
  QVERIFY(panel->touched());
}

// A refused scope request is told at once, in words with its number, while the window is there.
// The next Ctrl+W asks about the scope the controller was not told instead of sending it again:
// Cancel keeps the window and the page as they are; Discard lets the window go, with no request
// and no word after it.
void VariablesEditorPanelTest::refusedScopeIsAskedAboutOnClose() {
  QPointer<ShowEditorWindow> window;
  QList<bool> toldWithTheWindow;
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + VARLA Level=5 * Keep=1")));
  QTRY_VERIFY(panel->liveColumnVisible() && panel->table().rows.size() == 2);
  QVERIFY(TypeIntoCell(panel, RowOf(panel, QStringLiteral("Level")), 1, QStringLiteral("8")));
  QVERIFY(show.controller.Command(QStringLiteral("reply fail")));
  window = show.window;
  show.presenter.during = [&] { toldWithTheWindow << (window && window->isVisible()); };
  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  const QString refusal = QStringLiteral("The controller was not told which variables keep their values.");
  QTRY_COMPARE(show.presenter.messages(), QStringList{refusal});
  const QString explanation = show.presenter.explanations().constFirst();
  QVERIFY2(explanation.contains(QStringLiteral("HTTP status 500")), qPrintable(explanation));
  QVERIFY2(!explanation.contains(QRegularExpression(QStringLiteral("error \\d"))), qPrintable(explanation));
  QCOMPARE(toldWithTheWindow, QList<bool>{true});
  QVERIFY(panel->touched());
  QVERIFY(QueueIdle(show.window));
  QStringList told;
  QVERIFY(EditorTest::ToldSoFar(show, told));

  for (const DialogPresenter::Button answer : {DialogPresenter::Button::Cancel, DialogPresenter::Button::Alternate}) {
    show.presenter.shown.clear();
    show.presenter.answer = answer;
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!window || !cancelled.isEmpty(), 10000);
    QCOMPARE(show.presenter.messages(), QStringList{refusal});
    QCOMPARE(show.presenter.shown.constFirst().alternateCaption, QStringLiteral("Discard Changes"));
    if (answer == DialogPresenter::Button::Cancel) {
      QVERIFY2(window && window->isVisible(), "the window closed on Cancel");
      QCOMPARE(window->currentPanel(), panel);
      QVERIFY(panel->touched());
      QVERIFY(QueueIdle(show.window));
      QVERIFY(EditorTest::ToldSoFar(show, told));
      QVERIFY2(NothingSent(told), qPrintable(told.join(u'\n')));
      continue;
    }
    show.window = nullptr;
    QVERIFY(!window);
    QStringList lines;
    QVERIFY(::ToldSoFar(*show.vestro, show.controller, lines));
    QVERIFY2(NothingSent(lines), qPrintable(lines.join(u'\n')));
    QCOMPARE(show.presenter.messages(), QStringList{refusal});
  }
  QCOMPARE(StoredVariables(show.File(QStringLiteral("variables.cfg"))), QStringLiteral("Level=8 Keep=1!"));
}

// A double click whose two halves a live list comes between, a variable listed or gone above the
// one pressed: the list shows its rows anew in place, so the row pressed shows another variable;
// the second half opens the cell of the variable pressed or none, never another's, where a value
// typed would reach the running show.
void VariablesEditorPanelTest::doubleClickAcrossARowGoneAbove_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("pressed");
  QTest::addColumn<QString>("after");
  QTest::newRow("a variable listed above") << "VARLA Level=7 * Keep=1" << "Level" << "VARLA Aaa=1 Level=7 * Keep=1";
  QTest::newRow("a variable gone above") << "VARLA Aaa=1 Level=7 * Keep=1" << "Keep" << "VARLA Level=7 * Keep=1";
}

void VariablesEditorPanelTest::doubleClickAcrossARowGoneAbove() {
  QFETCH(QString, before);
  QFETCH(QString, pressed);
  QFETCH(QString, after);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("variables.cfg"), kTwoVariables}}));
  VariablesEditorPanel* panel = show.Variables();
  QVERIFY(panel);
  QVERIFY(show.Push(QStringLiteral("STAT 1 0 + ") + before));
  const qsizetype count = before.count(u'=');
  QTRY_COMPARE(panel->table().rows.size(), count);
  SuperListBox* list = panel->list();
  const qint64 row = RowOf(panel, pressed);
  QCOMPARE(row, qint64(1));
  const QPoint at = list->visualRect(list->model()->index(int(row), VariablesTable::kNameColumn)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QVERIFY(show.Push(after));
  QTRY_COMPARE(panel->table().rows.size(), after.count(u'='));
  QVERIFY(RowOf(panel, pressed) != row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  if (panel->cellEditor()) QCOMPARE(panel->table().rows[list->editingRow()].name, pressed);
}

VS_TEST(VariablesEditorPanelTest)
#include "VariablesEditorPanel_test.moc"
