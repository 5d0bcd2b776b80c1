#include "menus/SheetFocus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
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
      if (event->spontaneous() || !watched->isWidgetType()) return false;
      auto* shown = static_cast<QWidget*>(watched);
      if (IsSheet(*shown)) {
        // Shown, a sheet asks for the activation; the window system answers in its own time.
        mAsked.append(shown);
        MarkShowing(*shown);
      }
      if (shown->isWindow()) {
        // The sheets that went with the window follow once it is up, over it.
        QMetaObject::invokeMethod(
            this, [this, window = QPointer<QWidget>(shown)] { BringBackSheets(window); }, Qt::QueuedConnection);
      }
      return false;
    }
    // Answered (done() closes a dialog) or closed by the program while its window is away, a sheet
    // stays gone; so does one that would refuse the close were it up: hidden, no one can answer it.
    if (event->type() == QEvent::Close) mAway.removeIf([watched](const Away& away) { return away.sheet == watched; });
    if (event->type() != QEvent::Hide) return false;
    // A sheet minimised with its window hides of the window system's own accord: nothing to give back.
    if (event->spontaneous() || !watched->isWidgetType()) return false;
    auto* sheet = static_cast<QWidget*>(watched);
    if (sheet->isWindow()) HideSheetsWith(*sheet);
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
  // The window hides: so do the sheets shown over it, wherever inside it they were opened, to come
  // back with it. A sheet over one of them goes as that one hides.
  void HideSheetsWith(QWidget& window) {
    QList<QPointer<QWidget>> sheets;
    for (QWidget* sheet : window.findChildren<QWidget*>())
      if (IsSheet(*sheet) && sheet->isVisible() && sheet->parentWidget()->window() == &window) sheets.append(sheet);
    for (const QPointer<QWidget>& sheet : std::as_const(sheets)) {
      // Shown by a call that has not given the event loop back: one run with exec(), whose loop the
      // hide would end with an answer the user never gave, or one the program waits beside in a
      // loop of its own. It stays up, as Qt leaves it.
      if (!sheet || !sheet->isVisible() || InShowingCall(*sheet)) continue;
      mAway.append({sheet, &window});
      sheet->hide();
      // Hidden as the window went, not by the program: a hide (or show) the program asks while the
      // window is away marks it explicit again, and the sheet is then the program's, not brought back.
      sheet->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
  }
  // The window is up again: the sheets that went with it come back, save those the program has
  // shown, hidden or closed meanwhile, and those no longer inside it. Hidden again before it was
  // up, the window keeps them for its next showing.
  void BringBackSheets(const QPointer<QWidget>& window) {
    if (!window || !window->isVisible()) return;
    QList<QPointer<QWidget>> back;
    mAway.removeIf([&window, &back](const Away& away) {
      if (away.sheet && away.window && away.window != window) return false;
      if (away.sheet && away.window) back.append(away.sheet);
      return true;
    });
    for (const QPointer<QWidget>& sheet : std::as_const(back)) {
      if (!sheet || sheet->testAttribute(Qt::WA_WState_ExplicitShowHide) || !IsSheet(*sheet) ||
          sheet->parentWidget()->window() != window)
        continue;
      sheet->show();
    }
  }

  // The sheet's showing call is under way until control is back in the event loop it was made
  // from: an object given to deleteLater as the sheet is shown is deleted only then.
  void MarkShowing(QWidget& sheet) {
    auto* showing = new QObject(this);
    showing->deleteLater();
    mShowing.removeIf([](const ShowingCall& entry) { return !entry.sheet || !entry.call; });
    mShowing.append({&sheet, showing});
  }
  bool InShowingCall(const QWidget& sheet) const {
    return std::any_of(mShowing.cbegin(), mShowing.cend(),
                       [&sheet](const ShowingCall& entry) { return entry.sheet == &sheet && entry.call; });
  }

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
  // The sheets hidden with their window, to show again with it.
  struct Away {
    QPointer<QWidget> sheet;
    QPointer<QWidget> window;
  };
  QList<Away> mAway;
  // The sheets whose showing call is under way, each with its marker (MarkShowing).
  struct ShowingCall {
    QPointer<QWidget> sheet;
    QPointer<QObject> call;
  };
  QList<ShowingCall> mShowing;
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
