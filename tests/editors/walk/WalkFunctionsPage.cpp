// The Functions page as the walk takes it: functions named as New names them ("Untitled",
// "Untitled2", ...), the walk's numbers their counters (1 "Untitled" holding the code "One", 3
// "Untitled3" and 5 "Untitled5"; stores of 5, which has a file, and of 9 refused), each record's
// shown text its code. Its steps are the shared ones that apply (no cut, copy or paste, no number
// field) and its own: a function renamed in its name cell as the user types it, onto a name no
// row lists (a renumbering) or onto another row's (refused at the cell, told, and left with
// Escape). Another client changes or takes away the page's files, never makes one under a name
// the page does not list: a name past the rows is the page's own to offer.
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <nlohmann/json.hpp>

#include "../functions/FunctionsEditorTestSupport.h"
#include "DisclosureListBox.h"
#include "EditorWindow.h"
#include "EventLoopWait.h"
#include "FunctionResource.h"
#include "FunctionsEditorPanel.h"
#include "RecordWalk.h"
#include "WalkPages.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "editor/EditorPanelRegistry.h"

namespace {
FunctionsEditorPanel* FunctionsPanel(VSEditorPanel* panel) { return qobject_cast<FunctionsEditorPanel*>(panel); }

const QString kBase = QStringLiteral("Untitled");

// The function's name for a number, as New counts: "Untitled", "Untitled2", ...
QString FunctionName(qint64 number) { return number == 1 ? kBase : kBase + QString::number(number); }

// The number a function's name is; -1 when it is none of New's.
qint64 NumberOfName(const QString& name) {
  if (name == kBase) return 1;
  if (!name.startsWith(kBase)) return -1;
  bool ok = false;
  const qint64 number = name.mid(kBase.size()).toLongLong(&ok);
  return ok && number >= 2 && QString::number(number) == name.mid(kBase.size()) ? number : -1;
}

std::shared_ptr<FunctionResource> RowFunction(VSEditorPanel* panel, qint64 row) {
  DisclosureListBox* list = FunctionsPanel(panel)->List();
  if (row < 0 || row >= list->RowCount()) return nullptr;
  return std::dynamic_pointer_cast<FunctionResource>(list->RowTag(row).value<std::shared_ptr<Resource>>());
}

// What a row shows of its function: its code. The manager lists a function once the read of its
// file is over, whether it read or failed (then it shows what it holds, nothing read), or as made
// here; one made here and stored since holds what it stored, read or not.
std::optional<QString> RowCode(VSEditorPanel* panel, qint64 row) {
  const std::shared_ptr<FunctionResource> function = RowFunction(panel, row);
  if (!function) return std::nullopt;
  return function->code;
}

FunctionResourceManager* Manager(VSEditorPanel* panel) { return panel->editorWindow()->functions(); }

// The chosen function's name cell typed over with the number's name; the cell editor, still open
// when the page refused the name; a name it takes (`taken` false) closes it.
QLineEdit* TypeNameCell(VSEditorPanel* panel, qint64 number, bool taken) {
  FunctionsEditorPanel* functions = FunctionsPanel(panel);
  if (!FunctionsEditorTest::TypeNameCell(functions, FunctionName(number))) return nullptr;
  if (!taken) (void)EventLoopWait::Until([&] { return !FunctionsEditorTest::CellEditor(functions); }, 5000);
  return FunctionsEditorTest::CellEditor(functions);
}

// A number no row lists, drawn as a renumbering draws it, and none the model says a record may
// hold when `free`; -1 when every one is.
qint64 UnlistedNumber(RecordWalk& walk, bool free = false) {
  for (int tries = 0; tries < 8; ++tries)
    if (const qint64 number = walk.DrawNumber(true); walk.RowOf(number) < 0 && !(free && walk.model.MayBeHeld(number)))
      return number;
  return -1;
}

// Onto a name no record may hold: the name cell refuses one another function has typed, or may
// hold its file under (the rename onto a listed name is that step's own).
QString Rename(RecordWalk& walk) {
  const qint64 number = UnlistedNumber(walk, true);
  if (number < 0) return QStringLiteral("rename: every name listed");
  return walk.Renumber(number);
}

// Onto a name another row lists: the cell keeps it (the page beeps), and Escape brings the name it
// had back; nothing changes.
QString RenameOntoListed(RecordWalk& walk) {
  WalkModel::Rec* rec = walk.Shown();
  if (!rec || !walk.ShownField()) return QStringLiteral("rename onto a listed name: no function shown");
  QList<qint64> others;
  for (const auto& [number, shown] : walk.Rows())
    if (number != rec->number) others << number;
  if (others.isEmpty()) return QStringLiteral("rename onto a listed name: no other row");
  const qint64 number = others.at(walk.random.bounded(int(others.size())));
  QLineEdit* cell = TypeNameCell(walk.panel, number, true);
  const QString done = QStringLiteral("renamed %1 onto %2, listed").arg(rec->number).arg(number);
  if (!cell) return QStringLiteral("FAULT: ") + done + QStringLiteral(": the cell took the name");
  QTest::keyClick(cell, Qt::Key_Escape);
  const qint64 row = FunctionsPanel(walk.panel)->List()->selectedRow();
  if (FunctionsPanel(walk.panel)->List()->CellText(row, 0) != FunctionName(rec->to))
    return QStringLiteral("FAULT: ") + done + QStringLiteral(": Escape left \"%1\" in the cell")
                                                  .arg(FunctionsPanel(walk.panel)->List()->CellText(row, 0));
  return done + QStringLiteral(", refused at the cell");
}

// A copy under a name no row lists (the sheet's own refusal of a listed one is the rename's).
QString Duplicate(RecordWalk& walk) {
  // A row chosen whose function the page does not show (the one after a deletion) is not copied.
  if (!walk.ShownField()) return QStringLiteral("duplicate: no function shown");
  const qint64 number = UnlistedNumber(walk);
  if (number < 0) return QStringLiteral("duplicate: every name listed");
  return walk.Duplicate(number);
}

// Another client changes or takes away a file the page lists.
QString ChangeListed(RecordWalk& walk) {
  if (const QString fault = walk.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  QList<qint64> filed = walk.model.files().keys();
  filed.removeIf([&walk](qint64 number) { return walk.RowOf(number) < 0; });
  if (filed.isEmpty()) return QStringLiteral("controller: no file listed to change");
  const qint64 number = filed.at(walk.random.bounded(int(filed.size())));
  std::optional<QString> name;
  if (walk.random.bounded(3) > 0) name = QStringLiteral("C%1").arg(++walk.changes);
  return walk.Change(number, name);
}

// Extras › Refresh, as the user chooses it.
void Refresh(VSEditorPanel* panel) {
  SuperSpriteButton* extras = FunctionsPanel(panel)->SettingsButton();
  const std::unique_ptr<QMenu> menu = extras->BuildMenu();
  for (QAction* item : menu->actions())
    if (item->text() == QLatin1String("Refresh")) emit extras->MenuAction(item);
}
}  // namespace

namespace WalkPages {
WalkPage FunctionsPage() {
  WalkPage page;
  page.name = QStringLiteral("Functions");
  page.item = QStringLiteral("Functions");
  page.section = QStringLiteral("RESOURCES");
  page.folder = QStringLiteral("functions/");
  // Its own directed rows name it (RecordWalkFound_test.cpp): it takes no cut, copy or paste.
  page.sharedRows = false;
  page.listEditor = false;
  page.sharedSteps = false;
  page.registerPanels = [] { FunctionsEditorPanel::Register(); };
  page.keys = {EditorPanelRegistry::kFunctions};
  page.fileName = [](qint64 number) { return FunctionName(number) + QStringLiteral(".code"); };
  page.file = [](qint64 number, const QString& code) {
    return FunctionsEditorTest::FunctionFile(QString(), FunctionName(number), code);
  };
  page.storedName = [](const QByteArray& file) {
    const auto json = nlohmann::json::parse(file.constBegin(), file.constEnd(), nullptr, false);
    return json.is_object() && json.contains("code") && json["code"].is_string()
               ? QString::fromStdString(json["code"].get<std::string>())
               : QString();
  };
  page.recordName = [](qint64 number) { return QStringLiteral("The function \"%1\"").arg(FunctionName(number)); };
  page.idString = FunctionName;
  for (qint64 number = 1; number <= 9; ++number) page.numbers << number;
  page.duplicateText = FunctionName;
  page.copyNumberHeld = QStringLiteral(" was not copied.");
  page.keepsRefusedCopies = true;
  page.deletesWhereStored = true;
  page.checksNewNumbers = true;
  page.takesChangesUntyped = true;
  page.listsAfterStoreGivenUp = false;
  page.newListedAsTyped = true;
  page.files = {{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}};
  page.refused = {5, 9};
  page.noneFree = QStringLiteral("No name is known to be free");
  page.deleteQuestion = QStringLiteral("Are you sure you want to remove the function");
  // A copy is a store of a new function, told as one.
  page.copyTold = [recordName = page.recordName](qint64, qint64 to, const QString& failed) {
    return recordName(to) + failed + QStringLiteral("stored.");
  };

  WalkPage::View& view = page.view;
  view.ours = [](VSEditorPanel* panel) { return FunctionsPanel(panel) && !FunctionsPanel(panel)->eventMode(); };
  view.count = [](VSEditorPanel* panel) { return FunctionsPanel(panel)->List()->RowCount(); };
  view.chosen = [](VSEditorPanel* panel) { return FunctionsPanel(panel)->List()->selectedRow(); };
  // A row's number is its function's key, as a list page's row has the number its record is
  // stored under: the name of the file it is stored in. A rename not stored (typed, or its store
  // refused) is shown in the name cell as a number typed is in a list page's number field.
  view.number = [](VSEditorPanel* panel, qint64 row) -> qint64 {
    const std::shared_ptr<FunctionResource> function = RowFunction(panel, row);
    if (!function) return -1;
    return NumberOfName(function->oldName().isEmpty() ? function->name : function->oldName());
  };
  view.shown = RowCode;
  view.choose = [](VSEditorPanel* panel, qint64 row) {
    DisclosureListBox* list = FunctionsPanel(panel)->List();
    list->setFocus();
    const QModelIndex name = list->model()->index(int(row), 0);
    list->scrollTo(name);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(name).center());
  };
  view.read = [](VSEditorPanel* panel) { return Manager(panel)->IsValid(); };
  // The page's reads go through the window's queue, which the walk waits for first.
  view.waiting = [](VSEditorPanel* panel, const std::function<bool(qint64)>&) {
    return Manager(panel)->Listing() ? QStringLiteral("a listing runs") : QString();
  };
  view.word = [](VSEditorPanel*) { return QStringLiteral("Function"); };
  view.describe = [](VSEditorPanel* panel, qint64 row) {
    const std::shared_ptr<FunctionResource> function = RowFunction(panel, row);
    if (!function) return QString();
    const auto stored = std::dynamic_pointer_cast<FunctionResource>(function->mOriginalResource());
    return QStringLiteral("%1 \"%2\" (stored as %3)%4")
        .arg(function->name, function->code, stored ? u'"' + stored->name + QStringLiteral("\" \"") + stored->code + u'"' : QStringLiteral("-"),
             row == FunctionsPanel(panel)->List()->selectedRow() ? QStringLiteral(" chosen") : QString());
  };
  page.shownField = [](VSEditorPanel* panel) -> QWidget* { return FunctionsPanel(panel)->CodeField(); };
  page.shownText = [](VSEditorPanel* panel) { return FunctionsPanel(panel)->CodeField()->mText(); };
  page.typeShown = [](VSEditorPanel* panel, const QString& text) {
    SuperTextArea* code = FunctionsPanel(panel)->CodeField();
    code->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(code, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(code, text);
  };
  page.typeNumber = [](VSEditorPanel* panel, qint64 number) {
    // Renamed onto a name no row lists (Rename): a cell left open is the walk's to see, at Apply.
    if (QLineEdit* open = TypeNameCell(panel, number, false)) QTest::keyClick(open, Qt::Key_Escape);
  };
  page.applyButton = [](VSEditorPanel* panel) -> QWidget* { return FunctionsPanel(panel)->ApplyButton(); };
  page.revertButton = [](VSEditorPanel* panel) -> QWidget* { return FunctionsPanel(panel)->RevertButton(); };
  page.newButton = [](VSEditorPanel* panel) -> QWidget* { return FunctionsPanel(panel)->NewButton(); };
  page.deleteButton = [](VSEditorPanel* panel) -> QWidget* { return FunctionsPanel(panel)->DeleteButton(); };
  page.openDuplicate = [](VSEditorPanel* panel) { FunctionsPanel(panel)->DuplicateShowDialog(); };
  page.refresh = Refresh;

  // The shared steps that apply, weighted as the list pages weigh them, and the page's own.
  const auto shared = [](QString (RecordWalk::*step)()) {
    return [step](RecordWalk& walk) { return (walk.*step)(); };
  };
  page.steps = {{QStringLiteral("type code, Apply"), 3, [](RecordWalk& walk) { return walk.TypeName(true); }},
                {QStringLiteral("type code"), 1, [](RecordWalk& walk) { return walk.TypeName(false); }},
                {QStringLiteral("choose"), 2, shared(&RecordWalk::ChooseDrawn)},
                {QStringLiteral("rename"), 1, Rename},
                {QStringLiteral("rename onto a listed name"), 1, RenameOntoListed},
                {QStringLiteral("new"), 1, shared(&RecordWalk::New)},
                {QStringLiteral("delete"), 1, shared(&RecordWalk::Delete)},
                {QStringLiteral("duplicate"), 1, Duplicate},
                {QStringLiteral("revert"), 1, shared(&RecordWalk::Revert)},
                {QStringLiteral("refresh"), 1, shared(&RecordWalk::Refresh)},
                {QStringLiteral("away and back"), 1, [](RecordWalk& walk) { return walk.AwayAndBack(); }},
                {QStringLiteral("controller: let go"), 2,
                 [](RecordWalk& walk) { return walk.offline ? walk.TypeName(true) : walk.LetGo(); }},
                {QStringLiteral("controller: refuse or allow"), 1, [](RecordWalk& walk) { return walk.RefuseOrAllow(); }},
                {QStringLiteral("controller: change a file"), 1, ChangeListed},
                {QStringLiteral("check"), 1, shared(&RecordWalk::CheckStep)}};
  return page;
}
}  // namespace WalkPages
