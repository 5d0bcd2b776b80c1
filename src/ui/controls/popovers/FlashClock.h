#pragma once
// The one 125 ms clock of the indicator flash patterns. Every colour button that flashes by
// itself joins it while it is shown, so a form full of buttons wakes the program once per step
// and all of them flash in the same phase. The timer runs only while some button has joined.
#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>

class FlashClock : public QObject {
  Q_OBJECT
 public:
  static FlashClock& Instance();

  // The phase 0-7 of the last step.
  int step() const { return mStep; }
  bool running() const { return mTimer.isActive(); }
  // From the next step on, tick runs after each step. A member that is destroyed leaves.
  void Join(QObject* member, std::function<void()> tick);
  void Leave(QObject* member);

 private:
  FlashClock();
  void Step();

  QTimer mTimer;
  int mStep = 0;
  QHash<QObject*, std::function<void()>> mMembers;
};
