#pragma once
// What a walk of one record page knows without asking the program: the files the user's steps
// leave in the page's folder, taken in the order the user took them, and the records those steps
// and files make, among them those holding work of the user's that is not in their files (a row
// the page lists is checked against them, never taken for a record of its own). It is told what
// the user typed, applied and answered, what the controller refused, let give up or changed, and
// what the user was told; it reads the peer's files. It never asks the program what it kept or
// stored: its verdicts say what the program must show and ask.
//
// The order is the user's: each step's changes take effect in the model as the step is taken (a
// record left is stored before the step goes on), as if each were answered at once. That is the
// contract of the window's queue: a change of a path runs after every earlier one on that path,
// and a deletion removes only what the record's own earlier changes put there. Whether a store is
// refused is known when it is made (refusals change only while nothing is on its way). What a
// refusal does to a record on the page (back to its number, or left under the one applied when
// another took its number meanwhile; a refused copy or paste gone unless typed on) is settled at
// a sync, when every reply held has been let go, as the program settles it when the answer comes.
// A request the controller stopped answering (a time-out) was made all the same, and what the
// change it began would have done next (the deletion of a renumbered record's old file) never is.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <optional>

class WalkModel {
 public:
  // A record as the page lists it.
  struct Rec {
    int id = 0;
    // The number its row is listed under; the one it is stored under next (its number field);
    // the number of its own file (-1: it has none, never stored or its file taken by another).
    qint64 number = -1;
    qint64 to = -1;
    qint64 own = -1;
    QString shown;
    // Made by New, or typed on: what it holds is the user's.
    bool work = false;
    // The page holds it as one never stored (made by New, or its first store or copy refused):
    // it has no file the page knows of, so Cancel, Delete and Cut take it away with no request.
    bool neverStored = false;
    // A refusal or time-out of its store was told, and the record kept what it held.
    bool kept = false;
    // Typed on since its last store went out: stored behind a store of the page answered.
    bool typedSinceStore = false;
    // An Apply of what was typed was declined since (Cancel at the question about the number it
    // overwrites): the user sees those edits left to apply, and the page stores nothing of them
    // behind an answer until more is typed.
    bool declined = false;
    // Its last store was made but not answered in time: until the page reads its file again, it
    // takes what it showed for edits of its own, and a leave of it stores them.
    bool unreadSinceCut = false;
    // A copy the user agreed to make over its own file was not answered in time: until the page
    // reads the file again, the copy may be there.
    bool copiedOverUnread = false;
    // What its stores not answered in time sent: a listing that finds its file holding one of
    // them takes the file for its stored copy.
    QStringList sentUnanswered;
    // What its file held as a deletion of it went out that was not answered in time: the page
    // keeps it as maybe there until a listing finds a file under the record's number.
    QStringList leftByDeletion;
    // Its file was taken away under the page, or its copy or paste given up was refused in truth:
    // the page holds it as a stored record still.
    bool heldAsStored = false;
    // Deleted or cut, its deletion not answered yet: its row goes when it is, unless a store of
    // it since stores it anew.
    bool going = false;
    // Put back under its old number by its renumbering given up ahead of its deletion under the
    // number applied, that deletion given up too, nothing typed on it since the user took it
    // away: the deletion may have landed, so only the user's own Apply stores the renumbering
    // again. Every other way off it (another record chosen, New, another section, the way out)
    // leaves it kept work of the window's, which a Close, Quit or Save asks about, shown or not.
    bool heldBack = false;
    // A copy or paste listed before its store is answered.
    bool placed = false;
    // What the page holds as its stored copy (what Revert brings back): as read or listed, or as
    // last applied; and as it was at the last sync, to which a refused store brings it back.
    QString base;
    QString baseAtSync;
    // The page has not read its file since another client changed it: it shows what it read
    // before, until it lists the folder again.
    bool stale = false;
    // Where it was listed at the last sync.
    qint64 numberAtSync = -1;
    // The number whose file a renumbering away, refused while a paste or copy of it there was
    // out, left to it: that paste or copy refused too, the file is its.
    qint64 leftTo = -1;
  };

