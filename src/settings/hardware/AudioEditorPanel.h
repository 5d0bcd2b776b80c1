#pragma once
// The "Audio" page of the hardware settings: the controller's output volume ("audio,volume",
// 0-100) on a slider and a field that always agree. Every change is previewed on the controller
// at once; Revert sends the volume the page started from.
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class QSlider;
class SuperTextField;

class AudioEditorPanel : public VSEditorPanel, public ApplyRevertDelegate, public PageOriginals {
  Q_OBJECT
 public:
  explicit AudioEditorPanel(QWidget* parent = nullptr);

  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override {}
  void DoRevert() override;
  bool TakeCopiedAsOriginals() override;

  // Clamps to 0-100, shows it in both controls, previews it and sets the container's touched.
  void SetVolume(qint64 volume);

  QSlider* VolumeSlider() const { return mSlider; }
  SuperTextField* VolumeField() const { return mField; }

 private:
  // The volume shown, or the stored one while the page still shows what it made of it.
  qint64 volumeToStore() const;
  qint64 mOriginalVolume = 0;
  QSlider* mSlider = nullptr;
  SuperTextField* mField = nullptr;
};
