#pragma once
// A transfer's window while the controller is asked first whether it lets the program in (an
// upload tests the login before it sends anything, and a controller that does not answer takes
// the connection's whole time-out to say so): it appears at once in the transfer window's frame,
// says that it waits, with a busy bar, and its button stops the wait. The owner closes it
// (Finish) when the answer came and the transfer's own window takes its place.
#include <QString>
#include <functional>

#include "TransferProgressWindow.h"

class WaitForAnswerWindow : public TransferProgressWindow {
  Q_OBJECT

 public:
  // title and titleText as the transfer's own window will show them; deviceName names the
  // controller waited for.
  WaitForAnswerWindow(const QString& title, const QString& titleText, const QString& deviceName,
                      QWidget* parent = nullptr);

  // Run when the user stops the wait, just before the window closes.
  std::function<void()> cancelled;
  // Closes the window: the answer came.
  void Finish() { CloseWindow(); }

 protected:
  void Start() override {}
  void CancelButton_Pressed() override;
  void RaiseCompletion() override {}
};