  // One change the user's step made, as the program sends it.
  enum class Kind { Store, Copy, Paste, Delete };
  struct Op {
    Kind kind = Kind::Store;
    int rec = 0;          // the record stored, copied to, pasted or deleted
    qint64 target = -1;   // the number written or deleted
    qint64 from = -1;     // Store: the record's own file it replaces (-1: none); Copy: the record's number
    qint64 listedAt = -1;  // Store: the number the record was listed under as it went out
    qint64 copied = -1;   // Copy: the number whose file it copies (Page::copiesFiles)
    QString content;
    bool refused = false;
    // Not answered in time: made (its first request) and given up.
    bool cut = false;
    // Given up at the listing that checks its number (checksNewNumbers): it sent nothing, and is
    // answered as refused there and then, as a change cut short is.
    bool checkGivenUp = false;
    // Store: answered, while the deletion of the old file it renumbered away from, made all the
    // same, was not in time.
    bool oldFileCut = false;
    // Of the files map's effects, the ones this change made, in order (indices of mEffects).
    QList<int> effects;
    // Paste: the record replaced over its file; Copy: over a listed record.
    int replaced = 0;
    bool overListed = false;
    // A store the program makes by itself behind another's answer (edits typed meanwhile).
    bool automatic = false;
    // A store the page may make or not: of a record whose last store was made but not answered in
    // time, the page not having read its file since (what it sends is what the file holds).
    bool optional = false;
    // Delete: the record held work of the user's as it was deleted; a request went out (none
    // when nothing of the record's was at the path: its store there refused).
    bool heldWork = false;
    bool sends = false;
    // Delete: a cut's, whose listing is queued behind the changes after it.
    bool ofCut = false;
    // Store: the record was one never stored as it went out; or one whose file was taken away
    // under the page, held as stored (Rec::heldAsStored), which a refusal leaves it as.
    bool wasNew = false;
    bool wasHeldAsStored = false;
    // Copy over a listed record: what it showed, with nothing of the user's on it; it shows the
    // copy once the copy is answered as stored, if it is still listed there as it was.
    std::optional<QString> overShown;
    // Copy over a listed record that had a file of its own (stored, or on its way to be).
    bool overStored = false;
    // Effects of earlier stores of the record, cut short by a time-out, that this store makes in
    // their place once it is answered as stored (it replaces what they may have left).
    QList<int> carried;
  };

  // ---- Setting up
  // The files of the page's folder (number -> name) as the walk begins; each is a record listed.
  void Start(const QMap<qint64, QString>& files);
  // The numbers whose stores the controller refuses now (changed only while nothing is out).
  QSet<qint64> refusing;
  // The page's Duplicate copies the record's file (a cue's, whose stream was read only in part):
  // the copy holds what the record's own file holds as the copy runs, behind the record's stores
  // (where a refused one left it, never the file it was to replace); with no file there, it is
  // refused. A record never stored has no file: its copy is what the user has.
  bool copiesFiles = false;
  // A refusal of a number's stores refuses a copy onto it too: offline the disk refuses the file;
  // online the controller refuses the number's stores (PUT), and a copy of a file is none.
  bool copiesRefused = true;
  // A refused copy stays listed, as a new record of the user's never stored that a leave asks
  // about (functions); elsewhere it goes.
  bool keepsRefusedCopies = false;
  // A deletion behind refused stores of the record's takes the file they left it under, and is
  // matched there (its refusal, its time-out, its message) (WalkPage::deletesWhereStored).
  bool deletesWhereStored = false;
  // A store or copy under a number its record's file did not have lists the folder first to check
  // that no file has it (WalkPage::checksNewNumbers): given up there, it sends nothing, and is
  // told and settled as refused.
  bool checksNewNumbers = false;
  // A record holding kept edits shows, at a listing, what another client wrote where nothing was
  // typed (WalkPage::takesChangesUntyped).
  bool takesChangesUntyped = false;
  // A change given up lists the folder again, which reads what its store not answered in time
  // made (WalkPage::listsAfterStoreGivenUp); else only the next listing the user or a deletion
  // given up asks for does (SentRead).
  bool listsAfterStoreGivenUp = true;
  // A record never stored is listed under the number typed on it, its only key (a function's name
  // cell: WalkPage::newListedAsTyped): its first store refused leaves it there, what was typed
  // kept whole; elsewhere it goes back to the number it was made under, the number typed kept in
  // its field.
  bool newListedAsTyped = false;

  // ---- What the user sees: the record listed under a number. A row no record of the model's
  // lists is one the model let go of and the page has not yet, or a listing's view of a file no
  // record holds, as the file holds it or held it since the last quiet point: it becomes a record
  // of the model's, as the model had it; a row that is none of them is none (the page lists
  // what the model never had).
  Rec* At(qint64 number);
  Rec* Find(int id);
  // The highest number a store on its way may give back to its record (a refused renumbering
  // takes the old one again): none past it is free yet. -1: none.
  qint64 HighestGivenBack() const;
  // `seen`: what the row shows, which picks among the records the model let go of there.
  Rec* Listed(qint64 number, const QString& seen);
  // The page shows the record listed under the number with that name: one whose file another
  // client changed shows what the file holds once the page has read it.
  void Seen(Rec& rec, const QString& shown);
  // Records stay where they are while others come and go; one dropped is kept aside, so that
  // what points at it points at a record no longer listed, which Find no longer finds.
  const std::list<Rec>& recs() const { return mRecs; }

