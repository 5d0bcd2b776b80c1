#include "PlatformFonts.h"

#include <QFontDatabase>

QFont PlatformFonts::SmallSystem(qreal points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
  if (points > 0) font.setPointSizeF(points);
  return font;
}
