#include "WalkModel.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

void WalkModel::Start(const QMap<qint64, QString>& files) {
  mFiles = files;
  mQuietFiles = files;
  mRecs.clear();
  mGone.clear();
  mEffects.clear();
  mOps.clear();
  mOutstanding.clear();
  for (auto file = files.cbegin(); file != files.cend(); ++file) {
    Rec rec;
    rec.id = mNextId++;
    rec.number = rec.to = rec.own = rec.numberAtSync = file.key();
    rec.shown = rec.base = rec.baseAtSync = file.value();
    mRecs.push_back(rec);
  }
}

WalkModel::Rec* WalkModel::At(qint64 number) {
  // A row going (its deletion out) still lists the number; a record listed there anew comes
  // after it, and is the one a user means.
  Rec* found = nullptr;
  for (Rec& rec : mRecs)
    if (rec.number == number && (!found || found->going)) found = &rec;
  return found;
}

WalkModel::Rec* WalkModel::Find(int id) {
  for (Rec& rec : mRecs)
    if (rec.id == id) return &rec;
  return nullptr;
}

WalkModel::Rec* WalkModel::Listed(qint64 number, const QString& seen) {
  if (Rec* rec = At(number)) return rec;
  // A record whose store is out comes back to where it was when the store is refused: the page
  // may show it there before the walk has let the answer be settled.
  for (Rec& rec : mRecs)
    if (Out(rec) && rec.numberAtSync == number) return &rec;
  // A record the model let go of (its file taken away, its deletion given up, a copy refused or
  // cut) that the page lists until it lists its folder again, as the model last had it or as a
  // row not read (nothing shown); or a file no record of the model's holds, which a listing shows
  // on a row of its own (another client's, one a change cut short left, a renumbered record's old
  // file a change still out takes away), as it holds it or held it since the last quiet point, the
  // listing having read it then. Either holds nothing of the user's.
  const bool owned = std::any_of(mRecs.cbegin(), mRecs.cend(), [number](const Rec& other) { return other.own == number; });
  const bool file = mFiles.contains(number) && !owned;
  std::optional<QString> shown;
  // One let go of that the page still holds as a stored record (its file taken away, a copy or
  // paste there given up) is so again: a refused store leaves it one, and Revert brings its copy
  // back.
  bool heldAsStored = false;
  for (auto gone = mGone.crbegin(); gone != mGone.crend() && !shown; ++gone)
    if (gone->number == number && (gone->shown == seen || seen.isEmpty())) {
      shown = seen;
      heldAsStored = gone->heldAsStored;
    }
  if (!shown && file && (seen.isEmpty() || seen == mFiles.value(number)))
    shown = mFiles.value(number);
  else if (!shown && HeldSince(number, seen))
    shown = seen;
  if (!shown) return nullptr;
  Rec rec;
  rec.id = mNextId++;
  rec.number = rec.to = rec.numberAtSync = number;
  rec.own = file ? number : -1;
  rec.shown = rec.base = rec.baseAtSync = *shown;
  rec.stale = file && *shown != mFiles.value(number);
  rec.heldAsStored = heldAsStored && !file;
  mRecs.push_back(rec);
  return &mRecs.back();
}

void WalkModel::Listing() {
  mUnlisted.clear();
}

bool WalkModel::HeldSince(qint64 number, const QString& content) const {
  if (mQuietFiles.contains(number) && mQuietFiles.value(number) == content) return true;
  return std::any_of(mEffects.cbegin(), mEffects.cend(), [&](const Effect& effect) {
    return !effect.cancelled && effect.number == number && effect.content == content;
  });
}

void WalkModel::Seen(Rec& rec, const QString& shown) {
  if (!rec.stale || Holds(rec) || rec.own < 0 || shown != mFiles.value(rec.own)) return;
  rec.shown = rec.base = rec.baseAtSync = shown;
  rec.stale = false;
}

void WalkModel::Typed(Rec& rec, const QString& name) {
  // What it showed typed again changes nothing of it.
  if (name != rec.shown) rec.heldBack = false;
  rec.shown = name;
  rec.work = true;
  rec.typedSinceStore = true;
  rec.declined = false;
}

void WalkModel::TypedNumber(Rec& rec, qint64 number) {
  // Its own number typed again is no edit.
  if (number == rec.to) return;
  rec.heldBack = false;
  rec.to = number;
  rec.work = true;
  rec.typedSinceStore = true;
  rec.declined = false;
}

WalkModel::Op& WalkModel::Add(Op op) {
  mOps << std::move(op);
  mOutstanding << int(mOps.size() - 1);
  return mOps.last();
}

int WalkModel::Write(qint64 number, const QString& content, int owner) {
  mEffects << Effect{number, content, false};
  mFiles.insert(number, content);
  Taken(number, owner);
  return int(mEffects.size() - 1);
}

int WalkModel::Remove(qint64 number) {
  mEffects << Effect{number, std::nullopt, false};
  mFiles.remove(number);
  Taken(number, 0);
  return int(mEffects.size() - 1);
}

void WalkModel::Taken(qint64 number, int by) {
  for (Rec& rec : mRecs)
    if (rec.own == number && rec.id != by) rec.own = -1;
}

void WalkModel::Replay() {
  mFiles = mQuietFiles;
  for (const Effect& effect : std::as_const(mEffects)) {
    if (effect.cancelled) continue;
    if (effect.content)
      mFiles.insert(effect.number, *effect.content);
    else
      mFiles.remove(effect.number);
  }
}

bool WalkModel::ListedAsAnothers(qint64 number) const {
  if (mUnlisted.contains(number)) return false;
  for (auto effect = mEffects.crbegin(); effect != mEffects.crend(); ++effect)
    if (!effect->cancelled && effect->number == number) return effect->byAnother && effect->content;
  return false;
}

qint64 WalkModel::HighestGivenBack() const {
  qint64 highest = -1;
  for (const int index : mOutstanding)
    if (const Op& op = mOps.at(index); op.kind == Kind::Store && !op.cut) highest = std::max(highest, op.listedAt);
  return highest;
}

bool WalkModel::CopyOver(int index, const Rec& rec) const {
  const Op& copy = mOps.at(index);
  return copy.kind == Kind::Copy && copy.overStored && copy.rec == rec.id && copy.target == rec.number;
}

bool WalkModel::CopyOverOut(const Rec& rec) const {
  return rec.copiedOverUnread || std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) { return CopyOver(index, rec); });
}

void WalkModel::CopyOverwritten(Rec& rec) {
  rec.copiedOverUnread = false;
  for (const int index : std::as_const(mOutstanding))
    if (CopyOver(index, rec)) mOps[index].overStored = false;
}

void WalkModel::SplitCopyOver(Rec& rec) {
  if (rec.own < 0 || rec.to == rec.own) return;
  for (const int index : std::as_const(mOutstanding)) {
    Op& copy = mOps[index];
    if (copy.kind != Kind::Copy || copy.rec != rec.id || copy.refused || copy.target != rec.own || !copy.overShown ||
        rec.shown != *copy.overShown)
      continue;
    Rec made;
    made.id = mNextId++;
    made.number = made.to = made.numberAtSync = copy.target;
    made.shown = made.base = made.baseAtSync = copy.content;
    made.placed = true;
    made.own = copy.target;
    copy.rec = made.id;
    copy.overShown.reset();
    rec.own = -1;
    mRecs.push_back(made);
    return;
  }
}

