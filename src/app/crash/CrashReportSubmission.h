#pragma once
// Sends a crash report to the maker's service in two steps, each in the background: first a quick
// request to the maker's web site tests the connection and the public-address echo services are
// asked for this computer's public address; the caller then shows the user the whole report, and
// only after the user's Send does the report go out.
#include <QByteArray>
#include <QObject>
#include <QString>

class CrashReportSubmission : public QObject {
  Q_OBJECT

 public:
  static constexpr int kProbeTimeoutMs = 8000;
  static constexpr int kEchoTimeoutMs = 3000;
  static constexpr int kUploadTimeoutMs = 10000;

  explicit CrashReportSubmission(QObject* parent = nullptr);

  // The probe, then the address lookup: Gathered, or ProbeFailed when the probe came back empty.
  void Gather();
  // Posts the report: Sent on a success status, else Failed with the status or the network error.
  void Send(const QByteArray& report);

 signals:
  void ProbeFailed();
  // The public address, trimmed; "Unknown" when no echo service answered.
  void Gathered(const QString& ipAddress);
  void Sent();
  void Failed(qint64 errorNumber);

 private:
  void AskEcho(int index);
};
