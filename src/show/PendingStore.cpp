#include "PendingStore.h"

#include <utility>

#include "transport/ListenerErrors.h"

PendingStore::PendingStore(QString failureMessage, Answered answered)
    : mFailureMessage(std::move(failureMessage)), mAnsweredHook(std::move(answered)) {}

PendingStore::~PendingStore() {
  if (!mAnswered) Answer(ListenerErrors::kNotHandedOver, true, QStringLiteral("It was dropped before it was stored."));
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
