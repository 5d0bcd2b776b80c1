#include "PortLiveState.h"

#include <algorithm>

#include "IndicatorCore.h"
#include "live/LiveRecords.h"

namespace {
// An LED in a dark phase of its pattern: the colour an indicator byte of 0 decodes to.
const QColor kPortLEDDark(0x18, 0x18, 0x18);
constexpr quint8 kPortLiveNotReported = 240;
}  // namespace

PortLiveState::PortLiveState()
    : mModuleMap(kSlots, kPortLiveNotReported),
      mColors(kLEDs, QColor(Qt::black)),
      mFlash(kLEDs, 0),
      mShown(kLEDs, QColor(Qt::black)) {}

QList<int> PortLiveState::ApplyStatus(const QByteArray& record, bool active) {
  const LiveRecords::SystemStatus status(record);
  mBoardID = status.statusWord();
  QList<int> changed;
  if ((mBoardID & 0xF000) == 0) return changed;
  for (int slot = 0; slot < kSlots; ++slot) {
    const quint8 module = status.moduleMap(slot);
    if (module == mModuleMap[slot]) continue;
    mModuleMap[slot] = active ? module : kPortLiveNotReported;
    changed.append(slot);
  }
  return changed;
}

QList<int> PortLiveState::ApplyFrontPanel(const QByteArray& record) {
  const LiveRecords::FrontPanelInfo info(record);
  QList<int> changed;
  for (int port = 0; port < 8; ++port) {
    QColor lit, second;
    quint8 flash = 0;
    IndicatorCore::GetLEDInfoFromPCBValue(info.pcbIndicators(port + 4), lit, second, flash);
    if (lit == mColors[port] && flash == mFlash[port]) continue;
    mColors[port] = lit;
    mFlash[port] = flash;
    changed.append(port);
  }
  return changed;
}

QList<int> PortLiveState::Tick(qint64 ports) {
  QList<int> changed;
  const int count = int(std::clamp<qint64>(ports, 0, kLEDs));
  for (int port = 0; port < count; ++port) {
    const QColor now = IndicatorCore::GetLEDFlashState(mFlash[port], mStep) ? mColors[port] : kPortLEDDark;
    if (now == mShown[port]) continue;
    mShown[port] = now;
    changed.append(port);
  }
  mStep = (mStep + 1) % 8;
  return changed;
}
