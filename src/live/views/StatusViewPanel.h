#pragma once
// The front panel view: what a controller's own front panel shows now, from its live records: the
// LCD (or, on generation-3 controllers, the touchscreen's picture, which the mouse operates) and
// the indicator lights, the port lights named after the model and its modules. Pictures are
// decoded only while the view is shown (the last one waits until it is), and only the last of
// those that arrive in one turn of the event loop; one that does not decode leaves the picture
// before it.
#include <array>

#include "LiveViewPanel.h"

class QLabel;
class QTimer;
class LCDView;
class LEDIndicator;
class TouchscreenView;

class StatusViewPanel : public LiveViewPanel {
  Q_OBJECT
 public:
  explicit StatusViewPanel(QWidget* parent = nullptr);

  // True subscribes to the status, front panel and picture records; false ends that.
  void ActivatePanel(bool active) override;
  void ActivatePanel() override { ActivatePanel(true); }
  void DeactivatePanel() override { ActivatePanel(false); }

  QLabel* LCDDisplayLabel() const { return mHeading; }
  LCDView* LCDDisplay() const { return mLCD; }
  TouchscreenView* TouchscreenDisplay() const { return mTouchscreen; }
  LEDIndicator* Light(int index) const { return mLights[size_t(index)]; }
  QLabel* LightLabel(int index) const { return mLabels[size_t(index)]; }
  bool hasTouchscreen() const { return mHasTouchscreen; }
  // Pictures decoded so far (a hidden view decodes none).
  int picturesDecoded() const { return mPicturesDecoded; }

 protected:
  void Opening() override;
  void Reply(const QByteArray&, qint64) override {}
  void Record(quint32 id, const QByteArray& data) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowPicture();

  // The LCD's width with its large characters, and the least it takes with its small ones.
  static constexpr int kLCDWidth = 502;
  static constexpr int kSmallLCDWidth = 270;

  QLabel* mHeading;
  LCDView* mLCD;
  TouchscreenView* mTouchscreen;
  // Power, memory card, RS-232, RS-485, then ports A to H.
  std::array<LEDIndicator*, 12> mLights;
  std::array<QLabel*, 12> mLabels;
  quint16 mBoardID = 0;
  bool mHasTouchscreen = false;
  QByteArray mPendingPicture;
  // Decodes the pending picture at the next turn.
  QTimer* mPictureTimer;
  int mPicturesDecoded = 0;
};
