#pragma once
// The "Indicators" page of the general settings: the default colours, each with an optional
// flash pattern, of the nine indicator states of the button stations (group "station" of
// "/show.cfg"). Every colour picked is previewed on the controller at once; Revert sends back the
// stored colours of the states it changed. While the page is active one 125 ms timer steps the
// flash of all nine buttons, whose dark phase shows the "Off" colour.
#include <QList>
#include <QTimer>
#include <array>

#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class ColorPropertyButton;

class StationEditorPanel : public VSEditorPanel, public ApplyRevertDelegate, public PageOriginals {
  Q_OBJECT
 public:
  static constexpr int kIndicators = 9;
  static constexpr int kOffIndicator = 5;
  static constexpr int kFlashMilliseconds = 125;

  explicit StationEditorPanel(QWidget* parent = nullptr);
  ~StationEditorPanel() override;

  // The "station" setting of an indicator ("station,user1", "station,onColor" ...), and the text
  // a show without it stands for.
  static QString ConfigPath(int indicator);
  static QString DefaultText(int indicator);

  void ActivatePanel(bool active) override;
  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override {}
  bool TakeCopiedAsOriginals() override;
  void DoRevert() override;

  // The colour word an indicator's button shows: flash code in the top byte, then red, green, blue.
  quint32 IndicatorColor(int indicator) const;
  ColorPropertyButton* Indicator(int indicator) const { return mButtons.at(indicator); }
  bool animating() const { return mTimer.isActive(); }

 protected:
  void PanelDidBecomeActive() override { ActivatePanel(true); }
  void PanelWillBecomeInactive() override { ActivatePanel(false); }

 private:
  void IndicatorChanged(int indicator);
  void SendPreview(int indicator, quint32 colour);
  // Makes the "Off" colour the dark phase of every button.
  void UpdateOffColors();
  void SetIndicatorColor(int indicator, quint32 colour);

  std::array<ColorPropertyButton*, kIndicators> mButtons{};
  // As loaded or applied; the texts as stored, so that a colour left alone is written back as it
  // was written.
  std::array<quint32, kIndicators> mOriginalColor{};
  std::array<QString, kIndicators> mStoredText;
  // The colour last previewed on the controller.
  std::array<quint32, kIndicators> mLastColor{};
  QTimer mTimer;
};
