#pragma once
// What a settings section shows before a page is chosen: says, in the middle of the page's room,
// to choose one in the list, in the muted colour lists use for their empty text.
#include "panels/VSEditorPanel.h"

class QLabel;

class ChoosePagePanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit ChoosePagePanel(QWidget* parent = nullptr);

  QLabel* HintLabel() const { return mHint; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void UpdateColour();

  QLabel* mHint = nullptr;
};
