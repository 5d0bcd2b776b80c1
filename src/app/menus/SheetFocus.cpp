#include "menus/SheetFocus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace SheetFocus {
namespace {
bool IsSheet(const QWidget& widget) {
  return widget.isWindow() && widget.windowModality() == Qt::WindowModal && widget.parentWidget();
}

class SheetWatch : public QObject {
 public:
  explicit SheetWatch(QApplication* application) : QObject(application) {
    // The activation the window system gives the sheet may come once the sheet has gone, however
    // late its answer: it then activates no window. The window the sheet was over takes it back;
    // the first change after the close ends the claim (another window of the program, or none
    // because the user went to another program), save the late activation of the gone sheet
    // itself, whose loss is still to come.
    connect(application, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
      mAsked.removeIf([now](const QPointer<QWidget>& sheet) { return !sheet || sheet->windowHandle() == now; });
      if (!mReturning) return;
      if (now && now == mSheet) {
        mAnswerOut = false;
        return;
      }
      const QPointer<QWidget> window = EndClaim();
      if (!now && window && window->isVisible()) window->activateWindow();
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      // The window system has taken the gone sheet off the screen: an activation it had not given
      // the sheet by then it can give it no more, nor take one from it.
      const auto* surface = qobject_cast<QWindow*>(watched);
      if (mReturning && mAnswerOut && surface && surface == mSheet && !surface->isExposed()) EndClaim();
      return false;
    }
    if (event->type() == QEvent::PlatformSurface) {
      // The gone sheet's surface is destroyed (a sheet deleted as it closes) before the window
      // system has answered for it: that answer, the unmapping the claim would end on, is never
      // told now, and the sheet's activation either never comes (one not yet asked of a surface
      // not yet mapped) or comes as an activation of no window. So the window asks for the
      // activation back now, behind whatever the window system still has for the gone surface,
      // and the claim ends: a loss heard later is not the sheet's.
      const auto* surface = qobject_cast<QWindow*>(watched);
      if (mReturning && mAnswerOut && surface && surface == mSheet &&
          static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
              QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        const QPointer<QWidget> window = EndClaim();
        if (window && window->isVisible() && QApplication::activeWindow() == window) window->activateWindow();
      }
      return false;
    }
    if (event->type() == QEvent::Show) {
      // Shown, a sheet asks for the activation; the window system answers in its own time.
      if (!event->spontaneous() && watched->isWidgetType() && IsSheet(*static_cast<QWidget*>(watched)))
        mAsked.append(static_cast<QWidget*>(watched));
      return false;
    }
    if (event->type() != QEvent::Hide) return false;
    // A sheet minimised with its window hides of the window system's own accord: nothing to give back.
    if (event->spontaneous() || !watched->isWidgetType()) return false;
    auto* sheet = static_cast<QWidget*>(watched);
    if (!IsSheet(*sheet)) return false;
    const bool asked = mAsked.removeAll(sheet) > 0;
    QWidget* window = sheet->parentWidget()->window();
    if (!window || !window->isVisible()) return false;
    // Only while the program holds the activation: in the sheet, which loses it as it goes, or in
    // the window it was over while the sheet's own activation is still to come. One closing while
    // the user is in another program or window, or after the sheet's activation has come and
    // gone, leaves the activation where it is.
    const QWidget* active = QApplication::activeWindow();
    if (active != sheet && !(active == window && asked)) return false;
    EndClaim();
    mReturning = window;
    mSheet = sheet->windowHandle();
    mAnswerOut = active != sheet;
    if (active == sheet) window->activateWindow();
    return false;
  }

 private:
  QPointer<QWidget> EndClaim() {
    mSheet = nullptr;
    mAnswerOut = false;
    return std::exchange(mReturning, nullptr);
  }

  // The sheets shown whose activation the window system has not given yet.
  QList<QPointer<QWidget>> mAsked;
  // The window a sheet closed over, until the claim ends; the sheet's surface; and whether the
  // sheet's activation was still to come as it closed.
  QPointer<QWidget> mReturning;
  QPointer<QWindow> mSheet;
  bool mAnswerOut = false;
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
