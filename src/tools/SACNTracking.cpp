#include "SACNTracking.h"

#include <QStringList>

namespace SACNTracking {
void Discovery::Start() {
  for (int probe = 0; probe < kProbesAtOnce; ++probe) AddNext();
}

void Discovery::AddNext() {
  mLastProbed = mLastProbed >= kLastUniverse ? kFirstUniverse : mLastProbed + 1;
  mMembership(mLastProbed, true);
  mCountdowns[mLastProbed] = kProbeTicks;
}

void Discovery::Tick() {
  for (int universe = kFirstUniverse; universe <= kLastUniverse; ++universe) {
    if (mCountdowns[universe] <= 0) continue;
    if (--mCountdowns[universe] == 0) TimedOut(universe);
  }
}

void Discovery::TimedOut(int universe) {
  mMembership(universe, false);
  mCountdowns[universe] = 0;
  AddNext();
  if (mUniverses.contains(universe)) mUniverses[universe] = false;
}

void Discovery::Found(int universe) {
  if (universe < kFirstUniverse || universe > kLastUniverse) return;
  if (mCountdowns[universe] > 0) {
    mMembership(universe, false);
    mCountdowns[universe] = 0;
    AddNext();
  }
  mUniverses[universe] = true;
}

QString StartCodesString(const std::array<bool, 256>& flags) {
  QStringList codes;
  for (int code = 0; code < 256; ++code)
    if (flags[size_t(code)]) codes << QString::number(code);
  return codes.join(QStringLiteral(", "));
}

void PacketRate::Reset() {
  mLastSequence = -1;
  mSamples.fill(-1);
  mSampleCount = 0;
}

std::optional<QString> PacketRate::Update(quint8 sequence, double microseconds) {
  if (mLastSequence < 0) {
    mLastSequence = sequence;
    mLastTime = microseconds;
    mSampleCount = 0;
    return std::nullopt;
  }
  int difference = int(sequence) - mLastSequence;
  const double elapsed = microseconds - mLastTime;
  mLastSequence = sequence;
  mLastTime = microseconds;
  if (difference < 0) difference += 256;
  // No time between two packets gives no sample.
  const double rate = elapsed > 0 ? difference / elapsed * 1000000.0 : 0;
  const int window = rate < 5 ? 1 : rate < 10 ? 4 : rate < 20 ? 8 : rate < 30 ? 12 : 16;
  if (mSampleCount < window)
    for (int slot = mSampleCount; slot < window; ++slot) mSamples[size_t(slot)] = -1;
  mSampleCount = window;
  if (++mSampleIndex > window) mSampleIndex = 1;
  mSamples[size_t(mSampleIndex - 1)] = rate;
  if (mSampleIndex != window) return std::nullopt;
  double sum = 0;
  int count = 0;
  for (int slot = 0; slot < window; ++slot) {
    if (mSamples[size_t(slot)] <= 0) continue;
    sum += mSamples[size_t(slot)];
    ++count;
  }
  if (count == 0) return QStringLiteral("0 Hz");
  QString text = QString::number(sum / count, 'f', 1);
  if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
  return text + QStringLiteral(" Hz");
}
}  // namespace SACNTracking
