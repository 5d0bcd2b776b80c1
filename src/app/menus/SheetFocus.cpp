#include "menus/SheetFocus.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace SheetFocus {
namespace {
class SheetWatch : public QObject {
 public:
  explicit SheetWatch(QApplication* application) : QObject(application) {
    // The activation the window system gives the sheet may come once the sheet has gone: it then
    // activates no window. The window the sheet was over takes it back, unless another window
    // was activated since the sheet closed.
    connect(application, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
      const QPointer<QWidget> window = std::exchange(mReturning, nullptr);
      if (!now && window && window->isVisible()) window->activateWindow();
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A sheet minimised with its window hides of the window system's own accord: nothing to give back.
    if (event->type() != QEvent::Hide || event->spontaneous() || !watched->isWidgetType()) return false;
    const auto* sheet = static_cast<QWidget*>(watched);
    if (!sheet->isWindow() || sheet->windowModality() != Qt::WindowModal || !sheet->parentWidget()) return false;
    QWidget* window = sheet->parentWidget()->window();
    if (!window || !window->isVisible()) return false;
    const QWidget* active = QApplication::activeWindow();
    if (active && active != sheet && active != window) return false;
    mReturning = window;
    if (active == sheet || !active) window->activateWindow();
    return false;
  }

 private:
  QPointer<QWidget> mReturning;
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
