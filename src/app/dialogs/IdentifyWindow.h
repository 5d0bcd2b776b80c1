#pragma once
// The sheet that stays open while controllers identify themselves (their displays and power LEDs
// flash): a line of text and a Stop button. Stop, Return and Escape raise IdentifyStop and close
// the sheet, so that no controller is left identifying; so does the sheet's going with the window
// it is over (a closing editor, the navigator or an editor as the application quits, which end it
// as they are destroyed), which leaves no Stop to press. One shared instance, made when first asked
// for and forgotten when it closes, so every use starts without handlers.
#include <QDialog>
#include <QPointer>

class QLabel;
class SuperPushButton;

class IdentifyWindow : public QDialog {
  Q_OBJECT

 public:
  // The open sheet, or a new one over `parent` when none is open.
  static IdentifyWindow* Shared(QWidget* parent = nullptr);
  // Ends Identify over `window` as it is destroyed, while it is whole and still holds the devices
  // the stop is for: once its body has run, the sheet would go with it unheard.
  static void EndOver(QWidget& window);

  QLabel* StaticText1 = nullptr;
  SuperPushButton* StopButton = nullptr;

 signals:
  void IdentifyStop(IdentifyWindow* sender);

 public slots:
  void reject() override;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  explicit IdentifyWindow(QWidget* parent);
  bool mStopped = false;
};
