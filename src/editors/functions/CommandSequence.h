#pragma once
// Command lines for one controller that must reach it in the order they were given: each goes
// out only once the one before it has been answered (or has failed), over the controller's HTTP
// interface. Lines the controller does not take (no address, unreachable, no free connection)
// are dropped and the next goes on. The sequence lives as a child of its controller, so it
// outlives the panels that give it lines.
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "transport/VSHTTPListener.h"

class Vestro;

class CommandSequence : public QObject, public VSHTTPListener {
  Q_OBJECT
 public:
  // Queues the line for the controller.
  static void Send(Vestro& vestro, const QString& line);

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 private:
  explicit CommandSequence(Vestro& vestro);
  void SendNext();

  QPointer<Vestro> mVestro;
  QStringList mLines;
  bool mBusy = false;
  bool mHanding = false;
  bool mAnsweredAtOnce = false;
};
