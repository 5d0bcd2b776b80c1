#pragma once
// The record pages a walk takes, one row each, from the show editor window's registry: where each
// sits in the section list, what its records' files are called and hold, and its controls as a
// user reaches them. The list pages share the list editor's controls; a page of its own (cues,
// functions) brings its own, and the steps only it has.
#include <QWidget>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class SuperTextField;
class VSEditorPanel;
class VSResourceListBox;
struct RecordWalk;

struct WalkPage {
  // Its row's name, which VS_WALK_PAGE chooses ("Macros").
  QString name;
  // Its item in the section list.
  QString item;
  QString section;
  // The folder of its records below the show ("macros/").
  QString folder;
  // Walked in CI; else only when asked for by name (a page still being moved onto the records'
  // one road fails there).
  bool inCI = true;
  // Taken into the shared directed rows (WalkRows, RecordWalkFound) when walked in CI; a page whose
  // walk keeps a model of its own has no part in them.
  bool sharedRows = true;
  bool InSharedRows() const { return inCI && sharedRows; }
  // A page of the list editor (the list pages' directed rows run on it); the cue page is its own.
  bool listEditor = true;
  // Registers its panel with the registry (under `keys`, taken away after the walk).
  std::function<void()> registerPanels;
  QList<const char*> keys;

  // Its records: a number's file name, a file holding a record with that name, the name a file
  // holds (empty when it holds no record), and the name its messages give a number ("Macro 5").
  std::function<QString(qint64 number)> fileName;
  std::function<QByteArray(qint64 number, const QString& name)> file;
  std::function<QString(const QByteArray& file)> storedName;
  std::function<QString(qint64 number)> recordName;
  // A number as the record itself writes it (a timecode event's as its time), which the list's
  // own messages (a paste's, a cut's) give after the list's word for a record.
  std::function<QString(qint64 number)> idString;
  // The word its pastes' messages name a record with, where the page pastes on its own (the
  // shared controls); empty: the list's.
  QString pasteWord;
  // The numbers a walk gives records, as the number field and the Duplicate sheet take them.
  QList<qint64> numbers;
  // The user's Cancel at the overwrite question of an Apply puts the number typed back (cues);
  // elsewhere it stays typed.
  bool numberBackOnCancel = false;
  // How its question before a record never stored replaces a number taken explains itself (cues);
  // empty where the page asks only as of any renumbering. A paste asks in the same words, and
  // explains itself otherwise.
  QString replaceQuestion;
  // Its Duplicate copies the record's file, not what the page shows of it (cues).
  bool copiesFiles = false;
  // A refused copy stays listed, the user's to store again or cancel (functions).
  bool keepsRefusedCopies = false;
  // A deletion takes the file the record has once its stores ahead are answered, the one a refused
  // renaming left it under (functions); elsewhere the record as applied, nothing where they put
  // nothing. The two differ in where each page resolves the path (at the deletion's turn, or as
  // it is asked), not as behaviours meant to differ.
  bool deletesWhereStored = false;
  // A store under a number its record's file did not have (new, or renumbered) first lists the
  // folder to check that no file has it (functions): a listing given up there stores nothing.
  bool checksNewNumbers = false;
  // A listing that reads a file another client changed under a record's kept edits takes the
  // change into what was not typed (functions: the shared resource manager); elsewhere the record
  // keeps all it holds over the file read.
  bool takesChangesUntyped = false;
  // A change given up lists the folder again (the record road does); false: only a deletion
  // given up does (functions: a store not answered in time is read again at the next listing).
  bool listsAfterStoreGivenUp = true;
  // A record never stored is listed under the number typed on it, having no other key (functions,
  // whose name cell is both): its first store refused leaves it there.
  bool newListedAsTyped = false;
  // The text typed into the Duplicate sheet for a number.
  std::function<QString(qint64 number)> duplicateText;
  // What the page tells when it makes no copy under a number another record may hold: named so
  // in its field, or left by its renumbering still on its way (functions); empty where a copy
  // goes onto such a number.
  QString copyNumberHeld;

  // How a walk opens it: the files of its records (number -> name), the numbers whose stores are
  // refused from the start (one with a file, one without), and files of the show beside them.
  QMap<qint64, QString> files;
  QSet<qint64> refused;
  QList<std::pair<QString, QByteArray>> aside;
  // The sections of its kind the show holds as the walk opens it (cue stacks); none elsewhere.
  QStringList stacks;

