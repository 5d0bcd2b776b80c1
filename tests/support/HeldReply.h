#pragma once
// The delaying proxy (tests/support/delay_proxy.py) holding replies: whether a request is out
// and waits there for its reply.
#include <QTest>

#include "EventLoopWait.h"
#include "PeerProcess.h"

// Waits until a request whose request line holds `text` awaits its reply at the proxy: what the
// program does from then on, it does without that answer. False when none came in the time.
inline bool ReplyHeldAtProxy(PeerProcess& proxy, const QString& text, int ms = 20000) {
  if (!proxy.Command(QStringLiteral("watch ") + text, QStringLiteral("WATCHING"))) return false;
  return EventLoopWait::Until(
      [&] {
        proxy.WriteLine(QStringLiteral("most"));
        int most = -1;
        (void)EventLoopWait::Until(
            [&] {
              for (const QString& line : proxy.Lines())
                if (line.startsWith(QLatin1String("MOST "))) most = line.mid(5).toInt();
              return most >= 0;
            },
            5000);
        return most > 0;
      },
      ms);
}
