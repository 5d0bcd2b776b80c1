#pragma once
// Helpers for the tests of the drawn controls: appearance switching, pixel capture and pictures
// left in the output folder for a person to look at.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "TestSupport.h"

namespace DrawnControlTest {

// Switches the application between the light and the dark appearance for one scope. The text
// colours are not pure black or white, so they can be told apart from fixed colours.
struct ScopedAppearance {
  explicit ScopedAppearance(bool dark) : previous(QApplication::palette()) {
    QPalette palette(dark ? QColor(50, 50, 50) : QColor(236, 236, 236));
    palette.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(10, 10, 10));
    QApplication::setPalette(palette);
  }
  ~ScopedAppearance() { QApplication::setPalette(previous); }
  QPalette previous;
};

// The widget as drawn, one image pixel per widget pixel.
inline QImage Grab(QWidget& widget) {
  QPixmap pixmap = widget.grab();
  pixmap.setDevicePixelRatio(1);
  return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Opaque colour at a point, for comparing with QColor values.
inline QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// True when some pixel inside area (edges included) has exactly the colour.
inline bool HasPixel(const QImage& image, const QRect& area, QRgb colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Pixel(image, x, y) == colour) return true;
  return false;
}

// The rows of a test that runs once in the light and once in the dark appearance: column "dark".
inline void AppearanceRows() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// Saves the picture as <name>.png in the output folder.
inline void Keep(const QImage& image, const QString& name) {
  image.save(QDir(TestSupport::OutputDir()).filePath(name + ".png"));
}

}  // namespace DrawnControlTest
