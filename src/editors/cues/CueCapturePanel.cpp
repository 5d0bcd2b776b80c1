#include "CueCapturePanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "BinaryHelpers.h"
#include "ColorExtensions.h"
#include "CueCommandLines.h"
#include "CueResource.h"
#include "DebugExtensions.h"
#include "LCDView.h"
#include "ResourcePictures.h"
#include "ShowConfig.h"
#include "StreamRecorder.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "controller/Vestro.h"
#include "graphs/BarGraph.h"

namespace {
const QString kCaptured = QStringLiteral("CAPTURED");
const QString kChannelModes = QStringLiteral(
    "0|All Channels\r3|Active Channels\r1|Selected Channels\r2|Existing Cue Channels\r4|No Channels\r-\r"
    "5|Merge Active Channels\r6|Merge Selected Channels");
constexpr qint64 kNoRow = -9999;
const QColor kDisplayDefault(242, 250, 255);
const QColor kDisplayCleared(235, 235, 235);
const QColor kWarningOrange(205, 106, 6);

QLabel* Bold(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// A two-line explanation under a menu, a little smaller than the captions.
QLabel* Explanation() {
  auto* label = new QLabel;
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
  label->setFont(font);
  label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}
// A tab's controls as one column in the middle of its page, however wide it is, at its top.
void CapturePageCentre(QWidget* page, QLayout* column) {
  auto* centred = new QHBoxLayout;
  centred->addStretch(1);
  centred->addLayout(column);
  centred->addStretch(1);
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(12, 16, 12, 12);
  outer->addLayout(centred);
  outer->addStretch(1);
}
}  // namespace

CueCapturePanel::CueCapturePanel(bool cueIdiom, Vestro* vestro, EditorWindow* window,
                                 const std::shared_ptr<ShowConfig>& config, const QString& stackName, QWidget* parent)
    : QWidget(parent), mCueIdiom(cueIdiom) {
  setObjectName(QStringLiteral("CueCapturePanel"));
  BuildForm();
  if (!vestro || !window || vestro->activeEditorWindow != window) {
    mPanel->hide();
    mOfflineLabel->show();
    return;
  }
  mStreamInfoTimer.setInterval(kPollInterval);
  connect(&mStreamInfoTimer, &QTimer::timeout, this, [this] {
    if (mRecorder) mRecorder->Poll();
  });
  mVestro = vestro;
  mRecorder = StreamRecorder::Of(vestro);
  connect(mRecorder, &StreamRecorder::StatusReceived, this, &CueCapturePanel::StatusReceived);
  connect(mRecorder, &StreamRecorder::StopPendingChanged, this, [this] { UpdateStreamRecordingCaption(); });
  mStackName = stackName;
  mChannels = config ? config->Channels() : 0;
  mPlaybacks = config ? ShowConfig::PlaybackCount(*config) : 0;
  QStringList sources = {QStringLiteral("0|DMX Input"), QStringLiteral("-")};
  for (qint64 i = 1; i <= mPlaybacks; ++i) sources << QStringLiteral("%1|Playback %1").arg(i);
  sources << QStringLiteral("-") << QStringLiteral("254|Live") << QStringLiteral("255|DMX Output");
  mSourcePopup->itemList = sources.join(u'\r');
  mSourcePopup->BuildMenu(mSourcePopup->itemList);
  ClearFields();
}

CueCapturePanel::~CueCapturePanel() {
  mStreamInfoTimer.stop();
  if (mRecorder && NeedsStop()) mRecorder->Stop();
  if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
}

int CueCapturePanel::LeastWidth(bool cueIdiom) {
  // A panel without a controller builds the form and reaches nothing; its pages are measured as if
  // shown.
  CueCapturePanel probe(cueIdiom, nullptr, nullptr, nullptr, QString());
  probe.mPanel->show();
  return probe.layout()->totalMinimumSize().width();
}

QString CueCapturePanel::sourceList() const { return mSourcePopup->itemList; }

// ---------------------------------------------------------------------------------------------
// Form

void CueCapturePanel::BuildForm() {
  mOfflineLabel = new QLabel(QStringLiteral("Capture is only available to active shows."));
  mOfflineLabel->setAlignment(Qt::AlignCenter);
  mOfflineLabel->setWordWrap(true);
  // Where the tabs would stand, not at the very top.
  mOfflineLabel->setContentsMargins(0, 90, 0, 0);
  mOfflineLabel->hide();
  mPanel = new QTabWidget;
  mPanel->setObjectName(QStringLiteral("Panel"));
  mPanel->addTab(BuildSnapshotPage(), QStringLiteral("Snapshot"));
  // A zone's presets are captured only as snapshots, into the channels the zone holds.
  if (mCueIdiom) {
    mPanel->addTab(BuildStreamPage(), QStringLiteral("Stream"));
  } else {
    for (QWidget* control : mChannelsRow) control->hide();
  }
  mSaveWarningLabel = Bold(QStringLiteral("You must save changes before capturing."));
  mSaveWarningLabel->setAlignment(Qt::AlignCenter);
  mSaveWarningLabel->setWordWrap(true);
  mSaveWarningLabel->hide();
  // The warning keeps its room, so the tabs do not jump when it comes and goes.
  QSizePolicy keep = mSaveWarningLabel->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  mSaveWarningLabel->setSizePolicy(keep);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 8);
  layout->setSpacing(12);
  layout->addWidget(mPanel);
  layout->addWidget(mOfflineLabel);
  layout->addWidget(mSaveWarningLabel);
  layout->addStretch(1);
  connect(mPanel, &QTabWidget::currentChanged, this, &CueCapturePanel::Panel_PanelChanged);
  UpdateColours();
}