QString WalkModel::Store(Rec& rec, bool automatic) {
  Op op;
  op.kind = Kind::Store;
  op.rec = rec.id;
  op.target = rec.to;
  SplitCopyOver(rec);
  op.from = rec.own;
  op.listedAt = rec.number;
  op.content = rec.shown;
  op.refused = refusing.contains(rec.to);
  op.automatic = automatic;
  // It goes out from its own file, or with none from the number it is listed under; the first of
  // its stores behind its own deletion there (done, or not answered in time) stores it anew.
  const qint64 goesFrom = rec.own >= 0 ? rec.own : rec.number;
  bool behindItsDeletion = false;
  for (const int index : std::as_const(mOutstanding)) {
    const Op& out = mOps.at(index);
    if (out.rec != rec.id) continue;
    if (out.kind == Kind::Delete) behindItsDeletion = out.target == goesFrom;
    if (out.kind == Kind::Store) behindItsDeletion = false;
  }
  op.wasNew = rec.neverStored || behindItsDeletion;
  op.optional = rec.unreadSinceCut && !rec.typedSinceStore && rec.to == rec.number;
  rec.neverStored = false;
  // A refused store leaves the record as the page held it: one whose file was taken away is still
  // the stored record it read (Revert shows that again), not one never stored, until a store of
  // it is made: refused later (given up at its check), it is so again.
  op.wasHeldAsStored = rec.heldAsStored;
  if (!op.refused) rec.heldAsStored = false;
  rec.unreadSinceCut = false;
  if (!op.refused) {
    op.effects << Write(rec.to, rec.shown, rec.id);
    // Its own file under its old number goes once the store is made; a file another change put
    // there meanwhile is not its own any more.
    if (rec.own >= 0 && rec.own != rec.to) op.effects << Remove(rec.own);
    rec.own = rec.to;
  }
  rec.number = rec.to;
  rec.typedSinceStore = false;
  rec.declined = false;
  // The page's stored copy is what was applied, until a refusal brings the one before back.
  rec.base = rec.shown;
  rec.stale = false;
  // Stored after its deletion, it is stored anew; held back behind it no longer.
  rec.going = false;
  rec.heldBack = false;
  const QString account = QStringLiteral("%1 \"%2\" -> %3%4")
                              .arg(op.from < 0 ? QStringLiteral("new") : QString::number(op.from), op.content)
                              .arg(op.target)
                              .arg(op.refused ? QStringLiteral(" (refused)") : QString());
  Add(std::move(op));
  return account;
}

void WalkModel::Revert(Rec& rec) {
  const bool storeOut = std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    return mOps.at(index).kind == Kind::Store && mOps.at(index).rec == rec.id;
  });
  if (NeverStored(rec) && !storeOut) {
    Drop(rec.id);
    return;
  }
  // The page's stored copy: what its last store sent, while that is out; else what it read.
  rec.shown = rec.base;
  rec.to = rec.number;
  rec.kept = false;
  rec.heldBack = false;
  // Back to what its store on its way sent, nothing typed since it went out is left: a leave has
  // nothing of it to store, and no answer stores anything behind it.
  if (storeOut) rec.typedSinceStore = false;
  // A pasted or copied record with no file is then as that paste or copy sent it: nothing of the
  // user's is left on it, and a refusal takes it away as one never typed on.
  const bool copyOut = std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Kind kind = mOps.at(index).kind;
    return (kind == Kind::Paste || kind == Kind::Copy) && mOps.at(index).rec == rec.id;
  });
  if (rec.own < 0 && copyOut && !storeOut) rec.work = rec.typedSinceStore = false;
  // So is a record whose file was taken away under the page: back to what the page last read or
  // stored of it, it holds nothing of the user's, and goes with its file once the page lists.
  if (rec.heldAsStored && !storeOut) rec.work = rec.typedSinceStore = false;
  // A record being deleted or cut, typed on and reverted, shows what it showed as the user took it
  // away: nothing typed since is left on it, so a deletion not answered in time keeps nothing.
  if (rec.going) rec.typedSinceStore = false;
}

WalkModel::Rec& WalkModel::Made(qint64 number, const QString& name) {
  Rec rec;
  rec.id = mNextId++;
  rec.number = rec.to = rec.numberAtSync = number;
  rec.shown = name;
  rec.work = true;
  rec.neverStored = true;
  mRecs.push_back(rec);
  return mRecs.back();
}

QString WalkModel::Delete(Rec& rec, bool cut) {
  Op op;
  op.kind = Kind::Delete;
  op.ofCut = cut;
  op.rec = rec.id;
  // Where the page resolves the path at the deletion's turn, behind the record's stores, it goes
  // to the file those leave it under: its own, which a refused renumbering does not move.
  op.target = deletesWhereStored && rec.own >= 0 ? rec.own : rec.number;
  op.heldWork = HoldsNow(rec);
  const bool storeOut = std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Op& out = mOps.at(index);
    return (out.kind == Kind::Store || out.kind == Kind::Copy || out.kind == Kind::Paste) && out.rec == rec.id;
  });
  // One never stored, none of its changes out, has no file: it goes at once.
  if (NeverStored(rec) && !storeOut) {
    const QString account = QStringLiteral("%1 dropped, never stored").arg(rec.number);
    Drop(rec.id);
    return account;
  }
  // What is under its number is its own only where it stored it, or was listed from it; a file
  // of it elsewhere (where a renumbering on its way left it) stays its own.
  if (rec.own >= 0 && rec.own == op.target) {
    op.content = mFiles.value(op.target);
    op.effects << Remove(op.target);
    rec.own = -1;
  }
  // A deletion goes out unless its store or paste there, refused, put nothing of it there (a
  // file gone from under it, which the page cannot know, is asked for all the same).
  const bool putNothing = std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Op& out = mOps.at(index);
    return out.kind != Kind::Delete && out.rec == rec.id && out.target == op.target && out.refused;
  });
  op.sends = !op.effects.isEmpty() || !putNothing;
  const QString account =
      QStringLiteral("%1 deleted%2").arg(rec.number).arg(op.effects.isEmpty() ? QStringLiteral(" (nothing of it there)") : QString());
  rec.going = true;
  rec.typedSinceStore = false;
  // This deletion is the user's last word on it now, whatever the one before left.
  rec.heldBack = false;
  Add(std::move(op));
  return account;
}

