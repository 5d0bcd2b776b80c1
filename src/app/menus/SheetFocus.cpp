#include "menus/SheetFocus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace SheetFocus {
namespace {
// Posted to the watch when a sheet closes; it ends the sheet's claim on the next activation change.
constexpr QEvent::Type kTurnEvent = QEvent::Type(QEvent::User + 0x5f0c);

class SheetWatch : public QObject {
 public:
  explicit SheetWatch(QApplication* application) : QObject(application) {
    // The activation the window system gives the sheet may come once the sheet has gone: it then
    // activates no window. The window the sheet was over takes it back; any other change (another
    // window, or nothing because the user went to another program later) ends the claim.
    connect(application, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
      const QPointer<QWidget> window = std::exchange(mReturning, nullptr);
      if (!now && window && window->isVisible()) window->activateWindow();
    });
  }

  bool event(QEvent* event) override {
    if (event->type() != kTurnEvent) return QObject::event(event);
    // The sheet's own activation was asked for before it closed, so it is answered within the next
    // turns of the event loop; a loss of the activation after those is not the sheet's doing.
    if (--mTurnsLeft > 0)
      QCoreApplication::postEvent(this, new QEvent(kTurnEvent));
    else
      mReturning = nullptr;
    return true;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A sheet minimised with its window hides of the window system's own accord: nothing to give back.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType()) return false;
    const auto* sheet = static_cast<QWidget*>(watched);
    if (!sheet->isWindow() || sheet->windowModality() != Qt::WindowModal || !sheet->parentWidget()) return false;
    QWidget* window = sheet->parentWidget()->window();
    if (!window || !window->isVisible()) return false;
    // Only while the program holds the activation, in the sheet or the window it was over: one
    // closing while the user is in another program or window leaves the activation where it is.
    const QWidget* active = QApplication::activeWindow();
    if (active != sheet && active != window) return false;
    mReturning = window;
    if (mTurnsLeft == 0) QCoreApplication::postEvent(this, new QEvent(kTurnEvent));
    mTurnsLeft = 2;
    if (active == sheet) window->activateWindow();
    return false;
  }

 private:
  QPointer<QWidget> mReturning;
  // Turns of the event loop the claim still holds; one turn event is posted while it is above 0.
  int mTurnsLeft = 0;
};
}  // namespace

void ReturnFromSheets() {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  static QPointer<QApplication> watched;
  if (!application || watched == application) return;
  watched = application;
  application->installEventFilter(new SheetWatch(application));
}
}  // namespace SheetFocus
