#pragma once
// Watches the Option (Alt) key by polling its physical state every 100 ms and tells the host when
// it goes down and when it comes up again. A press and release between two ticks goes unseen.
#include <QTimer>

class ModifierKeyDetector : public QTimer {
  Q_OBJECT
 public:
  // Starts at once, repeating every 100 ms.
  explicit ModifierKeyDetector(QObject* parent = nullptr);

  // The key state last reported: true after OptionDown, false after OptionUp.
  bool optionPressed() const { return mOptionPressed; }

 signals:
  void OptionDown();
  void OptionUp();

 protected:
  // The modifier keys held at this moment, read from the keyboard rather than from the last
  // input event.
  virtual Qt::KeyboardModifiers CurrentModifiers() const;

 private:
  void Tick();

  bool mOptionPressed = false;
};
