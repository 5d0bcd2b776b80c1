#pragma once
// The timecode view: the timecode a controller reads now, its source (internal or the audio
// input, with a level meter) and the buttons that switch the source and start, stop and clear
// the timecode. It asks again as soon as a reply arrives, but never more than once a frame
// (kMinimumGapMs), and a watchdog asks when no reply came for two seconds.
#include <QElapsedTimer>
#include <QTimer>
#include <array>

#include "LiveViewPanel.h"

class QLabel;
class QRadioButton;
class QToolButton;
class LCDView;
class LEDIndicator;
class SegmentedBarGraph;
struct SMPTEInfo;

class TimecodeViewPanel : public LiveViewPanel {
  Q_OBJECT
 public:
  explicit TimecodeViewPanel(QWidget* parent = nullptr);

  void ActivatePanel() override;
  void DeactivatePanel() override;

  static constexpr int kWatchdogMs = 2000;
  // One request per frame at 30 frames a second at the most.
  static constexpr int kMinimumGapMs = 33;
  // Valid records that leave the source buttons as the user set them.
  static constexpr int kSourceLockout = 3;

  LCDView* TimecodeDisplay() const { return mDisplay; }
  QRadioButton* SourceInternal() const { return mInternal; }
  QRadioButton* SourceAudio() const { return mAudio; }
  LEDIndicator* SourceLED() const { return mLED; }
  SegmentedBarGraph* AudioMeter() const { return mMeter; }
  QLabel* AudioLabel() const { return mAudioLabel; }
  QToolButton* StartButton() const { return mStart; }
  QToolButton* StopButton() const { return mStop; }
  QToolButton* ClearButton() const { return mClear; }
  QTimer* timer() { return &mTimer; }

 protected:
  void Reply(const QByteArray& text, qint64 errorCode) override;

 private:
  void RequestSMPTEInfo();
  void PopulateUI(const SMPTEInfo& info);
  void Send(const char* line);
  void ChooseSource(int source);

  LCDView* mDisplay;
  QToolButton *mClear, *mStop, *mStart;
  QRadioButton *mInternal, *mAudio;
  LEDIndicator* mLED;
  SegmentedBarGraph* mMeter;
  QLabel* mAudioLabel;
  QTimer mTimer;
  QTimer mPace;
  QElapsedTimer mSinceRequest;
  bool mInsideRequest = false;
  qint64 mSourceMenuLockout = 0;
  std::array<float, 6> mVolumes{};
  qint64 mVolumesIndex = 0;
};
