#pragma once
// The CPU view: a controller's uptime, load per core, memory, temperature, versions, processor,
// model and revision, asked for every five seconds while the view is active, and one light per
// controller process from the live status record (Alt shows the processes' own names).
#include <QTimer>
#include <array>

#include "LiveViewPanel.h"
#include "records/StatusReading.h"

class QLabel;
class BarGraph;
class LEDIndicator;
class ModifierKeyDetector;

class CPUInfoViewPanel : public LiveViewPanel {
  Q_OBJECT
 public:
  explicit CPUInfoViewPanel(QWidget* parent = nullptr);

  void ActivatePanel() override;
  void DeactivatePanel() override;

  static constexpr int kPollMs = 5000;

  QLabel* UptimeLabel() const { return mUptime; }
  QLabel* LoadLabel(int n) const { return mLoadLabels[n]; }
  BarGraph* LoadBar(int n) const { return mLoadBars[n]; }
  QLabel* MemoryLabel() const { return mMemoryLabel; }
  BarGraph* MemoryBar() const { return mMemoryBar; }
  QLabel* CPUTempValue() const { return mTempValue; }
  BarGraph* CPUTempBar() const { return mTempBar; }
  QLabel* ErrorLabel() const { return mError; }
  // A value label by its name ("CPUCoresValue", "RevisionValue", …).
  QLabel* ValueLabel(const QString& name) const;
  LEDIndicator* ProcessLight(int row) const { return mLights[row]; }
  QLabel* ProcessLabel(int row) const { return mProcessLabels[row]; }
  ModifierKeyDetector* KeyDetector() const { return mKeys; }
  QWidget* LoadIndicator() const { return mLoadIndicator; }
  QTimer* timer() { return &mTimer; }

 protected:
  void Reply(const QByteArray& text, qint64 errorCode) override;
  void Record(quint32 id, const QByteArray& data) override;

 private:
  void Poll();
  void ShowTemperature(bool shown);

  QLabel* mUptime;
  std::array<QLabel*, 3> mLoadLabels;
  std::array<BarGraph*, 3> mLoadBars;
  QLabel *mMemoryLabel, *mTempLabel, *mTempValue, *mError;
  BarGraph *mMemoryBar, *mTempBar;
  QLabel *mStudio, *mSystem, *mCore, *mWebLib, *mIOP, *mCores, *mSpeed, *mIOPSpeed, *mModel, *mRevision;
  std::array<LEDIndicator*, StatusReading::kProcessCount> mLights;
  std::array<QLabel*, StatusReading::kProcessCount> mProcessLabels;
  QWidget* mLoadIndicator;
  ModifierKeyDetector* mKeys;
  QTimer mTimer;
  quint16 mBoardID = 0;
};
