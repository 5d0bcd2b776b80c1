#pragma once
// Shows the program's modal messages as QMessageBox windows.
#include "DialogPresenter.h"

class QMessageBox;

class MessageBoxPresenter : public DialogPresenter {
 public:
  Button ShowModal(const MessageDialog& dialog) override;
  // Builds the window without showing it; ShowModal runs it.
  static QMessageBox* Build(const MessageDialog& dialog);
};
