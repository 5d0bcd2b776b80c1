// The cue page as the walk takes it: the cues of the stack "Main" (1 "One", 3 "Three", 5 "Five";
// stores of cue 5, which has a file, and of cue 9 refused) beside the stack "Other" (cue 1
// "Elsewhere"), its controls, and the steps only it has: a stack made, the stack shown renamed
// onto a free name or onto the other stack's, another stack chosen and the page's again, the stack
// shown deleted (the walk going on with another). A stack's folder changes as the window's
// change of it, by the records' rules: never onto an existing name unasked (what is lost named),
// and a page whose stack is gone leaves with it.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <utility>

#include "../cues/CueEditorTestSupport.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueStackDialogs.h"
#include "CuesEditorPanel.h"
#include "EventLoopWait.h"
#include "RecordWalk.h"
#include "WalkPages.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"
#include "popovers/NewCueStackWindow.h"

namespace {
CuesEditorPanel* CuePanel(VSEditorPanel* panel) { return qobject_cast<CuesEditorPanel*>(panel); }

// The walk's cue numbers as the page stores them (hundredths).
constexpr qint64 kCue = 100;

// The sheet of that kind the page opened, once it shows.
template <typename Sheet>
Sheet* OpenedSheet() {
  Sheet* found = nullptr;
  (void)EventLoopWait::Until(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (auto* sheet = qobject_cast<Sheet*>(widget); sheet && sheet->isVisible()) found = sheet;
        return found != nullptr;
      },
      5000);
  return found;
}

// Chooses the item of the page's Extras menu whose text starts so.
bool ChooseExtra(CuesEditorPanel* panel, const QString& starts) {
  const std::unique_ptr<QMenu> menu = panel->BuildSettingsMenu();
  for (QAction* action : menu->actions())
    if (action->text().startsWith(starts) && action->isEnabled()) {
      panel->RunSettingsAction(action->data().toLongLong());
      return true;
    }
  return false;
}

QString StackOf(const QString& folder) { return folder.section(u'/', 1, 1); }

// The stacks the peer's show holds: its folders below "cues/".
QStringList PeerStacks(RecordWalk& walk) {
  QDir cues(walk.show.Folder() + QStringLiteral("cues"));
  QStringList names = cues.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  names.sort(Qt::CaseInsensitive);
  return names;
}

// A stack made by the user ("S1", ...), listed once the window has read the show's folders.
QString NewStack(RecordWalk& walk) {
  CuesEditorPanel* panel = CuePanel(walk.panel);
  if (!panel || !ChooseExtra(panel, QStringLiteral("Add New"))) return QStringLiteral("new stack: not offered");
  NewCueStackWindow* sheet = OpenedSheet<NewCueStackWindow>();
  if (!sheet) return QStringLiteral("FAULT: the new stack's sheet never opened");
  const QString name = QStringLiteral("S%1").arg(++walk.names);
  sheet->NameField()->setFocus();
  QTest::keyClicks(sheet->NameField(), name);
  QTest::mouseClick(sheet->CreateButton(), Qt::LeftButton);
  walk.show.window->activateWindow();
  if (const QString fault = walk.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  walk.stacks << name;
  return QStringLiteral("new stack \"%1\"").arg(name);
}

// While the stack's move is out, the user types a name on the cue shown and applies it: the page
// refuses the store and keeps the edit, told why (`refused`: that record), or stores it under the
// stack's new name; never where the stack was.
QString ApplyWhileMoving(RecordWalk& walk, int* refused) {
  if (!walk.show.window->FolderMovingAt(walk.folder)) return QStringLiteral("; no move out");
  const qsizetype from = walk.show.presenter.shown.size();
  QString done = walk.TypeName(false);
  WalkModel::Rec* rec = walk.Shown();
  QWidget* apply = rec ? walk.page.applyButton(walk.panel) : nullptr;
  if (!apply || !apply->isEnabled()) return QStringLiteral("; ") + done;
  QTest::mouseClick(apply, Qt::LeftButton);
  bool told = false;
  for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index) {
    const MessageDialog& dialog = walk.show.presenter.shown.at(index);
    if (dialog.message.endsWith(QLatin1String(" cannot be stored now.")) &&
        dialog.explanation.contains(QLatin1String("being renamed"))) {
      walk.stepAnswers << index;
      told = true;
    }
  }
  if (told) {
    *refused = rec->id;
    return QStringLiteral("; ") + done + QStringLiteral(", Apply refused while the stack moves, told");
  }
  // Not refused: the store is the user's Apply, and goes where the stack went.
  const QString stored = walk.model.Store(*rec);
  return QStringLiteral("; ") + done +
         (stored.isEmpty() ? QStringLiteral(", Apply declined") : QStringLiteral(", Apply: ") + stored);
}

