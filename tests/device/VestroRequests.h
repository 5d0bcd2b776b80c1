#pragma once
// Whether a controller's requests have all come to an end, for tests that must know that nothing
// more will come of what they asked.
#include "controller/Vestro.h"
#include "transport/VSHTTPSocket.h"
#include "transport/VSWebDAVSocket.h"

// Whether every request made of the controller so far has been answered and its answer handled:
// each request has a connection of its own, released once its listener was told.
inline bool Answered(const Vestro& vestro) {
  for (const VSHTTPSocket* socket : vestro.findChildren<VSHTTPSocket*>())
    if (!socket->isReleased()) return false;
  for (const VSWebDAVSocket* socket : vestro.findChildren<VSWebDAVSocket*>())
    if (!socket->released()) return false;
  return true;
}