QWidget* CueCapturePanel::BuildSnapshotPage() {
  auto* page = new QWidget;
  mChannelsPopup = new SuperPopupMenu;
  mChannelsPopup->setObjectName(QStringLiteral("ChannelsPopup"));
  mChannelsPopup->itemList = kChannelModes;
  mChannelsPopup->BuildMenu(kChannelModes);
  mChannelsPopup->setMinimumWidth(208);
  mChannelsCaption = Explanation();
  mSourcePopup = new SuperPopupMenu;
  mSourcePopup->setObjectName(QStringLiteral("SourcePopup"));
  mSourcePopup->itemList = QStringLiteral("0|DMX Input\r-\r1|Playback 1\r-\r254|Live\r255|DMX Output");
  mSourcePopup->BuildMenu(mSourcePopup->itemList);
  mSourcePopup->setMinimumWidth(208);
  mSourceCaption = Explanation();
  mSnapshotButton = new QPushButton(QStringLiteral("Capture Snapshot"));
  mSnapshotButton->setObjectName(QStringLiteral("SnapshotButton"));
  mSnapshotButton->setMinimumSize(168, 44);
  mSnapshotButton->setIconSize(QSize(24, 24));
  SetPicture(mSnapshotButton, QStringLiteral("Stream_Record"));
  mSnapshotProgress = new QProgressBar;
  mSnapshotProgress->setRange(0, 0);
  mSnapshotProgress->setTextVisible(false);
  mSnapshotProgress->setMaximumWidth(32);
  mSnapshotProgress->hide();
  mSnapshotSuccessIcon = new QLabel;
  mSnapshotSuccessIcon->setPixmap(QPixmap::fromImage(ResourcePictures::Picture(QStringLiteral("Check_24"))));
  mSnapshotSuccessIcon->hide();
  mSnapshotSuccessLabel = new QLabel(QStringLiteral("Captured"));
  mSnapshotSuccessLabel->hide();

  // One grid, so that both menus line up; the channel-mode row and its explanation are hidden for
  // a zone's presets.
  auto* channelsLabel = Bold(QStringLiteral("Capture:"));
  mChannelsRow = {channelsLabel, mChannelsPopup, mChannelsCaption};
  auto* menus = new QGridLayout;
  menus->setHorizontalSpacing(12);
  menus->setVerticalSpacing(6);
  menus->addWidget(channelsLabel, 0, 0, Qt::AlignRight);
  menus->addWidget(mChannelsPopup, 0, 1, Qt::AlignLeft);
  menus->addWidget(mChannelsCaption, 1, 1);
  menus->setRowMinimumHeight(2, 6);
  menus->addWidget(Bold(QStringLiteral("Source:")), 3, 0, Qt::AlignRight);
  menus->addWidget(mSourcePopup, 3, 1, Qt::AlignLeft);
  menus->addWidget(mSourceCaption, 4, 1);
  menus->setColumnMinimumWidth(0, 64);
  menus->setColumnMinimumWidth(1, 254);

  // The wheel and the confirmation share the place beside the button, which keeps its own place
  // whether they show or not.
  for (QWidget* mark :
       std::initializer_list<QWidget*>{mSnapshotProgress, mSnapshotSuccessIcon, mSnapshotSuccessLabel}) {
    QSizePolicy policy = mark->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(policy);
  }
  auto* capture = new QGridLayout;
  capture->setHorizontalSpacing(8);
  capture->setColumnStretch(0, 1);
  capture->setColumnStretch(4, 1);
  capture->addWidget(mSnapshotButton, 0, 1);
  capture->addWidget(mSnapshotProgress, 0, 2, Qt::AlignVCenter);
  capture->addWidget(mSnapshotSuccessIcon, 0, 2, Qt::AlignCenter);
  capture->addWidget(mSnapshotSuccessLabel, 0, 3);

  auto* column = new QVBoxLayout;
  column->setSpacing(12);
  column->addLayout(menus);
  column->addLayout(capture);
  CapturePageCentre(page, column);

  connect(mChannelsPopup, &SuperPopupMenu::SelectionChanged, this, [this] { UpdateChannelsPopupCaption(); });
  connect(mSourcePopup, &SuperPopupMenu::SelectionChanged, this, [this] { UpdateSourcePopupCaption(); });
  connect(mSourcePopup, &SuperPopupMenu::UserChanged, this, [this] {
    if (mVestro) mVestro->lastCaptureSource = mSourcePopup->itemIndex();
  });
  connect(mSnapshotButton, &QPushButton::clicked, this, &CueCapturePanel::DoCaptureNormalCue);
  connect(&mSuccessTimer, &QTimer::timeout, this, [this] {
    mSnapshotSuccessIcon->hide();
    mSnapshotSuccessLabel->hide();
  });
  mSuccessTimer.setSingleShot(true);
  mSuccessTimer.setInterval(kSuccessTime);
  return page;
}

