#include "base/WindowPresenting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QLatin1String>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// Watches a window from its first frame until its activation is asked for: an expose that comes
// again in the first frame's turn is held and sent in a later turn, and the activation is asked
// for in a turn after that, unless a window has been activated since. Each step waits for what
// is due when its turn is asked (input, timers) to go first. It lives on the native window, so
// a window destroyed unshown takes it along.
class FirstFrameTurn : public QObject {
 public:
  static constexpr const char* kName = "vsFirstFrameTurn";

  FirstFrameTurn(QWidget& widget, QWindow& window) : QObject(&window), mWidget(&widget), mWindow(&window) {
    setObjectName(QLatin1String(kName));
    mStep.setSingleShot(true);
    mStep.setInterval(0);
    connect(&mStep, &QTimer::timeout, this, [this] { Step(); });
    // A window activated meanwhile, this one by the window system or another by the user or the
    // program, is the later word: nothing more is asked.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { mFocusMoved = true; });
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != mWindow || event->type() != QEvent::Expose || !mWindow->isExposed())
      return QObject::eventFilter(watched, event);
    if (!mDrawn) {
      // The first frame is drawn now; the next step is asked for once this turn's events are done.
      mDrawn = true;
      QMetaObject::invokeMethod(&mStep, qOverload<>(&QTimer::start), Qt::QueuedConnection);
      return QObject::eventFilter(watched, event);
    }
    if (mHeldDone) return QObject::eventFilter(watched, event);
    mHeld = true;
    return true;
  }

 private:
  void Step() {
    if (!mHeldDone) {
      mHeldDone = true;
      mWindow->removeEventFilter(this);
      if (mHeld && mWindow->isExposed()) {
        QExposeEvent again(QRect(QPoint(), mWindow->size()));
        QCoreApplication::sendEvent(mWindow, &again);
      }
      mStep.start();
      return;
    }
    if (mWidget && mWidget->isVisible() && !mFocusMoved) mWidget->activateWindow();
    deleteLater();
  }

  QPointer<QWidget> mWidget;
  QWindow* mWindow;
  QTimer mStep;
  bool mDrawn = false;
  bool mHeld = false;
  bool mHeldDone = false;
  bool mFocusMoved = false;
};
}  // namespace

namespace WindowPresenting {

void Present(QWidget& window) {
  // A window already shown (a minimised one among them) is asked for at once: the window system
  // brings it back.
  const bool showing = !window.isVisible();
  window.show();
  window.raise();
  QWindow* handle = window.windowHandle();
  if (!showing || !handle || handle->isExposed()) {
    window.activateWindow();
    return;
  }
  // Asked twice before its first frame, the window is watched once.
  if (!handle->findChild<QObject*>(QLatin1String(FirstFrameTurn::kName), Qt::FindDirectChildrenOnly))
    new FirstFrameTurn(window, *handle);
}

}  // namespace WindowPresenting
