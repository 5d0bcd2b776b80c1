#pragma once
// A strip of equal tiles, one per port or module slot of a controller, lettered from "A". Each
// tile shows its letter, the module's LED, the thumbnail and the label of the port type. A click
// selects a tile; a double click on the selected tile reports it again.
#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

class ModuleChooser : public QWidget {
  Q_OBJECT
 public:
  explicit ModuleChooser(QWidget* parent = nullptr);

  // Written by the host, which then refreshes the control. The lists may be shorter than the
  // count: a tile without a type is of unknown type (-1), one without a colour has no LED.
  int moduleCount = 0;
  QList<quint8> moduleType;
  QList<QColor> ledColors;
  // Tile rectangles, rebuilt by LayoutModules and at every paint.
  QList<QRectF> button;

  int selectedIndex() const { return mSelectedIndex; }
  // Stored unchecked (-1 or any index outside the tiles highlights none); raises nothing.
  void setSelectedIndex(int index);
  // Tiles across the whole height with gaps of width / 64 (4 to 16 pixels) between them.
  void LayoutModules();

 signals:
  // A click selected a different tile.
  void SelectionChanged(int index);
  // The selected tile was double-clicked.
  void DoublePressed(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The first tile holding the point, -1 for none.
  int TileAt(const QPointF& point) const;
  // The port or module type of a tile; tiles beyond moduleType are of unknown type.
  qint64 TypeOf(int tile) const;

  int mSelectedIndex = -1;
};
