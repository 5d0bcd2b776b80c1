#include "password/PasswordChange.h"

#include "DebugExtensions.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"
#include "transport/VSWebDAVSocket.h"

PasswordChange::PasswordChange(Vestro* vestro, const QString& newPassword)
    : QObject(vestro), mVestro(vestro), mNewPassword(newPassword) {}

PasswordChange::~PasswordChange() {
  if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
}

void PasswordChange::Send(const QString& currentPassword) {
  const QPointer<PasswordChange> alive(this);
  const bool sent = mVestro && mVestro->RequestSetPassword(currentPassword, mNewPassword, this, 0);
  // No address or no free connection: no answer will come.
  if (alive && !sent && !mAnswered) Answer(ListenerErrors::kRequestNotAccepted, QByteArray());
}

void PasswordChange::HTTP_ReceiveResponse(const QByteArray& text, qint64, const QVariant&, qint64 errorCode) {
  Answer(errorCode, text);
}

void PasswordChange::Answer(qint64 errorCode, const QByteArray& text) {
  if (mAnswered) return;
  mAnswered = true;
  if (errorCode != ListenerErrors::kNone || text.isEmpty()) {
    DebugExtensions::Log(QStringLiteral("Password change failed with error %1").arg(errorCode));
    emit Failed(errorCode);
  } else if (text.at(0) == '\0') {
    if (mVestro) mVestro->httpAuthCache = VSWebDAVSocket::Credential(VSWebDAVSocket::DefaultUserName(), mNewPassword);
    emit Accepted();
  } else {
    emit Rejected();
  }
  deleteLater();
}
