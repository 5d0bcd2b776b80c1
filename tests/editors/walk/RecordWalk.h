#pragma once
// A seeded random walk of one record page in the real editor window, against Apache and the fake
// controller (every reply through a relay that holds it until the walk lets it go) or an offline
// project's working folder, checked against a model of what the user did that asks the program
// nothing (WalkModel).
//
// Each step is the user's (a name typed key by key, applied or not; another record chosen; a
// number typed and applied; New, Delete, Cut, Copy, Paste, Duplicate through its sheet, Revert,
// Refresh; another section and back; each question answered as the walk draws), the page's own
// (WalkPage::steps), or the controller's: its replies let go one at a time, the oldest request's
// first (online every reply is held until then); its answers stopped while requests are out, so
// they give up, the controller having done them; its stores of a number refused from then on, or
// no longer (online the relay sends them to a refused place, offline the disk refuses the file),
// among them numbers whose records have files; a file changed, made or taken away under the page.
// At a quiet point, and before the way out, the model checks that the page's folder holds what it
// says, every other file is as it was, every row lists a record as the model has it (its work or
// its file), and the user was told exactly the refusals and time-outs the model has. The way out
// (Close, Quit, Save, Save As) asks about kept work exactly when the model holds work of records
// other than the one shown that is not stored, and what it leaves behind is what was stored.
//
// A seed takes one history however loaded the machine is: before each step that lets the event
// loop run with requests out, the walk waits until every one has reached the relay and is held.
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "../lists/ListEditorTestSupport.h"
#include "AnswerName.h"
#include "DialogPresenter.h"
#include "WalkModel.h"
#include "WalkPages.h"

class QObject;
class SuperTextField;
class VSEditorPanel;
class VSResourceListBox;

// The show of a walk: ListEditorTest::Show with the controller's walk steps.
struct WalkShow : ListEditorTest::Show {
  explicit WalkShow(const WalkPage& page);
  ~WalkShow();
  // From now on the controller refuses stores of the number, or no longer.
  bool Refuse(const QString& path, bool refuse);
  // Another client writes the file (none: takes it away), dated apart from what a listing saw.
  bool Change(const QString& path, const std::optional<QByteArray>& data);
  // The section list item's page, once its list has read every record.
  VSEditorPanel* SelectPage();
  VSEditorPanel* SelectPage(const QString& item, const QString& section);
  const WalkPage& page;

 private:
  QSet<QString> mRefusedPaths;
  // By path, the latest date a file had when Change wrote it or took it away: the page's own
  // stores date it by the clock, which may be behind a date given before, so the date a file
  // has at a change is not the only one a listing may have seen.
  QHash<QString, QDateTime> mLatestDates;
};

// The road of a walk, every page's: the first check, up to `steps` steps (a step's account
// beginning "FAULT: " ends it), offline a sync after each, then the way out. A page with a model
// of its own (WalkPage::walk) gives its own check, step, sync, way out and trace line.
struct WalkRoad {
  std::function<QString()> check, step, sync, leave, trace;
  int steps = 0;
};

struct RecordWalk {
  using Button = DialogPresenter::Button;
  RecordWalk(const WalkPage& page, quint32 seed, bool offline);
  // Past the walk's end the relay holds nothing: the show's window goes as it would.
  ~RecordWalk();