  // ---- What the user does, in order. Each answers what it sent, for the walk's account.
  void Typed(Rec& rec, const QString& name);
  void TypedNumber(Rec& rec, qint64 number);
  // An Apply of the record (the user's, or a step's store) declined at the question it asked.
  void Declined(Rec& rec) { rec.declined = true; }
  // A copy the user agreed to is out over the record under its own file, or was not answered in
  // time and not read since: the page asks before an Apply of it under that number writes over
  // the copy.
  bool CopyOverOut(const Rec& rec) const;
  // The user agreed that an Apply of the record overwrite the copies out over it.
  void CopyOverwritten(Rec& rec);
  // The record is stored under its number field's number (Apply, a record left, a leave); a
  // record listed under that number, agreed to be overwritten, goes first.
  QString Store(Rec& rec, bool automatic = false);
  // Revert: the record takes back what its file holds; one never stored goes.
  void Revert(Rec& rec);
  // New: a record never stored under the number the page gave it, named as the page named it.
  Rec& Made(qint64 number, const QString& name);
  // Delete or Cut: the record's own file at its number goes (nothing, where none of it is).
  QString Delete(Rec& rec, bool cut);
  // Duplicate: what `from` shows is written under `to` (`fromNumber`: the number it was copied
  // from, as the user chose it); a record listed there stays.
  QString Copy(const Rec& from, qint64 fromNumber, qint64 to);
  // Paste of a record copied (its number and name) under `number`; `over`: the record listed there
  // is replaced.
  QString Paste(qint64 number, const QString& name, Rec* over);
  // Removes a record from the list as the page does at once (a paste over it, a number taken).
  void Drop(int id);

  // ---- What the controller does
  // The controller answered this request ("PUT 4": the method and the record's number), the
  // replies before a sync let go one at a time.
  void LetGo(const QString& method, qint64 number) { mLetGo.append({method, number}); }
  // A file changed, made or taken away under the page (none: gone).
  void Changed(qint64 number, const std::optional<QString>& name);
  // The controller stopped answering while these requests were out ("PUT 5", "DELETE 3": the
  // method and the record's number; "COPY 9": a copy of that number's file; "PROPFIND -1": a
  // listing of the folder): each was made, and the change it began ends there, told as not
  // answered in time. A deletion there may be a renumbering's of its old file, sent once its store
  // was answered (let go since the last sync): the store stands, and only that deletion is told as
  // not answered in time.
  QStringList TimedOut(const QList<std::pair<QString, qint64>>& awaiting);
  // A deletion is among the changes the time-out cut short, not answered yet.
  bool DeletionCut() const;
  // A listing read the files of the records whose stores were not answered in time: holding what
  // was sent, a file is the record's stored copy from then on; holding anything else, another's.
  void SentRead();

  // ---- Answers: every reply held has been let go and answered (a sync), or the changes the
  // controller left unanswered have given up (`onlyCut`). What the refusals and time-outs did to
  // the records is settled as the page settles it; `shown` is the record the page shows (0: none),
  // whose edits typed meanwhile a store answered stores behind it. The account of what the program
  // did by itself, for the walk's history.
  QString Answered(int shown, bool onlyCut);
  // The page listed the folder: every file has a row.
  void Listing();
  // A listing of the folder is queued behind the changes made so far (a Refresh, a give-up, a
  // failed listing asked again): out until the next sync.
  void ListingQueued() { mListingsOut << mOps.size(); }
  bool ListingOut() const { return !mListingsOut.isEmpty(); }
  bool outstanding() const { return !mOutstanding.isEmpty(); }
  // Whether a record may hold the number for now: listed there (its deletion on its way
  // included, or given up with no listing ended since), typed in its number field, or renumbered
  // from there or onto it by a store on its way (the page knows a refusal only once it comes,
  // which brings the record back to where the store before it left it).
  bool MayBeHeld(qint64 number) const;

