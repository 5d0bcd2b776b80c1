#pragma once
// The light and dark desktop palettes every rendering test uses, and the contrast checks made on
// what a control or window drew in them.
//
// The palettes carry the colours of KDE Plasma's Breeze and Breeze Dark schemes in every role the
// platform theme fills (bevel shades approximated), disabled text included, so a rendering looks
// as it does on a real desktop. Typical use in a test:
//
//   void picture_data() { DesktopAppearance::AppearanceRows(); }
//   void picture() {
//     QFETCH(bool, dark);
//     DesktopAppearance::ScopedAppearance appearance(dark);
//     ... show the widget, grab it ...
//     const auto seen = DesktopAppearance::MeasureText(image, captionArea);
//     QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(seen.Describe()));
//   }
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>

namespace DesktopAppearance {

// The contrast text must reach against its background (WCAG level AA for body text).
constexpr double kTextContrast = 4.5;

QPalette LightPalette();
QPalette DarkPalette();
inline QPalette Palette(bool dark) { return dark ? DarkPalette() : LightPalette(); }

// Makes one of the two palettes (or another one) the application's for a scope and gives back
// the one before.
class ScopedAppearance {
 public:
  explicit ScopedAppearance(bool dark);
  explicit ScopedAppearance(const QPalette& palette);
  ~ScopedAppearance();
  ScopedAppearance(const ScopedAppearance&) = delete;
  ScopedAppearance& operator=(const ScopedAppearance&) = delete;

 private:
  QPalette mPrevious;
};

// The rows of a test run once in each appearance: a bool column "dark", rows "light" and "dark".
void AppearanceRows();
// "light" or "dark", for the names of pictures left for a person to look at.
QString Name(bool dark);

// Contrast ratio of two opaque colours, 1 to 21, from their relative luminance (WCAG 2).
double ContrastRatio(const QColor& first, const QColor& second);

// What the text inside an area of a picture looks like: its background is the area's most
// frequent colour, its ink the pixel that stands out most from that background. A glyph's core
// is drawn in the full text colour, so the ink is the colour the text was drawn in.
struct TextSample {
  QColor background;
  QColor ink;
  double ratio = 1;
  // Pixels that differ from the background: 0 means nothing was drawn there.
  int inkPixels = 0;
  QString Describe() const;
};
TextSample MeasureText(const QImage& image, const QRect& area);

}  // namespace DesktopAppearance
