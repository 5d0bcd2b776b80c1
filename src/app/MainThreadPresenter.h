#pragma once
// Lets work on a worker thread ask the user too: a dialog asked for off the UI thread is shown by
// the UI thread while the asking thread waits for the answer.
#include "DialogPresenter.h"

class MainThreadPresenter : public DialogPresenter {
 public:
  explicit MainThreadPresenter(DialogPresenter* target) : mTarget(target) {}
  Button ShowModal(const MessageDialog& dialog) override;

 private:
  DialogPresenter* mTarget;
};
