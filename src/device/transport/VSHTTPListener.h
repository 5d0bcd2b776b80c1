#pragma once
// The callback through which every HTTP request to a device reports its one outcome.
#include <QByteArray>
#include <QVariant>
#include <QtGlobal>

class VSHTTPListener {
 public:
  // Error codes that arrive besides the platform's own error numbers.
  static constexpr qint64 kNoError = 0;
  // No answer came in time, or the device cannot be reached.
  static constexpr qint64 kNoAnswer = 110;
  // Request type of an upload's progress lines.
  static constexpr qint64 kUploadProgress = 10;

  virtual ~VSHTTPListener() = default;

  // text: the reply body (empty on errors); requestType and userData: what the caller passed
  // with the request, unchanged; errorCode: 0 on success, else the reason.
  virtual void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                                    qint64 errorCode) = 0;
};
