#pragma once
// Asks the update service for the newest public and pre-release versions and tells the user in an
// update window: quietly for the automatic check after start-up (only news), fully for a check the
// user asked for (always an answer: up to date, a newer version, or that the check failed). The
// reply may announce a message of the day. The request runs in the background; the checker lives
// until its answer has been handled and then deletes itself.
#include <QObject>
#include <QString>
#include <QUrl>

#include "WebRequests.h"

class VersionChecker : public QObject {
  Q_OBJECT

 public:
  static constexpr int kTimeoutMs = 60000;
  // The platform named in the request.
  static QString Platform();
  // The request's address for a running version.
  static QUrl RequestURL(const QString& runningVersion);

  // Sends the request at once.
  explicit VersionChecker(bool verbose, QObject* parent = nullptr);

  const bool mVerbose;

 signals:
  // The check has been handled; `shown` is the update window or message it opened, if any.
  void Finished(QWidget* shown);

 private:
  void ReplyReceived(const WebRequests::Result& result);
  QWidget* Handle(const WebRequests::Result& result);
};