QString WalkModel::Copy(const Rec& from, qint64 fromNumber, qint64 to) {
  Op op;
  op.kind = Kind::Copy;
  op.from = fromNumber;
  op.copied = from.own >= 0 ? from.own : fromNumber;
  op.target = to;
  op.content = from.shown;
  // A record never stored before its stores still out, each refused, has no file to copy: the
  // copy is of what the user has, stored as a record is. So is the copy of one whose file is where
  // the copy goes (its renumbering away from there refused): the user sees the record as applied,
  // not what the file held before, nor its absence where another client took it away.
  const bool noFile =
      (from.own < 0 && (from.neverStored || std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
                          const Op& out = mOps.at(index);
                          return out.kind == Kind::Store && out.rec == from.id && out.wasNew;
                        }))) ||
      (copiesFiles && op.copied == to);
  op.refused = (copiesRefused || noFile) && refusing.contains(to);
  // Checked at its turn (checksNewNumbers), the number is found taken where a renumbering away
  // from it, out still, is refused: that leaves its file there.
  if (checksNewNumbers && LeftByRefusedRenumbering(to)) op.refused = true;
  if (copiesFiles && !noFile) {
    const auto file = mFiles.constFind(op.copied);
    if (file == mFiles.cend())
      op.refused = true;
    else
      op.content = file.value();
  }
  // The record listed there; the record copied itself where a store of it on its way (the
  // Duplicate's own, of edits typed) lists it under that number: the copy goes onto its row.
  Rec* over = nullptr;
  for (Rec& rec : mRecs)
    if (rec.number == to && !rec.going) over = &rec;
  if (over) {
    op.rec = over->id;
    op.overListed = true;
    // The record copied itself, listed there by its store on its way, is copied over as well:
    // the copy, not that store, is what its file holds, and the page asks before it writes over it.
    op.overStored = !NeverStored(*over);
    if (!op.refused) {
      // A record listed there stays, what was typed on it kept over the copy, its file now; one
      // with nothing of the user's shows the copy once it is stored. The record copied keeps the
      // file its own stores leave it: a copy is none of them (refused, they leave it elsewhere).
      if (!HoldsNow(*over)) op.overShown = over->shown;
      op.effects << Write(to, op.content, over->id);
      // Its file now, a record never stored has one: a deletion of it takes the copy away.
      if (over->id != from.id) {
        over->own = to;
        over->neverStored = false;
      }
    }
  } else {
    Rec copy;
    copy.id = mNextId++;
    copy.number = copy.to = copy.numberAtSync = to;
    copy.shown = copy.base = copy.baseAtSync = op.content;
    copy.placed = true;
    mRecs.push_back(copy);
    op.rec = copy.id;
    if (!op.refused) {
      op.effects << Write(to, op.content, copy.id);
      mRecs.back().own = to;
    }
  }
  const QString account = QStringLiteral("\"%1\" copied to %2%3").arg(op.content).arg(to).arg(op.refused ? " (refused)" : "");
  Add(std::move(op));
  return account;
}

QString WalkModel::Paste(qint64 number, const QString& name, Rec* over) {
  Op op;
  op.kind = Kind::Paste;
  op.target = number;
  op.content = name;
  op.refused = refusing.contains(number);
  if (over) {
    op.replaced = over->id;
    // Over a file, unless the record replaced is being renumbered onto the number, refused: the
    // file there is the one the user agreed to overwrite, no record's now, and the paste lands as
    // on a free number. Or over a record the page still lists as stored that the model let go of
    // with no file (a paste there not answered in time, refused in truth): the page cannot know
    // that no file is there, and pastes as over a listed record.
    const bool refusedOnto =
        over->own != number && std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
          const Op& out = mOps.at(index);
          return out.kind == Kind::Store && out.rec == over->id && out.target == number && out.refused;
        });
    op.overListed = (mFiles.contains(number) && !refusedOnto) ||
                    (over->own < 0 && !over->neverStored && !over->work && !over->going && !Out(*over));
    Drop(over->id);
  }
  Rec pasted;
  pasted.id = mNextId++;
  pasted.number = pasted.to = pasted.numberAtSync = number;
  pasted.shown = pasted.base = pasted.baseAtSync = name;
  pasted.placed = true;
  mRecs.push_back(pasted);
  op.rec = pasted.id;
  if (!op.refused) {
    op.effects << Write(number, name, pasted.id);
    mRecs.back().own = number;
  }
  const QString account = QStringLiteral("\"%1\" pasted as %2%3").arg(name).arg(number).arg(op.refused ? " (refused)" : "");
  Add(std::move(op));
  return account;
}

void WalkModel::Drop(int id) {
  Bury([id](const Rec& rec) { return rec.id == id; });
}

void WalkModel::Bury(const std::function<bool(const Rec& rec)>& picks) {
  for (auto rec = mRecs.begin(); rec != mRecs.end();) {
    const auto next = std::next(rec);
    if (picks(*rec)) mGone.splice(mGone.end(), mRecs, rec);
    rec = next;
  }
}

void WalkModel::Changed(qint64 number, const std::optional<QString>& name) {
  Rec* rec = At(number);
  const bool held = rec && Holds(*rec);
  mEffects << Effect{number, name, false, false, true};
  if (name)
    mFiles.insert(number, *name);
  else
    mFiles.remove(number);
  if (name)
    mUnlisted.insert(number);
  else
    mUnlisted.remove(number);
  if (!rec || rec->own != number) return;
  // A record listed from the file shows what it holds now once the page reads it; one holding
  // work keeps it over the file, or over none.
  if (!name) {
    rec->own = -1;
    rec->heldAsStored = true;
    // Nothing of the user's on it goes with the file; what was typed stays, on no file.
    rec->work = held;
  } else {
    // The page shows what it read until it lists the folder again; what the user typed stays
    // over whichever file it then reads.
    rec->stale = true;
  }
}

QStringList WalkModel::TimedOut(const QList<std::pair<QString, qint64>>& awaiting) {
  QStringList account;
  QList<int> cut;
  for (const std::pair<QString, qint64>& request : awaiting) {
    const QString& method = request.first;
    const qint64 number = request.second;
    if (number < 0) {
      if (const QString given = CheckGivenUp(); !given.isEmpty()) account << given;
      continue;
    }
    // The deletion of a renumbered record's old file goes out once its store is answered: the
    // latest such store from that number, unless a deletion there made earlier is still out (the
    // queue runs one change at a time, so the request out is that one's).
    if (method == QLatin1String("DELETE")) {
      const auto renumbered = std::find_if(mOutstanding.crbegin(), mOutstanding.crend(), [&](int index) {
        const Op& op = mOps.at(index);
        return op.kind == Kind::Store && !op.cut && !op.refused && !op.oldFileCut && op.from == number &&
               op.target != number && op.effects.size() >= 2 &&
               mLetGo.contains(std::pair{QStringLiteral("PUT"), op.target});
      });
      const auto deletedBefore = [&](int index) {
        const Op& op = mOps.at(index);
        return op.kind == Kind::Delete && op.sends && !op.cut && !op.refused && op.target == number;
      };
      if (renumbered != mOutstanding.crend() &&
          std::none_of(mOutstanding.cbegin(), renumbered.base() - 1, deletedBefore)) {
        mOps[*renumbered].oldFileCut = true;
        account << QStringLiteral("%1 %2").arg(method).arg(number);
        continue;
      }
    }
    for (const int index : std::as_const(mOutstanding)) {
      Op& op = mOps[index];
      // A copy of a file (Page::copiesFiles) is asked for at the file copied.
      const bool copied = method == QLatin1String("COPY");
      if (op.cut || cut.contains(index) || (copied ? op.copied : op.target) != number) continue;
      // A store, copy or paste puts; a deletion deletes, unless it found nothing of its record's
      // there, and sent nothing.
      const bool matches = method == QLatin1String("PUT")      ? op.kind != Kind::Delete
                           : method == QLatin1String("DELETE") ? op.kind == Kind::Delete && op.sends
                                                               : copied && op.kind == Kind::Copy;
      if (!matches) continue;
      op.cut = true;
      cut << index;
      // Its first request was made; what it would have done after it never is, unless a later
      // store of the record, out still, replaces it as it goes.
      QList<int> after = op.effects.mid(1) + op.carried;
      const auto later = std::find_if(mOutstanding.cbegin(), mOutstanding.cend(), [&](int next) {
        return next > index && mOps.at(next).kind == Kind::Store && mOps.at(next).rec == op.rec;
      });
      if (later != mOutstanding.cend()) {
        mOps[*later].carried << after;
        for (const int effect : std::as_const(after)) mEffects[effect].maybe = true;
      }
      else
        for (const int effect : std::as_const(after)) mEffects[effect].cancelled = true;
      // A deletion of the record queued behind a refused store of it there goes out all the same:
      // the page never heard the refusal, and takes what is there for what the store may have
      // put (another record's file the user agreed to have overwritten).
      if (op.kind != Kind::Delete && op.refused)
        for (const int next : std::as_const(mOutstanding)) {
          Op& deletion = mOps[next];
          if (next < index || deletion.kind != Kind::Delete || deletion.rec != op.rec || deletion.target != op.target ||
              deletion.sends)
            continue;
          deletion.sends = true;
          deletion.effects << Remove(deletion.target);
        }
      account << QStringLiteral("%1 %2").arg(method).arg(number);
      break;
    }
  }
  if (cut.isEmpty()) return account;
  Replay();
  for (const int index : std::as_const(cut)) {
    const Op& op = mOps.at(index);
    Rec* rec = Find(op.rec);
    if (!rec) continue;
    if (op.kind == Kind::Store && !op.refused) {
      rec->unreadSinceCut = true;
      rec->sentUnanswered << op.content;
    }
    if (CopyOver(index, *rec)) rec->copiedOverUnread = true;
    // A deletion of its file not answered in time leaves the page not knowing whether the file is
    // gone: found still holding what it held, it is the record's stored copy again.
    if (op.kind == Kind::Delete && !op.effects.isEmpty()) rec->leftByDeletion << op.content;
  }
  // A renumbered record's old file stays where its deletion never went out: its own again, and
  // what the store made no record's own until a listing finds it; unless a later store of the
  // record, out still, replaces them as it goes.
  for (const int index : std::as_const(cut)) {
    const Op& op = mOps.at(index);
    if (op.kind != Kind::Store || op.effects.size() < 2) continue;
    Rec* rec = Find(op.rec);
    const bool later = std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int next) {
      return next > index && mOps.at(next).kind == Kind::Store && mOps.at(next).rec == op.rec;
    });
    if (!rec || later) continue;
    const bool owned = std::any_of(mRecs.cbegin(), mRecs.cend(), [&](const Rec& other) { return other.own == op.from; });
    rec->own = mFiles.contains(op.from) && !owned ? op.from : -1;
  }
  return account;
}

