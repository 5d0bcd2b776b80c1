#pragma once
// Shared by the popover editor tests: a close trigger the test fires itself (so no test
// depends on a window manager), a host window with an anchor control at a known screen place,
// popup menu choices as the user makes them, and the beeps heard.
#include <QAbstractItemView>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "ScopedInstall.h"
#include "base/SuperPopupMenu.h"
#include "base/SystemBeep.h"
#include "popovers/Popover.h"

namespace PopoverTest {

// Installed for one scope: popovers shown meanwhile close only when the test says the user went
// elsewhere.
class ManualCloseTrigger : public PopoverCloseTrigger {
 public:
  ~ManualCloseTrigger() override {
    for (const QPointer<Popover>& popover : watched)
      if (popover) popover->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void Watch(Popover& popover) override { watched << &popover; }

  // The user clicks elsewhere: every open popover loses activation.
  void Fire() {
    for (const QPointer<Popover>& popover : QList<QPointer<Popover>>(watched))
      if (popover) popover->LoseActivation();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QList<QPointer<Popover>> watched;

 private:
  ScopedInstall<PopoverCloseTrigger> mInstalled{this};
};


// Counts the alert sounds of one scope.
struct BeepCounter {
  BeepCounter() : previous(SystemBeep::SetBeep([this] { ++beeps; })) {}
  ~BeepCounter() { SystemBeep::SetBeep(previous); }
  int beeps = 0;
  std::function<void()> previous;
};

// Picks a row of a popup menu as the user does: opens it, moves to the row and takes it.
inline void ChooseRow(SuperPopupMenu* menu, const QString& row) {
  const int index = menu->findText(row);
  QVERIFY2(index >= 0, qPrintable(row));
  menu->showPopup();
  menu->view()->setCurrentIndex(menu->model()->index(index, 0));
  QTest::keyClick(menu->view(), Qt::Key_Return);
}

// A window at a known place on the screen with one control of type T in it.
template <typename T>
struct Host {
  explicit Host(const QRect& control = QRect(20, 20, 200, 20), const QPoint& at = QPoint(80, 60)) {
    window.setGeometry(QRect(at, QSize(qMax(300, control.right() + 40), qMax(120, control.bottom() + 40))));
    widget = new T(&window);
    widget->setGeometry(control);
    window.show();
    if (!EventLoopWait::WindowExposed(&window)) qWarning("host window not exposed");
  }
  // A screen point of the control.
  QPoint Global(int x = 0, int y = 0) const { return widget->mapToGlobal(QPoint(x, y)); }
  void Click(int x, int y) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x, y)); }

  QWidget window;
  T* widget = nullptr;
};

}  // namespace PopoverTest
