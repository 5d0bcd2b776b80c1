#pragma once
// A store a page started, from its start to its answer: the page holds it with the store's
// callback and answers it once, and the editor window that handed it out knows from it what is
// pending and what was refused. The window, not the page, tells a refusal to the user.
//
// A store dropped without an answer (its queue gone with its window) answers itself as not
// stored, so no leave ever waits for it.
//
// A page whose refused store keeps its edits for another Apply names the record they belong to
// (setRecord): the window then holds them as pending, whichever record or page is shown
// afterwards, until a later store of that record succeeds, the edits go (reverted, deleted, their
// page gone) or the user discards them.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <utility>

class PendingStore {
 public:
  // Hears the store's one answer.
  using Answered = std::function<void(const PendingStore& store)>;

  // The record whose edits the store carries.
  struct Record {
    // Names it in the show ("functions/fade.code"); a later store of the same record settles a
    // refusal of this one.
    QString path;
    // Whether its edits are still kept, not stored.
    std::function<bool()> held;
    // Drops the kept edits: the record goes back to what was last stored.
    std::function<void()> discard;
    // The object the page keeps the edits in, where it holds one per record (a list row's): a
    // store under the same path settles this refusal only when it carries the same object. Another
    // record of that file (a listing's view of it, made while this store waited) has edits of its
    // own, and its store leaves these unstored.
    const void* holder = nullptr;
    // Whether the holder still holds just the edits the refused store carried, nothing typed
    // since; none where a page sends kept edits again whenever it is left.
    std::function<bool()> asRefused = {};

    // Whether a store of `other` is a store of this record: the same path (in any letter case)
    // and the same holder. Such a store settles a refusal of this one.
    bool SameAs(const Record& other) const {
      return holder == other.holder && path.compare(other.path, Qt::CaseInsensitive) == 0;
    }
  };

  // `failureMessage` is what the user reads when the store is refused: "Cue 1 could not be
  // stored."
  PendingStore(QString failureMessage, Answered answered);
  ~PendingStore();
  PendingStore(const PendingStore&) = delete;
  PendingStore& operator=(const PendingStore&) = delete;

  // How the store ended: 0 when it was stored, else the error number (ListenerErrors); `kept`:
  // the edits are still on the page to be applied again; `detail`: what the page adds to the
  // message (which steps went through). Only the first answer counts.
  void Answer(qint64 result, bool kept = true, const QString& detail = QString());

  bool answered() const { return mAnswered; }
  bool stored() const { return mAnswered && mResult == 0; }
  qint64 result() const { return mResult; }
  bool kept() const { return mKept; }
  const QString& failureMessage() const { return mFailureMessage; }
  // For a change whose record is known only at its turn in the queue (a deletion behind a rename
  // that may be refused): the failure message naming it then, before the answer.
  void setFailureMessage(QString message) { mFailureMessage = std::move(message); }
  // The message as the user reads it once the store ended unstored: the failure message, or for a
  // store that got no answer in time (it may have been made) the same words saying that it may
  // not have been: "Cue 1 may not have been stored."
  QString message() const;
  // What the user reads in place of message() where the store itself went through and only a
  // step after it is unknown or did not happen (a renamed record stored, its old file's deletion
  // not answered in time, or its old file left unread): the failure message's words would say the
  // opposite of what is known.
  void setHeadline(const QString& headline) { mHeadline = headline; }
  const QString& detail() const { return mDetail; }

  void setRecord(Record record) { mRecord = std::move(record); }
  const Record& record() const { return mRecord; }
  // Where the window shows the page that made the store: its navigation path ("Resources/Functions").
  void setWhere(const QString& where) { mWhere = where; }
  const QString& where() const { return mWhere; }
  // What the user reads last about a refusal of a change that leaves nothing to apply again (a
  // deletion, a folder made for a listing), in place of the words about kept or lost edits.
  void setRefusalEnd(const QString& words) { mRefusalEnd = words; }
  const QString& refusalEnd() const { return mRefusalEnd; }
  // What the window's question about kept work says of the edits this store kept, where its
  // general words would not be true: what became of the record, and what applying and discarding
  // them do. Said as the question is asked, so that they hold of what is true then (what the
  // clipboard holds, say); none where the general words hold.
  using KeptWords = std::function<QString()>;
  void setKeptWords(KeptWords words) { mKeptWords = std::move(words); }
  const KeptWords& keptWords() const { return mKeptWords; }

 private:
  QString mFailureMessage;
  Answered mAnsweredHook;
  bool mAnswered = false;
  qint64 mResult = 0;
  bool mKept = true;
  QString mDetail;
  QString mHeadline;
  Record mRecord;
  QString mWhere;
  QString mRefusalEnd;
  KeptWords mKeptWords;
};
