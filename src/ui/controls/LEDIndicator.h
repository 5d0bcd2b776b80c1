#pragma once
// One indicator lamp, steady or flashing. A host hands it the controller's board indicator byte
// (SetFromPCBIndicatorValue) or sets the colours and flash type itself; the lamp picks them up at
// its next tick. All shown lamps tick together on one shared 125 ms timer, eight phases a second,
// each lamp keeping its own phase.
#include <QColor>
#include <QWidget>

class LEDIndicator : public QWidget {
  Q_OBJECT
 public:
  explicit LEDIndicator(QWidget* parent = nullptr);
  ~LEDIndicator() override;

  QColor onColor = QColor(Qt::black);
  QColor offColor = QColor(Qt::black);
  // 0 steady, 1 slow, 2 medium, 3 fast, 4 on with two short gaps; anything else steady.
  quint8 flashType = 0;

  // Decodes a board indicator byte into the two colours and the flash type. flag is accepted for
  // the callers' sake and not used. Neither redraws nor resets the phase.
  void SetFromPCBIndicatorValue(quint8 value, bool flag);
  // One phase step: the colour of this phase, redrawn only when it changed.
  void TimerAction();
  // The colour currently drawn.
  QColor color() const { return mColor; }
  // The phase the next tick shows, 0-7.
  int flashStep() const { return mFlashStep; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QColor mColor = QColor(Qt::black);
  int mFlashStep = 0;
  bool mOpened = false;
};
