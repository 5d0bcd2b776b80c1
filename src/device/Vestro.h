#pragma once
// One show controller: what the show configuration and the editor panels ask of it. The
// requests are asynchronous; their outcome reaches the listener later on the UI thread.
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include "Device.h"
#include "VSHTTPListener.h"
#include "VSWebDAVListener.h"

class Vestro : public Device {
  Q_OBJECT

 public:
  // Error number given to a listener when a request could not even be started (no free
  // connection, no device); it stands beside the file channel's HTTP statuses.
  static constexpr qint64 kErrorRequestNotAccepted = 503;

  explicit Vestro(QObject* parent = nullptr) : Device(parent) {}

  // Reads `path` below the show folder `showPath`. The content arrives as
  // FILE_ReceiveObjectData(bytes, userData), a failure as FILE_ReceiveError(code, path, userData)
  // (404 for a missing file, 401 for refused credentials). False when the request was not
  // started; then no callback follows. For an offline project a missing file may be reported
  // before this returns.
  virtual bool RequestLoadFile(const QString& showPath, const QString& path, VSWebDAVListener* listener,
                               const QVariant& userData) = 0;

  // Sends one command-language line for `user`; the reply goes to the listener when there is
  // one. False when nothing was sent.
  virtual bool SendTalvic(const QString& text, VSHTTPListener* listener, const QVariant& userData, qint64 user) = 0;

  // True for a controller on the network; false for the object made for an offline project.
  virtual bool isRealDevice() const { return mIsRealDevice; }
  virtual void setIsRealDevice(bool value) { mIsRealDevice = value; }

 private:
  bool mIsRealDevice = true;
};
