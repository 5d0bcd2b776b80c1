#include "StatusViewPanel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "LCDView.h"
#include "LEDIndicator.h"
#include "base/FlowGrid.h"
#include "base/LenientPNG.h"
#include "base/TouchscreenView.h"
#include "catalogue/DeviceExtensions.h"
#include "live/LiveRecords.h"
#include "records/FrontPanelRecords.h"
#include "records/StatusReading.h"

StatusViewPanel::StatusViewPanel(QWidget* parent) : LiveViewPanel("StatusViewPanel", parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  mHeading = Heading(QStringLiteral("LCD Display:"), this, QStringLiteral("status-panel-lcd"));
  layout->addWidget(mHeading);
  mLCD = new LCDView(this);
  mLCD->setMinimumSize(kSmallLCDWidth, 57);
  mLCD->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  mLCD->setMaximumWidth(kLCDWidth);
  layout->addWidget(mLCD);
  mTouchscreen = new TouchscreenView(this);
  mTouchscreen->setMinimumSize(480, 128);
  mTouchscreen->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  layout->addWidget(mTouchscreen, 0, Qt::AlignLeft);
  mTouchscreen->setVisible(false);

  layout->addWidget(Heading(QStringLiteral("Indicators:"), this, QStringLiteral("status-panel-indicators")));
  // Three columns of four lights (the controller's own, its ports, its modules) side by side where
  // the page is wide enough, else fewer beside each other: a column stays whole.
  constexpr int kIndicatorGap = 12;
  auto* grid = new FlowGrid(1, 3, kIndicatorGap, this);
  grid->setObjectName(QStringLiteral("IndicatorGrid"));
  static const char* const kNames[12] = {"Power",  "Memory Card", "RS-232 Port", "RS-485 Port", "Port A", "Port B",
                                         "Port C", "Port D",      "Port E",      "Port F",      "Port G", "Port H"};
  for (int column = 0; column < 3; ++column) {
    auto* group = new QWidget(grid);
    auto* rows = new QGridLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < 4; ++row) {
      const auto i = size_t(column * 4 + row);
      mLights[i] = Lamp(group);
      mLabels[i] = new QLabel(QLatin1String(kNames[i]), group);
      mLabels[i]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
      rows->addWidget(mLights[i], row, 0);
      rows->addWidget(mLabels[i], row, 1);
    }
    rows->setColumnStretch(1, 1);
    grid->AddCell({group});
  }
  layout->addWidget(grid);
  layout->addStretch(1);
  mPictureTimer = new QTimer(this);
  mPictureTimer->setSingleShot(true);
  mPictureTimer->setInterval(0);
  connect(mPictureTimer, &QTimer::timeout, this, &StatusViewPanel::ShowPicture);
}

void StatusViewPanel::resizeEvent(QResizeEvent* event) {
  LiveViewPanel::resizeEvent(event);
  // The large characters where the whole line fits, else the small ones.
  const qint64 size = mLCD->width() >= kLCDWidth ? 2 : 1;
  if (mLCD->size != size) {
    mLCD->size = size;
    mLCD->update();
  }
}

void StatusViewPanel::Opening() {
  Vestro* controller = device();
  mHasTouchscreen = controller && DeviceExtensions::IsVestro3(controller->model);
  if (mHasTouchscreen) {
    mHeading->setText(QStringLiteral("Touchscreen:"));
    mLCD->setVisible(false);
    mTouchscreen->setVisible(true);
    mTouchscreen->setVestro(controller);
  }
}

void StatusViewPanel::ActivatePanel(bool active) {
  if (active)
    Subscribe({LiveRecords::kSTAT, LiveRecords::kFPIN, LiveRecords::kFBUF});
  else
    Unsubscribe();
}

void StatusViewPanel::Record(quint32 id, const QByteArray& data) {
  if (id == LiveRecords::kSTAT) {
    const std::optional<StatusReading> status = StatusReading::Read(data);
    if (!status || status->boardID == mBoardID) return;
    mBoardID = status->boardID;
    const QStringList labels = FrontPanelRecords::PortLabels(mBoardID);
    for (int port = 0; port < 8; ++port) mLabels[size_t(4 + port)]->setText(labels[port]);
  } else if (id == LiveRecords::kFPIN) {
    const std::optional<FrontPanelReading> panel = FrontPanelReading::Read(data);
    if (!panel) return;
    for (int port = 0; port < 8; ++port) {
      const bool shown = panel->portCount >= port + 1;
      mLights[size_t(4 + port)]->setVisible(shown);
      mLabels[size_t(4 + port)]->setVisible(shown);
    }
    mLCD->setText(QString::fromLatin1(panel->lcd));
    mLCD->setBacklight(panel->backlight);
    for (int i = 0; i < 12; ++i) mLights[size_t(i)]->SetFromPCBIndicatorValue(panel->indicators[size_t(i)], i == 0);
  } else if (id == LiveRecords::kFBUF) {
    mPendingPicture = FrontPanelRecords::Picture(data);
    // Decoded once the records at hand are read: of many in one message only the last is shown.
    if (isVisible() && mTouchscreen->isVisible()) mPictureTimer->start();
  }
}

void StatusViewPanel::showEvent(QShowEvent* event) {
  LiveViewPanel::showEvent(event);
  if (mTouchscreen->isVisible()) ShowPicture();
}

void StatusViewPanel::ShowPicture() {
  if (mPendingPicture.isEmpty()) return;
  const QImage picture = LenientPNG::Decode(std::exchange(mPendingPicture, {}));
  ++mPicturesDecoded;
  if (!picture.isNull()) mTouchscreen->setBackdrop(picture);
}
