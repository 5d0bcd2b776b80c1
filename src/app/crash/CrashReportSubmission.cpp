#include "crash/CrashReportSubmission.h"

#include "ServiceAddresses.h"
#include "WebRequests.h"

namespace {
// The address services answer with a line of text; the probe page and the service's reply are
// small too.
constexpr qint64 kMaxSmallReply = 64 * 1024;
}  // namespace

CrashReportSubmission::CrashReportSubmission(QObject* parent) : QObject(parent) {}

void CrashReportSubmission::Gather() {
  const QUrl probe = ServiceAddresses::Join(ServiceAddresses::Current().website, QStringLiteral("/robots.txt"));
  WebRequests::Get(probe, kProbeTimeoutMs, kMaxSmallReply, this, [this](const WebRequests::Result& result) {
    if (!result.answered() || result.body.isEmpty()) {
      emit ProbeFailed();
      return;
    }
    AskEcho(0);
  });
}

void CrashReportSubmission::AskEcho(int index) {
  if (index >= 3) {
    emit Gathered(QStringLiteral("Unknown"));
    return;
  }
  const QUrl base = ServiceAddresses::Current().addressEcho[index];
  const QUrl url = index == 2 ? ServiceAddresses::Join(base, QStringLiteral("/text")) : base;
  WebRequests::Get(url, kEchoTimeoutMs, kMaxSmallReply, this, [this, index](const WebRequests::Result& result) {
    // Only a 200 carries an address; an error page is no address, and the next service is asked.
    if (result.status == 200) {
      emit Gathered(QString::fromUtf8(result.body).trimmed());
      return;
    }
    AskEcho(index + 1);
  });
}

void CrashReportSubmission::Send(const QByteArray& report) {
  WebRequests::Request request;
  request.method = "POST";
  request.url = ServiceAddresses::Join(ServiceAddresses::Current().crashReport, QStringLiteral("/submit-form/crash_report"));
  request.timeoutMs = kUploadTimeoutMs;
  request.maxBytes = kMaxSmallReply;
  request.body = report;
  request.contentType = "application/json";
  WebRequests::Send(request, this, [this](const WebRequests::Result& result) {
    if (result.status >= 200 && result.status < 300) {
      emit Sent();
    } else {
      emit Failed(result.answered() ? result.status : qint64(result.error));
    }
  });
}
