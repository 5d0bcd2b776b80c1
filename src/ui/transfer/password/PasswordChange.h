#pragma once
// One request to change a controller's administration password. It lives beside the controller
// (its child) until the controller answers, whatever becomes of the dialog that sent it, so an
// accepted change always replaces the credential the file channel logs in with, also after the
// dialog was cancelled. Neither password is ever written to the log.
#include <QObject>
#include <QPointer>
#include <QString>

#include "transport/VSHTTPListener.h"

class Vestro;

class PasswordChange : public QObject, public VSHTTPListener {
  Q_OBJECT

 public:
  // A change to newPassword; it goes out with Send.
  PasswordChange(Vestro* vestro, const QString& newPassword);
  ~PasswordChange() override;

  // Sends the change with the current password. The object then answers exactly once, with
  // Accepted, Rejected or Failed (also when nothing could be sent, perhaps before Send returns),
  // and deletes itself afterwards.
  void Send(const QString& currentPassword);

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 signals:
  // The controller took the current password and set the new one; the credential is replaced.
  void Accepted();
  // The controller refused the current password (any reply whose first byte is not 0).
  void Rejected();
  // The request failed: no answer, a broken connection, an empty reply.
  void Failed(qint64 errorCode);

 private:
  void Answer(qint64 errorCode, const QByteArray& text);

  QPointer<Vestro> mVestro;
  QString mNewPassword;
  bool mAnswered = false;
};
