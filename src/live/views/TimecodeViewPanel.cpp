#include "TimecodeViewPanel.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <numeric>

#include "LCDView.h"
#include "LEDIndicator.h"
#include "ResourcePictures.h"
#include "base/FlowGrid.h"
#include "graphs/SegmentedBarGraph.h"
#include "records/SMPTEInfo.h"

namespace {
// An icon button with its caption beneath it, in a column of the button row.
QToolButton* TimecodeButton(const QString& caption, const char* picture, QGridLayout* row, int column,
                            QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAccessibleName(caption);
  button->setToolTip(caption);
  const QImage image = ResourcePictures::Picture(QLatin1String(picture));
  if (!image.isNull()) button->setIcon(QIcon(QPixmap::fromImage(image)));
  button->setIconSize(QSize(32, 32));
  button->setMinimumSize(44, 44);
  auto* label = new QLabel(caption, parent);
  label->setAlignment(Qt::AlignCenter);
  row->addWidget(button, 0, column, Qt::AlignCenter);
  row->addWidget(label, 1, column, Qt::AlignCenter);
  return button;
}
// The level text keeps the room of its widest text in its font, so the meter beside it stays put
// while the level changes and never takes the text's room.
class TimecodeLevelLabel : public QLabel {
 public:
  explicit TimecodeLevelLabel(QWidget* parent) : QLabel(QStringLiteral("No Signal"), parent) {}
  QSize minimumSizeHint() const override {
    QSize least = QLabel::minimumSizeHint();
    for (const QString& text : {SMPTEInfo::LevelText(-13.9, true), SMPTEInfo::LevelText(-14, true),
                                SMPTEInfo::LevelText(0, false)})
      least.setWidth(std::max(least.width(), fontMetrics().horizontalAdvance(text) + 2 * margin()));
    return least;
  }
  QSize sizeHint() const override { return minimumSizeHint().expandedTo(QLabel::sizeHint()); }
};
}  // namespace

TimecodeViewPanel::TimecodeViewPanel(QWidget* parent) : LiveViewPanel("TimecodeViewPanel", parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->addWidget(Heading(QStringLiteral("Timecode:"), this, QStringLiteral("status-timecode")), 0, 0, 1, 2);

  // The buttons beside the display where the page is wide enough, else below it.
  auto* displayRow = new FlowGrid(1, 2, 0, this);
  displayRow->setObjectName(QStringLiteral("DisplayRow"));
  mDisplay = new LCDView(displayRow);
  mDisplay->size = 3;
  mDisplay->setMinimumSize(217, 44);
  mDisplay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* buttonBox = new QWidget(displayRow);
  auto* buttons = new QGridLayout(buttonBox);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setVerticalSpacing(0);
  mClear = TimecodeButton(QStringLiteral("Clear"), "SMPTE_Clear", buttons, 0, buttonBox);
  mStop = TimecodeButton(QStringLiteral("Stop"), "SMPTE_Stop", buttons, 1, buttonBox);
  mStart = TimecodeButton(QStringLiteral("Start"), "SMPTE_Play", buttons, 2, buttonBox);
  displayRow->AddCell({mDisplay}, 1);
  displayRow->AddCell({buttonBox}, 0);
  layout->addWidget(displayRow, 1, 0, 1, 4);

  layout->addWidget(Heading(QStringLiteral("Source:"), this, QStringLiteral("status-timecode-source")), 2, 0, 1, 2);
  // The choice and the input's level side by side where the page is wide enough, else one below
  // the other.
  auto* sourceRow = new FlowGrid(1, 2, 12, this);
  sourceRow->setObjectName(QStringLiteral("SourceRow"));
  auto* choice = new QWidget(sourceRow);
  auto* level = new QWidget(sourceRow);
  mInternal = new QRadioButton(QStringLiteral("Internal"), choice);
  mAudio = new QRadioButton(QStringLiteral("Audio In"), choice);
  auto* group = new QButtonGroup(this);
  group->addButton(mInternal, 0);
  group->addButton(mAudio, 1);
  mLED = Lamp(level);
  mLED->onColor = QColor(Qt::black);
  mMeter = new SegmentedBarGraph(level);
  mMeter->setMinimum(-15);
  mMeter->setMaximum(0);
  mMeter->setSegments(32);
  mMeter->setValue(-15);  // empty until a level is read
  mMeter->onColor = QColor(0x00FF44);
  mMeter->offColor = QColor(0x222222);
  mMeter->border = true;
  mMeter->setMinimumSize(100, 18);
  mAudioLabel = new TimecodeLevelLabel(level);
  auto* choiceRow = new QHBoxLayout(choice);
  choiceRow->setContentsMargins(0, 0, 0, 0);
  choiceRow->addWidget(mInternal);
  choiceRow->addWidget(mAudio);
  auto* levelRow = new QHBoxLayout(level);
  levelRow->setContentsMargins(0, 0, 0, 0);
  levelRow->addWidget(mLED);
  levelRow->addWidget(mMeter, 1);
  levelRow->addWidget(mAudioLabel);
  sourceRow->AddCell({choice}, 0);
  sourceRow->AddCell({level}, 1);
  layout->addWidget(sourceRow, 3, 0, 1, 4);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(4, 1);

  connect(mInternal, &QRadioButton::clicked, this, [this] { ChooseSource(0); });
  connect(mAudio, &QRadioButton::clicked, this, [this] { ChooseSource(1); });
  connect(mStop, &QToolButton::clicked, this, [this] { Send("SMPTE STOP"); });
  connect(mStart, &QToolButton::clicked, this, [this] { Send("SMPTE START"); });
  connect(mClear, &QToolButton::clicked, this, [this] { Send("SMPTE CLEAR"); });

  mTimer.setInterval(kWatchdogMs);
  connect(&mTimer, &QTimer::timeout, this, [this] {
    if (holdsControls()) RequestSMPTEInfo();
  });
  mPace.setSingleShot(true);
  connect(&mPace, &QTimer::timeout, this, &TimecodeViewPanel::RequestSMPTEInfo);
}