// The stack shown renamed onto a free name, or onto the other stack's; `typing`: an edit applied
// while its move is out.
QString RenameStack(RecordWalk& walk, bool taken, bool typing = false) {
  CuesEditorPanel* panel = CuePanel(walk.panel);
  const QString from = StackOf(walk.folder);
  // Onto "Other" while the show holds it, else onto another stack the walk made.
  QStringList others = walk.stacks;
  others.removeAll(from);
  if (taken && others.isEmpty()) return QStringLiteral("rename stack onto another's: no other");
  if (!panel || !ChooseExtra(panel, QStringLiteral("Rename"))) return QStringLiteral("rename stack: not offered");
  RenameCueStackWindow* sheet = OpenedSheet<RenameCueStackWindow>();
  if (!sheet) return QStringLiteral("FAULT: the rename sheet never opened");
  const QString to = !taken                                       ? QStringLiteral("S%1").arg(++walk.names)
                     : others.contains(QStringLiteral("Other")) ? QStringLiteral("Other")
                                                                 : others.constFirst();
  const qsizetype told = walk.show.presenter.shown.size();
  const RecordWalk::Button answer = walk.show.presenter.answer;
  sheet->NameField()->setFocus();
  sheet->NameField()->selectAll();
  QTest::keyClicks(sheet->NameField(), to);
  QString done = QStringLiteral("rename stack \"%1\" to \"%2\"").arg(from, to);
  if (!sheet->RenameButton()->isEnabled()) {
    QTest::mouseClick(sheet->CancelButton(), Qt::LeftButton);
    walk.show.window->activateWindow();
    return done + QStringLiteral(": the sheet refuses the name");
  }
  // Edits the page holds as not stored as the user renames: typed or kept, or their store on its
  // way (the sync below answers it), or on a cue whose deletion is on its way (a deletion that
  // fails gives them back, under the stack's folder).
  bool holds = false;
  for (const WalkModel::Rec& rec : walk.model.recs())
    holds =
        holds || walk.model.Holds(rec) || walk.model.Storing(rec) || (rec.going && walk.model.DiffersFromStored(rec));
  // The controller refuses the stores of the same cues in their folder's new place from the move
  // on (a store the move's answer lets go may be there before the walk looks).
  const auto refuseUnder = [&walk](const QString& folder, bool refuse) {
    for (const qint64 number : std::as_const(walk.model.refusing))
      if (!walk.show.Refuse(folder + walk.page.fileName(number), refuse)) return false;
    return true;
  };
  const QString toFolder = QStringLiteral("cues/") + to + u'/';
  if (!taken && !refuseUnder(toFolder, true)) return QStringLiteral("FAULT: a refusal would not be set");
  QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
  walk.show.window->activateWindow();
  int refusedMeanwhile = -1;
  if (typing) done += ApplyWhileMoving(walk, &refusedMeanwhile);
  // The page's record shown leaves first, as a leave of the page does.
  if (const QString fault = walk.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  const bool moved = !PeerStacks(walk).contains(from, Qt::CaseInsensitive);
  if (!taken && !refuseUnder(moved ? walk.folder : toFolder, false))
    return QStringLiteral("FAULT: a refusal would not be lifted");
  bool asked = false;
  QString held;
  for (qsizetype index = told; index < walk.show.presenter.shown.size(); ++index) {
    const MessageDialog& dialog = walk.show.presenter.shown.at(index);
    asked = asked || dialog.cancelVisible;
    if (dialog.message.endsWith(QLatin1String(" cannot be renamed now."))) held = dialog.explanation;
  }
  if (!held.isEmpty()) {
    // Cues whose edits are not stored (kept, typed, or their store on its way) keep the stack's
    // name until they are stored or reverted: the user is told so, which answers the step, and
    // nothing moves.
    // Only the rename's own message: a refusal the sync let come meanwhile is the controller's.
    for (qsizetype index = told; index < walk.show.presenter.shown.size(); ++index)
      if (walk.show.presenter.shown.at(index).message.endsWith(QLatin1String(" cannot be renamed now.")))
        walk.stepAnswers << index;
    if (!holds)
      return QStringLiteral("FAULT: ") + done +
             QStringLiteral(" refused for edits not stored, the model holds none (") + held + u')';
    if (moved) return QStringLiteral("FAULT: ") + done + QStringLiteral(" refused, and moved");
    return done + QStringLiteral(": refused while edits are not stored, told");
  }
  if (taken) {
    // Onto another stack's name only when asked (and agreed to): that stack's cues go.
    if (moved && !(asked && answer == RecordWalk::Button::Action))
      return QStringLiteral("FAULT: ") + done + QStringLiteral(" replaced that stack, nothing asked");
    if (moved) {
      for (auto file = walk.others.begin(); file != walk.others.end();)
        file = file.key().startsWith(toFolder) ? walk.others.erase(file) : std::next(file);
      walk.stacks.removeAll(to);
    }
  }
  if (!moved) return done + (asked ? QStringLiteral(", asked and declined") : QStringLiteral(", not made"));
  walk.stacks.removeAll(from);
  walk.stacks << to;
  if (taken) {
    // Onto a taken name the new place's refusals are set once it moved.
    if (!refuseUnder(walk.folder, false) || !refuseUnder(toFolder, true))
      return QStringLiteral("FAULT: a refusal would not be moved");
  }
  walk.folder = toFolder;
  walk.item = to;
  // The section list learns the new name from the stacks' listing, which takes the page of the
  // old name with its item and shows the renamed stack's. Offline that listing is no request of
  // the window's (the disk's listing workers read it): the user waits for it.
  if (walk.whileWaiting) std::exchange(walk.whileWaiting, nullptr)();
  if (!walk.RunUntil([&walk] { return !walk.show.window->stackListingOut(); }))
    return QStringLiteral("FAULT: ") + done + QStringLiteral(": the stacks were never listed again");
  // The page goes on showing the stack under its new name.
  walk.panel = walk.show.window->currentPanel();
  // The edit whose Apply the move refused goes as the page of the old name leaves: stored, under
  // the new name.
  if (WalkModel::Rec* rec = walk.model.Find(refusedMeanwhile); rec && walk.model.LeftStores(*rec)) {
    done += QStringLiteral(", stored ") + walk.model.Store(*rec);
    if (const QString fault = walk.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  }
  return done + QStringLiteral(" (answers %1)").arg(answer == RecordWalk::Button::Action ? "Action" : "other");
}

// Another stack chosen in the section list, and the page's again: the page leaves as it does
// for any other section.
QString ChooseStack(RecordWalk& walk) {
  QStringList others = walk.stacks;
  others.removeAll(walk.item);
  if (others.isEmpty()) return QStringLiteral("choose stack: no other");
  return walk.AwayAndBack(others.at(walk.random.bounded(int(others.size()))), walk.page.section);
}

// The walk goes on with a stack the show holds (one made first when none is left), its cues as
// the peer holds them and the refusals moved to its folder; the page shown with its rows read.
QString GoOnWithAnotherStack(RecordWalk& walk) {
  walk.panel = walk.show.window->currentPanel();
  QString done;
  if (walk.stacks.isEmpty()) {
    done = NewStack(walk);
    if (done.startsWith(QLatin1String("FAULT: "))) return done;
    if (walk.stacks.isEmpty()) return QStringLiteral("FAULT: no stack is left to go on with (") + done + u')';
    done = QStringLiteral(", ") + done;
  }
  const QString stack = walk.stacks.at(walk.random.bounded(int(walk.stacks.size())));
  const QString folder = QStringLiteral("cues/") + stack + u'/';
  QMap<qint64, QString> files;
  for (const qint64 number : std::as_const(walk.page.numbers))
    if (const auto file = walk.others.constFind(folder + walk.page.fileName(number)); file != walk.others.constEnd())
      files.insert(number, walk.page.storedName(*file));
  for (auto file = walk.others.begin(); file != walk.others.end();)
    file = file.key().startsWith(folder) ? walk.others.erase(file) : std::next(file);
  for (const qint64 number : std::as_const(walk.model.refusing))
    if (!walk.show.Refuse(walk.Path(number), false) || !walk.show.Refuse(folder + walk.page.fileName(number), true))
      return QStringLiteral("FAULT: a refusal would not be moved");
  walk.folder = folder;
  walk.item = stack;
  walk.model.Start(files);
  walk.show.window->SelectItemByName(stack, walk.page.section);
  if (const QString fault = walk.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  if (!walk.RunUntil([&walk] { return !walk.show.window->leavingSection(); }))
    return QStringLiteral("FAULT: the stack \"%1\" was never shown").arg(stack);
  walk.panel = walk.show.window->currentPanel();
  if (!walk.page.view.ours(walk.panel) || CuePanel(walk.panel)->stackName() != stack)
    return QStringLiteral("FAULT: the stack \"%1\" was chosen and its page is not shown").arg(stack);
  if (walk.page.view.count(walk.panel) > 0) walk.page.view.choose(walk.panel, 0);
  if (const QString fault = walk.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  return done + QStringLiteral(", on with \"%1\"").arg(stack);
}

// The stack shown deleted: its cues go with its folder, and its page with it.
QString DeleteStack(RecordWalk& walk) {
  CuesEditorPanel* panel = CuePanel(walk.panel);
  const QString stack = StackOf(walk.folder);
  // What the steps before it did is checked first: the model forgets the stack's records with it.
  if (const QString fault = walk.Check(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  if (!panel || !ChooseExtra(panel, QStringLiteral("Delete"))) return QStringLiteral("delete stack: not offered");
  DeleteCueStackWindow* sheet = OpenedSheet<DeleteCueStackWindow>();
  if (!sheet) return QStringLiteral("FAULT: the delete sheet never opened");
  QTest::mouseClick(sheet->DeleteButton(), Qt::LeftButton);
  walk.show.window->activateWindow();
  if (const QString fault = walk.Sync(); !fault.isEmpty()) return QStringLiteral("FAULT: ") + fault;
  // The page leaves with its stack; while it stays, it settles as at any quiet point.
  if (QString why; walk.panel && !walk.Quiet(&why))
    return QStringLiteral("FAULT: the window never became quiet: ") + why;
  if (PeerStacks(walk).contains(stack, Qt::CaseInsensitive))
    return QStringLiteral("delete stack \"%1\": not deleted").arg(stack);
  walk.stacks.removeAll(stack);
  if (walk.show.window->currentPanel() == walk.panel.data() && walk.panel && CuePanel(walk.panel)->stackName() == stack)
    return QStringLiteral("FAULT: the stack \"%1\" was deleted and its page stays shown").arg(stack);
  walk.model.Start({});
  return QStringLiteral("delete stack \"%1\", its page gone").arg(stack) + GoOnWithAnotherStack(walk);
}

// The section list lists the stacks the peer holds, which are those the model has.
QString CheckStacks(RecordWalk& walk) {
  QStringList listed = walk.show.window->stackList;
  listed.sort(Qt::CaseInsensitive);
  QStringList expected = walk.stacks;
  expected.sort(Qt::CaseInsensitive);
  const QStringList held = PeerStacks(walk);
  if (held != expected)
    return QStringLiteral("the show holds the stacks %1, the model has %2")
        .arg(held.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
  if (listed != expected)
    return QStringLiteral("the section list lists the stacks %1, the show holds %2")
        .arg(listed.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
  return QString();
}
}  // namespace

namespace WalkPages {
WalkPage CuePage() {
  WalkPage page;
  page.name = QStringLiteral("Cues");
  page.item = QStringLiteral("Main");
  page.section = QStringLiteral("Cues");
  page.folder = QStringLiteral("cues/Main/");
  page.listEditor = false;
  page.registerPanels = [] {
    // The content page is a double that keeps what the panel sends it.
    CuesEditorPanel::ContentPages() = [](QWidget* parent,
                                         std::function<void(const QString&, const QJsonValue&)> message,
                                         std::function<void()> gone) {
      return std::make_unique<CueEditorTest::FakePage>(parent, std::move(message), std::move(gone));
    };
    CuesEditorPanel::Register();
  };
  page.keys = {EditorPanelRegistry::kCues};
  page.fileName = [](qint64 number) { return CueResource(number).FileName(); };
  page.file = [](qint64 number, const QString& name) { return CueEditorTest::CueFile(number, name); };
  page.storedName = [](const QByteArray& file) {
    const std::shared_ptr<CueResource> cue = CueEditorTest::Decoded(file);
    return cue ? cue->name : QString();
  };
  page.recordName = [](qint64 number) { return QStringLiteral("Cue ") + CueResource(number).IDString(); };
  page.idString = [](qint64 number) { return CueResource(number).IDString(); };
  for (qint64 number = 1; number <= 9; ++number) page.numbers << number * kCue;
  page.numberBackOnCancel = true;
  page.replaceQuestion = QStringLiteral("Do you want to replace it with the new ");
  page.copiesFiles = true;
  page.duplicateText = [](qint64 number) { return CueResource(number).IDString(); };
  page.files = {
      {1 * kCue, QStringLiteral("One")}, {3 * kCue, QStringLiteral("Three")}, {5 * kCue, QStringLiteral("Five")}};
  page.refused = {5 * kCue, 9 * kCue};
  page.aside = {{QStringLiteral("cues/Other/") + CueResource(kCue).FileName(),
                 CueEditorTest::CueFile(kCue, QStringLiteral("Elsewhere"))}};
  page.list = [](VSEditorPanel* panel) { return CuePanel(panel) ? CuePanel(panel)->ObjectList() : nullptr; };
  page.nameField = [](VSEditorPanel* panel) -> SuperTextField* {
    CuesEditorPanel* cues = CuePanel(panel);
    return cues && cues->PropertiesPanel() ? cues->PropertiesPanel()->NameField() : nullptr;
  };
  page.typeNumber = [](VSEditorPanel* panel, qint64 number) {
    CuesEditorPanel* cues = CuePanel(panel);
    if (!cues || !cues->PropertiesPanel()) return;
    SuperTextField* field = cues->PropertiesPanel()->NumberField();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, CueResource(number).IDString());
  };
  page.applyButton = [](VSEditorPanel* panel) -> QWidget* { return CuePanel(panel)->ApplyButton(); };
  page.revertButton = [](VSEditorPanel* panel) -> QWidget* { return CuePanel(panel)->RevertButton(); };
  page.newButton = [](VSEditorPanel* panel) -> QWidget* { return CuePanel(panel)->NewButton(); };
  page.deleteButton = [](VSEditorPanel* panel) -> QWidget* { return CuePanel(panel)->DeleteButton(); };
  page.openDuplicate = [](VSEditorPanel* panel) { CuePanel(panel)->DuplicateShowDialog(); };
  page.refresh = [](VSEditorPanel* panel) { CuePanel(panel)->ObjectList()->RefreshListing(-1); };
  page.steps = {
      {QStringLiteral("choose stack"), 1, ChooseStack},
      {QStringLiteral("new stack"), 1, NewStack},
      {QStringLiteral("rename stack"), 1, [](RecordWalk& walk) { return RenameStack(walk, false); }},
      {QStringLiteral("rename stack onto another's"), 1, [](RecordWalk& walk) { return RenameStack(walk, true); }},
      {QStringLiteral("rename stack, applying meanwhile"), 1,
       [](RecordWalk& walk) { return RenameStack(walk, false, true); }},
      {QStringLiteral("delete stack"), 1, DeleteStack},
      {QStringLiteral("type while a change of the record is out"), 3,
       [](RecordWalk& walk) { return walk.TypeWhileOut(); }}};
  page.stacks = {QStringLiteral("Main"), QStringLiteral("Other")};
  page.check = CheckStacks;
  OnRecordList(page);
  return page;
}
}  // namespace WalkPages
