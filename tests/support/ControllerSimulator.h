#pragma once
// A Vestro controller as the program meets one on a venue network, put together from the test
// peers: Apache with mod_dav serving its memory card (a "shows/" folder tree) and passing every
// other request on to the fake controller (controller_peer.py: command lines, show commands and
// bundle downloads acting on the card, information requests and the "vsws" live channel), so that one address serves the whole controller, and the
// discovery responder (discovery_responder.py) answering the multicast discovery ping with the
// controller's reply.
//
// Discovery works by multicast, so the simulator and the program must share a network in which
// the loopback interface carries multicast: tests/support/venue_network.sh runs a command in a
// network namespace of its own set up that way (the main_road test runs inside one, and so does
// scripts/controller-simulator). There the card may listen on port 80, as a controller's does.
#include <QJsonArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "ApachePeer.h"
#include "ControllerPeer.h"

class ControllerSimulator {
 public:
  struct Identity {
    QString serialNumber = QStringLiteral("VS2-20417");
    QString deviceName = QStringLiteral("Main Stage");
    QString firmware = QStringLiteral("5.2.4");
    // A Vestro 2 controller.
    QString model = QStringLiteral("224");
    QString macAddress = QStringLiteral("00:1a:2b:3c:4d:5e");
    // The show running on the controller ("shows/" + name + "/"), empty for none.
    QString activeShow;
  };

  ControllerSimulator() = default;
  ~ControllerSimulator();
  ControllerSimulator(const ControllerSimulator&) = delete;
  ControllerSimulator& operator=(const ControllerSimulator&) = delete;

  // Starts the three peers; the card listens on `port` (0: a free one) with the administrator's
  // password. The card starts with an empty "shows/" folder and its active-show file. False, with
  // errorText(), when a peer could not be started.
  bool Start(const Identity& identity, quint16 port = 0, const QString& password = QStringLiteral("secret"));
  QString errorText() const { return mError; }

  // The memory card: its files, for laying out shows and reading back what the program stored.
  ApachePeer& card() { return mCard; }
  // "127.0.0.1" when the card listens on port 80 (what discovery announces), else with the port.
  QString address() const;
  const Identity& identity() const { return mIdentity; }

  // Copies a show folder onto the card as "shows/" + name + "/"; false when a file failed.
  bool AddShow(const QString& name, const QString& folder);

  // The discovery reply fields of a controller (the "#PING" marker left out).
  static QStringList DiscoveryReply(const Identity& identity, const QString& address);
  // What the responder answers from now on: its own controller (the default) or these replies.
  // Returns once the responder has taken them (false when it did not say so in time), so a ping
  // sent after the call is answered with them.
  bool AnswerDiscoveryWith(const QList<QStringList>& replies);
  bool AnswerDiscoveryAsItself() { return AnswerDiscoveryWith({DiscoveryReply(mIdentity, address())}); }

  // The controller stops answering anything (its processes are held) or answers again.
  bool Freeze();
  bool Thaw();

  // The fake controller: the lines it prints (one per request it received, see
  // controller_peer.py) and its commands.
  ControllerPeer& controller() { return mController; }

 private:
  bool Signal(int signal);

  Identity mIdentity;
  ControllerPeer mController;
  ApachePeer mCard;
  QProcess mResponder;
  QString mError;
};
