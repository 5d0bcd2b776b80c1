#include "StationCalibration.h"

using namespace ModuleStatusTexts;

StationCalibration::Step StationCalibration::Start(int slot, const QList<int>& stations) {
  Stop();
  mSlot = slot;
  mQueue = stations;
  return Next();
}

void StationCalibration::Stop() {
  mSlot = 0;
  mQueue.clear();
  mCurrent = mStarting = 0;
  mCalibratingSeen = mAdvanceOnNext = false;
  mFailed.clear();
}

StationCalibration::Step StationCalibration::Next() {
  Step step;
  if (!mQueue.isEmpty()) {
    mCurrent = mStarting = mQueue.takeFirst();
    mCalibratingSeen = false;
    step.kind = Step::kCalibrate;
    step.station = mCurrent;
    return step;
  }
  step.kind = Step::kFinished;
  step.trimLow = mTrimLow;
  step.trimHigh = mTrimHigh;
  if (mAnyValidPair) step.recommended = int((mTrimLow + mTrimHigh) / 2);
  step.failed = mFailed;
  Stop();
  return step;
}

StationCalibration::Step StationCalibration::Observe(const StationBus& bus) {
  Step step;
  if (!Running()) return step;
  if (mAdvanceOnNext) {
    mAdvanceOnNext = false;
    step = Next();
    if (!Running()) return step;
  }
  for (const StationEntry& station : bus.stations) {
    if (IsValidPair(station.calLow, station.calHigh)) {
      if (mCalibratingSeen && station.number == mCurrent) mAdvanceOnNext = true;
    } else if (station.calLow == kCalibratingMark) {
      mCalibratingSeen = true;
    }
  }
  mTrimLow = bus.trimLow;
  mTrimHigh = bus.trimHigh;
  mAnyValidPair = bus.anyValidPair;
  return step;
}

StationCalibration::Step StationCalibration::TimedOut() {
  if (!Running() || mCurrent == 0) return {};
  mFailed.append(mCurrent);
  mAdvanceOnNext = false;
  return Next();
}

QString StationCalibration::CellText(const StationEntry& station) {
  if (mQueue.contains(station.number)) return QStringLiteral("Waiting");
  if (station.calLow == 0 && station.calHigh == 0) return QStringLiteral("-");
  if (station.calLow < kNoCalibration) {
    if (station.number == mStarting) return QStringLiteral("Starting");
    return QStringLiteral("%1|%2").arg(station.calLow).arg(station.calHigh);
  }
  if (station.calLow == kCalibratingMark) {
    mStarting = 0;
    return QStringLiteral("Calibrating");
  }
  return station.number == mCurrent && Running() ? QStringLiteral("Starting") : QStringLiteral("Error");
}
