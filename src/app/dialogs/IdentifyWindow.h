#pragma once
// The dialog shown while a controller identifies itself (its display and indicators flash): a
// line of text and a Stop button. Stop raises IdentifyStop and closes the dialog; so do Escape
// and closing the window, so that no controller is left identifying. One shared instance, made
// when first asked for.
#include <QDialog>
#include <QPointer>

class QLabel;
class SuperPushButton;

class IdentifyWindow : public QDialog {
  Q_OBJECT

 public:
  // The open dialog, or a new one when none is open.
  static IdentifyWindow* Shared();

  QLabel* MessageLabel = nullptr;
  SuperPushButton* StopButton = nullptr;

 signals:
  void IdentifyStop(IdentifyWindow* sender);

 public slots:
  void reject() override;

 private:
  IdentifyWindow();
  bool mStopped = false;
};
