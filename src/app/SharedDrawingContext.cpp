#include "SharedDrawingContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>

// The toolkit's own registry of the shared context (exported by Qt GUI, declared only in its
// private headers); the web engine registers the context it makes through it as well.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();

namespace {
QOpenGLContext* gDeferred = nullptr;
bool gTried = false;
QPointer<FirstFrameMaker> gMaker;

void MakeDeferred() {
  if (!gDeferred || gTried) return;
  gTried = true;
  // Made as the toolkit makes it: on the primary screen, in the default format. A driver that
  // cannot make it leaves it invalid, as it would have at the start: web views then draw without it.
  gDeferred->setScreen(QGuiApplication::primaryScreen());
  gDeferred->setFormat(QSurfaceFormat::defaultFormat());
  gDeferred->create();
}

void ForgetDeferred() {
  if (qt_gl_global_share_context() == gDeferred) qt_gl_set_global_share_context(nullptr);
  delete gDeferred;
  gDeferred = nullptr;
}
}  // namespace

void SharedDrawingContext::Defer() {
  if (gDeferred || qt_gl_global_share_context()) return;
  gDeferred = new QOpenGLContext;
  qt_gl_set_global_share_context(gDeferred);
  // Before the platform goes, as the application object ends.
  qAddPostRoutine(ForgetDeferred);
}

void SharedDrawingContext::MakeAfterFirstFrame() {
  if (!gDeferred || gMaker) return;
  gMaker = new FirstFrameMaker(MakeDeferred, QCoreApplication::instance());
}

void SharedDrawingContext::Make() {
  if (gMaker)
    gMaker->Make();
  else
    MakeDeferred();
}

FirstFrameMaker::FirstFrameMaker(std::function<void()> make, QObject* parent) : QObject(parent), mMake(std::move(make)) {
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

void FirstFrameMaker::Make() {
  if (mMade) return;
  mMade = true;
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  mMake();
}

bool FirstFrameMaker::eventFilter(QObject* watched, QEvent* event) {
  if (mMade || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!widget->isWindow()) return false;
  if (event->type() == QEvent::Show) {
    // A second window may draw through the context from its first frame on.
    if (!mFirst)
      mFirst = widget;
    else if (widget != mFirst)
      Make();
  } else if (event->type() == QEvent::Paint && widget == mFirst && !mDue) {
    // The frame is handed to the screen once this paint returns: the context is made in a later turn.
    mDue = true;
    QTimer::singleShot(0, this, &FirstFrameMaker::Make);
  }
  return false;
}
