#pragma once
// The page of the "Presets" item while a show has no zone: presets belong to zones, so it says so
// and takes the user to the zone list.
#include "panels/VSEditorPanel.h"

class QPushButton;

class PresetsListPanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit PresetsListPanel(QWidget* parent = nullptr);

  QPushButton* zonesLink() const { return mZonesLink; }

 private:
  QPushButton* mZonesLink = nullptr;
};
