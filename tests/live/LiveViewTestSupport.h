#pragma once
// A controller played by the fake controller, its live channel open, for the live views' tests.
#include <QTest>
#include <memory>

#include "../device/ControllerPeer.h"
#include "controller/Vestro.h"

struct LiveController {
  ControllerPeer peer;
  std::unique_ptr<Vestro> vestro;

  // model: 100 a generation-2 controller, 0x2001 a generation-3 one; liveLog: firmware that sends
  // the log over the live channel.
  bool Start(qint64 model = 100, bool liveLog = true) {
    if (!peer.Start()) return false;
    vestro = std::make_unique<Vestro>();
    vestro->model = model;
    vestro->deviceName = QStringLiteral("Main Stage");
    vestro->firmware = liveLog ? QStringLiteral("5.3.0") : QStringLiteral("5.2.4");
    vestro->firmwareNumeric = liveLog ? 5030000000 : 5020400000;
    vestro->setIPAddress(peer.Address());
    return peer.WaitFor(QStringLiteral("OPEN"), 10000) && peer.WaitFor(QStringLiteral("SUBL"));
  }

  // The lines the peer printed that begin with prefix.
  QStringList Printed(const QString& prefix) { return Starting(peer.Pending(), prefix); }
  // The lines beginning with prefix that the peer printed for everything asked of the controller
  // until now, consumed with the lines before them.
  QStringList Told(const QString& prefix) {
    QStringList told;
    if (!ToldSoFar(*vestro, peer, told)) return {QStringLiteral("<the marker never came>")};
    return Starting(told, prefix);
  }
  static QStringList Starting(const QStringList& lines, const QString& prefix) {
    QStringList starting;
    for (const QString& line : lines)
      if (line.startsWith(prefix)) starting << line;
    return starting;
  }
};
