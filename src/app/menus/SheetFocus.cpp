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
class SheetWatch : public QObject {
 public:
  explicit SheetWatch(QApplication* application) : QObject(application) {
    // The activation the window system gives the sheet may come once the sheet has gone, however
    // late its answer: it then activates no window. The window the sheet was over takes it back;
    // the first change after the close ends the claim whatever it is (another window of the
    // program, or none because the user went to another program).
    connect(application, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
      const QPointer<QWidget> window = std::exchange(mReturning, nullptr);
      if (!now && window && window->isVisible()) window->activateWindow();
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Hide) return false;
    // A sheet minimised with its window hides of the window system's own accord: nothing to give back.
    if (event->spontaneous() || !watched->isWidgetType()) return false;
    const auto* sheet = static_cast<QWidget*>(watched);
    if (!sheet->isWindow() || sheet->windowModality() != Qt::WindowModal || !sheet->parentWidget()) return false;
    QWidget* window = sheet->parentWidget()->window();
    if (!window || !window->isVisible()) return false;
    // Only while the program holds the activation, in the sheet or the window it was over: one
    // closing while the user is in another program or window leaves the activation where it is.
    const QWidget* active = QApplication::activeWindow();
    if (active != sheet && active != window) return false;
    mReturning = window;
    if (active == sheet) window->activateWindow();
    return false;
  }

 private:
  // The window a sheet closed over, until the claim ends.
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
