#include "PendingStore.h"

#include <QRegularExpression>
#include <utility>

#include "transport/ListenerErrors.h"

PendingStore::PendingStore(QString failureMessage, Answered answered)
    : mFailureMessage(std::move(failureMessage)), mAnsweredHook(std::move(answered)) {}

PendingStore::~PendingStore() {
  if (!mAnswered) Answer(ListenerErrors::kNotHandedOver, true, QStringLiteral("It was dropped before it was stored."));
}

QString PendingStore::message() const {
  if (!mHeadline.isEmpty()) return mHeadline;
  if (mResult != ListenerErrors::kNoAnswer) return mFailureMessage;
  // "could not be stored", "could not all be stored", "were not stored", "was not told": what is
  // not known is not said as so.
  static const QRegularExpression refused(QStringLiteral("\\b(?:could not( all)? be|were not|was not) (?=\\w)"));
  QString unknown = mFailureMessage;
  return unknown.replace(refused, QStringLiteral("may not\\1 have been "));
}

void PendingStore::Answer(qint64 result, bool kept, const QString& detail) {
  if (mAnswered) return;
  mAnswered = true;
  mResult = result;
  mKept = kept;
  mDetail = detail;
  // Heard once, whoever answers.
  const Answered hook = std::exchange(mAnsweredHook, nullptr);
  if (hook) hook(*this);
}
