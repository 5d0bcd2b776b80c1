#pragma once
// A store a page started, from its start to its answer: the page holds it with the store's
// callback and answers it once, and the editor window that handed it out knows from it what is
// pending and what was refused. The window, not the page, tells a refusal to the user.
//
// A store dropped without an answer (its queue gone with its window) answers itself as not
// stored, so no leave ever waits for it.
#include <QString>
#include <QtGlobal>
#include <functional>

class PendingStore {
 public:
  // Hears the store's one answer.
  using Answered = std::function<void(const PendingStore& store)>;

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
  const QString& detail() const { return mDetail; }

 private:
  const QString mFailureMessage;
  Answered mAnsweredHook;
  bool mAnswered = false;
  qint64 mResult = 0;
  bool mKept = true;
  QString mDetail;
};
