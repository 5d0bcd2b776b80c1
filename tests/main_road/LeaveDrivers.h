#pragma once
// How the leave table drives each page kind of the editor registry through the real editor
// window: where its item is, what show it reads, how a user makes a valid edit, one the page
// refuses and one left in an open cell, how it is applied, and how the stored file is read back;
// or that the page stores nothing at all. One driver per registered panel class, keyed by its
// name: a class without one fails the table, so a new page joins it by itself.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class VSEditorPanel;

struct LeaveDriver {
  // The item that shows the page: "SECTION/Item", or "SECTION/Item/Child" for a cue stack.
  QString item;
  // The item is listed only while the show is the controller's running show (LIVE).
  bool live = false;
  // The show's files besides "show.cfg", below the show folder; `showConfig` replaces the usual one.
  QList<std::pair<QString, QByteArray>> files;
  QByteArray showConfig;

  // Waits until the page shows what it read; false when it did not come.
  std::function<bool(VSEditorPanel*)> ready;

  // A page that stores nothing (a live view): `type` does what a user does there.
  bool storesNothing = false;

  // The file the page stores, below the show folder.
  QString file;
  // The edit is stored as it is made (a zone created, a file deleted): the page holds no edits,
  // and a store refused then is told as it happens, before any leave.
  bool storesAsTyped = false;
  // Types the valid edit as the user does; true once the page holds it.
  std::function<bool(VSEditorPanel*)> type;
  // Whether the page still shows the valid edit, not stored.
  std::function<bool(VSEditorPanel*)> shows;
  // Whether the stored file holds the valid edit.
  std::function<bool(const QByteArray&)> holds;
  // Presses the page's Apply; none for a page without one.
  std::function<bool(VSEditorPanel*)> apply;
  // The Apply shows a progress that blocks the window until its store has ended.
  bool applyBlocks = false;

  // An edit the page refuses (none when it refuses nothing): typed over the valid one, shown as
  // typed after the refusal, and put right as the user does so the valid edit is pending again.
  std::function<bool(VSEditorPanel*)> typeRefused;
  std::function<bool(VSEditorPanel*)> showsRefused;
  std::function<bool(VSEditorPanel*)> mend;
  // The first words of the page's refusal.
  QString refusal;

  // The valid edit typed into a cell left open (none for a page without cells).
  std::function<bool(VSEditorPanel*)> openCell;

  // A page of several records: chooses another one as the user does, which applies the edit (none
  // for a page of one record, a page that stores as the user acts, or one that stores nothing);
  // true once the page shows the other record.
  std::function<bool(VSEditorPanel*)> other;
  // An edit of the other record, another each time, made while the refused store waits for its
  // answer: a page that chooses a refused record again by itself (a list editor) leaves the user on
  // the other one only while it holds an edit. None where the page never does.
  std::function<bool(VSEditorPanel*)> typeOther;
  // What the user does on the page to see the edit again once it shows its record (a tab, an
  // instance chosen); none where the record shows it at once.
  std::function<bool(VSEditorPanel*)> revisit;
  // Presses the page's Revert, which takes the edit of the record shown back.
  std::function<bool(VSEditorPanel*)> revert;
  // What the user reads when the store of the valid edit is refused, and when it gets no answer in
  // time (it may have been made).
  QString storeRefusal;
  QString storeUnanswered;
  // Kept edits are tried with a controller that does not answer too: one page of each kind.
  bool keptSilence = true;
};

namespace LeaveDrivers {
// Every driver, by the panel class it drives.
const QHash<QString, LeaveDriver>& Table();
// "SECTION/Item[/Child]" split into the item's name and its parent's.
std::pair<QString, QString> ItemAndParent(const QString& item);
}  // namespace LeaveDrivers
