#pragma once
// The drawing context shared by the windows that compose through OpenGL and by the web engine.
// Made as the application object starts (as the toolkit and the web engine would make it), it
// loads the graphics driver before the first window can show: with a software renderer about half
// the time to the first window. So it is registered unmade before the application object and made
// once the first window has drawn its first frame, or sooner when another window is shown or a
// window that draws through it is made before that.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace SharedDrawingContext {
// Before the application object: registers the context unmade, so that neither the toolkit nor
// the web engine makes it as the application starts.
void Defer();
// After the application object: the deferred context is made at the moment a FirstFrameMaker
// decides.
void MakeAfterFirstFrame();
// Makes the deferred context now, if it is not made yet: before a window that draws through it,
// or a web engine view, is made.
void Make();
}  // namespace SharedDrawingContext

// Decides the moment: `make` runs once, in the event loop's turn after the first window shown has
// drawn its first frame, at the showing of any other window if that comes first, or when Make is
// called. Watches the application's events until then.
class FirstFrameMaker : public QObject {
  Q_OBJECT

 public:
  explicit FirstFrameMaker(std::function<void()> make, QObject* parent = nullptr);
  void Make();
  bool made() const { return mMade; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> mMake;
  QPointer<QWidget> mFirst;
  bool mMade = false;
  bool mDue = false;
};
