#pragma once
// The live preview of settings on a controller: the editors ask the controller to show a value
// at once while the user edits it (an indicator colour, an LCD field, the backlight, the volume, the
// timecode input),
// and to show the stored one again on revert. One preview per controller sends these requests, at
// most kInFlight at a time, so that a slider drag or a colour edit never takes the whole
// connection pool from the other windows of the controller. A value asked for a slot whose
// earlier value has not gone out yet replaces it, so only the last value of a slot is sent and it
// always is, after any sent before it. A request the pool cannot take now is tried again a little
// later, for a few seconds.
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "NumberNotations.h"
#include "transport/VSHTTPListener.h"

class Vestro;

class LivePreview : public QObject, public VSHTTPListener {
  Q_OBJECT
 public:
  static constexpr int kInFlight = 4;
  // How long, and how often, a request the pool refused is tried again.
  static constexpr int kRetryMilliseconds = 25;
  static constexpr int kRetries = 120;

  // The controller's preview, made on first use; it lives as long as the controller, so that a
  // revert still arrives after the panel that asked for it has closed.
  static LivePreview& For(Vestro& vestro);

  // Asks the controller to show `colour` for the indicator state `key` ("on", "user1", ...) of a
  // station (button -1) or of one of its definitions (button above 0); station and button -1
  // set the default colour of every station.
  void SendStationColor(qint64 station, qint64 button, const QString& key, const Color& colour);
  // Shows field `id` in the LCD's corner `field` (1 top left ... 4 bottom right).
  void SendLCDField(qint64 field, qint64 id);
  // The display's backlight level, 0-255 (the touchscreen's brightness too).
  void SendLCDBacklight(qint64 level);
  void SendAudioVolume(qint64 volume);
  // A command-language line that sets one thing; `slot` names what it sets, so that a later line
  // of the same slot replaces one still waiting.
  void SendCommand(const QString& slot, const QString& line);

  // Requests waiting to go out, and those out and not answered yet.
  qsizetype waiting() const { return mWaiting.size(); }
  int inFlight() const { return mInFlight; }

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 private:
  explicit LivePreview(Vestro& vestro);
  // Hands one request to the controller with this preview as listener and `ticket` as user data;
  // false when the controller did not take it.
  using Request = std::function<bool(Vestro&, VSHTTPListener*, qint64 ticket)>;
  // Queues the request of `slot`, replacing one of the same slot still waiting.
  void Send(const QString& slot, Request request);
  // Sends what may go out now.
  void Pump();

  QPointer<Vestro> mVestro;
  // In the order asked; a slot asked again keeps its place and takes the new request.
  QList<QString> mOrder;
  QMap<QString, Request> mWaiting;
  // The requests out, by the ticket each carries as its user data. A slot with a request out
  // waits for its answer before its next value goes, so the values of one slot arrive in order.
  QMap<qint64, QString> mOut;
  qint64 mNextTicket = 1;
  int mInFlight = 0;
  // True while a request is being handed to the controller (its refusal may answer at once).
  bool mHanding = false;
  bool mRefusedAtOnce = false;
  int mRetries = 0;
  QTimer mRetry;
};
