#pragma once
// The sACN monitor's bookkeeping, free of sockets: the discovery cycle that probes universes 1 to
// 32 eight at a time (a probe lasts three ticks of a second and ends early when the universe is
// heard), the universes heard and whether their last probe found traffic, the sources of the shown
// universe (one per sender address and priority) and a source's start codes and packet rate.
#include <QMap>
#include <QString>
#include <array>
#include <functional>

#include "E131Packets.h"

namespace SACNTracking {
constexpr int kFirstUniverse = 1;
constexpr int kLastUniverse = 32;
constexpr int kProbesAtOnce = 8;
constexpr int kProbeTicks = 3;
// The sources of a universe kept at once; past it the least recently heard one goes.
constexpr int kMaximumSources = 64;

class Discovery {
 public:
  // join(universe, true) joins its group, join(universe, false) leaves it.
  using Membership = std::function<void(int universe, bool join)>;
  explicit Discovery(Membership membership) : mMembership(std::move(membership)) {}

  // Puts the first eight universes under probe.
  void Start();
  // One second: probes that run out end without traffic.
  void Tick();
  // A data packet of the universe arrived on the discovery socket; universes outside 1 to 32 are
  // not probed and are ignored.
  void Found(int universe);

  // Universes heard, in ascending order: true when the last probe (or a packet since) found traffic.
  const QMap<int, bool>& universes() const { return mUniverses; }
  int countdown(int universe) const { return mCountdowns.at(universe); }

 private:
  void AddNext();
  void TimedOut(int universe);

  Membership mMembership;
  std::array<int, kLastUniverse + 1> mCountdowns{};
  int mLastProbed = 0;
  QMap<int, bool> mUniverses;
};

// The start codes seen, "0, 221".
QString StartCodesString(const std::array<bool, 256>& flags);

// The packet rate of a source from its sequence numbers, averaged over a window of samples that
// grows with the rate.
class PacketRate {
 public:
  // Forgets the reference packet and the samples.
  void Reset();
  // A packet with sequence number s at t microseconds; the text ("44.0 Hz") when the window has
  // come round, else nothing.
  std::optional<QString> Update(quint8 sequence, double microseconds);

 private:
  int mLastSequence = -1;
  double mLastTime = 0;
  std::array<double, 16> mSamples{};
  int mSampleIndex = 0;
  int mSampleCount = 0;
};

// One source of the shown universe.
struct Source {
  QString address;
  quint8 priority = 0;
  E131Packets::DataPacket packet;
  std::array<bool, 256> startCodes{};
  PacketRate rate;
  // When its last packet came, in nanoseconds on the window's clock.
  qint64 lastHeard = 0;
};
}  // namespace SACNTracking