QWidget* CueCapturePanel::BuildStreamPage() {
  auto* page = new QWidget;
  mStatusCaption = new QLabel(QStringLiteral("Ready to Record"));
  mStatusCaption->setMinimumWidth(160);
  // A long status ("Ready (Wait for Channel …)") takes a second line rather than widening the page.
  mStatusCaption->setWordWrap(true);
  mRecordTimeGraph = new BarGraph;
  mRecordTimeGraph->border = 1;
  mRecordTimeGraph->setBarColor(QColor(229, 1, 28));
  mRecordTimeGraph->levelGreen = mRecordTimeGraph->levelYellow = mRecordTimeGraph->levelRed = 2.0f;
  mRecordTimeGraph->setMinimumSize(120, 16);
  // The bar keeps its room while hidden: the page is as wide recording as not.
  QSizePolicy graphPolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  graphPolicy.setRetainSizeWhenHidden(true);
  mRecordTimeGraph->setSizePolicy(graphPolicy);
  mRecordTimeGraph->hide();
  mLCDDisplay = new LCDView;
  mLCDDisplay->size = 3;
  mLCDDisplay->setBacklight(255);
  mLCDDisplay->backlightColor = kDisplayDefault;
  mLCDDisplay->setMinimumSize(217, 44);
  mLCDDisplay->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mRecordButton = new QPushButton(QStringLiteral(" Record"));
  mRecordButton->setObjectName(QStringLiteral("RecordButton"));
  mRecordButton->setMinimumSize(101, 44);
  mRecordButton->setIconSize(QSize(24, 24));
  SetPicture(mRecordButton, QStringLiteral("Stream_Record"));
  mRecordLengthField = new SuperTextField;
  mRecordLengthField->setObjectName(QStringLiteral("RecordLengthField"));
  mRecordLengthField->allowNumbersOnly = true;
  mRecordLengthField->allowDecimals = true;
  mRecordLengthField->setPlaceholderText(QStringLiteral("Unlimited"));
  mRecordLengthField->setMinimumWidth(72);
  mTriggerChannelField = new SuperTextField;
  mTriggerChannelField->setObjectName(QStringLiteral("TriggerChannelField"));
  mTriggerChannelField->setPlaceholderText(QStringLiteral("None"));
  mTriggerChannelField->setMinimumWidth(72);

  auto* status = new QHBoxLayout;
  status->setSpacing(12);
  status->addWidget(Bold(QStringLiteral("Status:")));
  status->addWidget(mStatusCaption);
  status->addWidget(mRecordTimeGraph, 1);
  auto* display = new QHBoxLayout;
  display->setSpacing(12);
  display->addWidget(mLCDDisplay);
  display->addWidget(mRecordButton);
  auto* advanced = new QGridLayout;
  advanced->setContentsMargins(32, 0, 0, 0);
  advanced->setHorizontalSpacing(12);
  advanced->addWidget(Bold(QStringLiteral("Record Length:")), 0, 0, Qt::AlignRight);
  advanced->addWidget(mRecordLengthField, 0, 1);
  advanced->addWidget(new QLabel(QStringLiteral("seconds")), 0, 2);
  advanced->addWidget(Bold(QStringLiteral("Trigger Channel:")), 1, 0, Qt::AlignRight);
  advanced->addWidget(mTriggerChannelField, 1, 1);
  advanced->setColumnStretch(3, 1);

  auto* column = new QVBoxLayout;
  column->setSpacing(12);
  column->addLayout(status);
  column->addLayout(display);
  column->addWidget(new QLabel(QStringLiteral("Advanced Options:")));
  column->addLayout(advanced);
  CapturePageCentre(page, column);

  connect(mTriggerChannelField, &SuperTextField::TextChanged, this, &CueCapturePanel::UpdateStreamRecordingCaption);
  connect(mRecordLengthField, &SuperTextField::TextChanged, this, &CueCapturePanel::UpdateStreamRecordingCaption);
  connect(mRecordButton, &QPushButton::clicked, this, &CueCapturePanel::DoRecordButton);
  return page;
}

