#pragma once
// A controller's stream recording as the Capture tab drives it: the status polls and the stop.
// There is one recorder per controller object, and it lives as long as that object, so a stop
// asked for by a capture panel that closes (its tab, its editor or its window) still reaches the
// controller after the panel has gone.
//
// At most one status request is open at a time: a poll while one is open is skipped, so a slow
// controller is never sent a pile of them. "Record Stop" goes ahead of the polls (none is sent
// while a stop is pending, which keeps a connection free for it) and is sent again, a quarter
// second after each failure, until the controller answers it or the user gives up.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "transport/VSHTTPListener.h"

class Vestro;

class StreamRecorder : public QObject, public VSHTTPListener {
  Q_OBJECT
 public:
  static constexpr int kRetryInterval = 250;

  // The recorder of the controller, made on first use as a child of the controller object.
  static StreamRecorder* Of(Vestro* vestro);

  // Asks for the status unless a request is open or a stop is pending; true when one went out.
  bool Poll();
  // Sends "Record Stop" now (unless one is on its way) and keeps sending it until answered.
  void Stop();
  // Stops sending "Record Stop" again; a stop on its way is let finish.
  void GiveUp();

  bool pollOpen() const { return mPollOpen; }
  bool stopPending() const { return mStopPending; }
  // Stops sent, the retries included; each one a request of its own.
  qint64 stopsSent() const { return mStopsSent; }

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 signals:
  // A status reply: the body, or an empty body and the error number.
  void StatusReceived(const QByteArray& reply, qint64 errorCode);
  // A stop was asked for, or it was answered or given up.
  void StopPendingChanged(bool pending);

 private:
  explicit StreamRecorder(Vestro* vestro);
  void SendStop();
  void SetStopPending(bool pending);

  QPointer<Vestro> mVestro;
  bool mPollOpen = false;
  bool mStopPending = false;
  bool mStopOpen = false;
  qint64 mStopsSent = 0;
  QTimer mRetry;
};
