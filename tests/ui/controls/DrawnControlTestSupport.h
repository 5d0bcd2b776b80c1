#pragma once
// Helpers for the tests of the drawn controls: appearance switching, pixel capture and pictures
// left in the output folder for a person to look at.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "DesktopAppearance.h"
#include "TestSupport.h"

namespace DrawnControlTest {

// The shared light and dark desktop appearance (tests/support/DesktopAppearance.h).
using DesktopAppearance::AppearanceRows;
using DesktopAppearance::ScopedAppearance;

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

// Saves the picture as <name>.png in the output folder.
inline void Keep(const QImage& image, const QString& name) {
  image.save(QDir(TestSupport::OutputDir()).filePath(name + ".png"));
}

}  // namespace DrawnControlTest
