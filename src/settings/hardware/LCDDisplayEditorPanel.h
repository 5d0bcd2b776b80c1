#pragma once
// The "Display" page of the hardware settings for controllers with the two-line LCD: what each
// of its four corners shows ("lcd,top-left" ...) and the backlight ("lcd,backlight", 0-255,
// shown as a percentage). Every change is previewed on the controller at once; a sample LCD shows
// placeholder texts until the controller's front panel record arrives, and mirrors the real LCD
// from then on. Revert sends the remembered values back.
#include <array>

#include "controller/WebSocketObserver.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class LCDView;
class QLabel;
class QSlider;
class SuperPopupMenu;
class SuperTextField;

class LCDDisplayEditorPanel : public VSEditorPanel,
                              public WebSocketObserver,
                              public ApplyRevertDelegate,
                              public PageOriginals {
  Q_OBJECT
 public:
  explicit LCDDisplayEditorPanel(QWidget* parent = nullptr);
  ~LCDDisplayEditorPanel() override;

  // The corner menus' rows: "code|text" lines and separators.
  static QString FieldList();
  // The placeholder the sample shows for a field code: empty for "None", "?" for any unknown code.
  static QString SampleText(qint64 code);

  void ActivatePanel(bool active) override;
  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override {}
  void DoRevert() override;
  bool TakeCopiedAsOriginals() override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  // Clamps to 0-100, shows it, previews its level and updates the container's touched.
  void SetBrightness(qint64 percent);

  // Corners in the order the controller numbers them (1 top left ... 4 bottom right).
  SuperPopupMenu* CornerMenu(int corner) const { return mCorners.at(corner - 1); }
  QSlider* BrightnessSlider() const { return mSlider; }
  SuperTextField* BrightnessField() const { return mField; }
  LCDView* LCDSample() const { return mSample; }
  QLabel* LCDSampleLabel() const { return mSampleLabel; }
  bool live() const { return mLive; }

 protected:
  void PanelDidBecomeActive() override { ActivatePanel(true); }
  void PanelWillBecomeInactive() override { ActivatePanel(false); }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CornerChanged(int corner);
  void UpdateLCDField(int corner, qint64 code);
  void CheckTouched();
  // A corner's code as its menu shows it; a menu without a chosen item keeps the remembered code.
  qint64 CornerCode(int corner) const;

  bool mLive = false;
  bool mSubscribed = false;
  std::array<qint64, 4> mOriginalCorners{-1, -1, -1, -1};
  // The level as stored, and the percentage it showed as: written back unchanged while the
  // slider still shows that percentage.
  qint64 mOriginalLevel = 255;
  qint64 mOriginalBrightness = 100;

  std::array<SuperPopupMenu*, 4> mCorners{};
  QSlider* mSlider = nullptr;
  SuperTextField* mField = nullptr;
  LCDView* mSample = nullptr;
  QLabel* mSampleLabel = nullptr;
};