void CueCapturePanel::SetPicture(QPushButton* button, const QString& picture) {
  button->setIcon(picture.isEmpty() ? QIcon() : QIcon(QPixmap::fromImage(ResourcePictures::Picture(picture))));
}

void CueCapturePanel::UpdateColours() {
  // The warning keeps its orange, shaded to be read on this palette's window colour.
  QPalette palette = mSaveWarningLabel->palette();
  palette.setColor(QPalette::WindowText, ColorExtensions::Legible(kWarningOrange, palette.color(QPalette::Window)));
  mSaveWarningLabel->setPalette(palette);
}

void CueCapturePanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange && mSaveWarningLabel) {
    const QSignalBlocker quiet(this);
    UpdateColours();
  }
  QWidget::changeEvent(event);
}

void CueCapturePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UpdatePolling();
}

void CueCapturePanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  UpdatePolling();
}

// ---------------------------------------------------------------------------------------------
// The record

void CueCapturePanel::ClearFields() {
  if (!mVestro) return;
  if (NeedsStop()) RecordStop();
  mCue.reset();
  for (SuperPopupMenu* menu : {mChannelsPopup, mSourcePopup}) {
    menu->setEnabled(false);
    menu->setItemIndex(kNoRow);
  }
  mSnapshotButton->setEnabled(false);
  SetPicture(mSnapshotButton, QStringLiteral("Stream_Disabled"));
  if (!mCueIdiom) return;
  mStatusCaption->setText(QStringLiteral("No Cue"));
  mRecordButton->setText(QStringLiteral(" Record"));
  SetPicture(mRecordButton, QStringLiteral("Stream_Disabled"));
  mRecordButton->setEnabled(false);
  for (SuperTextField* field : {mRecordLengthField, mTriggerChannelField}) {
    field->setEnabled(false);
    field->setMText(QString());
  }
  SetDisplay(QStringLiteral("--:--:--.--"), kDisplayCleared);
  mRecordTimeGraph->hide();
}

