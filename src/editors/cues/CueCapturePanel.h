#pragma once
// The Capture tab of the cue stack editor: it makes the controller capture its live levels into
// the selected cue or zone preset (the Snapshot page), or record the DMX stream into the selected
// cue (the Stream page, cue stacks only) and shows the recording's state, time and progress as the
// controller reports them every 250 ms while the page is shown.
//
// Capture works only on the show running on the controller, from its own editor window; any
// other window shows "Capture is only available to active shows." and sends nothing. A recording
// this panel may have started is stopped whenever the panel lets go of it: leaving the Stream
// page, another record, suspension, closing (the tab, the editor or the window). The stop and
// the polls go through the controller's StreamRecorder, which outlives the panel.
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "RecordStreamInfo.h"
#include "controller/Vestro.h"
#include "transport/VSHTTPListener.h"

class BarGraph;
class CueResource;
class LCDView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class EditorWindow;
class ShowConfig;
class StreamRecorder;
class SuperPopupMenu;
class SuperTextField;
class Vestro;

class CueCapturePanel : public QWidget, public VSHTTPListener {
  Q_OBJECT
 public:
  enum Tab : int { kSnapshotTab = 0, kStreamTab = 1 };
  // How long "Captured" stays.
  static constexpr int kSuccessTime = 3000;
  static constexpr int kPollInterval = 250;
  // The least width the form takes, on either of its pages: the editor keeps that room for it from
  // the start, so that its list does not narrow the first time the form is shown.
  static int LeastWidth(bool cueIdiom);

  // `window` is the cue stack editor's window: capture is offered when it is its controller's
  // running show; `config` is that show's configuration (its channel and playback counts).
  CueCapturePanel(bool cueIdiom, Vestro* vestro, EditorWindow* window, const std::shared_ptr<ShowConfig>& config,
                  const QString& stackName, QWidget* parent = nullptr);
  ~CueCapturePanel() override;

  // The selected record (nullptr for none); refresh keeps the record held and fills again.
  void CopyToFields(const std::shared_ptr<CueResource>& data, bool refresh);
  void ClearFields();
  // The cue stack editor's unapplied changes gate capturing.
  void ChangeTouchedState(bool touched, bool isNew);
  // The editor is about to be suspended.
  void HandlePanelSuspended();
  // The stack snapshots and recordings go to (it follows a rename).
  void setStackName(const QString& name) { mStackName = name; }

  bool active() const { return mVestro; }
  qint64 recordState() const { return mRecordState; }
  bool polling() const { return mStreamInfoTimer.isActive(); }
  std::shared_ptr<CueResource> cue() const { return mCue; }
  // Rows of the source menu as the constructor built them ("0|DMX Input", …).
  QString sourceList() const;

  // ---- Controls (the Stream page's are null for a zone's presets)
  QLabel* OfflineLabel() const { return mOfflineLabel; }
  QTabWidget* Panel() const { return mPanel; }
  QLabel* SaveWarningLabel() const { return mSaveWarningLabel; }
  SuperPopupMenu* ChannelsPopup() const { return mChannelsPopup; }
  QLabel* ChannelsCaption() const { return mChannelsCaption; }
  SuperPopupMenu* SourcePopup() const { return mSourcePopup; }
  QLabel* SourceCaption() const { return mSourceCaption; }
  QPushButton* SnapshotButton() const { return mSnapshotButton; }
  QProgressBar* SnapshotProgress() const { return mSnapshotProgress; }
  QLabel* SnapshotSuccessLabel() const { return mSnapshotSuccessLabel; }
  QLabel* StatusCaption() const { return mStatusCaption; }
  BarGraph* RecordTimeGraph() const { return mRecordTimeGraph; }
  LCDView* LCDDisplay() const { return mLCDDisplay; }
  QPushButton* RecordButton() const { return mRecordButton; }
  SuperTextField* RecordLengthField() const { return mRecordLengthField; }
  SuperTextField* TriggerChannelField() const { return mTriggerChannelField; }

  void DoCaptureNormalCue();
  void DoRecordButton();

  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildForm();
  QWidget* BuildSnapshotPage();
  QWidget* BuildStreamPage();
  void UpdateColours();
  void PopulateUIWithData(const std::shared_ptr<CueResource>& cue);
  void UpdateChannelsPopupCaption();
  void UpdateSourcePopupCaption();
  void ShowSnapshotSuccess();
  void Panel_PanelChanged(int index);
  void UpdatePolling();
  void StatusReceived(const QByteArray& reply, qint64 errorCode);
  void UpdateStreamRecordingInfo(const RecordStreamInfo& info, bool fromDevice);
  void UpdateStreamRecordingCaption();
  void SetDisplay(const QString& text, const QColor& backlight);
  // Whether a recording this panel knows of may still run on the controller.
  bool NeedsStop() const;
  void RecordStop();
  static void SetPicture(QPushButton* button, const QString& picture);

  const bool mCueIdiom;
  QPointer<Vestro> mVestro;
  QPointer<StreamRecorder> mRecorder;
  QString mStackName;
  // The show's DMX channels and playbacks (ShowConfig::Channels, ShowConfig::PlaybackCount).
  qint64 mChannels = 0;
  qint64 mPlaybacks = 0;
  std::shared_ptr<CueResource> mCue;
  QTimer mStreamInfoTimer;
  QTimer mSuccessTimer;
  qint64 mRecordState = 0;
  qint64 mLastRecordState = 0;
  bool mWaitForCueUpdate = false;
  // The start line went out and no stop or end of recording has been seen since.
  bool mStartSent = false;
  bool mCaptureEnabled = false;

  QLabel* mOfflineLabel = nullptr;
  QTabWidget* mPanel = nullptr;
  QLabel* mSaveWarningLabel = nullptr;
  // The channel-mode row: its caption, menu and explanation.
  QList<QWidget*> mChannelsRow;
  SuperPopupMenu* mChannelsPopup = nullptr;
  QLabel* mChannelsCaption = nullptr;
  SuperPopupMenu* mSourcePopup = nullptr;
  QLabel* mSourceCaption = nullptr;
  QPushButton* mSnapshotButton = nullptr;
  QProgressBar* mSnapshotProgress = nullptr;
  QLabel* mSnapshotSuccessIcon = nullptr;
  QLabel* mSnapshotSuccessLabel = nullptr;
  QLabel* mStatusCaption = nullptr;
  BarGraph* mRecordTimeGraph = nullptr;
  LCDView* mLCDDisplay = nullptr;
  QPushButton* mRecordButton = nullptr;
  SuperTextField* mRecordLengthField = nullptr;
  SuperTextField* mTriggerChannelField = nullptr;
};