bool WalkModel::DeletionCut() const {
  return std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Op& op = mOps.at(index);
    return op.cut && op.kind == Kind::Delete;
  });
}

QString WalkModel::CheckGivenUp() {
  if (!checksNewNumbers) return QString();
  // The queue runs one change at a time: the first not given up is the one whose request waits.
  const auto first = std::find_if(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) { return !mOps.at(index).cut; });
  const qsizetype index = first == mOutstanding.cend() ? mOps.size() : *first;
  if (const auto listing = std::find_if(mListingsOut.cbegin(), mListingsOut.cend(), [&](qsizetype at) { return at <= index; });
      listing != mListingsOut.cend()) {
    mListingsOut.erase(listing);
    return QStringLiteral("PROPFIND (a listing)");
  }
  if (first == mOutstanding.cend()) return QString();
  Op& op = mOps[*first];
  // One the controller would refuse lists the folder first all the same: given up there, it is
  // answered as refused now, not when the replies are let go.
  if (!(op.kind == Kind::Copy || (op.kind == Kind::Store && op.from != op.target))) return QString();
  // Nothing was sent: the change is as one refused. What its store was to do after the write (the
  // deletion of the old file) a later store of the record, out still, does as it goes: it checks
  // its number anew, from the file the record still has.
  op.refused = true;
  op.checkGivenUp = true;
  if (!op.effects.isEmpty()) mEffects[op.effects.first()].cancelled = true;
  const QList<int> after = op.effects.mid(1);
  const auto later = std::find_if(mOutstanding.cbegin(), mOutstanding.cend(), [&](int next) {
    return next > index && mOps.at(next).kind == Kind::Store && mOps.at(next).rec == op.rec;
  });
  if (later != mOutstanding.cend()) {
    Op& next = mOps[*later];
    next.carried << after;
    if (next.from == op.target) next.from = op.from;
  } else {
    for (const int effect : after) mEffects[effect].cancelled = true;
  }
  // The record has the file it had (none, for one never stored), until a store of it is answered;
  // a later store of it out still goes on to the file it was applied to.
  if (Rec* rec = Find(op.rec); rec && rec->own == op.target && later == mOutstanding.cend())
    rec->own = op.kind == Kind::Store ? op.from : -1;
  // A copy behind it onto the number it renumbered away from finds that file still there, unless
  // a later store of the record ahead of the copy renumbers away from it first.
  if (op.kind == Kind::Store && op.from >= 0)
    for (const int next : std::as_const(mOutstanding)) {
      Op& copy = mOps[next];
      if (next < index || copy.kind != Kind::Copy || copy.refused || copy.target != op.from) continue;
      if (later != mOutstanding.cend() && *later < next) continue;
      copy.refused = true;
      for (const int effect : std::as_const(copy.effects)) mEffects[effect].cancelled = true;
      if (Rec* made = Find(copy.rec); made && !copy.overListed && made->own == copy.target) made->own = -1;
    }
  // A deletion of the record behind it goes to the file the record still has.
  if (op.kind == Kind::Store && op.from >= 0 && deletesWhereStored)
    for (const int next : std::as_const(mOutstanding)) {
      Op& deletion = mOps[next];
      if (next < index || deletion.kind != Kind::Delete || deletion.rec != op.rec || deletion.target != op.target) continue;
      deletion.target = op.from;
      for (const int effect : std::as_const(deletion.effects)) mEffects[effect].number = op.from;
    }
  Replay();
  return QStringLiteral("PROPFIND (the check of %1)").arg(op.target);
}

bool WalkModel::MayBeHeld(qint64 number) const {
  const bool listed = std::any_of(mRecs.cbegin(), mRecs.cend(),
                                  [&](const Rec& rec) { return rec.number == number || rec.to == number; });
  // A record with no file of its own goes back, refused, to the number it was listed under.
  return listed || mDeletionsUnlisted.contains(number) || std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
           const Op& out = mOps.at(index);
           const bool renumbers = out.from != out.target || out.listedAt != out.target;
           return out.kind == Kind::Store && renumbers &&
                  (out.from == number || out.listedAt == number || out.target == number);
         });
}

bool WalkModel::LeftByRefusedRenumbering(qint64 number) const {
  return std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Op& out = mOps.at(index);
    return out.kind == Kind::Store && out.refused && out.from == number && out.target != number;
  });
}

bool WalkModel::RefusedCopyAt(const Rec& rec, qint64 number, const QList<int>& answeredLater) const {
  const auto refusedThere = [&](int index) {
    const Op& op = mOps.at(index);
    return op.kind == Kind::Copy && op.rec == rec.id && op.target == number && op.refused && !op.overListed;
  };
  return std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), refusedThere) ||
         std::any_of(answeredLater.cbegin(), answeredLater.cend(), refusedThere);
}

bool WalkModel::Holds(const Rec& rec) const {
  // Typed on while its deletion is out, it is stored anew when left; else it goes with its file.
  if (rec.going) return rec.typedSinceStore;
  if (rec.own < 0) return rec.work;
  return rec.to != rec.number || rec.number != rec.own || rec.shown != rec.base;
}