void CueCapturePanel::CopyToFields(const std::shared_ptr<CueResource>& data, bool refresh) {
  if (!mVestro) return;
  // The shown cue read again (a change notice re-lists its stack) is no reason to stop its
  // recording; another cue is.
  const bool sameCue = mCue && data && mCue->resID == data->resID;
  if (!refresh) mCue = data;
  if (!data) {
    ClearFields();
    return;
  }
  mWaitForCueUpdate = false;
  if (!sameCue &&
      ((mRecordState != RecordStreamInfo::kReady && mRecordState != RecordStreamInfo::kError) || mStartSent))
    RecordStop();
  PopulateUIWithData(mCue);
}

void CueCapturePanel::PopulateUIWithData(const std::shared_ptr<CueResource>& cue) {
  if (!cue || !cue->valid) {
    ClearFields();
    return;
  }
  mChannelsPopup->setEnabled(true);
  mSourcePopup->setEnabled(true);
  mSnapshotButton->setEnabled(true);
  SetPicture(mSnapshotButton, QStringLiteral("Stream_Record"));
  if (mRecordButton) {
    for (QWidget* control : std::initializer_list<QWidget*>{mRecordButton, mRecordLengthField, mTriggerChannelField})
      control->setEnabled(true);
  }
  RecordStreamInfo info = RecordStreamInfo::OfCue(0);
  if (cue->type == CueResource::kCue || cue->type == CueResource::kPreset) {
    mPanel->setCurrentIndex(kSnapshotTab);
    const qint64 bits = MemoryBlockExtensions::BitCount(cue->mask);
    mChannelsPopup->setItemIndex(bits == 0 || bits == mChannels ? 0 : 2);
    qint64 source = mVestro->lastCaptureSource;
    // A remembered playback the show no longer has gives the output.
    if (source != 0 && source != 254 && source != 255 && (source < 1 || source > mPlaybacks)) source = 255;
    mSourcePopup->setItemIndex(source);
  } else if (cue->type == CueResource::kStreamCue) {
    if (mCueIdiom) mPanel->setCurrentIndex(kStreamTab);
    mChannelsPopup->setItemIndex(0);
    mSourcePopup->setItemIndex(255);
    info.elapsed = quint32(std::clamp<qint64>(cue->streamDuration, 0, 0xFFFFFFFF));
  }
  UpdateStreamRecordingInfo(info, false);
}

void CueCapturePanel::ChangeTouchedState(bool touched, bool isNew) {
  if (!mVestro) {
    mSaveWarningLabel->hide();
    return;
  }
  mCaptureEnabled = !touched && mCue;
  mSnapshotButton->setEnabled(mCaptureEnabled);
  SetPicture(mSnapshotButton, mCaptureEnabled ? QStringLiteral("Stream_Record") : QStringLiteral("Stream_Disabled"));
  if (mRecordButton) UpdateStreamRecordingCaption();
  const QString word = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
  mSaveWarningLabel->setText(isNew ? QStringLiteral("You must save this new %1 before capturing").arg(word)
                                   : QStringLiteral("You must apply changes to this %1 before capturing").arg(word));
  mSaveWarningLabel->setVisible(touched);
}

void CueCapturePanel::HandlePanelSuspended() {
  if (NeedsStop()) RecordStop();
}

// ---------------------------------------------------------------------------------------------
// Snapshot

