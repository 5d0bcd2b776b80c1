#pragma once
// Calibration of the stations of a 2-wire station bus, one after another: which station to start
// next, what each station's calibration cell says, and the receive threshold to propose at the
// end. The view sends the commands and shows the dialogs; this class only follows the records.
//
// A run belongs to the slot it started on: the view stops it when another slot is selected or the
// view closes. A station that does not finish within the view's time-out is given up and the run
// goes on; a run in which no station gave a valid pair proposes no threshold.
#include <QList>
#include <QString>
#include <optional>

#include "ModuleStatusTexts.h"

class StationCalibration {
 public:
  struct Step {
    enum Kind { kNothing, kCalibrate, kFinished } kind = kNothing;
    int station = 0;  // kCalibrate: the station to send the calibrate command for
    // kFinished: the window of the last record and the threshold halfway in it, none when no
    // station gave a valid pair; the stations that were given up, in order.
    qint64 trimLow = 0;
    qint64 trimHigh = 4096;
    std::optional<int> recommended;
    QList<int> failed;
  };

  // Starts a run over the listed stations, in list order, on the slot (1-8).
  Step Start(int slot, const QList<int>& stations);
  // Ends a run without a result: nothing more is sent for it.
  void Stop();
  // One station-bus record: may start the next station or end the run (the step of the record
  // before, as the module reports a finished station only once).
  Step Observe(const ModuleStatusTexts::StationBus& bus);
  // The station being started did not finish in time.
  Step TimedOut();

  bool Running() const { return mSlot != 0; }
  int Slot() const { return mSlot; }
  // True while the Calibrate and Set Threshold buttons must wait.
  bool Busy() const { return !mQueue.isEmpty() || mStarting > 0; }
  // The Calibration cell of a station; a station that shows the calibrating marker is no longer
  // being started.
  QString CellText(const ModuleStatusTexts::StationEntry& station);

 private:
  Step Next();

  int mSlot = 0;
  QList<int> mQueue;  // next station first
  int mCurrent = 0;
  int mStarting = 0;
  bool mCalibratingSeen = false;
  bool mAdvanceOnNext = false;
  qint64 mTrimLow = 0;
  qint64 mTrimHigh = 4096;
  bool mAnyValidPair = false;
  QList<int> mFailed;
};