bool WalkModel::DiffersFromStored(const Rec& rec) const { return rec.neverStored || rec.shown != rec.base; }

bool WalkModel::Out(const Rec& rec) const {
  return std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Op& op = mOps.at(index);
    return op.kind != Kind::Delete && op.rec == rec.id;
  });
}

bool WalkModel::OutAfter(const Rec& rec, const QList<int>& answeredLater) const {
  return Out(rec) || std::any_of(answeredLater.cbegin(), answeredLater.cend(), [&](int index) {
           return mOps.at(index).kind != Kind::Delete && mOps.at(index).rec == rec.id;
         });
}

bool WalkModel::Storing(const Rec& rec) const {
  return std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Op& op = mOps.at(index);
    return op.kind == Kind::Store && op.rec == rec.id;
  });
}

bool WalkModel::HoldsNow(const Rec& rec) const {
  // A copy onto its file is no change of the record's own: its edits kept after a store given up
  // are what a leave stores, whatever copy is still on its way there.
  const bool ownOut = std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), [&](int index) {
    const Op& op = mOps.at(index);
    return op.kind != Kind::Delete && op.rec == rec.id && !(op.kind == Kind::Copy && op.overListed);
  });
  return ownOut ? rec.typedSinceStore : Holds(rec);
}

bool WalkModel::NeverStored(const Rec& rec) const { return rec.neverStored && !Out(rec) && !rec.going; }