  const WalkPage& page;
  WalkShow show;
  QPointer<VSEditorPanel> panel;
  WalkModel model;
  QRandomGenerator random;
  const bool offline;
  // The folder of the page's records below the show: the page's, or where a rename moved it.
  QString folder;
  // The page's item in the section list: the page's, or the name a rename gave its stack.
  QString item;
  // The page walks with a model of its own (WalkOwn): the shared one holds nothing of it.
  bool ownModel = false;
  // The page's sections of its kind (cue stacks) as the model has them.
  QStringList stacks;
  // The connections' own time-out as the walk found it: online the walk holds every reply as long
  // as it likes (kHeldMs), and gives it up itself (TimeOut).
  const int timeOutBefore;
  // Online every reply is held, the walk letting them go one at a time.
  bool paced = false;
  QStringList steps;
  int names = 0;
  int changes = 0;
  // The number the last renumbering left: a user puts a copy there as often as anywhere.
  qint64 leftNumber = -1;
  // The dialog shown first since the last quiet point.
  qsizetype toldBefore = 0;
  // The dialogs that answered a step of the user's (a step the page declined, told why), which
  // the check of what the user was told about the controller's answers leaves aside.
  QSet<qsizetype> stepAnswers;
  // A read or listing gave up, or a file changed under the page: the page lists what it listed
  // before until the user refreshes it, which the check does first.
  bool refreshDue = false;
  // The files outside the page's folder as the walk began; none changes.
  QMap<QString, QByteArray> others;
  // The list's word for a record in its own messages ("Macro").
  QString listWord;
  // What happens while the user waits for the page after New, or for the stacks' listing after a
  // stack's rename, once the window's stores have settled (a directed row lets a held disk go on
  // there); once.
  std::function<void()> whileWaiting;
  // The answer the way out's questions get, when a test sets it; else drawn.
  std::optional<Button> leaveAnswer;

  // ---- Opening: the peer's files (number -> name), the numbers whose stores are refused, the
  // page shown with its first row chosen; online every reply held from then on.
  bool Open(const QMap<qint64, QString>& files, const QSet<qint64>& refused);
  // As the page opens its walks (WalkPage::files, refused, aside).
  bool Open();
  // The fault of an Open that answered false: the step of the opening that did not end.
  QString NotOpened() const;
  QString Path(qint64 number) const { return folder + page.fileName(number); }

  // ---- What the user sees
  // The record list and name field of a page of the record list (none elsewhere).
  VSResourceListBox* List() const;
  SuperTextField* NameField() const;
  // The field of what the record chosen shows, while it is on (WalkPage::shownField).
  QWidget* ShownField() const;
  QList<std::pair<qint64, QString>> Rows() const;
  qint64 SelectedNumber() const;
  QString RowName(qint64 row) const;
  // The row of the number's record; -1 when none lists it.
  qint64 RowOf(qint64 number) const;
  // The model's record of the row chosen; none when no row is chosen, or when the row lists what
  // the model never had (`stray` says which, for the step's verdict).
  WalkModel::Rec* Shown();
  int ShownId();
  // The record the user sees under `number` in `rows` (as the page listed them before the step):
  // the model's, or one it let go of or never took up that the page lists still (Listed). None
  // for the record `left`, which the step's store of it may list there.
  WalkModel::Rec* ListedIn(const QList<std::pair<qint64, QString>>& rows, qint64 number, int left);

  // ---- Steps: each answers what it did, "FAULT: ..." when something was wrong.
  QString Step();
  QString DrawnStep();
  QString stray;
  QString TypeName(bool apply);
  // Types the name the page holds as stored for the record shown back over its field, key by key,
  // with no Apply: nothing is left to apply, unless the number holds an edit of its own.
  QString TypeStoredName();
  QString Choose(qint64 row);
  // Another row chosen, drawn: a third of the time where the last renumbering left.
  QString ChooseDrawn();
  QString Renumber(qint64 number);
  // A number for a renumbering (`refused`: a third of the time one refused now) or a copy (a third
  // of the time the number the last renumbering left).
  qint64 DrawNumber(bool refused);
  QString New();
  QString Delete();
  QString CopyOrCut(bool cut);
  QString Paste();
  QString Duplicate(qint64 to);
  // A change of the record shown (one chosen first, when none is) goes out (a Duplicate of it, a
  // renumbering over another listed record, its deletion, or an Apply, its stores refused first
  // half the time), and while it is out the user types a name on that record: applied again after
  // an Apply (then reverted once answered, half the time), else left typed; half the time the user
  // then looks.
  QString TypeWhileOut();
  QString Revert();
  QString Refresh();
  // A change under the page still to be listed: the user refreshes and presses New before the
  // listing has come.
  QString RefreshThenNew();
  QString AwayAndBack();
  // To that item of the section list (another cue stack) and back to the page's.
  QString AwayAndBack(const QString& awayItem, const QString& awaySection);
  // The controller's steps.
  QString LetGo();
  QString TimeOut();
  // The controller stops answering: every request out gives up, `cut` hearing the request lines
  // that waited at the relay (what the controller had done) before they do. A fault, or empty with
  // how many gave up in `gaveUp`.
  QString GiveUp(const std::function<void(const QStringList& awaiting)>& cut, qsizetype* gaveUp);
  // (`sync`: the page's own quiet point, reached first; else the walk's.)
  QString RefuseOrAllow(const std::function<QString()>& sync = {});
  QString ChangeFile();
  // The same, for a number chosen: stores of it refused or no longer; its file made or changed to
  // hold a record of that name, or taken away (none).
  QString Refuse(qint64 number, bool refuse, const std::function<QString()>& sync = {});
  QString Change(qint64 number, const std::optional<QString>& name);