  // ---- Verdicts
  // Whether the record holds work that is not in its file, all its changes answered.
  bool Holds(const Rec& rec) const;
  // Whether the page has something of it to store now: while a change of it is out, only what was
  // typed since; else what it holds.
  bool HoldsNow(const Rec& rec) const;
  // Whether a way off the record shown that is not the user's own Apply stores what it holds now:
  // it does, but for one held back behind its deletion (Rec::heldBack).
  bool LeftStores(const Rec& rec) const { return !rec.heldBack && HoldsNow(rec); }
  // Whether a store of it is on its way (made since the last sync): the page holds its edits as
  // not stored until it is answered.
  bool Storing(const Rec& rec) const;
  // What the page would take for the user's edits of it now: never stored, or showing other than
  // its stored copy.
  bool DiffersFromStored(const Rec& rec) const;
  // Whether the page holds it as one never stored: no file of its own, and no change of it out.
  bool NeverStored(const Rec& rec) const;
  // The files of the page's folder as the model has them, number -> name.
  const QMap<qint64, QString>& files() const { return mFiles; }
  // The rows a quiet page lists: every record, and a record for every file no record lists. The
  // records with nothing of the user's and no file go first, as the page lets them go.
  void Settle();
  // Of the messages told since the last quiet point (message, explanation), what does not fit
  // the changes since, and the changes that should have been told and were not.
  // `recordName` names a number as the page's messages of stores, copies and deletions do
  // ("Control 5"), `listedName` as the list's own of pastes and cuts do ("Shared Control 5");
  // `copyTold`, where set, tells a copy's failure as the page does (WalkPage::copyTold).
  QString CheckTold(const QList<std::pair<QString, QString>>& told, const std::function<QString(qint64)>& recordName,
                    const std::function<QString(qint64)>& listedName, const std::function<QString(qint64)>& pastedName,
                    const std::function<QString(qint64 from, qint64 to, const QString& failed)>& copyTold) const;
  // The files of the page's folder as the peer has them (number -> name): of the changes the
  // page may or may not have made, those it did not make are let go.
  void Resolve(const QMap<qint64, QString>& peer);
  // The quiet point is passed: the changes since are forgotten.
  void Passed();
  // The records kept with work not stored, but `shown`, whose leave stores it first (unless it is
  // held back behind its deletion): a Close, Quit or Save must ask about them.
  QList<int> KeptBut(int shown) const;
  // Discard Changes at a leave: each kept record goes back to its file, or goes.
  void Discard(int shown);

  QString Describe() const;

 private:
  int Write(qint64 number, const QString& content, int owner);
  // Whether the number's file held that since the last quiet point.
  bool HeldSince(qint64 number, const QString& content) const;
  int Remove(qint64 number);
  // A copy over the record still out, the record showing what it showed before it, renumbered
  // away: the file under its number is the copy the user asked for, listed as itself, and none of
  // the record's to take away.
  void SplitCopyOver(Rec& rec);
  // The op at the index is a copy the user agreed to make over the record's own file.
  bool CopyOver(int index, const Rec& rec) const;
  // The files again from the last quiet point's, with the effects of the changes since.
  void Replay();
  void Taken(qint64 number, int by);
  Op& Add(Op op);
  // A listing of the folder given up: a listing queued ahead of the first change out, or else the
  // check of that change, if it is one that checks its number, which then stores nothing
  // (checksNewNumbers).
  QString CheckGivenUp();
  bool Out(const Rec& rec) const;
  // Out still as an answer comes: since the last sync, or among the answers after it.
  bool OutAfter(const Rec& rec, const QList<int>& answeredLater) const;
  // A renumbering away from the number, out still, is refused: it leaves its file there.
  bool LeftByRefusedRenumbering(qint64 number) const;
  // The record is a copy made at the number, refused, out still as an answer comes.
  bool RefusedCopyAt(const Rec& rec, qint64 number, const QList<int>& answeredLater) const;

  // Moves the records `picks` chooses aside.
  void Bury(const std::function<bool(const Rec& rec)>& picks);
  std::list<Rec> mRecs;
  std::list<Rec> mGone;
  int mNextId = 1;
  QMap<qint64, QString> mFiles;
  // Files another client made that no listing has found since: the page has no row of them.
  QSet<qint64> mUnlisted;
  QMap<qint64, QString> mQuietFiles;
  struct Effect {
    qint64 number = -1;
    std::optional<QString> content;  // none: removed
    bool cancelled = false;
    // Made, or not, as the page decides: a renumbered record's old file that a store cut short
    // left, which a later store of the record takes away unless a listing has shown it since.
    bool maybe = false;
    // Written by another client.
    bool byAnother = false;
  };
  QList<Effect> mEffects;
  // Whether the number's file holds what another client wrote there last, and a listing has
  // shown it since.
  bool ListedAsAnothers(qint64 number) const;
  // Changes since the last sync, in order; and since the last quiet point.
  QList<int> mOutstanding;
  QList<Op> mOps;
  // The listings queued since the last sync, each as the count of changes made before it.
  QList<qsizetype> mListingsOut;
  // Numbers whose deletion was given up, until a listing has ended since: whether the file is gone
  // only a listing tells, and until one has the page keeps its name for the record it deleted.
  QSet<qint64> mDeletionsUnlisted;
  // The requests the controller answered since the last sync, in order.
  QList<std::pair<QString, qint64>> mLetGo;
};
