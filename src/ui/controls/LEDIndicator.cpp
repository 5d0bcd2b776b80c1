#include "LEDIndicator.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "IndicatorCore.h"

namespace {
// The one timer of all shown lamps: dozens of lamps in the status views need not wake the event
// loop dozens of times per tick. It runs only while some lamp is shown and belongs to the
// application object, so it never outlives the event loop.
class LEDTicker : public QObject {
 public:
  // The ticker, made on first demand.
  static LEDTicker* Instance() {
    if (!Existing()) Existing() = new LEDTicker(QCoreApplication::instance());
    return Existing();
  }
  // The ticker if there is one; none once the application object has gone.
  static QPointer<LEDTicker>& Existing() {
    static QPointer<LEDTicker> instance;
    return instance;
  }
  void Add(LEDIndicator* led) {
    mLEDs.insert(led);
    if (!mTimer.isActive()) mTimer.start();
  }
  void Remove(LEDIndicator* led) {
    mLEDs.remove(led);
    if (mLEDs.isEmpty()) mTimer.stop();
  }

 private:
  explicit LEDTicker(QObject* parent) : QObject(parent) {
    mTimer.setInterval(125);
    connect(&mTimer, &QTimer::timeout, this, [this] {
      for (LEDIndicator* led : QSet<LEDIndicator*>(mLEDs)) led->TimerAction();
    });
  }
  QTimer mTimer;
  QSet<LEDIndicator*> mLEDs;
};
}  // namespace

LEDIndicator::LEDIndicator(QWidget* parent) : QWidget(parent) {}

LEDIndicator::~LEDIndicator() {
  if (LEDTicker* ticker = LEDTicker::Existing()) ticker->Remove(this);
}

void LEDIndicator::SetFromPCBIndicatorValue(quint8 value, bool) {
  IndicatorCore::GetLEDInfoFromPCBValue(value, onColor, offColor, flashType);
}

void LEDIndicator::TimerAction() {
  const QColor colour = IndicatorCore::GetLEDFlashState(flashType, mFlashStep) ? onColor : offColor;
  if (colour != mColor) {
    mColor = colour;
    update();
  }
  mFlashStep = (mFlashStep + 1) % 8;
}

void LEDIndicator::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first showing paints the right colour at once; later tick on the shared timer.
  if (!mOpened) {
    mOpened = true;
    TimerAction();
  }
  LEDTicker::Instance()->Add(this);
}

void LEDIndicator::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  LEDTicker::Instance()->Remove(this);
}

void LEDIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  IndicatorCore::DrawLED(painter, mColor);
}