  // ---- Quiet points and the way out
  // Lets every reply go and settles the model; a fault when the window never settled.
  QString Sync();
  // What the model finds wrong at a quiet point; empty when nothing.
  QString Check();
  // The user stops to look: the check as a step.
  QString CheckStep();
  enum class Way { Close, Quit, Save, SaveAs };
  QString Leave(Way way);
  // The walk's way out, drawn; offline Save, Save As or Close, online Close or Quit.
  QString Leave();
  // Walks the road from the page opened: the fault it ends on, empty when none.
  QString Walk(const WalkRoad& road);
  // Opens the page and walks the road of a page with a model of its own (WalkPage::walk): `start`
  // takes its model up once the page is open, `model` tells it for the account. The fault it ends
  // on, and in `account` every step taken.
  QString WalkOwn(const WalkRoad& road, const std::function<void()>& start, const std::function<QString()>& model,
                  quint32 seed, QString* account);
  // The account of the walk, for a failure.
  QString Account(const QString& fault) const;
  // The shared model (unless the page has its own), the rows and what the window keeps.
  QString Describe() const;

  // ---- The pacing of replies
  QList<const QObject*> Requests() const;
  int Out() const { return int(Requests().size()); }
  // Whether a request (its URL or the relay's request line) is the cue page's live poll: sent on
  // the page's own timer, out or not at a step as the clock has it, so what the walk draws and
  // what it takes a time-out to have cut count none of it.
  static bool LivePoll(const QString& request);
  // The requests out but the live poll.
  int UserOut() const;
  bool Settle();
  bool LetGoOldest();
  // A request line's method and the number of the page's record it is of; none for another path.
  std::optional<std::pair<QString, qint64>> OfRecord(const QString& line) const;
  // The request lines waiting at the relay for their replies; none when the relay told nothing.
  std::optional<QStringList> Awaiting();
  // Replies let go one at a time, the oldest first, until a request of that method ("DELETE")
  // waits at the relay: what an answer sends next, out on its own.
  bool LetGoUntilAwaiting(const QString& method);
  bool RunUntil(const std::function<bool()>& done);
  // The step is over: a let the relay still keeps for a connection it never took can apply to
  // nothing of the step's, and goes (a later connection on that port is held as any other). The
  // lets never used are kept for the walk's account.
  void StepEnded();
  QStringList unusedLets;
  // Where RunUntil last stopped short, and what was out then.
  QString paceStop;
  QString Waiting();
  bool Quiet(QString* why = nullptr);

