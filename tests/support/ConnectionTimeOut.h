#pragma once
// The controller stops answering: every request the device has out gives up at its connection's
// time-out, made short; the controller has done each of them, its replies held at the relay. Only
// those requests: the connections then wait as long as ever again, so what the program asks next
// (a read again) waits as usual. False when nothing was out or it did not give up.
#include <QList>
#include <QObject>
#include <QPointer>
#include <algorithm>

#include "EventLoopWait.h"
#include "transport/VSWebDAVSocket.h"

inline bool TimeOutRequestsOf(const QObject* device) {
  QList<QPointer<VSWebDAVSocket>> out;
  for (VSWebDAVSocket* socket : device->findChildren<VSWebDAVSocket*>()) {
    if (socket->released()) continue;
    out << socket;
    socket->SetInactivityTimeout(30);
  }
  const bool gaveUp =
      !out.isEmpty() && EventLoopWait::Until(
                            [&] {
                              return std::all_of(out.cbegin(), out.cend(),
                                                 [](const QPointer<VSWebDAVSocket>& s) { return !s || s->released(); });
                            },
                            20000);
  for (const QPointer<VSWebDAVSocket>& socket : out)
    if (socket) socket->SetInactivityTimeout(VSWebDAVSocket::InactivityTimeoutMs());
  return gaveUp;
}
