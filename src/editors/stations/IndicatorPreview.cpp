#include "IndicatorPreview.h"

#include "DebugExtensions.h"
#include "controller/Vestro.h"

IndicatorPreview& IndicatorPreview::For(Vestro& vestro) {
  if (auto* preview = vestro.findChild<IndicatorPreview*>(QString(), Qt::FindDirectChildrenOnly)) return *preview;
  return *new IndicatorPreview(vestro);
}

IndicatorPreview::IndicatorPreview(Vestro& vestro) : QObject(&vestro), mVestro(&vestro) {
  mRetry.setSingleShot(true);
  mRetry.setInterval(kRetryMilliseconds);
  connect(&mRetry, &QTimer::timeout, this, &IndicatorPreview::Pump);
}

void IndicatorPreview::Send(qint64 station, qint64 button, const QString& key, const Color& colour) {
  const Key state{station, button, key};
  if (!mWaiting.contains(state)) mOrder.append(state);
  mWaiting.insert(state, colour);
  mRetries = 0;
  Pump();
}

void IndicatorPreview::Pump() {
  if (!mVestro) return;
  for (qsizetype i = 0; i < mOrder.size() && mInFlight < kInFlight;) {
    const Key state = mOrder.at(i);
    if (std::find(mOut.cbegin(), mOut.cend(), state) != mOut.cend()) {
      ++i;  // its earlier colour is still out
      continue;
    }
    const qint64 ticket = mNextTicket++;
    mHanding = true;
    mRefusedAtOnce = false;
    const bool sent = mVestro->RequestSetStationColor(std::get<0>(state), std::get<1>(state), std::get<2>(state),
                                                      mWaiting.value(state), this, ticket);
    mHanding = false;
    if (sent) {
      mOrder.removeAt(i);
      mWaiting.remove(state);
      mOut.insert(ticket, state);
      ++mInFlight;
      continue;
    }
    if (mRefusedAtOnce || mVestro->ipAddress().isEmpty() || ++mRetries > kRetries) {
      // Unreachable, no address, or the pool stayed full: nothing of this will arrive.
      DebugExtensions::Log(QStringLiteral("Indicator preview dropped: %1 colours").arg(mOrder.size()));
      mOrder.clear();
      mWaiting.clear();
      return;
    }
    // The pool is full (other windows' requests): try again shortly.
    mRetry.start();
    return;
  }
}

void IndicatorPreview::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant& userData, qint64) {
  if (mHanding) {
    mRefusedAtOnce = true;
    return;
  }
  if (!mOut.remove(userData.toLongLong())) return;
  --mInFlight;
  Pump();
}
