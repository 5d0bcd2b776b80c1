#include "PlatformFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

QFont PlatformFonts::SmallSystem(qreal points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
  if (points > 0) font.setPointSizeF(points);
  return font;
}

QFont PlatformFonts::FittedToWidth(QFont font, const QString& text, qreal width, int smallestPixels) {
  const auto fits = [&](const QFont& candidate) { return QFontMetricsF(candidate).horizontalAdvance(text) <= width; };
  if (fits(font)) return font;
  // Narrower letters keep the height that makes digits and words easy to tell apart.
  font.setStretch(QFont::Condensed);
  for (int pixels = QFontInfo(font).pixelSize(); !fits(font) && pixels > smallestPixels;) font.setPixelSize(--pixels);
  return font;
}
