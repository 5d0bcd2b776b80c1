#pragma once
// The screen of a controller's front-panel touchscreen, shown at its own size at the top-left
// corner and operated with the mouse: a press, the moves while pressed and the release are sent
// to the controller as touch events at the view's pixel coordinates, which are the pixels of the
// screen picture.
#include <QPointer>

#include "controller/Vestro.h"
#include "base/BackdropCanvas.h"

class TouchscreenView : public BackdropCanvas {
  Q_OBJECT
 public:
  // Touch event kinds of the controller's front panel.
  enum TouchKind : qint16 { kRelease = 0, kPress = 1, kDrag = 2 };

  explicit TouchscreenView(QWidget* parent = nullptr);

  // The controller that receives the touch events; the device list owns it, and a view whose
  // controller is unset or gone sends nothing.
  Vestro* vestro() const { return mVestro; }
  void setVestro(Vestro* vestro) { mVestro = vestro; }

  // One screen picture as PNG bytes, replacing the previous one. Damaged data shows as much as
  // decodes; data that does not decode at all leaves the view empty until the next picture.
  virtual void SetPNGData(const QByteArray& data);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool Inside(const QPoint& point) const;
  // Sends one event and remembers its point.
  void Send(TouchKind kind, const QPoint& point);

  QPointer<Vestro> mVestro;
  // The point of the last event sent; a release outside the view is reported there.
  int mLastX = 0;
  int mLastY = 0;
};
