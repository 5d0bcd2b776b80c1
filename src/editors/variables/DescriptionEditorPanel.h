#pragma once
// The "Notes" page of the show editor window: a free text kept as "description" of "/show.cfg".
// The page stores the whole file it read with only the notes changed, and applies unsaved notes
// when it is left. The text takes typing only once the file has arrived: notes typed earlier would
// be replaced by the arriving file, and a file holding nothing but the notes must never be stored.
#include "panels/VSConfigEditorPanel.h"

class SuperPushButton;
class SuperTextArea;

class DescriptionEditorPanel : public VSConfigEditorPanel {
  Q_OBJECT
 public:
  explicit DescriptionEditorPanel(QWidget* parent = nullptr);

  void CopyToFields(const QVariant& data, bool flag) override;
  void CopyFromFields(const QVariant& data) override;

  SuperTextArea* descriptionField() const { return mDescriptionField; }
  SuperPushButton* applyButton() const { return mApplyButton; }
  SuperPushButton* revertButton() const { return mRevertButton; }

 protected:
  void PanelWillBecomeInactive() override;
  void TouchedChanged(bool touched) override;
  QString StoreFailureMessage() const override;

 private:
  SuperTextArea* mDescriptionField = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
};