QString WalkModel::Answered(int shownId, bool onlyCut) {
  QStringList account;
  if (!onlyCut) mLetGo.clear();
  bool answeredStore = false;
  bool storedBehind = false;
  QList<int> answering;
  for (const int index : std::as_const(mOutstanding))
    if (!onlyCut || mOps.at(index).cut || mOps.at(index).checkGivenUp) answering << index;
  if (!onlyCut) {
    // The listings out are answered: what deletions given up before them did is known.
    if (!mListingsOut.isEmpty()) mDeletionsUnlisted.clear();
    mListingsOut.clear();
  }
  mOutstanding.removeIf([&](int index) { return answering.contains(index); });
  // The road lists the folder as a store or copy is answered (a store refused among them, but
  // for one the record's next store carries on), before the queue sends the next change: a later
  // answer finds the rows that listing gave the files.
  bool listedBefore = false;
  for (qsizetype position = 0; position < answering.size(); ++position) {
    const int index = answering.at(position);
    const Op op = mOps.at(index);
    Rec* rec = Find(op.rec);
    // A later store of the record carries on from this one: the queue answers in order.
    const auto laterStore = [&](int next) { return mOps.at(next).kind == Kind::Store && mOps.at(next).rec == op.rec; };
    const bool later = std::any_of(answering.cbegin() + position + 1, answering.cend(), laterStore) ||
                       std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), laterStore);
    // A store or copy answered as stored stores what was typed on the record shown meanwhile,
    // whichever record it was of: one a paste has replaced since among them.
    if (!op.refused && !op.cut && (op.kind == Kind::Store || op.kind == Kind::Copy)) answeredStore = true;
    const QList<int> answeredLater = answering.mid(position + 1);
    // A store refused with its own deletion behind it lists nothing: the deletion decides.
    bool deletedBehind = false;
    switch (op.kind) {
      case Kind::Store: {
        if (!rec) break;
        if (!op.refused && !op.cut) {
          rec->numberAtSync = op.target;
          rec->baseAtSync = op.content;
          if (!later) rec->kept = false;
          // Its file is there now, whatever an earlier change of it answered before this one
          // (its paste refused) left it as.
          rec->neverStored = false;
          break;
        }
        if (later) {
          rec->kept = true;
          // What it carried for earlier stores cut short goes on with the next, and so does its
          // being of a record never stored: the next went out over a copy that never reached a file.
          // Refused in turn, the next gives the record back the number this one went out from.
          const auto next = std::find_if(answering.cbegin() + position + 1, answering.cend(), laterStore);
          const auto out = std::find_if(mOutstanding.cbegin(), mOutstanding.cend(), laterStore);
          Op& carrier = mOps[next != answering.cend() ? *next : *out];
          carrier.carried << op.carried;
          carrier.listedAt = op.listedAt;
          carrier.wasNew = carrier.wasNew || op.wasNew;
          carrier.wasHeldAsStored = carrier.wasHeldAsStored || op.wasHeldAsStored;
          break;
        }
        // Given up at its check it sent nothing: the record is held as the stored one it read, as
        // before it went out. One cut short may have made its file: not held so.
        if (op.wasHeldAsStored && op.checkGivenUp) rec->heldAsStored = true;
        if (!op.carried.isEmpty()) {
          for (const int effect : op.carried) mEffects[effect].cancelled = true;
          Replay();
        }
        // Deleted or cut behind this store, under the number it stored: the deletion is the user's
        // last word, and what this store was to put there goes. The row shows what it showed
        // before the store, nothing kept; only what was typed since the deletion stays, the next
        // edit, which a leave stores anew.
        const auto deletesIt = [&](int next) {
          return mOps.at(next).kind == Kind::Delete && mOps.at(next).rec == op.rec && mOps.at(next).target == op.target;
        };
        if (!op.wasNew && rec->going && op.target == rec->numberAtSync &&
            (std::any_of(answering.cbegin() + position + 1, answering.cend(), deletesIt) ||
             std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), deletesIt))) {
          rec->base = rec->baseAtSync;
          if (!rec->typedSinceStore) rec->shown = rec->base;
          rec->kept = false;
          deletedBehind = true;
          account << QStringLiteral("%1 as before its store, its deletion behind").arg(rec->number);
          break;
        }
        // Back where it was before its stores went out, unless another record was listed there
        // meanwhile: then it stays under the number applied, never stored, and the file there is
        // the other's. One being deleted is listed there still: its deletion, behind this store
        // in the queue, has not been answered yet.
        const qint64 old = rec->numberAtSync;
        bool taken = false;
        QList<int> views;
        for (const Rec& other : std::as_const(mRecs)) {
          if (other.id == rec->id || other.number != old || old == op.target) continue;
          // A copy there refused as onto the number taken (checksNewNumbers) took nothing: it
          // stays beside the record, which has its file there still.
          if (checksNewNumbers && RefusedCopyAt(other, old, answeredLater)) continue;
          // A listing's view of its old file goes, the record taking the file back: nothing of it
          // shown or typed on (a store of it out among that), no copy or paste of it on its way,
          // and no file of its own there (its copy, paste or store made there while this store
          // was out).
          if (!(op.wasNew && op.target != old) && other.id != shownId && !DiffersFromStored(other) && other.own < 0 &&
              !other.placed)
            views << other.id;
          else
            taken = true;
        }
        // A file under the old number that no record of the model's lists there holds it too: for
        // a record with no file of its own, another's, which a listing before this answer gives a
        // row of its own; unless it holds what a store of the record not answered in time sent
        // there: its own, which it takes back, whether the page reads that row before this answer
        // or after it. So is a file another client wrote there that a listing showed since, though
        // the record was sent there over the file listed before.
        if (old != op.target && mFiles.contains(old)) {
          const bool sent = rec->sentUnanswered.contains(mFiles.value(old));
          taken = taken || (op.wasNew && (listedBefore || ListedAsAnothers(old)) && !sent);
        }
        // Never stored, it is listed under what was typed on it, nothing there taken back.
        if (newListedAsTyped && op.wasNew) taken = taken || old != op.target;
        // A paste or copy of another record still out onto the old number takes it, whatever that
        // record was renumbered to since.
        const auto pastedThere = [&](int index) {
          const Op& out = mOps.at(index);
          return (out.kind == Kind::Paste || out.kind == Kind::Copy) && out.rec != rec->id && out.target == old;
        };
        if (old != op.target && (std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), pastedThere) ||
                                 std::any_of(answeredLater.cbegin(), answeredLater.cend(), pastedThere)))
          taken = true;
        for (const int view : std::as_const(views)) Drop(view);
        rec = Find(op.rec);
        if (!taken) {
          rec->number = old;
          // Its old file, where a store cut short left it, is its own again; what that store made
          // elsewhere is no record's until a listing finds it. One never stored had no file there:
          // a file there now is another client's, listed on a row of its own.
          const bool ownedThere = std::any_of(mRecs.cbegin(), mRecs.cend(), [&](const Rec& other) {
            return other.id != rec->id && other.own == old;
          });
          if (rec->own >= 0 && rec->own != old)
            rec->own = mFiles.contains(old) && !ownedThere && !op.wasNew ? old : -1;
          // Given up with its deletion behind it, nothing typed since that deletion: held back,
          // should the deletion be given up too.
          const auto deletesApplied = [&](int next) {
            return mOps.at(next).kind == Kind::Delete && mOps.at(next).rec == op.rec &&
                   mOps.at(next).target == op.target;
          };
          rec->heldBack = op.cut && rec->going && !rec->typedSinceStore &&
                          (std::any_of(answering.cbegin() + position + 1, answering.cend(), deletesApplied) ||
                           std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), deletesApplied));
        } else {
          rec->number = op.target;
          // The old file is the record's that took the number, one with no file, only while nothing
          // of that record is on its way as this answer comes: else its own store or paste there
          // decides what the file is, and the old file stays no record's until a listing finds it.
          Rec* heir = At(old);
          if (heir && !OutAfter(*heir, answeredLater) && heir->own < 0 && mFiles.contains(old)) heir->own = old;
          // A paste or copy of it there still out: refused too, it leaves it the file.
          const auto madeThere = [&](int index) {
            const Op& out = mOps.at(index);
            return (out.kind == Kind::Paste || out.kind == Kind::Copy) && out.rec == heir->id && out.target == old;
          };
          const bool madeOut = heir && (std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), madeThere) ||
                                        std::any_of(answeredLater.cbegin(), answeredLater.cend(), madeThere));
          if (madeOut && heir->own < 0 && mFiles.contains(old)) heir->leftTo = old;
          if (rec->own == old) rec->own = -1;
        }
        rec->kept = true;
        // Its stored copy is the one before, its edits kept over it.
        rec->base = rec->baseAtSync;
        if (taken || op.wasNew) rec->neverStored = true;
        account << QStringLiteral("%1 kept under %2").arg(rec->shown).arg(rec->number);
        break;
      }
      case Kind::Copy:
      case Kind::Paste: {
        if (!rec) break;
        // Answered, the paste or copy decides what the file a refused renumbering left there is.
        const bool left = std::exchange(rec->leftTo, -1) == op.target;
        if (!op.refused && !op.cut) {
          rec->placed = false;
          if (op.overShown && rec->number == op.target && rec->shown == *op.overShown)
            rec->shown = rec->base = op.content;
          break;
        }
        if (op.cut && !op.refused) {
          // Made all the same: the record's file, as a listing will find.
          rec->placed = false;
          if (op.overShown && rec->number == op.target && rec->shown == *op.overShown)
            rec->shown = rec->base = op.content;
          if (rec->work) rec->kept = true;
          break;
        }
        rec->placed = false;
        if (op.overListed && op.kind == Kind::Copy) break;
        // Deleted behind the paste or copy, the deletion found nothing of the record's there, it
        // being refused, and took nothing: what was typed since is on a record with no file.
        const auto deletesIt = [&](int next) {
          return mOps.at(next).kind == Kind::Delete && mOps.at(next).rec == op.rec;
        };
        const bool deletedSince = std::any_of(answering.cbegin() + position + 1, answering.cend(), deletesIt) ||
                                  std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), deletesIt);
        if (left && op.refused && !op.cut && !deletedSince && mFiles.contains(op.target)) {
          // Onto the number a renumbering away left, refused too: the file left there is its
          // stored copy, what was typed kept over it. Its stores since went out over that file:
          // refused too, they leave it so.
          rec->own = op.target;
          rec->neverStored = false;
          rec->base = rec->baseAtSync = mFiles.value(op.target);
          rec->numberAtSync = op.target;
          if (!rec->work) rec->shown = rec->base;
          for (const QList<int>* ops : {&mOutstanding, &answering})
            for (const int later : *ops)
              if (mOps.at(later).kind == Kind::Store && mOps.at(later).rec == rec->id) mOps[later].wasNew = false;
          account << QStringLiteral("%1 holds \"%2\" left there").arg(rec->number).arg(rec->base);
          break;
        }
        if (op.kind == Kind::Copy && keepsRefusedCopies) rec->work = true;
        if (!rec->work) {
          account << QStringLiteral("%1 \"%2\" gone, not stored").arg(rec->number).arg(rec->shown);
          // Given up, it may have been stored for all the page knows: it holds it as a stored
          // record, until a listing finds no file of it, or, once typed on, until a store of it
          // is made.
          rec->heldAsStored = op.cut;
          Drop(rec->id);
          break;
        }
        if (op.kind == Kind::Paste && op.overListed && !deletedSince) {
          // Over a listed record's file, which stays: what was typed stays over it, unless a
          // store of it since took it elsewhere. A store of it applied behind the paste went out
          // over that file: refused too, it leaves the file its stored copy, so a Cut or Delete
          // takes the file.
          if (rec->own < 0 && rec->number == op.target && mFiles.contains(op.target)) {
            rec->own = op.target;
            rec->base = rec->baseAtSync = mFiles.value(op.target);
          } else if (rec->own < 0 && rec->number == op.target) {
            // No file was there after all: the page holds it as a stored record whose file is
            // gone, as one taken away under it (a Cut stores its edits before it deletes).
            rec->heldAsStored = true;
          }
          break;
        }
        rec->kept = true;
        // Given up unanswered, it may have been made for all the page knows: the page holds the
        // record as a stored one, what the paste or copy sent its stored copy, whose file a listing
        // finds gone, as one taken away under it; what was typed on it stays kept.
        if (op.cut)
          rec->heldAsStored = true;
        else if (!Out(*rec))
          rec->neverStored = true;
        break;
      }
      case Kind::Delete: {
        if (op.cut && op.sends) mDeletionsUnlisted.insert(op.target);
        // A later change of the record (stored anew, deleted again) decides what becomes of it.
        const auto laterOf = [&](int next) { return mOps.at(next).rec == op.rec; };
        if (std::any_of(answering.cbegin() + position + 1, answering.cend(), laterOf) ||
            std::any_of(mOutstanding.cbegin(), mOutstanding.cend(), laterOf))
          break;
        if (!rec || !rec->going) break;
        // Its store refused, it came back under a number the deletion did not touch: what the
        // user cut or deleted was the record as applied, of which nothing was there. Where the
        // deletion went to the file the record had (deletesWhereStored), the record goes with it.
        if (rec->number != op.target) {
          if (deletesWhereStored) {
            Drop(rec->id);
            break;
          }
          rec->going = false;
          // Done or refused, a deletion lets its record go on; a cut keeps holding back the
          // renumbering behind it while nothing was typed since, the record being on the clipboard.
          rec->heldBack = rec->heldBack && op.cut && !rec->typedSinceStore;
          // Its last store ahead of the deletion went there and was given up, which put it back
          // where it was: the deletion done, the user's last word on that number, it goes back to
          // its stored copy, unless it was typed on since.
          int lastStore = -1;
          for (int before = 0; before < index; ++before)
            if (mOps.at(before).kind == Kind::Store && mOps.at(before).rec == op.rec) lastStore = before;
          if (!op.cut && !rec->typedSinceStore && lastStore >= 0 && mOps.at(lastStore).cut &&
              mOps.at(lastStore).target == op.target) {
            rec->shown = rec->base;
            rec->to = rec->number;
            rec->kept = false;
            account << QStringLiteral("%1 as stored, %2 deleted").arg(rec->number).arg(op.target);
          }
          break;
        }
        if (op.cut && (op.heldWork || rec->typedSinceStore)) {
          // Its deletion unanswered, what the user had typed on it (before or since) is kept, on a
          // record never stored: whether its file is gone only a listing tells.
          rec->going = false;
          rec->kept = true;
          rec->work = true;
          rec->neverStored = true;
          // Where the listing it asks for finds the file gone, a record listed under what was
          // typed on it moves there: it has no stored key left.
          if (newListedAsTyped && !mFiles.contains(op.target)) {
            rec->number = rec->to;
            rec->leftByDeletion.clear();
          }
          break;
        }
        Drop(rec->id);
        break;
      }
    }
    // Edits typed on the record shown while a store of the page was out are stored behind the
    // first store or copy answered as stored, unless the record was never stored or its number
    // would overwrite another's (asked while the answers come, and declined).
    if (answeredStore && !storedBehind) {
      storedBehind = true;
      Rec* shown = Find(shownId);
      // As it stands at this answer: a change of it answered after this one is out still.
      const bool stillOut = shown && OutAfter(*shown, answeredLater);
      const bool stored = shown && (shown->own >= 0 || shown->going || stillOut);
      // Another record listed under the number it goes to, as the answers before this one left
      // the rows, is asked about; so is a file there another client made that a listing since
      // gave a row of its own.
      const Rec* other = shown && shown->to != shown->number ? At(shown->to) : nullptr;
      const bool fileListed = shown && shown->to != shown->number && mFiles.contains(shown->to) &&
                              !mUnlisted.contains(shown->to) && shown->own != shown->to;
      // So is one under its own number, a copy the user agreed to make over it out still.
      const bool overCopy = shown && shown->to == shown->number &&
                            (std::any_of(answering.cbegin() + position, answering.cend(),
                                         [&](int next) { return CopyOver(next, *shown); }) ||
                             CopyOverOut(*shown));
      const bool asks = (other && other->id != shown->id) || fileListed || overCopy;
      if (stored && shown->typedSinceStore && !shown->declined && !shown->heldBack && (Holds(*shown) || stillOut) &&
          !asks) {
        account << QStringLiteral("stored behind: ") + Store(*shown, true);
        answering << mOutstanding.takeLast();
      } else if (shown && shown->typedSinceStore && asks) {
        // Asked, and left unanswered: the edits wait for the user's own Apply.
        shown->typedSinceStore = false;
      }
    }
    // A cut's listing is queued behind the changes after it; a page's deletion lists at once,
    // done or not answered in time.
    listedBefore = listedBefore || op.kind == Kind::Copy ||
                   (op.kind == Kind::Store && !((op.refused || op.cut) && (later || deletedBehind))) ||
                   (op.kind == Kind::Delete && !op.ofCut);
    if (listedBefore) Listing();
  }
  if (!onlyCut && listsAfterStoreGivenUp) SentRead();
  // A listing's view of a file gone under a renumbering, typed on, is kept as a record never
  // stored; one with nothing of the user's on it the page lets go of as the answers come.
  for (Rec& rec : mRecs)
    if (rec.own < 0 && rec.work && !rec.neverStored && !rec.heldAsStored && !rec.placed && !rec.going && !Out(rec) &&
        !onlyCut) {
      rec.neverStored = true;
      rec.kept = true;
    }
  Bury([this](const Rec& rec) { return rec.own < 0 && !rec.work && !rec.placed && !rec.going && !Out(rec); });
  // Where each record with nothing out is now is where a refusal brings it back.
  for (Rec& rec : mRecs) {
    if (Out(rec)) continue;
    rec.numberAtSync = rec.number;
    rec.baseAtSync = rec.base;
  }
  account.removeAll(QString());
  return account.join(QStringLiteral("; "));
}

