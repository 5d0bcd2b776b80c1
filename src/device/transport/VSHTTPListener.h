#pragma once
// The callback through which every HTTP request to a device reports its one outcome.
#include <QByteArray>
#include <QVariant>
#include <QtGlobal>

#include "transport/ListenerErrors.h"

class VSHTTPListener {
 public:
  // Request type of an upload's progress lines.
  static constexpr qint64 kUploadProgress = 10;

  virtual ~VSHTTPListener() = default;

  // text: the reply body (empty on errors); requestType and userData: what the caller passed
  // with the request, unchanged; errorCode: 0 on success, else the reason (ListenerErrors.h).
  virtual void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                                    qint64 errorCode) = 0;
};