void CueCapturePanel::UpdateChannelsPopupCaption() {
  const QString noun = mCueIdiom ? QStringLiteral("cue") : QStringLiteral("preset");
  const qint64 source = mSourcePopup->itemIndex();
  const bool levels = source == 0 || source == 255;
  QString text;
  switch (mChannelsPopup->itemIndex()) {
    case 0:
      text = QStringLiteral("All %1 channels will be captured into the %2").arg(mChannels).arg(noun);
      break;
    case 1:
      text = QStringLiteral("The currently selected channels will be captured into the ") + noun;
      break;
    case 2:
      text = QStringLiteral("The %1 existing channels in the %2 will be captured")
                 .arg(mCue ? MemoryBlockExtensions::BitCount(mCue->mask) : 0)
                 .arg(noun);
      break;
    case 3:
      text = (levels ? QStringLiteral("Only channels with non-zero levels will be captured into the ")
                     : QStringLiteral("Only active playback channels will be captured into the ")) +
             noun;
      break;
    case 4:
      text = QStringLiteral("No channels will be captured into the ") + noun;
      break;
    case 5:
      text = (levels ? QStringLiteral("Channels with non-zero levels will be merged into the ")
                     : QStringLiteral("Active playback channels will be merged into the ")) +
             noun;
      break;
    case 6:
      text = QStringLiteral("The currently selected channels will be merged into the ") + noun;
      break;
    default:
      break;
  }
  mChannelsCaption->setText(text);
}

void CueCapturePanel::UpdateSourcePopupCaption() {
  const qint64 source = mSourcePopup->itemIndex();
  QString text;
  if (source == 0)
    text = QStringLiteral("The Vestro's DMX Input will be captured");
  else if (source == 254)
    text = QStringLiteral("The Vestro's Live channels will be captured");
  else if (source == 255)
    text = QStringLiteral("The Vestro's DMX Output will be captured");
  else if (source >= 1)
    text = QStringLiteral("The values in Playback %1 will be captured").arg(source);
  mSourceCaption->setText(text);
  UpdateChannelsPopupCaption();
}

void CueCapturePanel::DoCaptureNormalCue() {
  if (!mVestro || !mCue || !mCaptureEnabled) return;
  const std::optional<QString> line = CueCommandLines::Snapshot(mCueIdiom, mStackName, mChannelsPopup->itemIndex(),
                                                                mSourcePopup->itemIndex(), mCue->resID);
  if (!line) {
    // No source chosen, or a name no command can carry: nothing goes out.
    SystemBeep::Beep();
    return;
  }
  mSuccessTimer.stop();
  mSnapshotSuccessIcon->hide();
  mSnapshotSuccessLabel->hide();
  mSnapshotProgress->show();
  mVestro->SendTalvic(*line, this, kCaptured, 0);
}

void CueCapturePanel::ShowSnapshotSuccess() {
  mSnapshotSuccessIcon->show();
  mSnapshotSuccessLabel->show();
  mSuccessTimer.start();
}

void CueCapturePanel::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant& userData, qint64 errorCode) {
  if (errorCode != 0) {
    DebugExtensions::Log(QStringLiteral("Capture command answered with error %1").arg(errorCode));
    return;
  }
  mSnapshotProgress->hide();
  if (userData.toString() == kCaptured) ShowSnapshotSuccess();
}

// ---------------------------------------------------------------------------------------------
// Stream

void CueCapturePanel::Panel_PanelChanged(int index) {
  if (index == kSnapshotTab && NeedsStop()) RecordStop();
  UpdatePolling();
}

void CueCapturePanel::UpdatePolling() {
  // Polled only while the Stream page is on screen.
  const bool poll = mVestro && mCueIdiom && mPanel->currentIndex() == kStreamTab && isVisible();
  if (poll && !mStreamInfoTimer.isActive())
    mStreamInfoTimer.start();
  else if (!poll)
    mStreamInfoTimer.stop();
}

void CueCapturePanel::StatusReceived(const QByteArray& reply, qint64 errorCode) {
  if (errorCode != 0) {
    DebugExtensions::Log(QStringLiteral("Stream status answered with error %1").arg(errorCode));
    return;
  }
  if (!mCue) return;
  UpdateStreamRecordingInfo(RecordStreamInfo::Read(reply), true);
}

void CueCapturePanel::SetDisplay(const QString& text, const QColor& backlight) {
  mLCDDisplay->backlightColor = backlight.isValid() ? backlight : kDisplayDefault;
  mLCDDisplay->setText(text);
  mLCDDisplay->update();
}

