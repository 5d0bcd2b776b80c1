#pragma once
// The Resources page of the DMX section: how many blocks of 512 DMX channels and how many
// playback faders the show has, on two segmented bars that share one budget (blocks × faders
// ≤ 32). A count the show does not set shows no segment and takes no more of the budget than
// its least. Every change the user makes goes straight into the section's tree.
#include "panels/VSEditorPanel.h"

class BarGraphControl;
class QLabel;
class ShowConfig;

class DMXSettingsEditorPanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit DMXSettingsEditorPanel(QWidget* parent = nullptr);

  // Loads both bars from the section's tree; writes nothing.
  void CopyToFields(const QVariant& data, bool flag) override;

  BarGraphControl* UniversesGraph() const { return mUniversesGraph; }
  BarGraphControl* PlaybacksGraph() const { return mPlaybacksGraph; }
  QLabel* ChannelsLabel() const { return mChannelsLabel; }

 private:
  ShowConfig* Tree() const;
  // The blocks or faders a bar stands for, as the budget counts them.
  static qint64 Taken(const BarGraphControl* bar);
  void UniversesGraph_ValueChanged();
  void PlaybacksGraph_ValueChanged();
  void UpdateChannelsLabel();
  void UpdateConfigFromControlValues();

  BarGraphControl* mUniversesGraph = nullptr;
  BarGraphControl* mPlaybacksGraph = nullptr;
  QLabel* mChannelsLabel = nullptr;
};
