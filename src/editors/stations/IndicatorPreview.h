#pragma once
// The live preview of indicator colours on a controller: the station and definition panels ask
// the controller to show a colour at once while the user edits it, and to show the stored one
// again on revert. One preview per controller sends these requests, at most kInFlight at a time,
// so that a colour edit (up to nine states) never takes the whole connection pool from the other
// windows of the controller. A colour asked for a state whose earlier colour has not gone out yet
// replaces it, so only the last colour of a state is sent and it always is, after any sent before
// it. A request the pool cannot take now is tried again a little later, for a few seconds.
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <tuple>

#include "NumberNotations.h"
#include "transport/VSHTTPListener.h"

class Vestro;

class IndicatorPreview : public QObject, public VSHTTPListener {
  Q_OBJECT
 public:
  static constexpr int kInFlight = 4;
  // How long, and how often, a request the pool refused is tried again.
  static constexpr int kRetryMilliseconds = 25;
  static constexpr int kRetries = 120;

  // The controller's preview, made on first use; it lives as long as the controller, so that a
  // revert still arrives after the panel that asked for it has closed.
  static IndicatorPreview& For(Vestro& vestro);

  // Asks the controller to show `colour` for the indicator state `key` ("on", "user1", ...) of a
  // station (button -1) or of one of its definitions (button above 0).
  void Send(qint64 station, qint64 button, const QString& key, const Color& colour);

  // Requests waiting to go out, and those out and not answered yet.
  qsizetype waiting() const { return mWaiting.size(); }
  int inFlight() const { return mInFlight; }

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 private:
  explicit IndicatorPreview(Vestro& vestro);
  using Key = std::tuple<qint64, qint64, QString>;
  // Sends what may go out now.
  void Pump();

  QPointer<Vestro> mVestro;
  // In the order asked; a state asked again keeps its place and takes the new colour.
  QList<Key> mOrder;
  QMap<Key, Color> mWaiting;
  // The requests out, by the ticket each carries as its user data. A state with a request out
  // waits for its answer before its next colour goes, so the colours of one state arrive in order.
  QMap<qint64, Key> mOut;
  qint64 mNextTicket = 1;
  int mInFlight = 0;
  // True while a request is being handed to the controller (its refusal may answer at once).
  bool mHanding = false;
  bool mRefusedAtOnce = false;
  int mRetries = 0;
  QTimer mRetry;
};