void TimecodeViewPanel::ActivatePanel() {
  mTimer.start();
  RequestSMPTEInfo();
  mVolumesIndex = -1;
  mMeter->setEnabled(false);
  mAudioLabel->setVisible(false);
  mInternal->setEnabled(false);
  mAudio->setEnabled(false);
}

void TimecodeViewPanel::DeactivatePanel() {
  mTimer.stop();
  mPace.stop();
}

void TimecodeViewPanel::RequestSMPTEInfo() {
  Vestro* controller = device();
  if (!holdsControls() || !controller) return;
  mSinceRequest.start();
  mInsideRequest = true;
  controller->RequestSMPTEInfo(this, QVariant());
  mInsideRequest = false;
}

void TimecodeViewPanel::Reply(const QByteArray& text, qint64 errorCode) {
  if (mTimer.isActive()) mTimer.start();  // the watchdog counts from the last reply
  PopulateUI(errorCode != 0 ? SMPTEInfo::Failed(errorCode) : SMPTEInfo::Read(text));
  // A failure reported from inside the request itself is left to the watchdog.
  if (mInsideRequest) return;
  const qint64 elapsed = mSinceRequest.isValid() ? mSinceRequest.elapsed() : kMinimumGapMs;
  if (elapsed >= kMinimumGapMs) {
    RequestSMPTEInfo();
  } else if (!mPace.isActive()) {
    mPace.start(int(kMinimumGapMs - elapsed));
  }
}

void TimecodeViewPanel::PopulateUI(const SMPTEInfo& info) {
  mDisplay->setText(info.display);
  if (!info.valid) {
    mDisplay->backlightColor = QColor(0xFF9999);
    mDisplay->update();
    mLED->onColor = QColor(0x804000);
    return;
  }
  mDisplay->backlightColor = QColor(242, 250, 255);
  mDisplay->update();
  if (mSourceMenuLockout == 0) {
    if (!mInternal->isEnabled()) {
      mInternal->setEnabled(true);
      mAudio->setEnabled(true);
    }
    // Another source leaves both unchosen, which an exclusive group cannot do by itself.
    QButtonGroup* group = mInternal->group();
    group->setExclusive(false);
    mInternal->setChecked(info.source == 0);
    mAudio->setChecked(info.source == 1);
    group->setExclusive(true);
  } else {
    --mSourceMenuLockout;
  }
  if (info.source == 0) mLED->onColor = QColor(info.internalState ? 0x00FF44 : 0x181818);
  if (info.source != 1) {
    mMeter->setEnabled(false);
    mAudioLabel->setVisible(false);
    mVolumesIndex = -1;
    return;
  }
  mMeter->setEnabled(true);
  mAudioLabel->setVisible(true);
  const float reading = float(SMPTEInfo::WholeDecibels(SMPTEInfo::VolumeFromRange(info.levelLow, info.levelHigh)));
  if (mVolumesIndex < 0) {
    mVolumes.fill(reading);
    mVolumesIndex = 0;
  } else {
    mVolumes[size_t(mVolumesIndex)] = reading;
    mVolumesIndex = mVolumesIndex < 5 ? mVolumesIndex + 1 : 0;
  }
  const double average = std::accumulate(mVolumes.begin(), mVolumes.end(), 0.0) / double(mVolumes.size());
  mMeter->setValue(float(average));
  mAudioLabel->setText(SMPTEInfo::LevelText(average, info.signal));
  if (!info.signal)
    mLED->onColor = QColor(0x181818);
  else if (average <= -14.0)
    mLED->onColor = QColor(0xFFFF22);
  else
    mLED->onColor = QColor(0x00FF44);
}

void TimecodeViewPanel::ChooseSource(int source) {
  Send(source == 0 ? "SMPTE IN 0" : "SMPTE IN 1");
  mSourceMenuLockout = kSourceLockout;
}

void TimecodeViewPanel::Send(const char* line) {
  if (Vestro* controller = device()) controller->SendTalvic(QLatin1String(line), nullptr, QVariant(), -1);
}
