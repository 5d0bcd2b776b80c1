#pragma once
// A page that a later version of the program provides: says so rather than showing nothing.
#include "panels/VSEditorPanel.h"

class NotAvailablePanel : public VSEditorPanel {
  Q_OBJECT
 public:
  explicit NotAvailablePanel(const QString& title, QWidget* parent = nullptr);
};