  // ---- For a page walking with a model of its own (WalkPage::walk)
  // An answer for the questions of a step, drawn, and its name in the account.
  Button Draw();
  // One of the steps, drawn by its weight.
  QString DrawStep(const QList<std::pair<int, std::function<QString()>>>& steps);
  // The dialogs shown from `from` on whose message starts with or contains `text`.
  bool Asked(qsizetype from, const QString& text) const;
  // The window asked about kept work (Discard Changes) from the dialog `from` on.
  bool AskedAboutKept(qsizetype from) const;
  // The window's command of the key (Ctrl+key) as the user gives it, from the page's focus; false
  // when the window never came to the front.
  bool Command(Qt::Key key);
  // The controller's steps and the user's check, on the page's own quiet point (`sync`, `check`).
  QString LetGo(const std::function<QString()>& sync);
  static QString CheckStep(const QString& fault);
  // Notes chosen in the section list since the dialog `from` (the page's model took what the
  // leave stores; `stays`: a refusal while it runs keeps the page, its kept work left to come back
  // to, unasked), and back: `sync` lets the replies go. A fault ("FAULT: ..."), or how it ended.
  QString BackFromNotes(qsizetype from, bool stays, const std::function<QString()>& sync);
  // What the window said from the dialog `from` on: whether it asked about kept work, how many
  // refusals (`refusal`) it told before that and after the answer (what Show Changes goes on to
  // is no longer the leave's), and each message.
  struct Told {
    bool asked = false;
    int refusals = 0;
    int refusalsAfter = 0;
    QStringList lines;
  };
  Told ToldSince(qsizetype from, const std::function<bool(const QString& message)>& refusal) const;
  // Close (Ctrl+W) as the user gives it, its questions answered as drawn: a fault when the window
  // never came to the front or the close never ended; else the answer, whether the window is
  // still open, and what it said (`refusal`: ToldSince).
  struct Closed {
    Button answer = Button::Action;
    bool stayed = false;
    Told told;
  };
  QString CloseByKey(const std::function<bool(const QString& message)>& refusal, Closed* closed);
  // The window's leave contract at that Close: asked exactly when the model holds refused work
  // not stored (`kept`, named), unless the leave's own store was refused and told (`toldAtLeave`;
  // `refusedAtLeave`: refused, told or asked about; once before the question when told); gone
  // exactly when nothing is kept or its work was discarded; after the answer, `refusalsAfter`
  // refusals told. `told`: what the window said.
  QString CloseVerdict(const QStringList& kept, bool refusedAtLeave, bool toldAtLeave, int refusalsAfter,
                       Button answer, bool stayed, const Told& told) const;
  // The show's files as the way out left them: online the controller's; offline the working
  // folder's while the window stays, once it went the project file's unpacked (none when that does
  // not unpack: `fault`).
  std::optional<QMap<QString, QByteArray>> LeftFiles(bool stayed, QString* fault) const;
  // Where those files are, in a fault's words.
  QString LeftPlace(bool stayed) const;

 private:
  void Note(const QString& step) { steps << step; }
  // Whether the page asked, from `from` on, before a record never stored replaced the number's
  // (WalkPage::replaceQuestion).
  bool AskedToReplace(qsizetype from, qint64 number) const;
  // The page leaves the record shown (another chosen, New, Paste, Cut, Duplicate, a leave): what
  // it holds is stored (unless it is held back: WalkModel::LeftStores), a question about the
  // number it overwrites answered; false when that
  // answer kept the page on it. `from`: the first dialog of the step. The page stores it as by
  // the user's own Apply (a Cancel at that question puts the number back where the page does so at
  // an Apply), but where the window leaves the page (`byWindow`: another section, a way out).
  bool LeaveShown(WalkModel::Rec* rec, qsizetype from, Button answer, QString* account, bool byWindow = false);
  QString Identify();
  // `applied`: by the user's own Apply, or as one by a step of the page's (another record chosen,
  // New, Cut, Paste, Duplicate); not by the window leaving the page.
  QString StoreOf(WalkModel::Rec& rec, qsizetype from, Button answer, bool applied = false);
  // Ends an Open that did not: `why` is the step of the opening that did not end.
  bool Unopened(const QString& why);
  int mShownId = 0;
  QString openFault;
};

namespace WalkSeeds {
// The seeds a walk takes: VS_WALK_SEEDS=1,2,3, or 1 to VS_WALK_COUNT, else `byDefault`.
QList<quint32> Seeds(const QList<quint32>& byDefault);
int Steps(int byDefault);
}  // namespace WalkSeeds