void WalkModel::SentRead() {
  // A record whose store was not answered in time, made all the same: the listing reads the file
  // again and finds it holding what was sent, which is the record's stored copy from then on (one
  // never stored has a file now), what was typed since kept over it. Holding anything else, it is
  // another's.
  for (Rec& rec : mRecs) {
    // What a copy not answered in time left there is read now.
    rec.copiedOverUnread = false;
    if (Out(rec)) continue;
    const bool ownedElsewhere = std::any_of(mRecs.cbegin(), mRecs.cend(), [&](const Rec& other) {
      return other.id != rec.id && other.own == rec.number;
    });
    // What a deletion not answered in time may have left is known once a listing finds a file
    // under the record's number: holding what it held, it is the record's stored copy again.
    if (!rec.leftByDeletion.isEmpty()) {
      if (!rec.neverStored || rec.own >= 0) {
        rec.leftByDeletion.clear();
      } else if (mFiles.contains(rec.number) && !mUnlisted.contains(rec.number)) {
        if (!ownedElsewhere && rec.leftByDeletion.contains(mFiles.value(rec.number)))
          rec.sentUnanswered << mFiles.value(rec.number);
        rec.leftByDeletion.clear();
      }
    }
    if (rec.sentUnanswered.isEmpty()) continue;
    // A store made but not answered in time can leave the file under the record's number to no
    // record (a renumbering whose old file was taken meanwhile, a first store, a later
    // renumbering refused): found holding what was sent, the page shows it as the record's
    // stored copy, which Revert brings back and a deletion removes.
    if (rec.own < 0 && !ownedElsewhere && mFiles.contains(rec.number) &&
        rec.sentUnanswered.contains(mFiles.value(rec.number)))
      rec.own = rec.number;
    if (rec.own >= 0 && rec.sentUnanswered.contains(mFiles.value(rec.own))) {
      // Nothing of the user's on it against its stored copy (reverted meanwhile), it shows the
      // file whole.
      if (!rec.neverStored && rec.shown == rec.base && rec.to == rec.number) rec.shown = mFiles.value(rec.own);
      rec.neverStored = false;
      rec.unreadSinceCut = false;
      rec.base = rec.baseAtSync = mFiles.value(rec.own);
      rec.kept = rec.kept && Holds(rec);
    }
    rec.sentUnanswered.clear();
  }
}

