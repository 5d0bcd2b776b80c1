#include "RetryPolicy.h"

#include <cerrno>

#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"
#include "transport/VSHTTPListener.h"

const QList<int> RetryPolicy::kDefaultDelaysMs{500, 1000, 2000, 4000, 8000};

bool RetryPolicy::IsTransient(qint64 errorCode) {
  switch (errorCode) {
    case ENETRESET:   // the network dropped the connection
    case ECONNRESET:  // the device or the network ended the connection
    case ECONNABORTED:
    case EPIPE:
    case ECONNREFUSED:  // the device is restarting its server
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ListenerErrors::kNoAnswer:            // nothing came for the inactivity time-out
    case ListenerErrors::kRequestNotAccepted:  // every connection of the pool was busy
      return true;
    default:
      return false;
  }
}

std::optional<int> RetryPolicy::NextDelay() {
  if (mAttempts >= mDelaysMs.size()) return std::nullopt;
  return mDelaysMs.at(mAttempts++);
}
