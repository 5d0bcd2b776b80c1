#pragma once
// A canvas whose only drawing is its backdrop picture, shown at its own size at the top-left
// corner: never scaled, cut off where the canvas ends, nothing drawn where the picture ends.
#include <QImage>
#include <QWidget>

class BackdropCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit BackdropCanvas(QWidget* parent = nullptr);

  QImage backdrop() const { return mBackdrop; }
  // Replaces the picture and asks for a redraw; a null image leaves the canvas empty.
  void setBackdrop(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage mBackdrop;
};
