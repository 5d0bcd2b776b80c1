#pragma once
// How a file transfer goes on after its connection to the device broke: the same request again
// after a pause that grows with each attempt, and no more attempts once the pauses are used up.
// Any answer from the device ends a run of attempts.
#include <QList>
#include <QtGlobal>
#include <optional>

class RetryPolicy {
 public:
  // Pauses before the first, second, ... attempt again at one request.
  static const QList<int> kDefaultDelaysMs;

  explicit RetryPolicy(QList<int> delaysMs = kDefaultDelaysMs) : mDelaysMs(std::move(delaysMs)) {}

  // True for the errors that say the connection broke or the device could not take the request
  // (rather than that the device refused it): worth another attempt.
  static bool IsTransient(qint64 errorCode);

  // The pause before the next attempt at the failed request; nothing once the attempts are used
  // up. Each call uses one attempt.
  std::optional<int> NextDelay();
  // The device answered: the next failure starts a fresh run of attempts.
  void Reset() { mAttempts = 0; }
  qsizetype attempts() const { return mAttempts; }

  void setDelays(QList<int> delaysMs) { mDelaysMs = std::move(delaysMs); }

 private:
  QList<int> mDelaysMs;
  qsizetype mAttempts = 0;
};
