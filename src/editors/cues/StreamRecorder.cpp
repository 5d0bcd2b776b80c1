#include "StreamRecorder.h"

#include "CueCommandLines.h"
#include "DebugExtensions.h"
#include "controller/Vestro.h"

namespace {
// Tells the stop's reply from the status replies, which carry the integer 0.
const QString kStopReply = QStringLiteral("RecordStop");
}  // namespace

StreamRecorder* StreamRecorder::Of(Vestro* vestro) {
  if (!vestro) return nullptr;
  if (auto* recorder = vestro->findChild<StreamRecorder*>(QString(), Qt::FindDirectChildrenOnly)) return recorder;
  return new StreamRecorder(vestro);
}

StreamRecorder::StreamRecorder(Vestro* vestro) : QObject(vestro), mVestro(vestro) {
  mRetry.setSingleShot(true);
  mRetry.setInterval(kRetryInterval);
  connect(&mRetry, &QTimer::timeout, this, &StreamRecorder::SendStop);
}

bool StreamRecorder::Poll() {
  if (!mVestro || mPollOpen || mStopPending) return false;
  mPollOpen = true;
  // An unreachable controller answers at once, inside the call.
  const bool sent = mVestro->RequestRecordStreamInfo(this);
  if (!sent) mPollOpen = false;
  return sent;
}

void StreamRecorder::Stop() {
  SetStopPending(true);
  if (!mStopOpen) SendStop();
}

void StreamRecorder::GiveUp() {
  mRetry.stop();
  SetStopPending(false);
}

void StreamRecorder::SendStop() {
  if (!mVestro || !mStopPending || mStopOpen) return;
  mStopOpen = true;
  ++mStopsSent;
  if (!mVestro->SendTalvic(CueCommandLines::kRecordStop, this, kStopReply, -1)) {
    // Not sent (no free connection, no answer): tried again shortly.
    mStopOpen = false;
    if (mStopPending) mRetry.start();
  }
}

void StreamRecorder::SetStopPending(bool pending) {
  if (pending == mStopPending) return;
  mStopPending = pending;
  emit StopPendingChanged(pending);
}

void StreamRecorder::HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                                          qint64 errorCode) {
  if (userData.toString() == kStopReply) {
    mStopOpen = false;
    if (errorCode == 0) {
      mRetry.stop();
      SetStopPending(false);
    } else {
      DebugExtensions::Log(QStringLiteral("Record Stop not answered (error %1); sent again").arg(errorCode));
      if (mStopPending) mRetry.start();
    }
    return;
  }
  if (requestType != Vestro::kRequestRecordStreamInfo) return;
  mPollOpen = false;
  emit StatusReceived(text, errorCode);
}