void CueCapturePanel::UpdateStreamRecordingInfo(const RecordStreamInfo& info, bool fromDevice) {
  if (!mCueIdiom) return;
  if (!info.valid) {
    SetDisplay(StreamStatus::DisplayText(info), StreamStatus::Backlight(info));
    mRecordTimeGraph->hide();
    return;
  }
  mLastRecordState = mRecordState;
  mRecordState = info.state;
  const bool ended = mLastRecordState != RecordStreamInfo::kReady && mRecordState == RecordStreamInfo::kReady;
  // Once the controller reports a recording, or its end, it knows of the start line.
  if (fromDevice && (mRecordState != RecordStreamInfo::kReady || ended)) mStartSent = false;
  UpdateStreamRecordingCaption();
  mRecordTimeGraph->hide();
  switch (mRecordState) {
    case RecordStreamInfo::kReady:
      if (!mWaitForCueUpdate || ended) {
        const quint32 time =
            ended ? info.elapsed : quint32(mCue ? std::clamp<qint64>(mCue->streamDuration, 0, 0xFFFFFFFF) : 0);
        SetDisplay(StreamStatus::TimeText(time), QColor());
      }
      break;
    case RecordStreamInfo::kRecording: {
      SetDisplay(StreamStatus::DisplayText(info), StreamStatus::Backlight(info));
      mWaitForCueUpdate = true;
      const float fraction = StreamStatus::RecordedFraction(info.elapsed, mRecordLengthField->text());
      if (fraction >= 0.0f) {
        mRecordTimeGraph->setValue(fraction);
        mRecordTimeGraph->show();
      }
      break;
    }
    default:
      SetDisplay(StreamStatus::DisplayText(info), StreamStatus::Backlight(info));
      break;
  }
}

void CueCapturePanel::UpdateStreamRecordingCaption() {
  if (!mCueIdiom || !mRecordButton || !mVestro) return;
  const bool stopping = mRecorder && mRecorder->stopPending() && mRecordState != RecordStreamInfo::kReady;
  if (stopping) {
    // Sent again until the controller answers; the user may stop waiting.
    mStatusCaption->setText(QStringLiteral("Stopping…"));
    mRecordButton->setText(QStringLiteral(" Give Up"));
    SetPicture(mRecordButton, QStringLiteral("Stream_Stop"));
    mRecordButton->setEnabled(true);
    return;
  }
  const QString length = mRecordLengthField->text();
  const QString trigger = mTriggerChannelField->text();
  mStatusCaption->setText(mCue ? StreamStatus::Caption(mRecordState, length, trigger) : QStringLiteral("No Cue"));
  mRecordButton->setText(StreamStatus::ButtonCaption(mRecordState));
  // A recording can always be stopped, whatever is being edited.
  const bool enabled = mRecordState != RecordStreamInfo::kReady || mCaptureEnabled;
  mRecordButton->setEnabled(enabled);
  SetPicture(mRecordButton, StreamStatus::ButtonIcon(mRecordState, enabled));
}

void CueCapturePanel::DoRecordButton() {
  if (!mVestro || !mCue) return;
  if (mRecorder && mRecorder->stopPending() && mRecordState != RecordStreamInfo::kReady) {
    mRecorder->GiveUp();
    return;
  }
  if (mRecordState != RecordStreamInfo::kReady) {
    RecordStop();
    return;
  }
  const std::optional<QString> line =
      CueCommandLines::StreamStart(mStackName, mTriggerChannelField->text(), mRecordLengthField->text(), mCue->resID);
  if (!line) {
    SystemBeep::Beep();
    return;
  }
  mStartSent = true;
  mVestro->SendTalvic(*line, this, QVariant(), -1);
}

bool CueCapturePanel::NeedsStop() const { return mRecordState != RecordStreamInfo::kReady || mStartSent; }

void CueCapturePanel::RecordStop() {
  mStartSent = false;
  if (mRecorder) mRecorder->Stop();
}
