#include "TestPress.h"

#include "DebugExtensions.h"
#include "controller/Vestro.h"

TestPress* TestPress::Press(Vestro& vestro, const QString& pressLine, const QString& releaseLine) {
  auto* press = new TestPress(vestro, pressLine, releaseLine);
  press->SendLine();
  return press;
}

TestPress::TestPress(Vestro& vestro, QString pressLine, QString releaseLine)
    : QObject(&vestro), mVestro(&vestro), mPressLine(std::move(pressLine)), mReleaseLine(std::move(releaseLine)) {
  mRetry.setSingleShot(true);
  mRetry.setInterval(kRetryMilliseconds);
  connect(&mRetry, &QTimer::timeout, this, &TestPress::SendLine);
}

void TestPress::SendLine() {
  if (!mVestro || (mStage != Stage::Press && mStage != Stage::Release)) return;
  const bool press = mStage == Stage::Press;
  const QString& line = press ? mPressLine : mReleaseLine;
  mHanding = true;
  mRefusedAtOnce = false;
  const bool sent = mVestro->SendTalvic(line, this, QVariant(), -1);
  mHanding = false;
  if (sent) {
    mStage = press ? Stage::PressOut : Stage::ReleaseOut;
    return;
  }
  if (mRefusedAtOnce || mVestro->ipAddress().isEmpty() || ++mRetries > kRetries) {
    // Nothing went out: a press that never reached the controller needs no release.
    DebugExtensions::Log(QStringLiteral("Test line not sent: ") + line);
    if (press) emit PressAnswered(false);
    Finish();
    return;
  }
  mRetry.start();
}

void TestPress::Release() {
  if (mReleaseAsked) return;
  mReleaseAsked = true;
  if (mStage == Stage::Press) {
    // The press is still waiting for a connection: neither line is needed any more.
    Finish();
  } else if (mStage == Stage::Pressed) {
    mStage = Stage::Release;
    mRetries = 0;
    SendLine();
  }
  // A press still out sends the release when it is answered.
}

void TestPress::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant&, qint64 errorCode) {
  if (mHanding) {
    mRefusedAtOnce = true;
    return;
  }
  if (mStage == Stage::PressOut) {
    // Answered or failed, the press may have reached the controller: it gets its release.
    mStage = Stage::Pressed;
    emit PressAnswered(errorCode == 0);
    if (mReleaseAsked) {
      mStage = Stage::Release;
      mRetries = 0;
      SendLine();
    }
  } else if (mStage == Stage::ReleaseOut) {
    Finish();
  }
}

void TestPress::Finish() {
  if (mStage == Stage::Done) return;
  mStage = Stage::Done;
  mRetry.stop();
  deleteLater();
}