void WalkModel::Settle() {
  Listing();
  mDeletionsUnlisted.clear();
  Bury([](const Rec& rec) { return rec.going || (rec.own < 0 && !rec.work); });
  for (auto file = mFiles.cbegin(); file != mFiles.cend(); ++file) {
    if (At(file.key())) continue;
    Rec rec;
    rec.id = mNextId++;
    rec.number = rec.to = rec.own = rec.numberAtSync = file.key();
    rec.shown = rec.base = rec.baseAtSync = file.value();
    mRecs.push_back(rec);
  }
  // The page has listed and read what changed: a record with nothing of the user's on it shows
  // its file; one holding work keeps it over what its file holds now (where the page takes a
  // change into what was not typed, it shows the file where nothing was typed: its number only).
  for (Rec& rec : mRecs) {
    if (rec.own >= 0) {
      if (!Holds(rec) || (takesChangesUntyped && rec.shown == rec.base)) rec.shown = mFiles.value(rec.own);
      rec.base = rec.baseAtSync = mFiles.value(rec.own);
    }
    rec.stale = false;
    rec.unreadSinceCut = false;
    rec.copiedOverUnread = false;
    if (!Holds(rec)) {
      rec.work = false;
      rec.kept = false;
    }
  }
}

QString WalkModel::CheckTold(const QList<std::pair<QString, QString>>& told,
                             const std::function<QString(qint64)>& recordName,
                             const std::function<QString(qint64)>& listedName,
                             const std::function<QString(qint64)>& pastedName,
                             const std::function<QString(qint64, qint64, const QString&)>& copyTold) const {
  // What each change since the last quiet point may and must tell.
  struct Expected {
    QString message;
    bool must = false;
    bool unanswered = false;
    bool seen = false;
    // A deletion: told as a delete's or as a cut's (the entries before it), either one.
    qint64 deletion = -1;
  };
  QList<Expected> expected;
  for (const Op& op : mOps) {
    if (op.oldFileCut)
      expected << Expected{recordName(op.target) + QStringLiteral(" was stored, but its old file may still be there."),
                           true, true, false};
    if (!op.refused && !op.cut) continue;
    // A change not answered in time may have been made: it is told so, never as refused.
    const QString failed = op.cut ? QStringLiteral(" may not have been ") : QStringLiteral(" could not be ");
    QString message;
    switch (op.kind) {
      case Kind::Store:
        message = recordName(op.target) + failed + QStringLiteral("stored.");
        break;
      case Kind::Copy:
        message = copyTold ? copyTold(op.from, op.target, failed)
                           : recordName(op.from) + failed + QStringLiteral("copied to ") + recordName(op.target) + u'.';
        break;
      case Kind::Paste:
        message = pastedName(op.target) + failed + QStringLiteral("pasted.");
        break;
      case Kind::Delete:
        // A delete's deletion names the record as the page does, a cut's as the list does.
        message = QString();
        break;
    }
    if (op.kind == Kind::Delete) {
      expected << Expected{recordName(op.target) + failed + QStringLiteral("deleted."), false, op.cut, false};
      expected << Expected{listedName(op.target) + failed + QStringLiteral("cut."), false, op.cut, false};
      // One of the two, as the user deleted or cut it.
      expected << Expected{QString(), true, op.cut, false, op.target};
      // Not answered in time, what the user had typed on it kept: the listing after it may find
      // the file gone, the work then kept as a record never stored.
      if (op.cut && op.heldWork)
        expected << Expected{recordName(op.target) + QStringLiteral(" was deleted on the controller."), false, false,
                             false};
      continue;
    }
    expected << Expected{message, !op.optional, op.cut, false};
  }
  QStringList faults;
  for (const auto& [message, explanation] : told) {
    bool fits = false;
    for (Expected& each : expected) {
      if (each.deletion >= 0 || !message.startsWith(each.message)) continue;
      if (each.unanswered != explanation.contains(QLatin1String("did not answer in time"))) continue;
      each.seen = true;
      fits = true;
    }
    // A listing's view of a renumbered record's old file, typed on, is kept as a new record.
    static const QRegularExpression viewKept(QStringLiteral("^The changes to (.+) were not stored\\.$"));
    if (!fits && viewKept.match(message).hasMatch()) {
      const QString name = viewKept.match(message).captured(1);
      fits = std::any_of(mOps.cbegin(), mOps.cend(), [&](const Op& op) {
        return op.kind == Kind::Store && !op.refused && op.from >= 0 && op.from != op.target && recordName(op.from) == name;
      });
    }
    if (!fits) faults << QStringLiteral("told \"%1\" (%2), which no change refused or left unanswered").arg(message, explanation);
    // A refused store of a record's edits keeps them: the user is told to apply them again.
    if (fits && (message.endsWith(QLatin1String(" could not be stored.")) ||
                 message.endsWith(QLatin1String(" may not have been stored."))) &&
        explanation.contains(QLatin1String("could not be kept")))
      faults << QStringLiteral("told \"%1\" lost the changes: %2").arg(message, explanation);
  }
  for (qsizetype index = 0; index < expected.size(); ++index) {
    const Expected& each = expected.at(index);
    if (each.deletion >= 0) {
      if (!expected.at(index - 1).seen && !expected.at(index - 2).seen)
        faults << QStringLiteral("never told that the deletion of %1 was not answered in time").arg(each.deletion);
      continue;
    }
    if (each.must && !each.seen)
      faults << QStringLiteral("never told \"%1\"%2").arg(each.message, each.unanswered ? " (not answered in time)" : "");
  }
  return faults.join(QStringLiteral("; "));
}

void WalkModel::Resolve(const QMap<qint64, QString>& peer) {
  for (Effect& effect : mEffects) {
    if (!effect.maybe || effect.cancelled) continue;
    effect.cancelled = true;
    Replay();
    const bool without = mFiles.value(effect.number, QStringLiteral("<none>")) == peer.value(effect.number, QStringLiteral("<none>"));
    if (!without) effect.cancelled = false;
    Replay();
    if (without) {
      // The old file stays: no record's own until the page lists it.
      effect.maybe = false;
    }
  }
}

void WalkModel::Passed() {
  mListingsOut.clear();
  mQuietFiles = mFiles;
  mEffects.clear();
  mOps.clear();
  mOutstanding.clear();
}

QList<int> WalkModel::KeptBut(int shown) const {
  QList<int> kept;
  for (const Rec& rec : mRecs)
    if ((rec.id != shown || rec.heldBack) && Holds(rec)) kept << rec.id;
  return kept;
}

void WalkModel::Discard(int shown) {
  for (const int id : KeptBut(shown))
    if (Rec* rec = Find(id)) Revert(*rec);
}

QString WalkModel::Describe() const {
  QStringList parts;
  for (auto file = mFiles.cbegin(); file != mFiles.cend(); ++file)
    parts << QStringLiteral("%1 \"%2\"").arg(file.key()).arg(file.value());
  QStringList recs;
  for (const Rec& rec : mRecs)
    recs << QStringLiteral("%1%2 \"%3\"%4%5%6%7")
                .arg(rec.number)
                .arg(rec.to != rec.number ? QStringLiteral("->%1").arg(rec.to) : QString())
                .arg(rec.shown)
                .arg(rec.own < 0 ? QStringLiteral(" no file") : rec.own != rec.number ? QStringLiteral(" file %1").arg(rec.own) : QString())
                .arg(Holds(rec) ? QStringLiteral(" holds work") : QString())
                .arg(rec.kept ? QStringLiteral(" kept") : QString())
                .arg(rec.going ? QStringLiteral(" going") : QString());
  return QStringLiteral("files: %1 | records: %2").arg(parts.join(QStringLiteral(", ")), recs.join(QStringLiteral(", ")));
}
