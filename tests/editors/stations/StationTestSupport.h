#pragma once
// A show on a controller for the station editor's tests and benchmark: Apache serves its files
// (the file channel), the fake controller answers its command lines (the HTTP interface, reached
// through Apache), and the show's editor window is open over it with an empty "stations/" folder;
// the station records the tests store.
#include <QRegularExpression>
#include <memory>

#include "../../app_editor/EditorTestSupport.h"
#include "../../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "TriggerResource.h"

namespace StationTest {

struct ControllerShow {
  // False, with `skip` set, when Apache cannot run here; false for any other failure.
  bool Start(bool& skip) {
    skip = false;
    if (!controller.Start()) return false;
    apache.ForwardOtherRequestsTo(controller.port());
    if (!apache.Start()) {
      skip = true;
      return false;
    }
    if (!apache.WriteFile("shows/Demo/show.cfg", EditorTest::kShowConfig) ||
        (withStationsFolder && !apache.MakeFolder("shows/Demo/stations")))
      return false;
    vestro = EditorTest::Controller(apache);
    window = EditorTest::Open(vestro.get(), QStringLiteral("shows/Demo/"));
    return window != nullptr;
  }
  ~ControllerShow() {
    if (window) EditorTest::Dismiss(window);
  }
  // A file of the show as Apache serves it.
  QString File(const QString& path) const { return QStringLiteral("shows/Demo/") + path; }

  // False: a show made without stations (the program's template, the simulator's demo show).
  bool withStationsFolder = true;
  ControllerPeer controller;
  ApachePeer apache;
  std::unique_ptr<Vestro> vestro;
  ShowEditorWindow* window = nullptr;
};

// A controller whose HTTP interface is the fake controller alone (no file channel, no live
// channel): for the requests the panels send on their own.
inline std::unique_ptr<Vestro> PeerController(const ControllerPeer& peer) {
  auto vestro = std::make_unique<Vestro>();
  vestro->model = 100;
  vestro->firmware = QStringLiteral("4.0.0");  // no live channel
  vestro->firmwareNumeric = StringConversions::VersionStringToNumber(vestro->firmware);
  vestro->isRemote = true;
  vestro->setIPAddress(peer.Address());
  return vestro;
}

// The peer's lines that begin with the prefix, in order.
inline QStringList Lines(const QStringList& lines, const QString& prefix) {
  QStringList found;
  for (const QString& line : lines)
    if (line.startsWith(prefix)) found << line;
  return found;
}

// The colours one state was sent, in order, from the peer's "SET" lines; `query` is what comes
// before the state ("station=4&", "station=2&button=5&").
inline QStringList ColoursOf(const QStringList& sets, const QString& query, const QString& state) {
  QStringList colours;
  const QRegularExpression pattern(QStringLiteral("^SET dst=stcol&") + QRegularExpression::escape(query) + state +
                                   QStringLiteral("=(\\w+)$"));
  for (const QString& line : sets) {
    const QRegularExpressionMatch match = pattern.match(line);
    if (match.hasMatch()) colours << match.captured(1);
  }
  return colours;
}

// The most requests the peer had open at one time since the last asking.
inline int MostOpen(ControllerPeer& peer) {
  return peer.Ask(QStringLiteral("maxopen"), QStringLiteral("MAXOPEN ")).mid(8).toInt();
}

// Makes the peer answer at once and in full, and forgets its lines, once no request of an
// earlier test is open there any more (the open count starts from there).
inline bool ResetPeer(ControllerPeer& peer) {
  if (!peer.Command(QStringLiteral("delay 0")) || !peer.Command(QStringLiteral("reply ok"))) return false;
  if (!EventLoopWait::Until([&] { return MostOpen(peer) == 0; }, 5000)) return false;
  peer.Clear();
  return true;
}

// A button definition of a station (or of one of its pages) in the folder given.
inline std::shared_ptr<TriggerResource> Button(qint64 number, const QString& folder) {
  auto button = std::make_shared<TriggerResource>(number);
  button->resType = TriggerResource::kButton;
  button->directory = folder;
  return button;
}

}  // namespace StationTest

// Starts the show or ends the test: skipped where Apache cannot run, failed otherwise.
#define STATION_SHOW_START(show)                                                     \
  do {                                                                               \
    bool skip_ = false;                                                              \
    if (!(show).Start(skip_)) {                                                      \
      if (skip_) QSKIP(qPrintable("Apache could not start: " + (show).apache.errorText())); \
      QFAIL("the show on the controller could not be opened");                       \
    }                                                                                \
  } while (false)
