#include "LivePreview.h"

#include "DebugExtensions.h"
#include "controller/Vestro.h"

LivePreview& LivePreview::For(Vestro& vestro) {
  if (auto* preview = vestro.findChild<LivePreview*>(QString(), Qt::FindDirectChildrenOnly)) return *preview;
  return *new LivePreview(vestro);
}

LivePreview::LivePreview(Vestro& vestro) : QObject(&vestro), mVestro(&vestro) {
  mRetry.setSingleShot(true);
  mRetry.setInterval(kRetryMilliseconds);
  connect(&mRetry, &QTimer::timeout, this, &LivePreview::Pump);
}

void LivePreview::SendStationColor(qint64 station, qint64 button, const QString& key, const Color& colour) {
  Send(QStringLiteral("stcol %1 %2 %3").arg(station).arg(button).arg(key),
       [=](Vestro& vestro, VSHTTPListener* listener, qint64 ticket) {
         return vestro.RequestSetStationColor(station, button, key, colour, listener, ticket);
       });
}

void LivePreview::SendLCDField(qint64 field, qint64 id) {
  Send(QStringLiteral("lcd field %1").arg(field), [=](Vestro& vestro, VSHTTPListener* listener, qint64 ticket) {
    return vestro.RequestSetLCDField(field, id, listener, ticket);
  });
}

void LivePreview::SendLCDBacklight(qint64 level) {
  Send(QStringLiteral("lcd backlight"), [=](Vestro& vestro, VSHTTPListener* listener, qint64 ticket) {
    return vestro.RequestSetLCDBacklight(level, listener, ticket);
  });
}

void LivePreview::SendAudioVolume(qint64 volume) {
  Send(QStringLiteral("audio volume"), [=](Vestro& vestro, VSHTTPListener* listener, qint64 ticket) {
    return vestro.RequestSetAudioVolume(volume, listener, ticket);
  });
}

void LivePreview::SendCommand(const QString& slot, const QString& line) {
  Send(QStringLiteral("command ") + slot, [=](Vestro& vestro, VSHTTPListener* listener, qint64 ticket) {
    return vestro.SendTalvic(line, listener, QVariant(ticket), -1);
  });
}

void LivePreview::Send(const QString& slot, Request request) {
  if (!mWaiting.contains(slot)) mOrder.append(slot);
  mWaiting.insert(slot, std::move(request));
  mRetries = 0;
  Pump();
}

void LivePreview::Pump() {
  if (!mVestro) return;
  for (qsizetype i = 0; i < mOrder.size() && mInFlight < kInFlight;) {
    const QString slot = mOrder.at(i);
    if (std::find(mOut.cbegin(), mOut.cend(), slot) != mOut.cend()) {
      ++i;  // its earlier value is still out
      continue;
    }
    const qint64 ticket = mNextTicket++;
    mHanding = true;
    mRefusedAtOnce = false;
    const bool sent = mWaiting.value(slot)(*mVestro, this, ticket);
    mHanding = false;
    if (sent) {
      mOrder.removeAt(i);
      mWaiting.remove(slot);
      mOut.insert(ticket, slot);
      ++mInFlight;
      continue;
    }
    if (mRefusedAtOnce || mVestro->ipAddress().isEmpty() || ++mRetries > kRetries) {
      // Unreachable, no address, or the pool stayed full: nothing of this will arrive.
      DebugExtensions::Log(QStringLiteral("Live preview dropped: %1 values").arg(mOrder.size()));
      mOrder.clear();
      mWaiting.clear();
      return;
    }
    // The pool is full (other windows' requests): try again shortly.
    mRetry.start();
    return;
  }
}

void LivePreview::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant& userData, qint64) {
  if (mHanding) {
    mRefusedAtOnce = true;
    return;
  }
  if (!mOut.remove(userData.toLongLong())) return;
  --mInFlight;
  Pump();
}