  // Its controls, on its panel shown. A page of the record list (the list pages, cues) has
  // `list` and `nameField`, which its `view` and shown field are made of (WalkPages::OnRecordList);
  // a page listing otherwise (functions) has neither.
  std::function<VSResourceListBox*(VSEditorPanel* panel)> list;
  std::function<SuperTextField*(VSEditorPanel* panel)> nameField;
  // Its list as the user reads it and chooses in it.
  struct View {
    // Whether the panel is this page's.
    std::function<bool(VSEditorPanel* panel)> ours;
    // Its rows (a group's or a folder's among them), and the row chosen (-1: none).
    std::function<qint64(VSEditorPanel* panel)> count;
    std::function<qint64(VSEditorPanel* panel)> chosen;
    // The number of a row's record (-1: the row is no record's), and what the row shows of it
    // (none: nothing read).
    std::function<qint64(VSEditorPanel* panel, qint64 row)> number;
    std::function<std::optional<QString>(VSEditorPanel* panel, qint64 row)> shown;
    // The row chosen as the user clicks it.
    std::function<void(VSEditorPanel* panel, qint64 row)> choose;
    // Listed and every row read, as the page first shows.
    std::function<bool(VSEditorPanel* panel)> read;
    // What it still waits for before it is quiet (empty: nothing); a row of a number `unfiled`
    // holds (the model's record never stored there) has no file to read.
    std::function<QString(VSEditorPanel* panel, const std::function<bool(qint64 number)>& unfiled)> waiting;
    // Its word for a record in its own messages ("Macro").
    std::function<QString(VSEditorPanel* panel)> word;
    // A row as the walk's account tells it.
    std::function<QString(VSEditorPanel* panel, qint64 row)> describe;
  } view;
  // The field of what a record shows (a name; a function's code), off while none is shown; what
  // it holds; typed over key by key and left.
  std::function<QWidget*(VSEditorPanel* panel)> shownField;
  std::function<QString(VSEditorPanel* panel)> shownText;
  std::function<void(VSEditorPanel* panel, const QString& text)> typeShown;
  // The words the page tells that New (or a copy) has no number or name known to be free with,
  // and starts its question before a deletion with.
  QString noneFree = QStringLiteral("No number is known to be free");
  QString deleteQuestion = QStringLiteral("Do you want to delete");
  // How a refused copy is told (`failed`: " could not be ", " may not have been "); empty: as
  // the record copied, "copied to" the copy.
  std::function<QString(qint64 from, qint64 to, const QString& failed)> copyTold;
  // Types the number into the number field key by key, over what it holds, and leaves the field.
  std::function<void(VSEditorPanel* panel, qint64 number)> typeNumber;
  std::function<QWidget*(VSEditorPanel* panel)> applyButton;
  std::function<QWidget*(VSEditorPanel* panel)> revertButton;
  std::function<QWidget*(VSEditorPanel* panel)> newButton;
  std::function<QWidget*(VSEditorPanel* panel)> deleteButton;
  // Opens the Duplicate sheet for the record chosen.
  std::function<void(VSEditorPanel* panel)> openDuplicate;
  std::function<void(VSEditorPanel* panel)> refresh;

  // The steps only this page has: each answers what it did ("FAULT: ..." when the model found
  // something wrong), or empty when it does not apply now. A page that takes no shared step
  // (`sharedSteps` false) lists every step it takes, the shared ones that apply among them.
  bool sharedSteps = true;
  struct Step {
    QString name;
    int weight = 1;
    std::function<QString(RecordWalk& walk)> take;
  };
  QList<Step> steps;
  // What only this page checks at a quiet point (its stacks); empty when all is well.
  std::function<QString(RecordWalk& walk)> check;
  // A page whose records keep state the shared model does not hold walks a seed on its own, with
  // a model of its own (stations): the fault it ends on (empty: none) and its account.
  std::function<QString(const WalkPage& page, quint32 seed, bool offline, QString* account)> walk;

  QString Path(qint64 number) const { return folder + fileName(number); }
  // The number whose file a file name is; -1 when none of the walk's numbers.
  qint64 NumberOf(const QString& name) const;
};

namespace WalkPages {
// Every page of the registry the walk knows, the list pages first.
const QList<WalkPage>& All();
const WalkPage* Named(const QString& name);
// The view and shown field of a page of the record list, made of its `list` and `nameField`.
void OnRecordList(WalkPage& page);
// The cue page (WalkCuePage.cpp).
WalkPage CuePage();
// The Functions page (WalkFunctionsPage.cpp).
WalkPage FunctionsPage();
// The Stations page (WalkStationsPage.cpp), and a history of it of the steps named ("new",
// "name", "choose 0" ...: WalkStationsPage.cpp), walked as a seed is: its fault, empty when none.
WalkPage StationsPage();
QString StationsHistory(const QStringList& steps, bool offline, QString* account);
// The Zones page (WalkZonesPage.cpp), and a history of it of the steps named ("new Bar",
// "choose 0", "delete" ...: WalkZonesPage.cpp), walked as a seed is: its fault, empty when none.
WalkPage ZonesPage();
QString ZonesHistory(const QStringList& steps, bool offline, QString* account);
// The Plugins page (WalkPluginsPage.cpp).
WalkPage PluginsPage();
}  // namespace WalkPages
